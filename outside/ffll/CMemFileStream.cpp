/*
 * Reads a private copy of some bytes forward through one cursor that the line reader, the word
 * reader and Seek share, so calls can be mixed and each goes on where the last one stopped. The
 * cursor never passes the end of the bytes, so subtracting it from a later position cannot wrap.
 */
#include "outside/ffll/CMemFileStream.h"

#include <cstring>

namespace {

bool IsSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

}  // namespace

CMemFileStream::CMemFileStream(const void* bytes, int length)
{
    if (bytes && length > 0) {
        const char* first = static_cast<const char*>(bytes);
        bytes_.assign(first, first + length);
    }
}

bool CMemFileStream::ReadLine(char* buffer, int capacity)
{
    if (!buffer || capacity <= 0)
        return false;
    std::memset(buffer, 0, static_cast<size_t>(capacity));
    size_t end = cursor_;
    while (end < bytes_.size() && bytes_[end] != '\n')
        ++end;
    const size_t length = end - cursor_;
    // One byte is kept for the final NUL: 15 characters fit a capacity of 16, 16 do not.
    if (length >= static_cast<size_t>(capacity))
        return false;
    if (length)
        std::memcpy(buffer, bytes_.data() + cursor_, length);
    cursor_ = end < bytes_.size() ? end + 1 : end;
    return true;
}

bool CMemFileStream::ReadWord(std::string& word)
{
    while (cursor_ < bytes_.size() && IsSpace(bytes_[cursor_]))
        ++cursor_;
    size_t end = cursor_;
    while (end < bytes_.size() && !IsSpace(bytes_[end]))
        ++end;
    if (end > cursor_)
        word.assign(bytes_.data() + cursor_, end - cursor_);
    else
        word.clear();
    cursor_ = end;
    return true;
}

void CMemFileStream::Seek(int offset)
{
    if (offset < 0)
        offset = 0;
    cursor_ = static_cast<size_t>(offset) < bytes_.size() ? static_cast<size_t>(offset) : bytes_.size();
}
