// The few Windows types that Windows-free code carries through (a window handle, message numbers and
// their parameters): windows.h's own in the Wine build; opaque stand-ins in the native build, where
// no window exists and a handle is only passed along.
#pragma once

#ifdef _WIN32
#include <windows.h>
#else
#include <cstdint>
struct HWND__;
typedef HWND__* HWND;
typedef unsigned int UINT;
typedef std::uint32_t DWORD;
typedef std::uintptr_t WPARAM;
typedef std::intptr_t LPARAM;
typedef std::intptr_t LRESULT;
typedef std::intptr_t INT_PTR;
// The show commands, messages and box answers the shell's logic passes on.
enum : int { SW_HIDE = 0, SW_SHOWNORMAL = 1, SW_SHOW = 5 };
enum : UINT { WM_CLOSE = 0x0010, WM_SHOWWINDOW = 0x0018 };
enum : int { IDOK = 1, IDCANCEL = 2 };
#endif
