// The 3D renderer of FELBIX.dll, as the program calls it. The library's export "Create" (no
// arguments) returns the one renderer object and "Destroy" (the object) frees it; both are WINAPI.
// The object is an interface whose slot order is fixed: a pure-virtual class without a virtual
// destructor, so the compiler gives exactly these slots. No result of any slot is read.
//
// How our library draws (outside/felbix3d/SoftRenderer.h has the details): a perspective view with
// a vertical field of view of 60 degrees through the target's view matrix, triangles clipped to the
// view and depth-tested per frame, diffuse lighting from the lights set since BeginFrame plus a
// small ambient term, opaque pixels (alpha 255, so premultiplied) written bottom-up into the target
// only where a triangle covers them: BeginFrame never clears the colours. "smooth" 1 shades each
// vertex with its normal and blends across the face, 0 shades each face once. The mode value is
// accepted and selects nothing: 5, 2 and 0 draw alike.
//
// Besides "Create" and "Destroy" the library exports "TestCallLog" for tests:
// int WINAPI TestCallLog(char* buffer, int size) copies the slot names called on the renderer
// created last, in order and separated by blanks ("SetTarget Begin BeginFrame ..."), into buffer
// (NUL-terminated, cut to size) and returns the full length.
#pragma once

#include <cstdint>

// Where frames are drawn: a 32-bit buffer, blue, green, red, alpha, bottom-up.
struct RenderTarget {
    uint8_t* pixels;
    uint32_t bytesPerPixel;  // always 4
    uint32_t width;
    uint32_t height;
    float view[16];   // row-major, for row vectors (translation in 12..14)
    uint32_t mode;    // 5 for scene mode 1, 0 otherwise; the avatar preview passes 2
    uint32_t smooth;  // 1 or 0
};

// A point light, placed by the transform set before it.
struct RenderLight {
    uint32_t reserved;  // 0
    float power;
    float colour[3];
    float one;  // 1.0
};

// The material of the next mesh: {0, 0, 0, 1, diffuse[4], 0, 0, 0, 1}, the diffuse colour blue,
// green, red, alpha (the pixels' order). The shape drawable passes a longer record that starts the
// same way.
struct RenderMaterial {
    float ambient[4];
    float diffuse[4];
    float specular[4];
};

class Renderer3D {
public:
    virtual void Begin() = 0;                                      // 0: before the frames of one target
    virtual void End() = 0;                                        // 1: after them
    virtual void BeginFrame() = 0;                                 // 2
    virtual void EndFrame() = 0;                                   // 3: the target now holds the frame
    virtual void SetTarget(const RenderTarget* target) = 0;        // 4: before Begin
    virtual void Unused5() = 0;                                    // 5: never called
    virtual void SetMaterial(const RenderMaterial* material) = 0;  // 6
    virtual void SetLight(const RenderLight* light) = 0;           // 7: placed by the last transform
    virtual void SetTransform(const float* matrix16) = 0;          // 8: world matrix of what follows
    virtual void Unused9() = 0;                                    // 9: never called
    // 10: vertices and normals are packed float triples, faces packed int index triples.
    virtual void DrawMesh(const float* vertices, int vertexCount, const float* normals, const int* faces, int faceCount,
                          int reserved) = 0;

protected:
    ~Renderer3D() = default;
};

// The library's two exports.
#ifdef _WIN32
#include <windows.h>
typedef Renderer3D*(WINAPI* Renderer3DCreateFn)();
typedef void(WINAPI* Renderer3DDestroyFn)(Renderer3D* renderer);
typedef int(WINAPI* Renderer3DTestCallLogFn)(char* buffer, int size);
#endif
