// The game tables of the packed sample data and the host of the pets on the desktop with the own
// pet (the sample cat, pet type 0) and the drawable builder over them. Kept apart from the
// drawables' headers, which have a mesh record of their own.
#pragma once

#include <memory>

class BehControl;
class DataMgrServer;
class GfxObjHelper;
class GfxServer;
class ScriptValInt;

class SampleWorld {
public:
    // Loads the tables through the running data manager; the builder draws for that graphics
    // server with those system values.
    SampleWorld(DataMgrServer* data, GfxServer* gfx, const ScriptValInt* values);
    ~SampleWorld();

    // The own pet (actor 1, row 1) on the desktop; the behaviour server must exist.
    void PlaceOwnPet(int petId);
    BehControl& Host();
    GfxObjHelper& Builder();

private:
    struct Parts;
    std::unique_ptr<Parts> parts_;
};
