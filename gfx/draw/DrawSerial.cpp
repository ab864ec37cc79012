/*
 * Moves floats through the archive as their raw bits, so no precision is lost: 1.0f is 0x3F800000
 * and is stored as 00 00 80 3F.
 */
#include "gfx/draw/DrawSerial.h"

#include <cstring>

#include "foundation/sys/Archive.h"

namespace DrawSerial {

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
    // A failure part-way leaves the earlier elements already overwritten.
    for (int i = 0; i < count; ++i)
        if (!ReadFloat(archive, values[i]))
            return false;
    return true;
}

}  // namespace DrawSerial
