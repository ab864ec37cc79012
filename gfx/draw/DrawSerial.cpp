#include "gfx/draw/DrawSerial.h"

#include <cstring>

#include "foundation/data/Archive.h"

namespace DrawSerial {

bool WriteU32(Archive& archive, uint32_t value)
{
    const unsigned char bytes[4] = {static_cast<unsigned char>(value), static_cast<unsigned char>(value >> 8),
                                    static_cast<unsigned char>(value >> 16), static_cast<unsigned char>(value >> 24)};
    return archive.Write(bytes, 4);
}

bool ReadU32(Archive& archive, uint32_t& value)
{
    unsigned char bytes[4];
    if (!archive.Read(bytes, 4))
        return false;
    value = uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 | uint32_t(bytes[3]) << 24;
    return true;
}

bool WriteFloat(Archive& archive, float value)
{
    uint32_t bits;
    std::memcpy(&bits, &value, 4);
    return WriteU32(archive, bits);
}

bool ReadFloat(Archive& archive, float& value)
{
    uint32_t bits;
    if (!ReadU32(archive, bits))
        return false;
    std::memcpy(&value, &bits, 4);
    return true;
}

bool WriteFloats(Archive& archive, const float* values, int count)
{
    for (int i = 0; i < count; ++i)
        if (!WriteFloat(archive, values[i]))
            return false;
    return true;
}

bool ReadFloats(Archive& archive, float* values, int count)
{
    for (int i = 0; i < count; ++i)
        if (!ReadFloat(archive, values[i]))
            return false;
    return true;
}

}  // namespace DrawSerial
