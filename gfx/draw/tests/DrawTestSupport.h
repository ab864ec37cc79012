// Helpers of the drawable and animator tests: a renderer that keeps what it was given, and the
// little-endian pieces stored forms are built from.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "outside/felbix3d/Renderer3D.h"

namespace draw_test {

// Each override appends one Call, so calls keeps the order in which a drawable used the renderer.
// A test compares slot names and numbers in it, and nothing is drawn.
class RecordingRenderer final : public Renderer3D {
public:
    struct Call {
        std::string slot;
        std::vector<float> values;
    };

    void Begin() override { Note("Begin"); }
    void End() override { Note("End"); }
    void BeginFrame() override { Note("BeginFrame"); }
    void EndFrame() override { Note("EndFrame"); }
    void SetTarget(const RenderTarget*) override { Note("SetTarget"); }
    void Unused5() override { Note("Unused5"); }
    void SetMaterial(const RenderMaterial* material) override
    {
        // Takes twelve floats in a row from ambient[0] on, so the material's fields there must lie
        // without gaps. A null material is still recorded, with no values.
        Note("SetMaterial", material ? &material->ambient[0] : nullptr, 12);
    }
    void SetLight(const RenderLight* light) override
    {
        std::vector<float> values;
        if (light) {
            values = {float(light->reserved), light->power,     light->colour[0],
                      light->colour[1],       light->colour[2], light->one};
        }
        calls.push_back({"SetLight", values});
    }
    void SetTransform(const float* matrix16) override { Note("SetTransform", matrix16, 16); }
    void Unused9() override { Note("Unused9"); }
    void DrawMesh(const float*, int vertexCount, const float*, const int*, int faceCount, int) override
    {
        // Only the two counts are kept; a test cannot see the vertices or faces themselves.
        calls.push_back({"DrawMesh", {float(vertexCount), float(faceCount)}});
    }

    std::vector<Call> calls;

private:
    void Note(const char* slot, const float* values = nullptr, int count = 0)
    {
        calls.push_back({slot, values ? std::vector<float>(values, values + count) : std::vector<float>()});
    }
};

inline std::string Le32(uint32_t v)
{
    // Shifting makes the result independent of the host's byte order: 0x01020304 gives the bytes
    // 04 03 02 01.
    const char bytes[4] = {char(v), char(v >> 8), char(v >> 16), char(v >> 24)};
    return std::string(bytes, 4);
}

inline std::string F32(float f)
{
    // Copies the bit pattern instead of converting the number: 1.0f is 0x3F800000 and is stored as
    // 00 00 80 3F.
    uint32_t bits;
    std::memcpy(&bits, &f, 4);
    return Le32(bits);
}

inline std::string Floats(std::initializer_list<float> values)
{
    std::string out;
    for (float f : values)
        out += F32(f);
    return out;
}

inline std::string Str(const std::string& text)
{
    // The length counts bytes and no terminator follows: "abc" gives 03 00 00 00 and then the
    // three letters, an empty text just four zero bytes.
    return Le32(uint32_t(text.size())) + text;
}

}  // namespace draw_test
