// Vantro.dll's flat interface, exported by ordinal only (Vantro.spec). Every call uses the
// standard calling convention and answers 1 or 0 (or a count); nothing is shown to the user.
// Vantro is a library of its own: it includes nothing of the program but common/native and
// common/picture, starts no thread and takes no lock.
#pragma once

#include <windows.h>

// flags of the measure and draw calls: the low two bits pick the source.
constexpr UINT kHtmlSourceNone = 0;
constexpr UINT kHtmlSourceText = 1;
constexpr UINT kHtmlSourceResource = 2;
constexpr UINT kHtmlSourceFile = 3;
constexpr UINT kHtmlSourceMask = 3;
constexpr UINT kHtmlTransparent = 0x4;

extern "C" {
// Fills the tables, makes the GDI caches and registers both window classes for module.
int WINAPI HtmlInitialize(HINSTANCE module);
// Puts the tooltip class back, clears the tables and frees the GDI caches. Always 1.
int WINAPI HtmlUninitialize();
// The content height of the source laid out at width, through height.
int WINAPI HtmlMeasure(HDC dc, const char* source, HINSTANCE module, UINT flags, int width, int* height);
int WINAPI HtmlDraw(HDC dc, const char* source, HINSTANCE module, UINT flags, const RECT* rect);
int WINAPI HtmlDrawWidth(HDC dc, const char* source, HINSTANCE module, UINT flags, int width);
int WINAPI HtmlEnableTooltips();
int WINAPI HtmlMessageBox(HWND owner, const char* html, const char* caption, UINT type);

// Ordinals kept for callers of older versions; they do nothing.
int WINAPI HtmlStub2(LPARAM);
int WINAPI HtmlStub3(LPARAM, LPARAM);
int WINAPI HtmlStub4(LPARAM, LPARAM);
int WINAPI HtmlStub5(LPARAM, LPARAM, LPARAM);
int WINAPI HtmlStub6(LPARAM, LPARAM, LPARAM, LPARAM);
int WINAPI HtmlStub8(LPARAM, LPARAM, LPARAM, LPARAM);
int WINAPI HtmlStub9(LPARAM);
int WINAPI HtmlStub10(LPARAM, LPARAM, LPARAM, LPARAM);
int WINAPI HtmlStub12(LPARAM);
int WINAPI HtmlStub16(LPARAM, LPARAM);
}
