/*
 * Looks up a system colour by index through the Windows call.
 */
#include "vantro/sections/HtmlColorTables.h"

#include <windows.h>

uint32_t HtmlSysColor(int index)
{
    return GetSysColor(index);
}
