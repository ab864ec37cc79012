/*
 * Owns one set of game tables, pet host and drawable builder behind a pointer; the constructor
 * loads the tables and fills the own pet's record, and PlaceOwnPet then makes that pet known to
 * the host.
 */
#include "app/builder/tests/SampleWorld.h"

#include "app/builder/GfxObjHelper.h"
#include "gfx/server/GfxServer.h"
#include "world/MBehControl.h"
#include "world/WorldMgr.h"
#include "world/tests/FakeAvatarHost.h"

struct SampleWorld::Parts {
    Parts(GfxServer* gfx, const ScriptValInt* values) : builder(sources.world, host, gfx, values) {}

    // Declaration order matters: host refers to sources and builder to both, so sources is built
    // first and destroyed last.
    FakeAvatarHost sources;
    MBehControl host{sources.world, &sources};
    GfxObjHelper builder;
};

SampleWorld::SampleWorld(DataMgrServer* data, GfxServer* gfx, const ScriptValInt* values)
    : parts_(std::make_unique<Parts>(gfx, values))
{
    parts_->sources.world.Init(data);
    parts_->sources.own.petType = 0;
    parts_->sources.own.jid = "owner@im.example";
    for (int32_t& colour : parts_->sources.own.colours)
        colour = 0x3080E0;
    parts_->host.ResetAvatars();
}

SampleWorld::~SampleWorld() = default;

void SampleWorld::PlaceOwnPet(int petId)
{
    parts_->sources.userHash = petId;
    parts_->host.SetOwnPet(petId);
}

BehControl& SampleWorld::Host()
{
    return parts_->host;
}

GfxObjHelper& SampleWorld::Builder()
{
    return parts_->builder;
}
