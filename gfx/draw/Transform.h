// The placement of a drawable: position, rotation (Euler angles or a quaternion), scale with an
// optional anchor, an optional pivot and offset, and the 4x4 matrix built from them. Matrices are
// row-major for row vectors: a point p maps to p x M, the translation sits in elements 12 to 14.
// The matrix is rebuilt from the parts only while it is marked out of date, so a matrix set
// directly (a composed one) stays as it is.
#pragma once

#include <cstdint>

struct _vector3 {
    float x;
    float y;
    float z;
};

struct Transform {
    static constexpr uint8_t kOutOfDate = 0x01;  // rebuild the matrix from the parts
    static constexpr uint8_t kEuler = 0x02;      // rotate by the angles, otherwise by the quaternion
    static constexpr uint8_t kPivot = 0x04;      // rotate about the pivot
    static constexpr uint8_t kOffset = 0x08;     // add the offset
    static constexpr uint8_t kAnchor = 0x10;     // scale about the anchor
    static constexpr uint8_t kFixed = 0x20;      // the matrix is fixed as stored

    struct Quaternion {
        float x;
        float y;
        float z;
        float w;
    };

    _vector3 position;
    _vector3 angles;  // radians, about x, y, z
    Quaternion rotation;
    _vector3 scale;
    _vector3 pivot;
    _vector3 offset;
    _vector3 anchor;
    float matrix[16];
    uint8_t flags;

    Transform() { Reset(); }

    // Everything 0 but the quaternion's w and the scale (1), the identity matrix, no flags.
    void Reset();
    // The identity matrix, marked up to date.
    void SetIdentity();
    // The matrix, rebuilt first when it is out of date and not fixed.
    const float* GetMatrix();
};

// out := a x b (4x4, row-major); out may be a or b.
void MultiplyMatrix(const float* a, const float* b, float* out);
