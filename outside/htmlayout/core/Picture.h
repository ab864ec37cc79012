// The page engine's pictures are the checked decoder's.
#pragma once
#include "common/picture/DecodedPicture.h"

namespace hl {
using Picture = DecodedPicture;
}  // namespace hl
