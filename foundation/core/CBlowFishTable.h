#pragma once

#include <cstdint>

namespace PublicLib {

// The cipher's starting state: 18 P-array words, then S0, S1, S2 and S3 of 256 words each.
constexpr int kBlowFishInitWords = 18 + 4 * 256;
extern const uint32_t kBlowFishInit[kBlowFishInitWords];

}  // namespace PublicLib
