/*
 * Memory and file streams keep a position between zero and the size and test a request against it
 * before moving. The file stream passes its position with each read, so skipping and rewinding
 * touch no file.
 */
#include "vantro/paint/HtmlStream.h"

#include <climits>
#include <cstring>

#include "vantro/paint/HtmlFileAccess.h"

void HtmlMemStream::Attach(const void* begin, int size)
{
    begin_ = static_cast<const unsigned char*>(begin);
    size_ = begin_ && size > 0 ? size : 0;
    cursor_ = 0;
}

bool HtmlMemStream::Read(void* dst, int len)
{
    // Comparing with the bytes left avoids an int overflow in cursor plus len: at 8 of 10 bytes, a
    // len of 3 exceeds 2 and fails.
    if (len < 0 || len > size_ - cursor_)
        return false;
    if (len > 0)
        std::memcpy(dst, begin_ + cursor_, static_cast<size_t>(len));
    cursor_ += len;
    return true;
}

bool HtmlMemStream::Skip(int len)
{
    // Summed in 64 bits, since cursor plus len can leave the int range before the bounds are
    // tested.
    int64_t to = static_cast<int64_t>(cursor_) + len;
    if (to < 0 || to > size_)
        return false;
    cursor_ = static_cast<int>(to);
    return true;
}

bool HtmlMemStream::Rewind()
{
    if (!begin_)
        return false;
    cursor_ = 0;
    return true;
}

HtmlFileStream::~HtmlFileStream()
{
    Close();
}

void HtmlFileStream::Close()
{
    if (file_)
        html_file::Close(file_);
    file_ = nullptr;
    position_ = size_ = 0;
}

bool HtmlFileStream::Open(const char* path)
{
    Close();
    if (!path || !*path)
        return false;
    int64_t size = 0;
    void* file = html_file::OpenRead(path, size);
    if (!file)
        return false;
    // The handle is not yet in file_, so Close would not reach it and it is closed here.
    if (size < 0 || size > INT_MAX) {
        html_file::Close(file);
        return false;
    }
    file_ = file;
    size_ = size;
    return true;
}

bool HtmlFileStream::Read(void* dst, int len)
{
    if (!file_ || len < 0 || len > size_ - position_)
        return false;
    if (len > 0 && !html_file::ReadAt(file_, position_, dst, len))
        return false;
    position_ += len;
    return true;
}

bool HtmlFileStream::Skip(int len)
{
    int64_t to = position_ + len;
    if (!file_ || to < 0 || to > size_)
        return false;
    position_ = to;
    return true;
}

bool HtmlFileStream::Rewind()
{
    if (!file_)
        return false;
    position_ = 0;
    return true;
}
