// The pets on the desktop.
#pragma once

class MBehControl {
public:
    // Takes the non-player pet with that id off the desktop; nothing when there is none.
    static void RemoveNpc(int id);
    // Adds the non-player pet with that id to the desktop pets.
    static void LoadNpc(int id);
    // Takes every non-player pet off the desktop.
    static void RemoveAllNpcs();
};
