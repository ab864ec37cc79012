#include "outside/felbix3d/SoftRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

using Vec3 = SoftRenderer::Vec3;

const float kIdentity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

// The sides of the view are clipped a little outside the picture, so that no sliver of a triangle
// is lost at the border; the pixel loop keeps to the picture itself.
constexpr double kGuard = 1.02;

bool Finite(const Vec3& v)
{
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// Unit length, or false when the vector has none to speak of (or is not finite). Works in double
// so that large coordinates do not overflow on the way.
bool Normalise(double x, double y, double z, Vec3& out)
{
    double length = std::sqrt(x * x + y * y + z * z);
    if (!std::isfinite(length) || length < 1e-30)
        return false;
    out = {static_cast<float>(x / length), static_cast<float>(y / length), static_cast<float>(z / length)};
    return true;
}

bool Normalise(Vec3& v)
{
    return Normalise(v.x, v.y, v.z, v);
}

// The unit normal of the triangle a, b, c (by its winding), or false when it has no area.
bool FaceNormal(const Vec3& a, const Vec3& b, const Vec3& c, Vec3& out)
{
    double ux = double(b.x) - a.x, uy = double(b.y) - a.y, uz = double(b.z) - a.z;
    double vx = double(c.x) - a.x, vy = double(c.y) - a.y, vz = double(c.z) - a.z;
    return Normalise(uy * vz - uz * vy, uz * vx - ux * vz, ux * vy - uy * vx, out);
}

// p x M for a row-major affine matrix.
Vec3 TransformPoint(const float* m, const Vec3& p)
{
    return {p.x * m[0] + p.y * m[4] + p.z * m[8] + m[12], p.x * m[1] + p.y * m[5] + p.z * m[9] + m[13],
            p.x * m[2] + p.y * m[6] + p.z * m[10] + m[14]};
}

// The inverse of the upper-left 3x3 of m, row-major into out; false when it has none.
bool Invert3(const float* m, double out[9])
{
    double a = m[0], b = m[1], c = m[2], d = m[4], e = m[5], f = m[6], g = m[8], h = m[9], i = m[10];
    double det = a * (e * i - f * h) - b * (d * i - f * g) + c * (d * h - e * g);
    if (!std::isfinite(det) || std::fabs(det) < 1e-12)
        return false;
    out[0] = (e * i - f * h) / det;
    out[1] = (c * h - b * i) / det;
    out[2] = (b * f - c * e) / det;
    out[3] = (f * g - d * i) / det;
    out[4] = (a * i - c * g) / det;
    out[5] = (c * d - a * f) / det;
    out[6] = (d * h - e * g) / det;
    out[7] = (b * g - a * h) / det;
    out[8] = (a * e - b * d) / det;
    return true;
}

float Clamp01(float v)
{
    // NaN ends as 0 too.
    return v > 1.0f ? 1.0f : (v > 0.0f ? v : 0.0f);
}

uint8_t Byte(float v)
{
    return static_cast<uint8_t>(Clamp01(v) * 255.0f + 0.5f);
}

}  // namespace

SoftRenderer::SoftRenderer()
{
    std::memcpy(world_, kIdentity, sizeof(world_));
}

void SoftRenderer::SetTarget(const RenderTarget* target)
{
    usable_ = false;
    lights_.clear();
    if (target == nullptr)
        return;
    target_ = *target;
    if (target_.pixels == nullptr || target_.bytesPerPixel != 4 || target_.width == 0 || target_.height == 0 ||
        target_.width > kMaxSide || target_.height > kMaxSide)
        return;
    for (float v : target_.view) {
        if (!std::isfinite(v))
            return;
    }
    // The eye is where the view puts the origin: w x V + t = 0.
    double inverse[9];
    if (!Invert3(target_.view, inverse))
        return;
    const float* t = target_.view + 12;
    double eye[3];
    for (int j = 0; j < 3; ++j)
        eye[j] = -(t[0] * inverse[0 * 3 + j] + t[1] * inverse[1 * 3 + j] + t[2] * inverse[2 * 3 + j]);
    eye_ = {static_cast<float>(eye[0]), static_cast<float>(eye[1]), static_cast<float>(eye[2])};
    if (!Finite(eye_))
        return;
    depth_.assign(static_cast<size_t>(target_.width) * target_.height, 0.0f);
    usable_ = true;
}

