#include "gfx/models/MeshBuffers.h"

#include <cstddef>
#include <cstdlib>
#include <memory>
#include <new>

namespace MeshBuffers {

namespace {

struct FreeBuffer {
    void operator()(void* p) const { std::free(p); }
};

// Allocated on first use, zeroed, kept for the life of the process. Zeroed by calloc rather than
// by filling: fresh pages come zeroed from the system, so only the part a mesh writes becomes
// resident (a pet's mesh uses a few thousand of the 30,000 vertices).
template <typename T>
T* Zeroed(size_t count)
{
    T* buffer = static_cast<T*>(std::calloc(count, sizeof(T)));
    if (!buffer)
        throw std::bad_alloc();
    return buffer;
}

float* Floats(int which)
{
    static std::unique_ptr<float, FreeBuffer> buffers[3] = {
        std::unique_ptr<float, FreeBuffer>(Zeroed<float>(size_t(kMaxVertices) * 3)),
        std::unique_ptr<float, FreeBuffer>(Zeroed<float>(size_t(kMaxVertices) * 3)),
        std::unique_ptr<float, FreeBuffer>(Zeroed<float>(size_t(kMaxVertices) * 3))};
    return buffers[which].get();
}

int* Ints(int which)
{
    static std::unique_ptr<int, FreeBuffer> buffers[2] = {
        std::unique_ptr<int, FreeBuffer>(Zeroed<int>(size_t(kMaxFaces) * 3)),
        std::unique_ptr<int, FreeBuffer>(Zeroed<int>(size_t(kMaxFaces) * 3))};
    return buffers[which].get();
}

}  // namespace

float* AvatarPositions()
{
    return Floats(0);
}
float* AvatarNormals()
{
    return Floats(1);
}
int* AvatarFaces()
{
    return Ints(0);
}
float* ShapePositions()
{
    return Floats(2);
}
int* ShapeFaces()
{
    return Ints(1);
}

}  // namespace MeshBuffers
