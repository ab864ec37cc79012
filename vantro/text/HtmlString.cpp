/*
 * Stores bytes in one owned buffer that grows but is not shrunk by clearing or assigning. Writers
 * go through Reserve, then copy, then SetSize, which puts the terminating zero in place. size_
 * counts that zero; size_ 0 means empty even though old bytes may remain in the buffer, so readers
 * use Length and Text.
 */
#include "vantro/text/HtmlString.h"

#include <cstring>

#include "vantro/text/HtmlText.h"

HtmlString::HtmlString(const char* text)
{
    Assign(text);
}

HtmlString::HtmlString(const char* bytes, uint32_t count)
{
    AssignBytes(bytes, count);
}

HtmlString::HtmlString(const HtmlString& other)
{
    Assign(other);
}

HtmlString& HtmlString::operator=(const HtmlString& other)
{
    Assign(other);
    return *this;
}

HtmlString::~HtmlString()
{
    delete[] data_;
}

uint32_t HtmlString::Length() const
{
    return size_ == 0 ? 0 : size_ - 1;
}

const char* HtmlString::Text() const
{
    return size_ == 0 ? "" : data_;
}

// Growing moves the content, so pointers from Text become stale. The new tail is zeroed. From
// capacity 4, a need of 5 raises the step to 16 and gives 20.
void HtmlString::Reserve(uint64_t needed)
{
    const uint32_t capacity = growth_.NewCapacity(capacity_, needed);
    if (capacity == capacity_)
        return;
    char* data = new char[capacity];
    if (data_)
        std::memcpy(data, data_, capacity_);
    std::memset(data + capacity_, 0, capacity - capacity_);
    delete[] data_;
    data_ = data;
    capacity_ = capacity;
}

// Needs size to be at least 1 and within the capacity; an empty string without content sets size_
// to 0 directly instead.
void HtmlString::SetSize(uint32_t size)
{
    size_ = size;
    data_[size - 1] = '\0';
}

void HtmlString::Assign(const HtmlString& other)
{
    if (&other == this)
        return;
    if (other.size_ == 0) {
        size_ = 0;
        return;
    }
    AssignBytes(other.data_, other.size_ - 1);
}

void HtmlString::Assign(const char* text)
{
    if (!text) {
        size_ = 0;
        return;
    }
    AssignBytes(text, static_cast<uint32_t>(std::strlen(text)));
}

void HtmlString::AssignBytes(const char* bytes, uint32_t count)
{
    if (!bytes)
        count = 0;
    // The source may lie inside this string's own storage.
    if (data_ && bytes >= data_ && bytes < data_ + capacity_) {
        // Reserve could free the very bytes being read, and memcpy does not allow overlap, so the
        // source is copied out first.
        const HtmlString copy(bytes, count);
        AssignBytes(copy.Text(), count);
        return;
    }
    Reserve(uint64_t{count} + 1);
    if (count)
        std::memcpy(data_, bytes, count);
    SetSize(count + 1);
}

uint32_t HtmlString::AppendBytes(const char* bytes, uint32_t count)
{
    if (count == 0 || !bytes)
        return 0;
    if (data_ && bytes >= data_ && bytes < data_ + capacity_) {
        const HtmlString copy(bytes, count);
        return AppendBytes(copy.Text(), count);
    }
    const uint32_t length = Length();
    // Summed in 64 bits, so a huge count reaches the growth rule's length check instead of
    // wrapping to a small number.
    Reserve(uint64_t{length} + count + 1);
    // Starts on the old terminating zero; SetSize writes the new one.
    std::memcpy(data_ + length, bytes, count);
    SetSize(length + count + 1);
    return count;
}

void HtmlString::Append(const HtmlString& other)
{
    if (other.Length() == 0)
        return;
    if (&other == this) {
        const HtmlString copy(other);
        AppendBytes(copy.Text(), copy.Length());
        return;
    }
    AppendBytes(other.Text(), other.Length());
}

void HtmlString::AppendText(const char* text)
{
    if (text)
        AppendBytes(text, static_cast<uint32_t>(std::strlen(text)));
}

// Erasing 3 bytes at 2 from "abcdef" moves only the 'f' down and leaves "abf". A position at or
// past the end does nothing.
void HtmlString::Erase(uint32_t position, uint32_t count)
{
    const uint32_t length = Length();
    if (position >= length || count == 0)
        return;
    // Compared by subtraction, because position + count could wrap.
    if (count > length - position)
        count = length - position;
    std::memmove(data_ + position, data_ + position + count, length - position - count);
    SetSize(size_ - count);
}

int HtmlString::CompareNoCase(const HtmlString& other) const
{
    return HtmlCompareNoCase(Text(), other.Text());
}

int HtmlString::CompareNoCase(const char* text) const
{
    return HtmlCompareNoCase(Text(), text);
}

// Scanning bytes from the end cannot split a GBK character: its trail bytes start at 0x40, above
// every blank. For " ab " begin is 1 and end is 3, so two bytes move to the front and size_
// becomes 3.
void HtmlString::Trim()
{
    const uint32_t length = Length();
    uint32_t begin = 0;
    while (begin < length && HtmlIsBlank(static_cast<unsigned char>(data_[begin])))
        ++begin;
    uint32_t end = length;
    while (end > begin && HtmlIsBlank(static_cast<unsigned char>(data_[end - 1])))
        --end;
    if (begin == end) {
        size_ = 0;
        return;
    }
    if (begin > 0)
        std::memmove(data_, data_ + begin, end - begin);
    SetSize(end - begin + 1);
}
