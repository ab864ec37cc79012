// The numbers of the drawables' and animators' serialised forms: 32-bit little-endian integers and
// floats as their four bytes. Each read is false when the archive ends first.
#pragma once

#include <cstdint>

class Archive;

namespace DrawSerial {

bool WriteU32(Archive& archive, uint32_t value);
bool ReadU32(Archive& archive, uint32_t& value);
bool WriteFloat(Archive& archive, float value);
bool ReadFloat(Archive& archive, float& value);
bool WriteFloats(Archive& archive, const float* values, int count);
bool ReadFloats(Archive& archive, float* values, int count);

}  // namespace DrawSerial
