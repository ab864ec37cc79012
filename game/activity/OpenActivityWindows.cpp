#include "game/activity/OpenActivityWindows.h"

#include <windows.h>

#include "game/kit/ActivityKinds.h"

namespace {

class NoHost : public ActivityHost {
public:
    bool IsReady() override { return false; }
    PetInfo* OwnPet() override { return nullptr; }
    void FireEventArgs(const char*, const char*) override {}
    void ShowGains(int, const std::string&) override {}
    uint32_t Now() override { return GetTickCount(); }
    std::string TipText(const char*) override { return std::string(); }
};

}  // namespace

ActivityHost& NoActivityHost()
{
    // Created at the first call and shared by all callers, who must not delete it.
    static NoHost none;
    return none;
}
