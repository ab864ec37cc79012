// The style and callback record every document of the library starts from: default fonts,
// colours, indents, margins, zoom and the host's callbacks. One global instance serves the
// stateless calls; each control window, tooltip and hover tip keeps a private copy.
#pragma once

#include "vantro/text/HtmlWindowTypes.h"

#include <cstdint>

#include "vantro/text/HtmlString.h"

class HtmlPicture;
struct HtmlSubmitRecord;

// The host's callbacks. Texts are narrow, in the document's code page; userValue is the record's.
typedef HtmlPicture*(WINAPI* HtmlImageCallback)(const char* src, int userValue);
// The bitmap stays the host's: the library copies it.
typedef HBITMAP(WINAPI* HtmlBitmapCallback)(const char* src, int userValue);
// The library reads the block and frees it with GlobalFree in every case.
typedef HGLOBAL(WINAPI* HtmlGlobalCallback)(const char* srcOrHref, int userValue);
typedef int(WINAPI* HtmlSubmitCallback)(HWND window, const HtmlSubmitRecord* record, int userValue);

struct HtmlDefaults {
    HtmlString faceName{"Times New Roman"};
    // Positive: an HTML size index 1-7; negative: minus a size in points.
    int fontSize = 3;
    int listIndentA = 250;  // thousandths of an inch
    int listIndentB = 125;
    int blockIndent = 500;
    uint8_t charset = DEFAULT_CHARSET;
    COLORREF backColor = 0xFFFFFF;
    COLORREF textColor = 0x000000;
    COLORREF linkColor = 0x66078D;
    COLORREF hoverColor = 0x95311D;
    int cellPadding = 1;
    int cellSpacing = 1;
    // The system's button highlight and shadow colours once LoadSystemDefaults ran.
    COLORREF bevelLight = 0xFFFFFF;
    COLORREF bevelDark = 0x808080;
    int floatGap = 1;
    HtmlString fixedFaceName{"Courier New"};
    int paraSpaceBefore = 1;  // half lines
    int paraSpaceAfter = 1;
    int imageGap = 5;  // pixels between a left-floating picture and the text after it
    int marginLeft = 5;
    int marginTop = 5;
    int marginRight = 5;
    int marginBottom = 5;
    int zoom = 2;  // 0-4, 2 is normal size
    int userValue = 0;
    HtmlImageCallback imageCallback = nullptr;
    HtmlBitmapCallback bitmapCallback = nullptr;
    HtmlGlobalCallback globalCallback = nullptr;
    HtmlSubmitCallback submitCallback = nullptr;
};

// The record of the set-defaults message. cbSize must be the record's own size; the mask picks
// the callbacks to set: 0x1 image, 0x2 bitmap, 0x4 memory block, 0x8 submit.
struct HtmlCallbackSet {
    uint32_t cbSize;
    uint32_t mask;
    HtmlImageCallback imageCallback;
    HtmlBitmapCallback bitmapCallback;
    HtmlGlobalCallback globalCallback;
    HtmlSubmitCallback submitCallback;
};

// The library-wide record.
extern HtmlDefaults g_htmlDefaults;

// Copies the callbacks the mask selects; false for null or a record of another size.
bool ApplyCallbackSet(HtmlDefaults& defaults, const HtmlCallbackSet* set);

#ifdef _WIN32
// The default face and size from a font: fontSize becomes a negative point size (or 0).
void SetFontFrom(HtmlDefaults& defaults, HFONT font);
// At library load: the global record takes the default GUI font and the system's bevel colours.
void LoadSystemDefaults(HtmlDefaults& defaults);
#endif