void SoftRenderer::Begin()
{
    BeginFrame();
}

void SoftRenderer::End() {}

void SoftRenderer::BeginFrame()
{
    lights_.clear();
    std::fill(depth_.begin(), depth_.end(), 0.0f);
}

void SoftRenderer::EndFrame()
{
    // Every triangle went straight into the target.
}

void SoftRenderer::Unused5() {}

void SoftRenderer::Unused9() {}

void SoftRenderer::SetMaterial(const RenderMaterial* material)
{
    if (material == nullptr)
        return;
    // Blue, green, red, alpha, like the pixels (and like the 0x00BBGGRR colours the avatars pass).
    diffuse_ = {Clamp01(material->diffuse[2]), Clamp01(material->diffuse[1]), Clamp01(material->diffuse[0])};
}

void SoftRenderer::SetLight(const RenderLight* light)
{
    if (light == nullptr || lights_.size() >= kMaxLights)
        return;
    Light added;
    added.position = {world_[12], world_[13], world_[14]};
    added.colour = {light->colour[0] * light->power, light->colour[1] * light->power, light->colour[2] * light->power};
    if (!Finite(added.position) || !Finite(added.colour))
        return;
    added.colour = {std::max(0.0f, added.colour.x), std::max(0.0f, added.colour.y), std::max(0.0f, added.colour.z)};
    lights_.push_back(added);
}

void SoftRenderer::SetTransform(const float* matrix16)
{
    if (matrix16 != nullptr)
        std::memcpy(world_, matrix16, sizeof(world_));
}

SoftRenderer::Vec3 SoftRenderer::Shade(const Vec3& point, Vec3 normal) const
{
    double towardsEye = normal.x * (double(eye_.x) - point.x) + normal.y * (double(eye_.y) - point.y) +
                        normal.z * (double(eye_.z) - point.z);
    if (towardsEye < 0)
        normal = {-normal.x, -normal.y, -normal.z};
    Vec3 sum{kAmbient, kAmbient, kAmbient};
    for (const Light& light : lights_) {
        Vec3 toLight;
        if (!Normalise(double(light.position.x) - point.x, double(light.position.y) - point.y,
                       double(light.position.z) - point.z, toLight))
            continue;
        float facing = normal.x * toLight.x + normal.y * toLight.y + normal.z * toLight.z;
        if (facing > 0.0f) {
            sum.x += light.colour.x * facing;
            sum.y += light.colour.y * facing;
            sum.z += light.colour.z * facing;
        }
    }
    return {Clamp01(diffuse_.x * sum.x), Clamp01(diffuse_.y * sum.y), Clamp01(diffuse_.z * sum.z)};
}

