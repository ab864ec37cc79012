/*
 * Builds a drawable's 4x4 matrix from its parts and keeps it until it is marked out of date.
 * GetMatrix starts from the identity and applies each step on the right: scale, rotation, offset,
 * then position. Code that changes a part must also set kOutOfDate, or GetMatrix returns the old
 * matrix.
 */
#include "gfx/draw/Transform.h"

#include <cmath>
#include <cstring>

namespace {

const float kIdentity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

void AddToTranslation(float* m, const _vector3& v, float sign)
{
    // Adding to the last row equals multiplying by a translation on the right, because the last
    // column stays 0, 0, 0, 1.
    m[12] += sign * v.x;
    m[13] += sign * v.y;
    m[14] += sign * v.z;
}

}  // namespace

void Transform::Reset()
{
    position = {0, 0, 0};
    angles = {0, 0, 0};
    rotation = {0, 0, 0, 1};
    scale = {1, 1, 1};
    pivot = {0, 0, 0};
    offset = {0, 0, 0};
    anchor = {0, 0, 0};
    std::memcpy(matrix, kIdentity, sizeof(matrix));
    flags = 0;
}

void Transform::SetIdentity()
{
    std::memcpy(matrix, kIdentity, sizeof(matrix));
    flags &= static_cast<uint8_t>(~kOutOfDate);
}

const float* Transform::GetMatrix()
{
    // kFixed wins over kOutOfDate, which then stays set.
    if ((flags & kFixed) || !(flags & kOutOfDate))
        return matrix;
    float m[16];
    std::memcpy(m, kIdentity, sizeof(m));
    // With anchor.x 10 and scale.x 2 the x translation goes -10, -20, -10, so x = 10 maps to 20 -
    // 10 = 10 and stays put.
    if (flags & kAnchor)
        AddToTranslation(m, anchor, -1.0f);
    for (int row = 0; row < 4; ++row) {
        m[row * 4 + 0] *= scale.x;
        m[row * 4 + 1] *= scale.y;
        m[row * 4 + 2] *= scale.z;
    }
    if (flags & kAnchor)
        AddToTranslation(m, anchor, 1.0f);
    if (flags & kPivot)
        AddToTranslation(m, pivot, -1.0f);
    if (flags & kEuler) {
        const float cx = std::cos(angles.x), sx = std::sin(angles.x);
        const float cy = std::cos(angles.y), sy = std::sin(angles.y);
        const float cz = std::cos(angles.z), sz = std::sin(angles.z);
        // Rotates about x, then y, then z, on all four rows, so the translation turns too, as the
        // pivot steps need. New values wait in a, b and c until both old ones have been used.
        for (int row = 0; row < 4; ++row) {
            float* r = m + row * 4;
            float b = r[1] * cx - r[2] * sx;
            float c = r[1] * sx + r[2] * cx;
            r[1] = b;
            r[2] = c;
            float a = r[0] * cy + r[2] * sy;
            c = r[2] * cy - r[0] * sy;
            r[0] = a;
            r[2] = c;
            a = r[0] * cz - r[1] * sz;
            b = r[0] * sz + r[1] * cz;
            r[0] = a;
            r[1] = b;
        }
    } else {
        const float x = rotation.x, y = rotation.y, z = rotation.z, w = rotation.w;
        // Assumes a unit quaternion. With z and w about 0.7071, row 0 becomes 0, 1, 0, the same
        // quarter turn as angles.z of pi/2.
        const float q[16] = {1 - 2 * (y * y + z * z),
                             2 * (x * y + w * z),
                             2 * (x * z - w * y),
                             0,
                             2 * (x * y - w * z),
                             1 - 2 * (x * x + z * z),
                             2 * (y * z + w * x),
                             0,
                             2 * (x * z + w * y),
                             2 * (y * z - w * x),
                             1 - 2 * (x * x + y * y),
                             0,
                             0,
                             0,
                             0,
                             1};
        MultiplyMatrix(m, q, m);
    }
    if (flags & kPivot)
        AddToTranslation(m, pivot, 1.0f);
    if (flags & kOffset)
        AddToTranslation(m, offset, 1.0f);
    AddToTranslation(m, position, 1.0f);
    std::memcpy(matrix, m, sizeof(matrix));
    flags &= static_cast<uint8_t>(~kOutOfDate);
    return matrix;
}

void MultiplyMatrix(const float* a, const float* b, float* out)
{
    // Collected apart from out, since GetMatrix passes m as both a and out.
    float result[16];
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 4; ++col) {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k)
                sum += a[row * 4 + k] * b[k * 4 + col];
            result[row * 4 + col] = sum;
        }
    std::memcpy(out, result, sizeof(result));
}
