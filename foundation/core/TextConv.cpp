/*
 * Converts narrow text to UTF-16 and back: ToWide and FromWide do the work through the Windows
 * API, and the public functions choose the code page. Going from one narrow encoding to the other
 * takes two steps through a local UTF-16 string.
 */
#include "foundation/core/TextConv.h"

#include <windows.h>

#include <vector>

namespace {

// The whole C string, terminator included, is converted; the result drops the terminator.
void ToWide(UINT codePage, const char* text, std::u16string& out)
{
    // Cleared before text is read, so text must not point into out.
    out.clear();
    if (!text || !*text)
        return;
    // A length of -1 makes the count include the terminator: "abc" needs 4, a result of 1 is an
    // empty text and 0 a failure.
    int needed = MultiByteToWideChar(codePage, 0, text, -1, nullptr, 0);
    if (needed <= 1)
        return;
    std::vector<WCHAR> buffer(static_cast<size_t>(needed));
    int written = MultiByteToWideChar(codePage, 0, text, -1, buffer.data(), needed);
    if (written <= 1)
        return;
    out.assign(reinterpret_cast<const char16_t*>(buffer.data()), static_cast<size_t>(written - 1));
}

void FromWide(UINT codePage, const char16_t* text, std::string& out)
{
    out.clear();
    if (!text || !*text)
        return;
    const auto* wide = reinterpret_cast<LPCWSTR>(text);
    int needed = WideCharToMultiByte(codePage, 0, wide, -1, nullptr, 0, nullptr, nullptr);
    if (needed <= 1)
        return;
    std::vector<char> buffer(static_cast<size_t>(needed));
    int written = WideCharToMultiByte(codePage, 0, wide, -1, buffer.data(), needed, nullptr, nullptr);
    if (written <= 1)
        return;
    out.assign(buffer.data(), static_cast<size_t>(written - 1));
}

}  // namespace

void Utf8ToWide(const char* text, std::u16string& out)
{
    ToWide(CP_UTF8, text, out);
}

void WideToUtf8(const char16_t* text, std::string& out)
{
    FromWide(CP_UTF8, text, out);
}

void AnsiToWide(const char* text, std::u16string& out)
{
    ToWide(CP_ACP, text, out);
}

void WideToAnsi(const char16_t* text, std::string& out)
{
    FromWide(CP_ACP, text, out);
}

void Utf8ToAnsi(const char* text, std::string& out)
{
    // The wide copy is finished before out is cleared, so here text may point into out.
    std::u16string wide;
    Utf8ToWide(text, wide);
    WideToAnsi(wide.c_str(), out);
}

void AnsiToUtf8(const char* text, std::string& out)
{
    std::u16string wide;
    AnsiToWide(text, wide);
    WideToUtf8(wide.c_str(), out);
}
