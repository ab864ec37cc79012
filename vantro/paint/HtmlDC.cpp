#include "vantro/paint/HtmlDC.h"

#include <cstring>
#include <vector>

#include "vantro/paint/HtmlPicture.h"

namespace {

HPALETTE g_halftone = nullptr;

// Colours of the cache are palette-relative, so they map onto a realised palette.
constexpr COLORREF kPaletteRelative = 0x02000000;

void MeasureByteWidths(HDC hdc, HtmlFontMetrics& m, const TEXTMETRICA& tm)
{
    ABC abc[256];
    if (GetCharABCWidthsA(hdc, 0, 255, abc)) {
        for (int i = 0; i < 256; ++i) {
            m.widths[i] = abc[i].abcA + static_cast<int>(abc[i].abcB) + abc[i].abcC;
            m.overhangs[i] = tm.tmOverhang ? abc[i].abcC : 0;
        }
        return;
    }
    INT widths[256];
    if (GetCharWidth32A(hdc, 0, 255, widths)) {
        for (int i = 0; i < 256; ++i)
            m.widths[i] = widths[i];
        return;
    }
    for (int i = 0; i < 256; ++i) {
        char c = static_cast<char>(i);
        SIZE size = {0, 0};
        GetTextExtentPoint32A(hdc, &c, 1, &size);
        m.widths[i] = size.cx;
    }
}

// A double-byte character is measured as its two bytes. Wine gives each byte of 0x80 and up the
// advance of a whole character, which made Chinese text twice as wide as it is drawn: in a
// double-byte code page those bytes take half the advance of a double-byte character instead
// (rounded up, so a text is never measured narrower than it is drawn).
void MeasureDoubleByteHalves(HDC hdc, HtmlFontMetrics& m)
{
    CPINFO info;
    if (!GetCPInfo(CP_ACP, &info) || info.MaxCharSize != 2)
        return;
    // A common character of the code page's main block ("啊" in GBK).
    const unsigned char lead = 0xB0, trail = 0xA1;
    if (!IsDBCSLeadByte(lead))
        return;
    const char pair[2] = {static_cast<char>(lead), static_cast<char>(trail)};
    SIZE size = {0, 0};
    if (!GetTextExtentPoint32A(hdc, pair, 2, &size) || size.cx <= 0)
        return;
    if (m.widths[lead] + m.widths[trail] == size.cx)
        return;
    const int half = (size.cx + 1) / 2;
    for (int i = 0x80; i < 256; ++i)
        m.widths[i] = half;
}

void MeasureWidths(HDC hdc, HtmlFontMetrics& m, const TEXTMETRICA& tm)
{
    MeasureByteWidths(hdc, m, tm);
    MeasureDoubleByteHalves(hdc, m);
}

std::unique_ptr<HtmlFontMetrics> CreateFontMetrics(HDC hdc, const HtmlFontRecord& record)
{
    LOGFONTA lf;
    std::memset(&lf, 0, sizeof(lf));
    lf.lfHeight = record.height;
    lf.lfWeight = record.weight;
    lf.lfItalic = record.italic;
    lf.lfUnderline = record.underline;
    lf.lfStrikeOut = record.strikeOut;
    lf.lfCharSet = record.charset;
    lf.lfOutPrecision = OUT_TT_PRECIS;
    lf.lfQuality = DEFAULT_QUALITY;
    lf.lfPitchAndFamily = record.fixedPitch ? FIXED_PITCH : DEFAULT_PITCH;
    // A longer face name is cut to what LOGFONT holds; the memset above leaves the terminator.
    std::memcpy(lf.lfFaceName, record.face, strnlen(record.face, LF_FACESIZE - 1));

    auto m = std::make_unique<HtmlFontMetrics>();
    m->hfont = CreateFontIndirectA(&lf);
    // Without a font of its own the record measures with what the device context has.
    HGDIOBJ previous = m->hfont ? SelectObject(hdc, m->hfont) : nullptr;
    TEXTMETRICA tm;
    std::memset(&tm, 0, sizeof(tm));
    GetTextMetricsA(hdc, &tm);
    MeasureWidths(hdc, *m, tm);
    m->ascent = tm.tmAscent;
    m->lineHeight = tm.tmHeight + tm.tmExternalLeading + (record.underline ? 1 : 0);
    m->avgCharWidth = tm.tmAveCharWidth;
    if (previous)
        SelectObject(hdc, previous);
    return m;
}

// The screen's resolution, read once: it stays for the life of the process.
void ScreenDpi(int* x, int* y)
{
    static int dpiX = 0, dpiY = 0;
    if (dpiX == 0 && dpiY == 0) {
        HDC screen = GetDC(nullptr);
        dpiX = GetDeviceCaps(screen, LOGPIXELSX);
        dpiY = GetDeviceCaps(screen, LOGPIXELSY);
        ReleaseDC(nullptr, screen);
    }
    *x = dpiX;
    *y = dpiY;
}

// A display device at the screen's resolution, measuring in pixels: every font measured on it
// measures as on any other such device.
bool MeasuresLikeTheScreen(HDC hdc, int deviceDpiX, int deviceDpiY, int screenDpiX, int screenDpiY)
{
    const DWORD type = GetObjectType(hdc);
    return (type == OBJ_DC || type == OBJ_MEMDC) && GetDeviceCaps(hdc, TECHNOLOGY) == DT_RASDISPLAY &&
           deviceDpiX == screenDpiX && deviceDpiY == screenDpiY && GetMapMode(hdc) == MM_TEXT &&
           GetGraphicsMode(hdc) == GM_COMPATIBLE;
}

// The DC layouts without a device measure on: a memory DC of the screen with a colour bitmap,
// measuring as the screen does without asking the window system for the screen's DC each time.
HDC g_measuringDC = nullptr;
HBITMAP g_measuringBitmap = nullptr;
HGDIOBJ g_measuringOldBitmap = nullptr;

HDC MeasuringDC()
{
    if (g_measuringDC)
        return g_measuringDC;
    HDC screen = GetDC(nullptr);
    HDC memory = screen ? CreateCompatibleDC(screen) : nullptr;
    HBITMAP bitmap = memory ? CreateCompatibleBitmap(screen, 1, 1) : nullptr;
    if (screen)
        ReleaseDC(nullptr, screen);
    if (!bitmap) {
        if (memory)
            DeleteDC(memory);
        return nullptr;
    }
    g_measuringOldBitmap = SelectObject(memory, bitmap);
    g_measuringDC = memory;
    g_measuringBitmap = bitmap;
    return g_measuringDC;
}

// Whether the per-call cache holds fonts measured on a screen-like device, kept from call to call.
bool g_callCacheScreen = false;

int Channel(COLORREF c, int shift)
{
    return static_cast<int>((c >> shift) & 0xFF);
}

COLORREF Between(COLORREF from, COLORREF to, int k, int n)
{
    int r = Channel(from, 0) + (Channel(to, 0) - Channel(from, 0)) * k / n;
    int g = Channel(from, 8) + (Channel(to, 8) - Channel(from, 8)) * k / n;
    int b = Channel(from, 16) + (Channel(to, 16) - Channel(from, 16)) * k / n;
    return RGB(r, g, b);
}

}  // namespace

