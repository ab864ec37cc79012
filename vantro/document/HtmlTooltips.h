// HTML tooltips for the whole process: the class procedure of the system's "tooltips_class32"
// is replaced, so every tooltip created afterwards lays its text out as HTML, sizes and places
// itself near the pointer and paints the document.
#pragma once

#include <windows.h>

// The window property that holds a tooltip's state.
constexpr const char* kTooltipProperty = "CoolTipPrivate";

// Replaces the class procedure once; 1 when it is (or already was) in force, 0 when no tooltip
// window could be made to reach the class.
int EnableHtmlTooltips(HINSTANCE module);
// Puts the saved class procedure back; nothing when none is replaced.
void RestoreTooltips();
