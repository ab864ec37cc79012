// What a drawable tree passes down while it renders one frame: the frame timing and the transform
// of the parent. Each drawable gets its own copy, so what it composes reaches only its children.
#pragma once

#include <cstdint>

#include "gfx/draw/Transform.h"

struct RenderContext {
    int32_t fps = 0;
    float dt = 0.0f;        // seconds since the previous frame, 0 for the first
    float duration = 0.0f;  // end minus start of the scene's time range
    int32_t frameCount = 0;
    float time = 0.0f;    // seconds since the first frame
    Transform transform;  // the parent's world transform
};

// The context's matrix := context matrix x local matrix, marked current: the child's own transform
// is applied after its parent's.
void Compose(RenderContext& context, Transform& local);
