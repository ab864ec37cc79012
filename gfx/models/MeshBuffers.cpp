#include "gfx/models/MeshBuffers.h"

#include <cstddef>
#include <vector>

namespace MeshBuffers {

namespace {

// Allocated on first use, kept for the life of the process.
std::vector<float>& Floats(int which)
{
    static std::vector<float> buffers[3] = {std::vector<float>(size_t(kMaxVertices) * 3),
                                            std::vector<float>(size_t(kMaxVertices) * 3),
                                            std::vector<float>(size_t(kMaxVertices) * 3)};
    return buffers[which];
}

std::vector<int>& Ints(int which)
{
    static std::vector<int> buffers[2] = {std::vector<int>(size_t(kMaxFaces) * 3),
                                          std::vector<int>(size_t(kMaxFaces) * 3)};
    return buffers[which];
}

}  // namespace

float* AvatarPositions()
{
    return Floats(0).data();
}
float* AvatarNormals()
{
    return Floats(1).data();
}
int* AvatarFaces()
{
    return Ints(0).data();
}
float* ShapePositions()
{
    return Floats(2).data();
}
int* ShapeFaces()
{
    return Ints(1).data();
}

}  // namespace MeshBuffers
