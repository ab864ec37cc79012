/*
 * Finds the HTML renderer's functions by ordinal at run time and forwards start, stop and measure
 * calls to them. Start and stop share one static object, whose two pointers are filled by the
 * first Initialize that finds both. Measure keeps a pointer of its own and does not check whether
 * Initialize has run.
 */
#include "gfx/server/VantroHost.h"

#include <cstdio>

#include "foundation/core/ConsoleColor.h"
#include "foundation/core/Log.h"
#include "foundation/sys/SysLibCache.h"

namespace {

typedef BOOL(WINAPI* HtmlInitializeFn)(HINSTANCE module);
typedef BOOL(WINAPI* HtmlUninitializeFn)();
typedef int(WINAPI* HtmlMeasureFn)(HDC dc, const char* source, HINSTANCE module, UINT flags, int width, int* height);

const char kVantroDll[] = "Vantro.dll";
// Ordinals, as GetProcAddress takes them.
const char* const kHtmlInitialize = MAKEINTRESOURCEA(1);
// These pointers carry a number, not the address of a string, so they must not be printed; the
// message in Bind spells out 1 and 15 by hand.
const char* const kHtmlUninitialize = MAKEINTRESOURCEA(15);
const char* const kHtmlMeasure = MAKEINTRESOURCEA(13);
// The source flag of the measure call: the text is HTML.
const UINT kSourceText = 1;

void LogMissing(const char* what)
{
    Log(LogLevel::kError, LogTag::kCpp, ConsoleColor::kBrightRed, "%s %s\n", kVantroDll, what);
}

class VantroProgram : public VantroHost {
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
        // Null until Bind has succeeded, so a stop without a start does nothing.
        if (uninitialize_)
            uninitialize_();
    }

private:
    bool Bind()
    {
        if (initialize_ && uninitialize_)
            return true;
        FARPROC first = GetDllProc(kVantroDll, kHtmlInitialize);
        FARPROC last = GetDllProc(kVantroDll, kHtmlUninitialize);
        if (!first || !last) {
            LogMissing("cannot be loaded or lacks ordinal 1 or 15");
            return false;
        }
        // Stored only once both lookups have succeeded; a failed attempt leaves both null and the
        // next Initialize looks again.
        initialize_ = ProcAs<HtmlInitializeFn>(first);
        uninitialize_ = ProcAs<HtmlUninitializeFn>(last);
        return true;
    }

    HtmlInitializeFn initialize_ = nullptr;
    HtmlUninitializeFn uninitialize_ = nullptr;
};

}  // namespace

VantroHost& VantroHost::Program()
{
    static VantroProgram program;
    return program;
}

bool VantroHost::Measure(HDC dc, const char* html, int width, int* height)
{
    // Kept after the first success; a failed lookup is not remembered, so the next call tries
    // again.
    static HtmlMeasureFn measure = nullptr;
    if (!measure) {
        FARPROC proc = GetDllProc(kVantroDll, kHtmlMeasure);
        if (!proc)
            return false;
        measure = ProcAs<HtmlMeasureFn>(proc);
    }
    return measure(dc, html, nullptr, kSourceText, width, height) != 0;
}
