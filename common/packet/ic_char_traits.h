// Character traits of the text keys that compare without regard to the case of ASCII letters.
// Only a to z fold onto A to Z: bytes of 128 and above (the GBK bytes of Chinese names) compare by
// their value, whatever locale the process has.
#pragma once

#include <cstddef>
#include <string>

template <typename CharT>
struct ic_char_traits;

template <>
struct ic_char_traits<char> : std::char_traits<char> {
    static unsigned char upper(char c)
    {
        unsigned char u = static_cast<unsigned char>(c);
        return (u >= 'a' && u <= 'z') ? static_cast<unsigned char>(u - 'a' + 'A') : u;
    }
    static bool eq(char a, char b) { return upper(a) == upper(b); }
    static bool lt(char a, char b) { return upper(a) < upper(b); }
    static int compare(const char* p, const char* q, size_t n)
    {
        for (size_t i = 0; i < n; ++i) {
            unsigned char a = upper(p[i]);
            unsigned char b = upper(q[i]);
            if (a != b)
                return a < b ? -1 : 1;
        }
        return 0;
    }
    static const char* find(const char* p, size_t n, const char& ch)
    {
        const unsigned char c = upper(ch);
        for (size_t i = 0; i < n; ++i) {
            if (upper(p[i]) == c)
                return p + i;
        }
        return nullptr;
    }
};

// A text that differs from std::string only in how it compares.
using ic_string = std::basic_string<char, ic_char_traits<char>>;
