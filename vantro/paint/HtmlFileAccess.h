// The few file operations the file stream needs, one implementation per build: the C library
// natively, Win32 under Wine (the C library there does not understand the program's paths).
#pragma once

#include <cstdint>

namespace html_file {
// Opens for reading; null when that fails. size receives the byte count.
void* OpenRead(const char* path, int64_t& size);
// Reads exactly len bytes at offset pos.
bool ReadAt(void* file, int64_t pos, void* dst, int len);
void Close(void* file);
}  // namespace html_file
