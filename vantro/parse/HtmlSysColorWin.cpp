/*
 * Answers with the desktop's current colour, already in COLORREF byte order.
 */
#include "vantro/parse/HtmlColorTables.h"

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

uint32_t HtmlSysColor(int index)
{
    return GetSysColor(index);
}
