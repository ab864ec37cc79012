// A target for the renderer's tests: a picture with guard bytes on both sides, the graphics
// server's default camera, and a few small meshes.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "outside/felbix3d/Renderer3D.h"

namespace felbix3d_test {

constexpr uint8_t kGuardByte = 0xA5;
constexpr size_t kGuardSize = 4096;

// The left-handed look-at of the graphics server: up (0,0,-1), rows x, y, z and the translation.
inline void LookAt(const float eye[3], const float target[3], float out[16])
{
    auto normalise = [](float v[3]) {
        float length = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
        if (length > 1e-7f) {
            v[0] /= length;
            v[1] /= length;
            v[2] /= length;
        }
    };
    auto cross = [](const float a[3], const float b[3], float r[3]) {
        r[0] = a[1] * b[2] - a[2] * b[1];
        r[1] = a[2] * b[0] - a[0] * b[2];
        r[2] = a[0] * b[1] - a[1] * b[0];
    };
    const float up[3] = {0, 0, -1};
    float z[3] = {target[0] - eye[0], target[1] - eye[1], target[2] - eye[2]};
    normalise(z);
    float x[3];
    cross(up, z, x);
    normalise(x);
    float y[3];
    cross(z, x, y);
    const float rows[16] = {x[0],
                            y[0],
                            z[0],
                            0,
                            x[1],
                            y[1],
                            z[1],
                            0,
                            x[2],
                            y[2],
                            z[2],
                            0,
                            -(x[0] * eye[0] + x[1] * eye[1] + x[2] * eye[2]),
                            -(y[0] * eye[0] + y[1] * eye[1] + y[2] * eye[2]),
                            -(z[0] * eye[0] + z[1] * eye[1] + z[2] * eye[2]),
                            1};
    std::memcpy(out, rows, sizeof(rows));
}

inline void DefaultView(float out[16])
{
    const float eye[3] = {0, -8, 4};
    const float target[3] = {0, 0, 3};
    LookAt(eye, target, out);
}

inline void Translation(float x, float y, float z, float out[16])
{
    const float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, x, y, z, 1};
    std::memcpy(out, m, sizeof(m));
}

// The picture lives between two runs of guard bytes, starting zeroed.
struct Canvas {
    uint32_t width;
    uint32_t height;
    std::vector<uint8_t> memory;
    RenderTarget target{};

    explicit Canvas(uint32_t w = 192, uint32_t h = 192, uint32_t smooth = 1)
        : width(w), height(h), memory(kGuardSize * 2 + static_cast<size_t>(w) * h * 4, kGuardByte)
    {
        std::memset(Pixels(), 0, static_cast<size_t>(w) * h * 4);
        target.pixels = Pixels();
        target.bytesPerPixel = 4;
        target.width = w;
        target.height = h;
        DefaultView(target.view);
        target.mode = 0;
        target.smooth = smooth;
    }

    uint8_t* Pixels() { return memory.data() + kGuardSize; }
    const uint8_t* Pixel(uint32_t x, uint32_t row) const
    {
        return memory.data() + kGuardSize + (static_cast<size_t>(row) * width + x) * 4;
    }

    bool GuardsIntact() const
    {
        size_t picture = static_cast<size_t>(width) * height * 4;
        for (size_t i = 0; i < kGuardSize; ++i) {
            if (memory[i] != kGuardByte || memory[kGuardSize + picture + i] != kGuardByte)
                return false;
        }
        return true;
    }

    // Pixels with a non-zero alpha.
    int Covered() const
    {
        int count = 0;
        for (uint32_t row = 0; row < height; ++row) {
            for (uint32_t x = 0; x < width; ++x)
                count += Pixel(x, row)[3] != 0;
        }
        return count;
    }

    // Mean row (0 = first in memory) of the covered pixels; -1 when none.
    double MeanRow() const
    {
        double sum = 0;
        int count = 0;
        for (uint32_t row = 0; row < height; ++row) {
            for (uint32_t x = 0; x < width; ++x) {
                if (Pixel(x, row)[3] != 0) {
                    sum += row;
                    ++count;
                }
            }
        }
        return count == 0 ? -1 : sum / count;
    }

    // Sum of the colour channels of every pixel: a measure of brightness.
    long Brightness() const
    {
        long sum = 0;
        for (size_t i = 0; i < static_cast<size_t>(width) * height * 4; i += 4)
            sum += Pixels_()[i] + Pixels_()[i + 1] + Pixels_()[i + 2];
        return sum;
    }

private:
    const uint8_t* Pixels_() const { return memory.data() + kGuardSize; }
};

// A triangle of about one unit near the world origin, which the default camera sees above the
// middle of the picture.
inline const float kUnitTriangle[9] = {-0.5f, 0, 0, 0.5f, 0, 0, 0, 0, 0.8f};
inline const int kOneFace[3] = {0, 1, 2};

// The renderer takes the diffuse colour blue first.
inline RenderMaterial Material(float red, float green, float blue)
{
    return RenderMaterial{{0, 0, 0, 1}, {blue, green, red, 1}, {0, 0, 0, 1}};
}

inline RenderLight Light(float red, float green, float blue, float power = 1.0f)
{
    return RenderLight{0, power, {red, green, blue}, 1.0f};
}

}  // namespace felbix3d_test
