// The client's headers name a reply type that windows.h also declares as a function: they come
// first.
#include "net/CBusinessInterface.h"

#include "app/MulticatProgram.h"

#include "world/WorldFace.h"

MulticatProgram::MulticatProgram(WorldFace& world, BehaviorFace& behaviour, im_manager_t& im,
                                 CBusinessInterface& client)
    : MulticatProgramParts(behaviour, im, client),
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
