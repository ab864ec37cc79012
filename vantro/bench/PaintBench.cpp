// Times Vantro with real fonts under Wine: building and laying out a speech bubble, a 10 × 10
// table and three nested tables through a drawing context, and drawing the laid-out bubble into
// a 32-bit DIB. Run by scripts/bench; prints microseconds per operation, and the bubble's measuring
// and drawing beside GDI's own DrawText of the same two lines.
#include <windows.h>

#include <cstdio>
#include <string>

#include "testing/BenchFigure.h"
#include "vantro/bench/BenchTexts.h"
#include "vantro/document/HtmlDCMeasure.h"
#include "vantro/document/HtmlDocument.h"
#include "vantro/paint/HtmlDC.h"
#include "vantro/paint/HtmlDefaults.h"
#include "vantro/paint/HtmlGdiCache.h"

namespace {

double NowMicroseconds()
{
    LARGE_INTEGER f, t;
    QueryPerformanceFrequency(&f);
    QueryPerformanceCounter(&t);
    return static_cast<double>(t.QuadPart) * 1e6 / static_cast<double>(f.QuadPart);
}

template <typename F>
double Time(const char* name, int rounds, F&& f)
{
    f();  // warm: fonts and caches
    const double t0 = NowMicroseconds();
    for (int i = 0; i < rounds; ++i)
        f();
    const double per = (NowMicroseconds() - t0) / rounds;
    std::printf("%-36s %10.1f us  (%d rounds)\n", name, per, rounds);
    return per;
}

}  // namespace

int main()
{
    LoadSystemDefaults(g_htmlDefaults);
    CreateGdiCaches();
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = 640;
    info.bmiHeader.biHeight = 480;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HBITMAP dib = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = SelectObject(dc, dib);
    const RECT all = {0, 0, 640, 480};

    HtmlDefaults defaults = g_htmlDefaults;
    auto measure = [&](const char* name, const std::string& html, int width, int rounds) {
        Time(name, rounds, [&] {
            HtmlDocument document(defaults);
            document.LoadText(html.data(), static_cast<uint32_t>(html.size()), nullptr);
            HtmlDC context(nullptr, dc, false);
            HtmlDCMeasure measuring(context);
            document.Layout(RECT{0, 0, width, 480}, measuring);
        });
    };
    // Alone, every call's document is the last one: the shared fonts go with it and are measured
    // anew by the next call.
    measure("bubble: parse + layout, alone", vantro_bench::Bubble(), 180, 500);
    // While another document lives (a bubble window), the measured fonts stay.
    HtmlDocument keeper(defaults);
    measure("bubble: parse + layout", vantro_bench::Bubble(), 180, 2000);
    measure("10 x 10 table: parse + layout", vantro_bench::Table(10, 10, "cell text"), 640, 200);
    measure("3 nested tables: parse + layout", vantro_bench::NestedTables(), 640, 200);

    {
        const std::string bubble = vantro_bench::Bubble();
        HtmlDocument document(defaults);
        document.LoadText(bubble.data(), static_cast<uint32_t>(bubble.size()), nullptr);
        const double vantro = Time("bubble: measure + draw into a DIB", 2000, [&] {
            HtmlDC context(&all, dc, false);
            HtmlDCMeasure measuring(context);
            document.Layout(RECT{0, 0, 180, 80}, measuring);
            document.Draw(context);
        });
        // The same two lines through GDI alone: measured, then drawn, in the bubble's face and size.
        HFONT font = CreateFontA(-12, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, GB2312_CHARSET, OUT_DEFAULT_PRECIS,
                                 CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, "宋体");
        HGDIOBJ oldFont = SelectObject(dc, font);
        const std::string lines = vantro_bench::BubbleLines();
        const double gdi = Time("bubble's two lines: GDI DrawText", 2000, [&] {
            RECT box{4, 4, 176, 80};
            DrawTextA(dc, lines.data(), static_cast<int>(lines.size()), &box, DT_CALCRECT | DT_WORDBREAK);
            SetTextColor(dc, RGB(0x33, 0x33, 0x33));
            SetBkMode(dc, TRANSPARENT);
            DrawTextA(dc, lines.data(), static_cast<int>(lines.size()), &box, DT_WORDBREAK);
        });
        SelectObject(dc, oldFont);
        DeleteObject(font);
        // GDI's own measuring and drawing of the same text is the floor any renderer stands on.
        PrintFigure("Vantro: two-line bubble, measure + draw", vantro, "us", "GDI DrawText of the same two lines", gdi);
    }

    SelectObject(dc, old);
    DeleteObject(dib);
    DeleteDC(dc);
    ReleaseDC(nullptr, screen);
    return 0;
}
