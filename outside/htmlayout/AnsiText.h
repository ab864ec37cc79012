// Text of the page engine's Win32 side: the thread's ANSI code page (GBK here) through the
// foundation's conversions, page bytes of a named code page, and UTF-16 at the Win32 boundary.
#pragma once
#ifndef NOMINMAX
#define NOMINMAX  // std::min/std::max, not the window header's macros
#endif
#include <windows.h>

#include <string>
#include <string_view>

#include "foundation/core/TextConv.h"

namespace htmlayout {

// Bytes of a known code page (a page that says it is GBK is GBK whatever the system's code
// page); embedded zero bytes are converted too.
std::u16string MultiByteToU16(UINT codePage, std::string_view text);
// A page's bytes as the engine lays the page out: a GBK page converted to UTF-8, a UTF-8 one
// without its byte-order mark.
std::string PageTextUtf8(std::string_view bytes);
inline std::u16string AnsiToU16(std::string_view t)
{
    std::u16string out;
    AnsiToWide(std::string(t).c_str(), out);
    return out;
}
inline std::string U16ToAnsi(std::u16string_view t)
{
    std::string out;
    WideToAnsi(std::u16string(t).c_str(), out);
    return out;
}
inline const WCHAR* W(const std::u16string& s)
{
    return reinterpret_cast<const WCHAR*>(s.c_str());
}
inline std::u16string U16(const WCHAR* s)
{
    return s ? std::u16string(reinterpret_cast<const char16_t*>(s)) : std::u16string();
}
inline std::u16string U16(const WCHAR* s, size_t n)
{
    return s ? std::u16string(reinterpret_cast<const char16_t*>(s), n) : std::u16string();
}

}  // namespace htmlayout
