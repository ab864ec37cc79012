// Reading a whole text file for a document or an include: UTF-16 files become UTF-8 before the
// builder sees them; everything else is taken byte for byte.
#pragma once

#include <cstdint>

#include "vantro/text/HtmlString.h"

// True when the bytes read as UTF-16 text (little-endian): a byte-order mark, or an even length
// with the zero high bytes of Latin text and no zero low byte.
bool LooksLikeUtf16(const char* bytes, uint32_t length);
// UTF-16LE code units to UTF-8; a byte-order mark is converted like any character, a lone
// surrogate becomes U+FFFD. An odd last byte is dropped.
void Utf16ToUtf8(const char* bytes, uint32_t length, HtmlString& out);
// The whole file; false for an empty path, a file that cannot be opened or read, or an empty one.
bool LoadTextFile(const char* path, HtmlString& out);
