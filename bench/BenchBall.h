// The pet-sized body the graphics benchmarks render: a sphere of 32 × 16 quads (1,024 triangles)
// turning with the time, swaying sideways by the amount given, over the pre-render work's drawing
// interface.
#pragma once

#include <algorithm>
#include <cmath>
#include <vector>

#include "gfx/cache/PreRenderJob.h"
#include "outside/felbix3d/Renderer3D.h"

class BenchBall : public PreRenderJob::Drawing {
public:
    explicit BenchBall(float sway = 0.0f) : sway_(sway)
    {
        const int slices = 32, stacks = 16;
        // Both loops include their upper bound, giving 17 × 33 = 561 vertices: the seam column is
        // stored twice, so the last quad of a ring needs no wrap-around.
        for (int j = 0; j <= stacks; ++j) {
            const float v = float(M_PI) * j / stacks;
            for (int i = 0; i <= slices; ++i) {
                const float u = 2.0f * float(M_PI) * i / slices;
                const float n[3] = {std::sin(v) * std::cos(u), std::sin(v) * std::sin(u), std::cos(v)};
                for (float c : n) {
                    normals_.push_back(c);
                    // On a unit sphere around the origin the position equals the normal.
                    vertices_.push_back(c);
                }
            }
        }
        for (int j = 0; j < stacks; ++j)
            for (int i = 0; i < slices; ++i) {
                // a lies on ring j and b at the same column of the next ring: j = 1, i = 2 gives
                // 35 and 68, hence triangles 35, 68, 36 and 36, 68, 69.
                const int a = j * (slices + 1) + i, b = a + slices + 1;
                faces_.insert(faces_.end(), {a, b, a + 1, a + 1, b, b + 1});
            }
    }
    void TimeRange(float& start, float& end) override
    {
        // Only widens the range passed in, so that it covers at least 0 to 2.
        start = std::min(start, 0.0f);
        end = std::max(end, 2.0f);
    }
    void Render(Renderer3D* renderer, RenderContext context) override
    {
        const float c = std::cos(context.time), s = std::sin(context.time);
        const float x = sway_ * std::sin(context.time * 3.0f);
        // Turns about the z axis; the last row moves the ball sideways by x and to 3 along z.
        const float world[16] = {c, s, 0, 0, -s, c, 0, 0, 0, 0, 1, 0, x, 0, 3, 1};
        renderer->SetTransform(world);
        const RenderMaterial material = {{0, 0, 0, 1}, {0.9f, 0.6f, 0.3f, 1}, {0, 0, 0, 1}};
        renderer->SetMaterial(&material);
        renderer->DrawMesh(vertices_.data(), int(vertices_.size() / 3), normals_.data(), faces_.data(),
                           int(faces_.size() / 3), 0);
    }

private:
    float sway_;
    std::vector<float> vertices_;
    std::vector<float> normals_;
    std::vector<int> faces_;
};