HtmlDC::HtmlDC(const RECT* update, HDC dc, bool isIndependent) : independent(isIndependent), measuring(!update)
{
    if (update)
        updateRect = *update;
    hdc = dc;
    if (!hdc)
        hdc = MeasuringDC();
    if (!hdc) {
        hdc = GetDC(nullptr);
        ownsDC = true;
    }
    if (independent) {
        deviceDpiX = GetDeviceCaps(hdc, LOGPIXELSX);
        deviceDpiY = GetDeviceCaps(hdc, LOGPIXELSY);
        ScreenDpi(&screenDpiX, &screenDpiY);
        screenLike = MeasuresLikeTheScreen(hdc, deviceDpiX, deviceDpiY, screenDpiX, screenDpiY);
        // A device that reports no resolution scales nothing.
        if (deviceDpiX <= 0 || screenDpiX <= 0)
            deviceDpiX = screenDpiX = 1;
        if (deviceDpiY <= 0 || screenDpiY <= 0)
            deviceDpiY = screenDpiY = 1;
    }
    cache = independent ? CallGdiCache() : SharedGdiCache();
    if (!cache) {
        CreateGdiCaches();
        cache = independent ? CallGdiCache() : SharedGdiCache();
    }
    // The per-call cache keeps the fonts of screen-like devices while the caches are kept (measuring
    // a bubble three times then makes its fonts once); any other device starts it afresh.
    if (independent && g_callCacheScreen && !screenLike) {
        cache->Empty();
        g_callCacheScreen = false;
    }
    // Laying out selects nothing into the DC for longer than a measurement, so a measuring context
    // leaves the state alone (restoring it would select the font again, which costs more under Wine
    // than laying out a bubble).
    if (!measuring) {
        SaveDC(hdc);
        SetBkMode(hdc, TRANSPARENT);
    }
}

