// Text helpers of the library. Texts are narrow bytes of the document's code page (GBK): a byte
// 0x81..0xFE leads a double-byte character and the byte after it is taken unchanged; only ASCII
// letters fold when case is ignored. No system code page is consulted, so the result is the same
// on every machine and in both builds.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

inline bool HtmlIsLeadByte(unsigned char c)
{
    return c >= 0x81 && c <= 0xFE;
}

inline unsigned char HtmlFoldAscii(unsigned char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<unsigned char>(c - 'A' + 'a') : c;
}

// The C library's blank test in the "C" locale: space, tab, line feed, vertical tab, form feed,
// carriage return.
inline bool HtmlIsBlank(unsigned char c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// Compares two zero-terminated texts ignoring the case of ASCII letters, character by character:
// < 0, 0 or > 0. A null pointer counts as an empty text.
int HtmlCompareNoCase(const char* a, const char* b);

// The same over at most `count` bytes (a zero byte ends either text earlier).
int HtmlCompareNoCaseBytes(const char* a, const char* b, size_t count);

// The byte position of the first occurrence of `needle` in `haystack` ignoring case, or -1. Every
// byte position is tried, also one inside a double-byte character. An empty haystack has none; an
// empty needle is found at 0 of any other.
int FindNoCase(const char* haystack, const char* needle);

// The hash of the library's keyword tables and caches: every byte, sign-extended and upper-cased
// when it is an ASCII letter, is XORed into twice the hash so far.
uint32_t KeywordHash(const char* name, uint32_t length);

inline uint32_t KeywordHash(std::string_view name)
{
    return KeywordHash(name.data(), static_cast<uint32_t>(name.size()));
}

// A relative path that stays inside the folder it is joined to: not empty, not starting with a
// separator ('\' or '/'), no drive, stream or scheme (no ':'), and no component of dots and
// blanks only with two dots or more ("..", and what the system would shorten to it). Trail bytes
// of double-byte characters are never taken for separators or colons.
bool HtmlIsSafeRelativePath(std::string_view path);
