// Our software rasteriser behind FELBIX.dll; Windows-free, so it builds and is tested natively too.
//
// A vertex p goes to view space as p x World x View (row vectors; both matrices are taken as affine,
// their fourth column is not read). View space looks down +z with +x to the right and +y up, as the
// left-handed look-at of the graphics server builds it. The projection is a perspective one with a
// vertical field of view of kFieldOfViewDegrees and the target's width / height as aspect, so the
// server's default camera (eye (0,-8,4), target (0,0,3)) sees a few units around the origin.
// Triangles are clipped against the near plane (z = kNearPlane) and the sides of the view, then
// filled with a depth test per pixel (the depth buffer is cleared at BeginFrame; the colour is not:
// the caller clears the buffer when it wants).
//
// Lighting is diffuse: the material's diffuse colour (blue, green, red, alpha, the order of the
// pixels) x (kAmbient + the sum over the lights set since
// BeginFrame of colour x power x max(0, N.L)); a light sits at the translation of the transform set
// before SetLight. Normals face the eye (both sides of a triangle are lit alike). "smooth" non-zero
// lights each vertex with its normal (transformed, normalised; a missing or zero normal takes the
// face's) and blends across the face; zero lights each face once with its own normal. Surfaces are
// opaque: every pixel drawn gets alpha 255, so the colours are premultiplied as they stand.
//
// The target's mode value (5 or 0 from the scenes, 2 from the avatar preview) is kept but selects
// nothing: every mode draws the same way.
//
// Bad input draws nothing and never fails: a target without pixels, with other than 4 bytes per
// pixel, an empty or oversized picture or a view without an inverse; a null mesh, a count of 0 or
// below; a face with an index out of range or a corner that is not finite.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "outside/felbix3d/Renderer3D.h"

class SoftRenderer final : public Renderer3D {
public:
    static constexpr float kFieldOfViewDegrees = 60.0f;
    static constexpr float kNearPlane = 0.05f;
    static constexpr float kAmbient = 0.25f;
    static constexpr uint32_t kMaxSide = 4096;  // width and height of a usable target
    static constexpr size_t kMaxLights = 64;    // more in one frame are ignored

    SoftRenderer();

    void Begin() override;
    void End() override;
    void BeginFrame() override;
    void EndFrame() override;
    void SetTarget(const RenderTarget* target) override;
    void Unused5() override;
    void SetMaterial(const RenderMaterial* material) override;
    void SetLight(const RenderLight* light) override;
    void SetTransform(const float* matrix16) override;
    void Unused9() override;
    void DrawMesh(const float* vertices, int vertexCount, const float* normals, const int* faces, int faceCount,
                  int reserved) override;

    struct Vec3 {
        float x, y, z;
    };

private:
    struct Light {
        Vec3 position;
        Vec3 colour;  // colour x power
    };
    // A corner on its way to the screen: view-space position and its lit colour.
    struct Corner {
        Vec3 view;
        Vec3 colour;
    };

    Vec3 Shade(const Vec3& point, Vec3 normal) const;
    void FillPolygon(const Corner* corners, int count);
    void FillTriangle(const Corner& a, const Corner& b, const Corner& c);

    bool usable_ = false;  // the target passed its checks
    RenderTarget target_{};
    Vec3 eye_{0, 0, 0};         // camera position in world space
    std::vector<float> depth_;  // 1 / view z per pixel; 0 is empty
    float world_[16];
    Vec3 diffuse_{1, 1, 1};
    std::vector<Light> lights_;
};
