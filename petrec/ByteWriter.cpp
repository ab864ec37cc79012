/*
 * Appends each field to one growing byte string, low byte first, in the layout that ByteReader
 * takes apart.
 */
#include "petrec/ByteWriter.h"

#include "foundation/core/LittleEndian.h"

void ByteWriter::PutU32(uint32_t value)
{
    char bytes[4];
    PutLe32(bytes, value);
    bytes_.append(bytes, sizeof bytes);
}

void ByteWriter::PutString(const std::string& text)
{
    const size_t count = text.size() < 0xffff ? text.size() : 0xffff;
    // A length of 300 goes out as 2C 01.
    bytes_.push_back(static_cast<char>(count & 0xff));
    bytes_.push_back(static_cast<char>((count >> 8) & 0xff));
    bytes_.append(text, 0, count);
}
