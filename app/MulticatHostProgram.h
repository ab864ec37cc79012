// The program's answers to what the two-pet session asks: instant messaging through the IM
// manager (IMMulticatHost), and the shell around it: the framework's dashboard and command queue,
// the UI events, the event board's filter (through pet behaviour), the graphics server's global viewers and, while a
// fight shows, the health bars its 3D scenes draw over both pets (through the graphics' face). One per session, living
// as long as it.
#pragma once

#include <string>

#include "gfx/server/HealthHost.h"
#include "visit/IMMulticatHost.h"

class BehaviorFace;
class GfxFace;
struct PetInfo;

class MulticatHostProgram final : public IMMulticatHost {
public:
    // The health of a fighting pet for its 3D scene: the own pet's or the partner's, by the user
    // id the scene shows, while the IM manager is signed in.
    class FightHealth final : public HealthHost {
    public:
        explicit FightHealth(im_manager_t& im) : im_(im) {}
        float HealthRatio(int32_t petUserId) override;

        // The share of its full health of the pet with that user id, the own pet or the partner
        // (none: null): its fourth attribute over the fourth value of its numeric block, a value
        // below 1 there counting as 1; -1 for any other pet.
        static float RatioOf(const PetInfo& own, const PetInfo* partner, int32_t petUserId);

    private:
        im_manager_t& im_;
    };

    MulticatHostProgram(BehaviorFace& behaviour, GfxFace& gfx, im_manager_t& im)
        : IMMulticatHost(im), behaviour_(behaviour), gfx_(gfx), health_(im)
    {
    }
    // A health source still installed is taken back: the scenes must not ask one that is gone.
    ~MulticatHostProgram();
    MulticatHostProgram(const MulticatHostProgram&) = delete;
    MulticatHostProgram& operator=(const MulticatHostProgram&) = delete;

    void SetFightDisplay(bool on) override;
    void UpdateDashboard(bool force) override;
    void QueueUICommand(const char* name) override;
    void FireUIEventArgs(const char* name, const char* text) override;
    void SetPkEventFilter(bool on) override;
    void ResetGlobalViewers() override;

private:
    BehaviorFace& behaviour_;
    GfxFace& gfx_;
    FightHealth health_;
};
