// Natively there is no desktop to watch: no foreground program, no process list, no recycle bin.
#include "behavior/DesktopWatcher.h"

#include <chrono>

namespace {

class NoDesktop : public DesktopWatcher::Desktop {
public:
    uint32_t TimeGetTime() override
    {
        const auto now = std::chrono::steady_clock::now().time_since_epoch();
        return static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
    }
    std::string GetForegroundProcessName() override { return std::string(); }
    bool ListProcessNames(std::vector<std::string>&) override { return false; }
    bool QueryRecycleBinBytes(uint64_t&) override { return false; }
};

}  // namespace

DesktopWatcher::Desktop& ThisMachineDesktop()
{
    static NoDesktop desktop;
    return desktop;
}
