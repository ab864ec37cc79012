/*
 * Registers the session with the world for as long as it lives.
 */
#include "app/MulticatProgram.h"

#include "net/CBusinessInterface.h"
#include "world/WorldFace.h"

// The parts base is built first, so fightWorld and links exist when the session base takes them.
// The pets' host is dereferenced and must not be null.
MulticatProgram::MulticatProgram(WorldFace& world, BehaviorFace& behaviour, GfxFace& gfx, im_manager_t& im,
                                 CBusinessInterface& client)
    : MulticatProgramParts(world.GetPetHost()->GetAvatarHost(), behaviour, gfx, im, client),
      multicat_impl_t(*world.GetPetHost(), client, fightWorld, links),
      world_(world)
{
    world_.SetTwoPetSession(this);
}

MulticatProgram::~MulticatProgram()
{
    if (world_.GetTwoPetSession() == this)
        world_.SetTwoPetSession(nullptr);
}
