// The HTML message box: the system's message box whose message text is replaced, while the box
// initialises, by an HTML control window showing the same text; the box then fits the text.
#pragma once

#include <windows.h>

// As MessageBox; the dialog whose title equals caption is converted. A null caption leaves the
// box plain.
int ShowHtmlMessageBox(HWND owner, const char* html, const char* caption, UINT type);
