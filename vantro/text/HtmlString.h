// The library's growable narrow string: every text the library keeps (source text, attribute
// values, link targets, titles, face names, form values) is one. Bytes of the document's code page,
// double-byte characters allowed; always zero-terminated once something is stored.
#pragma once

#include <cstdint>

#include "vantro/text/HtmlGrowth.h"

class HtmlString {
public:
    HtmlString() = default;
    // None gives an empty string.
    explicit HtmlString(const char* text);
    HtmlString(const char* bytes, uint32_t count);
    HtmlString(const HtmlString& other);
    HtmlString& operator=(const HtmlString& other);
    virtual ~HtmlString();

    // Bytes before the terminating zero.
    virtual uint32_t Length() const;
    // The zero-terminated content; an empty text for a string without storage.
    virtual const char* Text() const;

    uint32_t Capacity() const { return capacity_; }
    bool IsEmpty() const { return Length() == 0; }

    // An empty other makes this empty and keeps the storage.
    void Assign(const HtmlString& other);
    void Assign(const char* text);
    void AssignBytes(const char* bytes, uint32_t count);
    void Append(const HtmlString& other);
    // None does nothing.
    void AppendText(const char* text);
    uint32_t AppendBytes(const char* bytes, uint32_t count);
    void AppendChar(char c) { AppendBytes(&c, 1); }
    // Size 0; the storage is kept.
    void Clear() { size_ = 0; }
    // Removes up to `count` bytes at `position`, moving the rest down.
    void Erase(uint32_t position, uint32_t count);
    // Ignoring the case of ASCII letters, double-byte aware; 0 when equal.
    int CompareNoCase(const HtmlString& other) const;
    int CompareNoCase(const char* text) const;
    // Removes blanks (space, tab, line feed, vertical tab, form feed, carriage return) at both ends.
    void Trim();

private:
    // Makes room for `needed` bytes (terminating zero included) by the library's growth rule.
    void Reserve(uint64_t needed);
    void SetSize(uint32_t size);

    char* data_ = nullptr;
    HtmlGrowth growth_;
    uint32_t capacity_ = 0;
    // Bytes in use with the terminating zero; 0 for an empty string without content.
    uint32_t size_ = 0;
};
