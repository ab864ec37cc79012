// The renderer object that FELBIX.dll hands out: every slot call is written to a short text log
// (slot names separated by blanks, in call order) and passed on to the rasteriser. The log lets the
// graphics server's tests check the order of its calls; it is bounded, and a log that reached its
// bound ends with "...".
#pragma once

#include <mutex>
#include <string>

#include "outside/felbix3d/Renderer3D.h"
#include "outside/felbix3d/SoftRenderer.h"

class LoggedRenderer final : public Renderer3D {
public:
    static constexpr size_t kLogLimit = 256 * 1024;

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

    // The calls so far; safe to read from another thread while the renderer draws.
    std::string Calls() const;

private:
    void Note(const char* slot);

    SoftRenderer renderer_;
    mutable std::mutex lock_;
    std::string calls_;
    bool full_ = false;
};
