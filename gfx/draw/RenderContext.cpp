/*
 * Multiplies a node's matrix into the context; clearing the mark stops GetMatrix rebuilding it
 * from the context's untouched parts.
 */
#include "gfx/draw/RenderContext.h"

void Compose(RenderContext& context, Transform& local)
{
    float composed[16];
    MultiplyMatrix(context.transform.GetMatrix(), local.GetMatrix(), composed);
    for (int i = 0; i < 16; ++i)
        context.transform.matrix[i] = composed[i];
    context.transform.flags &= static_cast<uint8_t>(~Transform::kOutOfDate);
}
