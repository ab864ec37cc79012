/*
 * Holds the library-wide defaults record and copies into a record only those callbacks whose mask
 * bit is set, so a selected null pointer clears that callback.
 */
#include "vantro/paint/HtmlDefaults.h"

HtmlDefaults g_htmlDefaults;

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
