#include "vantro/paint/HtmlDefaults.h"

HtmlDefaults g_htmlDefaults;

void SetFontFrom(HtmlDefaults& defaults, HFONT font)
{
    LOGFONTA lf;
    if (!font || GetObjectA(font, sizeof(lf), &lf) != sizeof(lf))
        return;
    HDC screen = GetDC(nullptr);
    int dpi = screen ? GetDeviceCaps(screen, LOGPIXELSY) : 96;
    if (screen)
        ReleaseDC(nullptr, screen);
    if (dpi <= 0)
        dpi = 96;
    int size = MulDiv(72, lf.lfHeight, dpi);
    defaults.faceName.Assign(lf.lfFaceName);
    defaults.fontSize = size > 0 ? -size : size;
}

bool ApplyCallbackSet(HtmlDefaults& defaults, const HtmlCallbackSet* set)
{
    if (!set || set->cbSize != sizeof(HtmlCallbackSet))
        return false;
    if (set->mask & 0x1)
        defaults.imageCallback = set->imageCallback;
    if (set->mask & 0x2)
        defaults.bitmapCallback = set->bitmapCallback;
    if (set->mask & 0x4)
        defaults.globalCallback = set->globalCallback;
    if (set->mask & 0x8)
        defaults.submitCallback = set->submitCallback;
    return true;
}

void LoadSystemDefaults(HtmlDefaults& defaults)
{
    defaults.bevelLight = GetSysColor(COLOR_BTNHIGHLIGHT);
    defaults.bevelDark = GetSysColor(COLOR_BTNSHADOW);
    SetFontFrom(defaults, static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT)));
}
