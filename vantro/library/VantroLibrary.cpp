/*
 * Exports the library's C entry points: setting up and releasing the shared tables and caches, and
 * measuring or drawing HTML on a caller's device context. HtmlMeasure() and HtmlDraw() each load a
 * temporary document from the source, lay it out and discard it, so nothing of the page is kept
 * between calls. They return 1 on success and 0 for bad arguments or a failed load. The global
 * defaults they use are filled when the library is attached to the process.
 */
#include "vantro/library/VantroLibrary.h"

#include <memory>

#include "vantro/text/FontFaceCache.h"
#include "vantro/document/HtmlDCMeasure.h"
#include "vantro/document/HtmlDocument.h"
#include "vantro/paint/HtmlDC.h"
#include "vantro/paint/HtmlDefaults.h"
#include "vantro/paint/HtmlPictureLoader.h"
#include "vantro/paint/HtmlGdiCache.h"
#include "vantro/parse/HtmlParserTables.h"
#include "vantro/parse/HtmlStyleParsers.h"
#include "vantro/parse/HtmlColorTables.h"
#include "vantro/document/HtmlMessageBox.h"
#include "vantro/document/HtmlTipWindow.h"
#include "vantro/document/HtmlTooltips.h"
#include "vantro/document/HtmlWindow.h"

namespace {

// A document of the global defaults loaded as flags say; null when the load failed.
std::unique_ptr<HtmlDocument> LoadForCall(const char* source, HINSTANCE module, UINT flags)
{
    auto document = std::make_unique<HtmlDocument>(g_htmlDefaults);
    if (flags & kHtmlTransparent)
        document->SetTransparent(true);
    switch (flags & kHtmlSourceMask) {
    case kHtmlSourceText: document->LoadString(source); break;
    case kHtmlSourceResource:
        if (!document->LoadResource(module, source))
            return nullptr;
        break;
    case kHtmlSourceFile:
        if (!document->LoadFile(source))
            return nullptr;
        break;
    // An unknown source kind is not a failure: the caller gets a document with nothing loaded.
    default: break;
    }
    return document;
}

}  // namespace

extern "C" {

// Returns 1 only if both window classes were registered. On failure the tables and caches built
// before stay in place.
int WINAPI HtmlInitialize(HINSTANCE module)
{
    BuildControlStyleTable();
    BuildColorTables();
    BuildParserTables();
    CreateGdiCaches();
    KeepGdiCaches(true);
    if (!RegisterHtmlWindowClass(module))
        return 0;
    return RegisterTipWindowClass(module) ? 1 : 0;
}

int WINAPI HtmlUninitialize()
{
    RestoreTooltips();
    ClearControlStyleTable();
    ClearColorTables();
    ClearFaceCache();
    ClearParserTables();
    KeepGdiCaches(false);
    ReleaseHtmlPaintBuffer();
    ReleaseMeasuringDC();
    // Boxes of documents still alive (a control window the host has not destroyed yet) point into
    // the shared cache: it then goes with the last of them.
    if (LiveDocumentCount() == 0)
        DestroyGdiCaches();
    return 1;
}

// The height is written only on success. The layout rectangle's own height of 5 does not matter,
// because the result is taken from the content.
int WINAPI HtmlMeasure(HDC dc, const char* source, HINSTANCE module, UINT flags, int width, int* height)
{
    if (!height || IsBadWritePtr(height, sizeof *height) || !source || !dc)
        return 0;
    std::unique_ptr<HtmlDocument> document = LoadForCall(source, module, flags);
    if (!document)
        return 0;
    HtmlDC measuring(nullptr, dc, true);
    HtmlDCMeasure measure(measuring);
    document->Layout(RECT{0, 0, width, 5}, measure);
    *height = document->ContentHeight();
    return 1;
}

int WINAPI HtmlDraw(HDC dc, const char* source, HINSTANCE module, UINT flags, const RECT* rect)
{
    if (!source || !dc || !rect || IsBadReadPtr(rect, sizeof *rect))
        return 0;
    std::unique_ptr<HtmlDocument> document = LoadForCall(source, module, flags);
    if (!document)
        return 0;
    // Restoring to this saved level also unwinds any further saves made in between.
    const int saved = SaveDC(dc);
    RECT r = *rect;
    {
        // This first layout serves only to find the content's height, which replaces the caller's
        // bottom edge in the copy r. The second layout then runs on the context that draws,
        // limited to that rectangle.
        HtmlDC measuring(nullptr, dc, true);
        HtmlDCMeasure measure(measuring);
        document->Layout(r, measure);
    }
    const LONG bottom = static_cast<LONG>(static_cast<long long>(r.top) + document->ContentHeight());
    // The sum is made in 64 bits and then cut to a LONG. With top 2147483000 and height 1000 it
    // wraps to -2147483296, which is below top, so the rectangle becomes empty instead of
    // inverted.
    r.bottom = bottom < r.top ? r.top : bottom;
    {
        HtmlDC drawing(&r, dc, true);
        HtmlDCMeasure measure(drawing);
        document->Layout(r, measure);
        HPALETTE old = SelectPalette(dc, HalftonePalette(), TRUE);
        RealizePalette(dc);
        document->Draw(drawing);
        // A null result means that no palette was selected, so there is none to put back.
        if (old)
            SelectPalette(dc, old, TRUE);
    }
    document.reset();
    RestoreDC(dc, saved);
    return 1;
}

int WINAPI HtmlDrawWidth(HDC dc, const char* source, HINSTANCE module, UINT flags, int width)
{
    // The largest bottom value is only a placeholder, since HtmlDraw() replaces it with the
    // measured one.
    const RECT r = {0, 0, width, 0x7FFFFFFF};
    return HtmlDraw(dc, source, module, flags, &r);
}

int WINAPI HtmlEnableTooltips()
{
    return EnableHtmlTooltips(HtmlLibraryModule());
}

int WINAPI HtmlMessageBox(HWND owner, const char* html, const char* caption, UINT type)
{
    return ShowHtmlMessageBox(owner, html, caption, type);
}

int WINAPI HtmlStub2(LPARAM)
{
    return 0;
}
int WINAPI HtmlStub3(LPARAM, LPARAM)
{
    return 0;
}
int WINAPI HtmlStub4(LPARAM, LPARAM)
{
    return 0;
}
int WINAPI HtmlStub5(LPARAM, LPARAM, LPARAM)
{
    return 0;
}
int WINAPI HtmlStub6(LPARAM, LPARAM, LPARAM, LPARAM)
{
    return 0;
}
int WINAPI HtmlStub8(LPARAM, LPARAM, LPARAM, LPARAM)
{
    return 0;
}
int WINAPI HtmlStub9(LPARAM)
{
    return 0;
}
// Ignores its arguments like the other stubs, but answers -1 where they answer 0.
int WINAPI HtmlStub10(LPARAM, LPARAM, LPARAM, LPARAM)
{
    return -1;
}
int WINAPI HtmlStub12(LPARAM)
{
    return 0;
}
int WINAPI HtmlStub16(LPARAM, LPARAM)
{
    return 0;
}

}  // extern "C"

BOOL WINAPI DllMain(HINSTANCE, DWORD reason, LPVOID)
{
    // The parser tables are built here as well as in HtmlInitialize(), so they exist before any
    // exported function is called.
    if (reason == DLL_PROCESS_ATTACH) {
        BuildParserTables();
        LoadSystemDefaults(g_htmlDefaults);
    } else if (reason == DLL_PROCESS_DETACH) {
        // Runs even if the host never called HtmlUninitialize(), and a second time if it did.
        RestoreTooltips();
    }
    return TRUE;
}
