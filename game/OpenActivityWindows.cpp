/*
 * Keeps one pointer to the activity host, which is not owned here, and a relay that reads it
 * afresh on every call. A window can therefore hold the relay for good while hosts are installed,
 * replaced or removed.
 */
#include "game/OpenActivityWindows.h"

#include <windows.h>

#include "game/ActivityKinds.h"

namespace {

ActivityHost* gHost = nullptr;

class Relay : public ActivityHost {
public:
    // Tells only whether a host is installed; that host's own IsReady is not asked.
    bool IsReady() override { return gHost != nullptr; }
    PetInfo* OwnPet() override { return gHost ? gHost->OwnPet() : nullptr; }
    void FireEventArgs(const char* name, const char* argument) override
    {
        if (gHost)
            gHost->FireEventArgs(name, argument);
    }
    void ShowGains(int widget, const std::string& text) override
    {
        if (gHost)
            gHost->ShowGains(widget, text);
    }
    // Without a host the time still advances, from the system's millisecond count, which wraps to
    // 0 after about 49.7 days.
    uint32_t Now() override { return gHost ? gHost->Now() : GetTickCount(); }
    std::string TipText(const char* key) override { return gHost ? gHost->TipText(key) : std::string(); }
};

}  // namespace

void InstallActivityHost(ActivityHost* host)
{
    gHost = host;
}

ActivityHost* InstalledActivityHost()
{
    return gHost;
}

ActivityHost& ActivityHostRelay()
{
    static Relay relay;
    return relay;
}