void SoftRenderer::DrawMesh(const float* vertices, int vertexCount, const float* normals, const int* faces,
                            int faceCount, int /*reserved*/)
{
    if (!usable_ || vertices == nullptr || faces == nullptr || vertexCount <= 0 || faceCount <= 0)
        return;
    // Normals go through the inverse transpose of the world matrix, which keeps them upright under
    // uneven scaling; a matrix without an inverse lights with its faces' own normals.
    double inverse[9];
    bool normalsUsable = target_.smooth != 0 && normals != nullptr && Invert3(world_, inverse);

    for (int f = 0; f < faceCount; ++f) {
        const int* face = faces + static_cast<size_t>(f) * 3;
        bool inRange = true;
        for (int k = 0; k < 3; ++k)
            inRange = inRange && face[k] >= 0 && face[k] < vertexCount;
        if (!inRange)
            continue;

        Vec3 world[3];
        bool finite = true;
        for (int k = 0; k < 3; ++k) {
            const float* v = vertices + static_cast<size_t>(face[k]) * 3;
            world[k] = TransformPoint(world_, {v[0], v[1], v[2]});
            finite = finite && Finite(world[k]);
        }
        if (!finite)
            continue;
        Vec3 faceNormal;
        if (!FaceNormal(world[0], world[1], world[2], faceNormal))
            continue;

        Corner corners[3];
        for (int k = 0; k < 3; ++k) {
            corners[k].view = TransformPoint(target_.view, world[k]);
            finite = finite && Finite(corners[k].view);
        }
        if (!finite)
            continue;

        if (normalsUsable) {
            for (int k = 0; k < 3; ++k) {
                const float* n = normals + static_cast<size_t>(face[k]) * 3;
                Vec3 normal;
                normal.x = static_cast<float>(n[0] * inverse[0] + n[1] * inverse[1] + n[2] * inverse[2]);
                normal.y = static_cast<float>(n[0] * inverse[3] + n[1] * inverse[4] + n[2] * inverse[5]);
                normal.z = static_cast<float>(n[0] * inverse[6] + n[1] * inverse[7] + n[2] * inverse[8]);
                if (!Normalise(normal))
                    normal = faceNormal;
                corners[k].colour = Shade(world[k], normal);
            }
        } else {
            Vec3 centre{(world[0].x + world[1].x + world[2].x) / 3, (world[0].y + world[1].y + world[2].y) / 3,
                        (world[0].z + world[1].z + world[2].z) / 3};
            Vec3 colour = Shade(centre, faceNormal);
            for (Corner& corner : corners)
                corner.colour = colour;
        }
        FillPolygon(corners, 3);
    }
}

void SoftRenderer::FillPolygon(const Corner* corners, int count)
{
    // Clip against the near plane and the four sides of the view, in view space, where the
    // attributes are still linear. Each plane adds at most one corner: 3 + 5 fit in 8.
    const double tanHalf = std::tan(kFieldOfViewDegrees * 3.14159265358979 / 360.0);
    const double aspect = static_cast<double>(target_.width) / target_.height;
    const double sideX = tanHalf * aspect * kGuard;
    const double sideY = tanHalf * kGuard;
    auto distance = [&](int plane, const Vec3& v) -> double {
        switch (plane) {
        case 0: return v.z - kNearPlane;
        case 1: return v.x + v.z * sideX;
        case 2: return v.z * sideX - v.x;
        case 3: return v.y + v.z * sideY;
        default: return v.z * sideY - v.y;
        }
    };

    Corner buffers[2][8];
    int sizes[2] = {count, 0};
    std::copy(corners, corners + count, buffers[0]);
    int in = 0;
    for (int plane = 0; plane < 5; ++plane) {
        const Corner* src = buffers[in];
        Corner* dst = buffers[1 - in];
        int n = 0;
        for (int k = 0; k < sizes[in]; ++k) {
            const Corner& a = src[k];
            const Corner& b = src[(k + 1) % sizes[in]];
            double da = distance(plane, a.view);
            double db = distance(plane, b.view);
            if (da >= 0)
                dst[n++] = a;
            if ((da >= 0) != (db >= 0)) {
                // In double: the difference of two large floats may not fit in a float.
                double t = da / (da - db);
                auto mix = [t](const Vec3& p, const Vec3& q) {
                    auto at = [t](float from, float to) { return static_cast<float>(from + (double(to) - from) * t); };
                    return Vec3{at(p.x, q.x), at(p.y, q.y), at(p.z, q.z)};
                };
                dst[n++] = {mix(a.view, b.view), mix(a.colour, b.colour)};
            }
        }
        sizes[1 - in] = n;
        in = 1 - in;
        if (n < 3)
            return;
    }
    for (int k = 1; k + 1 < sizes[in]; ++k)
        FillTriangle(buffers[in][0], buffers[in][k], buffers[in][k + 1]);
}

