// Rewrites an animation so that each frame stores only the rectangle that changed since the
// previous frame as displayed, with one global colour table ordered by how many frames need each
// colour; level 2 and above also tries transparency over unchanged pixels. A frame that restores
// to background is written cleared only when some of its pixels are gone in the next frame (or
// after it, when the next frame restores to previous);
// otherwise it stays, and the next frame stores only what changed. The displayed animation stays
// the same.
#pragma once

#include <cstdint>

struct GifStream;

// False when the stream could not be optimised (it is then left unusable for writing only when
// memory ran out).
bool OptimizeAnimation(GifStream& stream, int32_t level);
