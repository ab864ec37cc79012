// Conversions between the thread's ANSI code page (GBK here), UTF-8 and UTF-16 for the page
// engine's Win32 side.
#pragma once
#ifndef NOMINMAX
#define NOMINMAX  // std::min/std::max, not the window header's macros
#endif
#include <windows.h>

#include <string>
#include <string_view>

namespace htmlayout {

std::u16string MultiByteToU16(UINT codePage, std::string_view text);
std::string U16ToMultiByte(UINT codePage, std::u16string_view text);
inline std::u16string AnsiToU16(std::string_view t) { return MultiByteToU16(CP_ACP, t); }
inline std::string U16ToAnsi(std::u16string_view t) { return U16ToMultiByte(CP_ACP, t); }
inline const WCHAR* W(const std::u16string& s) { return reinterpret_cast<const WCHAR*>(s.c_str()); }
inline std::u16string U16(const WCHAR* s) { return s ? std::u16string(reinterpret_cast<const char16_t*>(s)) : std::u16string(); }
inline std::u16string U16(const WCHAR* s, size_t n) { return s ? std::u16string(reinterpret_cast<const char16_t*>(s), n) : std::u16string(); }

}  // namespace htmlayout
