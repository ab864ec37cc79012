// The drawing context every layout and drawing operation of the renderer runs against: one
// device context, its resolution against the screen's, the font chosen for measuring and the
// GDI cache; plus the small drawing operations the document, tables and sections share.
#pragma once

#include <windows.h>

#include "vantro/paint/HtmlFontRecord.h"
#include "vantro/paint/HtmlGdiCache.h"

class HtmlPicture;

class HtmlDC {
public:
    // Drawing the update rectangle, or measuring without one. On hdc, or when hdc is null on a kept
    // memory DC of the screen (only layouts pass none). A device-independent context reads the
    // device's and the screen's resolutions and uses the per-call cache, which it empties when it
    // ends unless the device measures like the screen and the caches are kept (while the library is
    // initialised): then its fonts stay from call to call. A drawing context saves the device
    // context's state for its life and makes its background mode transparent; a measuring context
    // leaves the state as it is.
    HtmlDC(const RECT* update, HDC dc, bool isIndependent);
    ~HtmlDC();
    HtmlDC(const HtmlDC&) = delete;
    HtmlDC& operator=(const HtmlDC&) = delete;

    // Makes metrics the font for measuring and drawing. Its GDI font goes into the device
    // context only when text is drawn (UseFont): laying out measures from the metrics alone, and
    // under Wine each selection of a font costs more than laying out a bubble.
    void SelectFont(HtmlFontMetrics* metrics);
    // Selects the current font's GDI font into the device context unless it is there already;
    // called right before text is drawn.
    void UseFont();

    HDC hdc = nullptr;
    bool ownsDC = false;
    RECT updateRect = {0, 0, 0, 0};  // all zero while measuring
    // All 1 unless device-independent: LOGPIXELSX/Y of the device and of the screen.
    int deviceDpiX = 1;
    int screenDpiX = 1;
    int deviceDpiY = 1;
    int screenDpiY = 1;
    HtmlFontMetrics* font = nullptr;
    HtmlFontMetrics* selectedFont = nullptr;  // whose GDI font the device context has
    HtmlGdiCache* cache = nullptr;
    // What the drawing code last selected; black text counts as already set.
    bool brushSelected = false;
    COLORREF brushColor = 0;
    bool penSelected = false;
    COLORREF penColor = 0;
    COLORREF currentTextColor = 0;
    bool independent = false;
    // Made without an update rectangle: laying out only.
    bool measuring = false;
    // Device-independent on a display at the screen's resolution, in pixels.
    bool screenLike = false;
};

// The measured font of a record, created on the first request. Never null.
HtmlFontMetrics* GetFontMetrics(HtmlDC& dc, const HtmlFontRecord& record);
// Solid brush and one-pixel pen of a colour, palette-relative, kept by the cache.
HBRUSH GetBrush(HtmlDC& dc, COLORREF colour);
HPEN GetPen(HtmlDC& dc, COLORREF colour);
// One-pixel dotted frames (focus cues).
void FrameDotted(HtmlDC& dc, const RECT& rect);
void FrameDottedRegion(HtmlDC& dc, HRGN region);

// Width of length bytes in the context's current font (0 without one).
int TextWidth(HtmlDC& dc, const char* text, int length);
// One line of text in the current font: see FitTextLine (HtmlTextFit.h).
bool FitText(HtmlDC& dc, int maxWidth, const char*& cursor, int result[2], bool forceFirst);

// Top to bottom in one-pixel rows; left to right in strips two pixels wide.
void FillGradientV(HtmlDC& dc, const RECT& rect, COLORREF from, COLORREF to);
void FillGradientH(HtmlDC& dc, const RECT& rect, COLORREF from, COLORREF to);
// Repeats a picture frame from (x, y) over width by height; the caller clips.
void TileImage(int x, int y, int width, int height, HDC hdc, HtmlPicture* picture, int frame);

// The library's 216-colour palette, made on first use; every paint realises it.
HPALETTE HalftonePalette();
void DeleteHalftonePalette();
// Deletes the kept DC layouts without a device measure on (made again when next needed).
void ReleaseMeasuringDC();

// The work area of the monitor nearest a window or a point; out unchanged when unknown.
void GetWindowWorkArea(HWND window, RECT* out);
void GetPointWorkArea(int x, int y, RECT* out);