HtmlDC::~HtmlDC()
{
    // The saved state comes back first, so no object of the cache is still selected when the
    // per-call cache deletes its objects.
    if (!measuring)
        RestoreDC(hdc, -1);
    if (independent && CallGdiCache()) {
        g_callCacheScreen = screenLike && GdiCachesKept();
        if (!g_callCacheScreen)
            CallGdiCache()->Empty();
    }
    if (ownsDC)
        ReleaseDC(nullptr, hdc);
}

void HtmlDC::SelectFont(HtmlFontMetrics* metrics)
{
    if (metrics)
        font = metrics;
}

void HtmlDC::UseFont()
{
    if (!font || font == selectedFont || !font->hfont)
        return;
    SelectObject(hdc, font->hfont);
    selectedFont = font;
}

HtmlFontMetrics* GetFontMetrics(HtmlDC& dc, const HtmlFontRecord& record)
{
    if (HtmlFontMetrics* found = dc.cache->FindFont(record))
        return found;
    return dc.cache->AddFont(record, CreateFontMetrics(dc.hdc, record));
}

HBRUSH GetBrush(HtmlDC& dc, COLORREF colour)
{
    if (HBRUSH found = dc.cache->FindBrush(colour))
        return found;
    HBRUSH brush = CreateSolidBrush(colour | kPaletteRelative);
    if (brush)
        dc.cache->AddBrush(colour, brush);
    return brush;
}

HPEN GetPen(HtmlDC& dc, COLORREF colour)
{
    if (HPEN found = dc.cache->FindPen(colour))
        return found;
    HPEN pen = CreatePen(PS_SOLID, 1, colour | kPaletteRelative);
    if (pen)
        dc.cache->AddPen(colour, pen);
    return pen;
}

namespace {
HBRUSH DottedBrush(HtmlDC& dc)
{
    if (HBRUSH brush = dc.cache->DottedBrush())
        return brush;
    // 8x2 monochrome checkerboard; each row of a bitmap is a whole number of words.
    static const BYTE rows[] = {0xAA, 0, 0x55, 0};
    HBITMAP pattern = CreateBitmap(8, 2, 1, 1, rows);
    if (!pattern)
        return nullptr;
    HBRUSH brush = CreatePatternBrush(pattern);
    DeleteObject(pattern);
    if (brush)
        dc.cache->SetDottedBrush(brush);
    return brush;
}
}  // namespace

void FrameDotted(HtmlDC& dc, const RECT& rect)
{
    if (HBRUSH brush = DottedBrush(dc))
        FrameRect(dc.hdc, &rect, brush);
}

