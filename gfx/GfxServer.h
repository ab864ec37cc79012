// The pet graphics server.
#pragma once

class GfxServer {
public:
    // The live server, or null.
    static GfxServer* Instance();
    bool ArePetsVisible() const;
};
