// The IM hub.
#pragma once

class IMServer {
public:
    // The live hub, or null.
    static IMServer* Instance();
    // Opens the dialog of the first waiting message.
    void DispatchQueued();
};
