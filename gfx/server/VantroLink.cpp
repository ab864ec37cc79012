/*
 * Starts and stops the HTML renderer through two functions found by ordinal at run time. Program
 * hands out one shared object; its Initialize binds both functions before calling the first, and
 * its Uninitialize uses what that binding left behind. A failure to bind or start is printed to
 * the console and returned as false.
 */
#include "gfx/server/VantroLink.h"

#include <cstdio>

#include "foundation/core/ConsoleColor.h"
#include "foundation/sys/SysLibCache.h"

namespace {

typedef BOOL(WINAPI* HtmlInitializeFn)(HINSTANCE module);
typedef BOOL(WINAPI* HtmlUninitializeFn)();

const char kVantroDll[] = "Vantro.dll";
// Ordinals, as GetProcAddress takes them.
const char* const kHtmlInitialize = MAKEINTRESOURCEA(1);
const char* const kHtmlUninitialize = MAKEINTRESOURCEA(15);

void LogMissing(const char* what)
{
    ConsoleColor color(ConsoleColor::kBrightRed);
    std::printf("[CPP] %s %s\n", kVantroDll, what);
    // Pushes the line out at once, since stdout may be buffered.
    std::fflush(stdout);
}

class ProgramVantro : public VantroLink {
public:
    bool Initialize(HINSTANCE module) override
    {
        if (!Bind())
            return false;
        if (!initialize_(module)) {
            LogMissing("HtmlInitialize failed");
            return false;
        }
        return true;
    }
    void Uninitialize() override
    {
        if (uninitialize_)
            uninitialize_();
    }

private:
    bool Bind()
    {
        // Both pointers are set together, so a repeated Initialize skips the lookup but still
        // calls the library.
        if (initialize_ && uninitialize_)
            return true;
        FARPROC first = GetDllProc(kVantroDll, kHtmlInitialize);
        FARPROC last = GetDllProc(kVantroDll, kHtmlUninitialize);
        if (!first || !last) {
            LogMissing("cannot be loaded or lacks ordinal 1 or 15");
            return false;
        }
        initialize_ = ProcAs<HtmlInitializeFn>(first);
        uninitialize_ = ProcAs<HtmlUninitializeFn>(last);
        return true;
    }

    HtmlInitializeFn initialize_ = nullptr;
    HtmlUninitializeFn uninitialize_ = nullptr;
};

}  // namespace

VantroLink& VantroLink::Program()
{
    static ProgramVantro program;
    return program;
}
