// Font sizes as logical heights for a device context (Wine build only).
#pragma once

#include <windows.h>

// The logical height (negative: by character height) of an HTML font size (index 1..7, or
// negative points) at a zoom level 0..4 on the device; a metafile takes the screen's resolution.
int HtmlFontHeight(HDC dc, int size, int zoom);
