// The few Win32 value types the renderer's Windows-free code carries along: rectangles, points,
// colours and handles it only stores or passes on. Under Wine they are the system's own; natively
// small stand-ins of the same layout, so layout and the content tree build in both trees.
#pragma once

#ifdef _WIN32
#include <windows.h>
#else
#include <cstdint>

typedef uint32_t COLORREF;
typedef int32_t LONG;
typedef struct tagRECT {
    LONG left;
    LONG top;
    LONG right;
    LONG bottom;
} RECT;
typedef struct tagPOINT {
    LONG x;
    LONG y;
} POINT;
struct HWND__;
typedef HWND__* HWND;
struct HDC__;
typedef HDC__* HDC;
struct HINSTANCE__;
typedef HINSTANCE__* HMODULE;
struct HBITMAP__;
typedef HBITMAP__* HBITMAP;
struct HFONT__;
typedef HFONT__* HFONT;
struct HRGN__;
typedef HRGN__* HRGN;
struct HBRUSH__;
typedef HBRUSH__* HBRUSH;
typedef void* HGLOBAL;
#ifndef WINAPI
#define WINAPI
#endif
#ifndef DEFAULT_CHARSET
#define DEFAULT_CHARSET 1
#endif
#ifndef RGB
#define RGB(r, g, b)                                                                                      \
    (static_cast<COLORREF>((static_cast<uint32_t>(r) & 0xFF) | ((static_cast<uint32_t>(g) & 0xFF) << 8) | \
                           ((static_cast<uint32_t>(b) & 0xFF) << 16)))
#endif
#endif
