// The two-pet session of an IM login as the program makes it: the session over the pets' host of
// the world, the game-server client and the program's answers for the fight rounds (over that
// host's avatar sources and pet behaviour),
// together with the links it reaches IM and the shell through. The IM manager owns it (its visit
// client deletes it at the logout, when the manager goes, or when a later sign-in gives it a new
// one); the world holds it, not owned, exactly while it lives.
#pragma once

#include "app/MulticatHostProgram.h"
#include "visit/PkFightWorldProgram.h"
#include "visit/multicat_impl_t.h"

class AvatarHost;
class BehaviorFace;
class CBusinessInterface;
class GfxFace;
class WorldFace;
class im_manager_t;

// What the session talks through, made before it and gone after it.
struct MulticatProgramParts {
    MulticatProgramParts(AvatarHost* sources, BehaviorFace& behaviour, GfxFace& gfx, im_manager_t& im,
                         CBusinessInterface& client)
        : links(behaviour, gfx, im), fightWorld(sources, behaviour, client)
    {
    }

    MulticatHostProgram links;
    PkFightWorldProgram fightWorld;
};

class MulticatProgram final : private MulticatProgramParts, public multicat_impl_t {
public:
    // Hands itself to the world, which has pets on the desktop (WorldFace::GetPetHost).
    MulticatProgram(WorldFace& world, BehaviorFace& behaviour, GfxFace& gfx, im_manager_t& im,
                    CBusinessInterface& client);
    // The world forgets it, unless it already holds a later session.
    ~MulticatProgram() override;

private:
    WorldFace& world_;
};
