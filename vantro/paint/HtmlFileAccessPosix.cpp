/*
 * The FILE pointer travels to the caller as an opaque handle, which ReadAt and Close cast back.
 */
#include <cstdio>

#include "vantro/paint/HtmlFileAccess.h"

namespace html_file {

void* OpenRead(const char* path, int64_t& size)
{
    FILE* f = std::fopen(path, "rb");
    if (!f)
        return nullptr;
    // The size comes from seeking to the end, and the position stays there, so ReadAt has to seek
    // before it reads.
    if (std::fseek(f, 0, SEEK_END) != 0) {
        std::fclose(f);
        return nullptr;
    }
    long end = std::ftell(f);
    if (end < 0) {
        std::fclose(f);
        return nullptr;
    }
    size = end;
    return f;
}

bool ReadAt(void* file, int64_t pos, void* dst, int len)
{
    FILE* f = static_cast<FILE*>(file);
    if (std::fseek(f, static_cast<long>(pos), SEEK_SET) != 0)
        return false;
    // A short read counts as failure, though dst may already be partly written.
    return std::fread(dst, 1, static_cast<size_t>(len), f) == static_cast<size_t>(len);
}

void Close(void* file)
{
    std::fclose(static_cast<FILE*>(file));
}

}  // namespace html_file
