/*
 * Walks its own copy of the bytes front to back: every read goes through Take, which moves the
 * position and records a failure that lasts until the next Assign.
 */
#include "petrec/ByteReader.h"

#include "foundation/core/LittleEndian.h"

void ByteReader::Assign(const std::string& bytes)
{
    bytes_ = bytes;
    position_ = 0;
    ok_ = true;
}

void ByteReader::Assign(const void* data, size_t size)
{
    if (data == nullptr || size == 0)
        bytes_.clear();
    else
        bytes_.assign(static_cast<const char*>(data), size);
    position_ = 0;
    ok_ = true;
}

const unsigned char* ByteReader::Take(size_t count)
{
    // Compares count with what is left instead of adding it to the position, so a huge count
    // cannot wrap around and pass.
    if (!ok_ || Remaining() < count) {
        ok_ = false;
        return nullptr;
    }
    const auto* at = reinterpret_cast<const unsigned char*>(bytes_.data()) + position_;
    position_ += static_cast<uint32_t>(count);
    return at;
}

uint8_t ByteReader::ReadByte()
{
    const unsigned char* at = Take(1);
    return at ? at[0] : 0;
}

uint32_t ByteReader::ReadU32()
{
    const unsigned char* at = Take(4);
    return at ? GetLe32(at) : 0;
}

std::string ByteReader::ReadString()
{
    const uint32_t start = position_;
    const unsigned char* head = Take(2);
    if (!head)
        return std::string();
    const size_t count = static_cast<size_t>(head[0] | (head[1] << 8));
    const unsigned char* text = Take(count);
    // The two length bytes are already consumed and must be given back. A length of 0 gets a
    // non-null pointer and is a valid empty text.
    if (!text) {
        position_ = start;
        return std::string();
    }
    return std::string(reinterpret_cast<const char*>(text), count);
}
