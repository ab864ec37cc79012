// The floats of the drawables' and animators' serialised forms, as their four bytes in little-endian
// order (the integers are the archive's `WriteU32`/`ReadU32`). Each read is false when the archive
// ends first.
#pragma once

#include <cstdint>

#include "foundation/sys/Archive.h"

namespace DrawSerial {

bool WriteFloat(Archive& archive, float value);
bool ReadFloat(Archive& archive, float& value);
bool WriteFloats(Archive& archive, const float* values, int count);
bool ReadFloats(Archive& archive, float* values, int count);

}  // namespace DrawSerial