void SoftRenderer::FillTriangle(const Corner& a, const Corner& b, const Corner& c)
{
    const double tanHalf = std::tan(kFieldOfViewDegrees * 3.14159265358979 / 360.0);
    const double aspect = static_cast<double>(target_.width) / target_.height;
    const double width = target_.width;
    const double height = target_.height;

    // Screen position (x from the left, y from the bottom, in pixels) and 1 / z of each corner.
    struct Projected {
        double x, y, invZ;
        Vec3 colour;
    };
    auto project = [&](const Corner& corner) {
        double z = std::max<double>(corner.view.z, kNearPlane * 0.5);
        return Projected{(corner.view.x / (z * tanHalf * aspect) + 1.0) * 0.5 * width,
                         (corner.view.y / (z * tanHalf) + 1.0) * 0.5 * height, 1.0 / z, corner.colour};
    };
    const Projected p[3] = {project(a), project(b), project(c)};

    double area = (p[1].x - p[0].x) * (p[2].y - p[0].y) - (p[1].y - p[0].y) * (p[2].x - p[0].x);
    if (!std::isfinite(area) || std::fabs(area) < 1e-12)
        return;

    double minX = std::min({p[0].x, p[1].x, p[2].x}), maxX = std::max({p[0].x, p[1].x, p[2].x});
    double minY = std::min({p[0].y, p[1].y, p[2].y}), maxY = std::max({p[0].y, p[1].y, p[2].y});
    double x0 = std::max(0.0, std::floor(minX)), x1 = std::min(width - 1, std::ceil(maxX));
    double y0 = std::max(0.0, std::floor(minY)), y1 = std::min(height - 1, std::ceil(maxY));
    if (!(x0 <= x1) || !(y0 <= y1))
        return;

    const uint32_t stride = target_.width;
    for (int32_t row = static_cast<int32_t>(y0); row <= static_cast<int32_t>(y1); ++row) {
        double py = row + 0.5;
        for (int32_t column = static_cast<int32_t>(x0); column <= static_cast<int32_t>(x1); ++column) {
            double px = column + 0.5;
            // Barycentric weights of the pixel centre; all three of one sign means inside.
            double w0 = ((p[1].x - px) * (p[2].y - py) - (p[1].y - py) * (p[2].x - px)) / area;
            double w1 = ((p[2].x - px) * (p[0].y - py) - (p[2].y - py) * (p[0].x - px)) / area;
            double w2 = ((p[0].x - px) * (p[1].y - py) - (p[0].y - py) * (p[1].x - px)) / area;
            if (w0 < 0 || w1 < 0 || w2 < 0)
                continue;
            double invZ = w0 * p[0].invZ + w1 * p[1].invZ + w2 * p[2].invZ;
            size_t index = static_cast<size_t>(row) * stride + static_cast<size_t>(column);
            // Compared as stored, so an equal depth drawn later never wins by rounding.
            float stored = static_cast<float>(invZ);
            if (!(stored > depth_[index]))
                continue;
            depth_[index] = stored;
            // Colours blend perspective-correctly: weigh by 1 / z, then divide it out.
            double k0 = w0 * p[0].invZ / invZ, k1 = w1 * p[1].invZ / invZ, k2 = w2 * p[2].invZ / invZ;
            uint8_t* pixel = target_.pixels + index * 4;
            pixel[0] = Byte(static_cast<float>(k0 * p[0].colour.z + k1 * p[1].colour.z + k2 * p[2].colour.z));
            pixel[1] = Byte(static_cast<float>(k0 * p[0].colour.y + k1 * p[1].colour.y + k2 * p[2].colour.y));
            pixel[2] = Byte(static_cast<float>(k0 * p[0].colour.x + k1 * p[1].colour.x + k2 * p[2].colour.x));
            pixel[3] = 255;
        }
    }
}