void FrameDottedRegion(HtmlDC& dc, HRGN region)
{
    if (HBRUSH brush = DottedBrush(dc))
        FrameRgn(dc.hdc, region, brush, 1, 1);
}

int TextWidth(HtmlDC& dc, const char* text, int length)
{
    return dc.font ? MeasureTextWidth(*dc.font, text, length) : 0;
}

bool FitText(HtmlDC& dc, int maxWidth, const char*& cursor, int result[2], bool forceFirst)
{
    static const HtmlCharWidths none;
    return FitTextLine(dc.font ? *dc.font : none, maxWidth, cursor, result, forceFirst);
}

void FillGradientV(HtmlDC& dc, const RECT& rect, COLORREF from, COLORREF to)
{
    int n = rect.bottom - rect.top;
    for (int k = 0; k < n; ++k) {
        RECT row = {rect.left, rect.top + k, rect.right, rect.top + k + 1};
        if (HBRUSH brush = GetBrush(dc, Between(from, to, k, n)))
            FillRect(dc.hdc, &row, brush);
    }
}

void FillGradientH(HtmlDC& dc, const RECT& rect, COLORREF from, COLORREF to)
{
    int n = rect.right - rect.left - 1;
    for (int k = 0; k < n; ++k) {
        RECT strip = {rect.left + k, rect.top, rect.left + k + 2, rect.bottom};
        if (HBRUSH brush = GetBrush(dc, Between(from, to, k, n)))
            FillRect(dc.hdc, &strip, brush);
    }
}

void TileImage(int x, int y, int width, int height, HDC hdc, HtmlPicture* picture, int frame)
{
    if (!picture)
        return;
    const int* size = picture->Size();
    int w = size[0];
    int h = size[1];
    if (w <= 0 || h <= 0)
        return;
    for (int i = 0; i <= width / w; ++i) {
        for (int j = 0; j <= height / h; ++j)
            picture->Draw(frame, hdc, x + i * w, y + j * h);
    }
}

HPALETTE HalftonePalette()
{
    if (g_halftone)
        return g_halftone;
    static const BYTE levels[] = {0, 51, 102, 153, 204, 255};
    std::vector<BYTE> buffer(sizeof(LOGPALETTE) + 215 * sizeof(PALETTEENTRY));
    LOGPALETTE* palette = reinterpret_cast<LOGPALETTE*>(buffer.data());
    palette->palVersion = 0x300;
    palette->palNumEntries = 216;
    int i = 0;
    for (BYTE g : levels) {
        for (BYTE r : levels) {
            for (BYTE b : levels)
                palette->palPalEntry[i++] = {r, g, b, 0};
        }
    }
    g_halftone = CreatePalette(palette);
    return g_halftone;
}

void ReleaseMeasuringDC()
{
    if (!g_measuringDC)
        return;
    SelectObject(g_measuringDC, g_measuringOldBitmap);
    DeleteObject(g_measuringBitmap);
    DeleteDC(g_measuringDC);
    g_measuringDC = nullptr;
    g_measuringBitmap = nullptr;
    g_measuringOldBitmap = nullptr;
}

void DeleteHalftonePalette()
{
    if (g_halftone)
        DeleteObject(g_halftone);
    g_halftone = nullptr;
}

namespace {
void WorkAreaOf(HMONITOR monitor, RECT* out)
{
    MONITORINFO info;
    info.cbSize = sizeof(info);
    if (monitor && GetMonitorInfoA(monitor, &info)) {
        *out = info.rcWork;
        return;
    }
    RECT area;
    if (SystemParametersInfoA(SPI_GETWORKAREA, 0, &area, 0))
        *out = area;
}
}  // namespace

void GetWindowWorkArea(HWND window, RECT* out)
{
    if (out)
        WorkAreaOf(MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST), out);
}

void GetPointWorkArea(int x, int y, RECT* out)
{
    if (out)
        WorkAreaOf(MonitorFromPoint(POINT{x, y}, MONITOR_DEFAULTTONEAREST), out);
}
