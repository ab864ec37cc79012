/*
 * Stores numbers, texts and raw bytes on any Archive in one fixed little-endian layout. ReadString
 * takes a text back in the order WriteString put it, length first, and gets the bytes through
 * ReadBytes. BeginOpen is the separate first step for streams that open a file.
 */
#include "foundation/sys/Archive.h"

#include "foundation/core/LittleEndian.h"
#include "foundation/sys/SysFiles.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

void Archive::Seek(int, int) {}

bool WriteU32(Archive& stream, uint32_t value)
{
    unsigned char bytes[4];
    PutLe32(bytes, value);
    return stream.Write(bytes, 4);
}

bool ReadU32(Archive& stream, uint32_t& value)
{
    unsigned char bytes[4];
    if (!stream.Read(bytes, 4))
        return false;
    value = GetLe32(bytes);
    return true;
}

void WriteString(Archive& stream, const std::string& text)
{
    unsigned char bytes[4];
    PutLe32(bytes, static_cast<uint32_t>(text.size()));
    stream.Write(bytes, 4);
    stream.Write(text.data(), static_cast<int>(text.size()));
}

bool ReadString(Archive& stream, std::string& text)
{
    // A length that cannot be read is a failure like a text that cannot: read as 0 it would
    // hand a reader at the end of its data an endless run of empty texts.
    unsigned char bytes[4];
    if (!stream.Read(bytes, 4))
        return false;
    uint32_t length = GetLe32(bytes);
    std::vector<uint8_t> buffer;
    if (!ReadBytes(stream, length, buffer))
        return false;
    const char* chars = reinterpret_cast<const char*>(buffer.data());
    // An empty buffer may have a null data pointer, hence the test before strnlen.
    text.assign(chars ? chars : "", chars ? strnlen(chars, buffer.size()) : 0);
    return true;
}

bool ReadBytes(Archive& stream, uint32_t length, std::vector<uint8_t>& out)
{
    out.clear();
    // Read takes its count as an int, so a larger length is refused.
    if (length > 0x7FFFFFFFu)
        return false;
    constexpr uint32_t kPiece = 64 * 1024;
    for (uint32_t done = 0; done < length;) {
        uint32_t piece = std::min(kPiece, length - done);
        // A length of 100000 is read as 65536 and then 34464 bytes. After a failure, out still
        // holds the pieces tried so far.
        out.resize(done + piece);
        if (!stream.Read(out.data() + done, static_cast<int>(piece)))
            return false;
        done += piece;
    }
    return true;
}

std::string Archive::BeginOpen(const char* name, bool readMode)
{
    Close();
    read = readMode;
    return name ? NativeFilePath(name) : std::string();
}
