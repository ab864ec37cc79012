// Writes the sample pet's character files with the skeletal library's own saver: a small cat
// (body, belly, head with ears, eyes and nose, four legs ending in paws, a tail) on a skeleton of
// eight bones, its materials, the animations "idle.caf", "walk.caf" and "wave.caf", a static prop
// "bowl.smf" and the meshes of the clothes the item-mesh table names. The build runs it and packs
// its output into model.zip beside data/model/.
//
// Our scenes are seen with "up" along -z (the cameras' up vector is (0, 0, -1)): the cat is built
// standing on a floor with z up, about four units long, its head towards +x, then turned a little
// towards the default camera (which looks along +y, so that a plain scene shows it three-quarters
// on) and flipped onto the scenes' -z up. The drawable builder scales every pet about the origin by
// the model scale of its age group in the pet tables (0.2 for a kitten to 0.32, the grown cat 0.3),
// so the files hold the cat at 1 / kTableScale of the size it shows at. Its paws stand on the origin
// (z = 0), so a pet of any age keeps its paws where the others have them: scaled by 0.3 its ear tips
// are near z = -4.4. The sample scene settings (config.txt) aim the camera so that the paws stand in
// the shadow at the foot of the pet window and a young pet's head stays below the fight's health
// bar. Mesh names are the mesh list's ("body.cmf", "paw_fl.cmf", ...), so the pet's colour set
// colours them.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "common/native/cal3d.h"
#include "gfx/models/SmfMesh.h"

namespace {

constexpr float kPi = 3.14159265f;
constexpr float kYaw = -35.0f * kPi / 180.0f;  // the turn towards the camera

struct V3 {
    float x, y, z;
};

V3 operator+(V3 a, V3 b)
{
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}
V3 operator-(V3 a, V3 b)
{
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
V3 operator*(V3 a, float k)
{
    return {a.x * k, a.y * k, a.z * k};
}

V3 Normalised(V3 v)
{
    const float length = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    return length > 0 ? v * (1.0f / length) : V3{0, 0, 1};
}

V3 Cross(V3 a, V3 b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

constexpr float kTableScale = 0.3f;           // the grown cat's model scale in the pet tables
constexpr float kGround = 0.0f;               // the floor: the origin, which the tables' scale keeps in place
constexpr float kSize = 1.25f / kTableScale;  // built at 1, shown a quarter larger

// A direction of the built cat in the scenes: turned about z, then z flipped.
V3 Turn(V3 v)
{
    const float c = std::cos(kYaw), s = std::sin(kYaw);
    return {v.x * c - v.y * s, v.x * s + v.y * c, -v.z};
}

// A distance of the built cat in the scenes.
V3 Offset(V3 v)
{
    return Turn(v) * kSize;
}

// A point of the built cat in the scenes.
V3 Place(V3 v)
{
    const V3 moved = Offset(v);
    return {moved.x, moved.y, moved.z + kGround};
}

enum Bone { kBody, kHead, kTail, kLegFL, kLegFR, kLegBL, kLegBR, kTailTip, kBoneCount };

struct BoneDef {
    const char* name;
    int parent;
    V3 at;  // rest position, before the turn
};

const BoneDef kBones[kBoneCount] = {
    {"body", -1, {0.0f, 0.0f, 1.6f}},         {"head", kBody, {1.3f, 0.0f, 2.2f}},
    {"tail", kBody, {-1.4f, 0.0f, 1.9f}},     {"leg_fl", kBody, {0.9f, 0.45f, 1.2f}},
    {"leg_fr", kBody, {0.9f, -0.45f, 1.2f}},  {"leg_bl", kBody, {-0.9f, 0.45f, 1.2f}},
    {"leg_br", kBody, {-0.9f, -0.45f, 1.2f}}, {"tail_tip", kTail, {-1.9f, 0.0f, 2.7f}},
};

// Material threads: 0 fur, 1 eyes, 2 nose, 3 belly.
struct Part {
    const char* name;
    int thread;
    std::vector<V3> positions;
    std::vector<V3> normals;
    std::vector<int> bones;
    std::vector<int> faces;

    int Add(V3 p, V3 n, int bone)
    {
        positions.push_back(p);
        normals.push_back(n);
        bones.push_back(bone);
        return int(positions.size()) - 1;
    }
};

void Ellipsoid(Part& part, V3 c, V3 r, int bone, int rings = 10, int sides = 14)
{
    const int first = int(part.positions.size());
    for (int i = 0; i <= rings; ++i) {
        const float theta = kPi * float(i) / float(rings);
        for (int j = 0; j < sides; ++j) {
            const float phi = 2 * kPi * float(j) / float(sides);
            const V3 unit{std::sin(theta) * std::cos(phi), std::sin(theta) * std::sin(phi), std::cos(theta)};
            part.Add(c + V3{unit.x * r.x, unit.y * r.y, unit.z * r.z},
                     Normalised({unit.x / r.x, unit.y / r.y, unit.z / r.z}), bone);
        }
    }
    for (int i = 0; i < rings; ++i)
        for (int j = 0; j < sides; ++j) {
            const int a = first + i * sides + j, b = first + i * sides + (j + 1) % sides;
            const int c2 = a + sides, d = b + sides;
            part.faces.insert(part.faces.end(), {a, c2, b, b, c2, d});
        }
}

// A tube through the points with the given radii, closed at both ends; each ring follows its bone.
void Tube(Part& part, const std::vector<V3>& points, const std::vector<float>& radii, const std::vector<int>& bones,
          int sides = 10)
{
    const int first = int(part.positions.size());
    const size_t n = points.size();
    for (size_t i = 0; i < n; ++i) {
        const V3 along = Normalised(i + 1 < n ? points[i + 1] - points[i] : points[i] - points[i - 1]);
        const V3 side = Normalised(Cross(along, std::fabs(along.z) < 0.9f ? V3{0, 0, 1} : V3{1, 0, 0}));
        const V3 up = Cross(side, along);
        for (int j = 0; j < sides; ++j) {
            const float phi = 2 * kPi * float(j) / float(sides);
            const V3 out = side * std::cos(phi) + up * std::sin(phi);
            part.Add(points[i] + out * radii[i], out, bones[i]);
        }
    }
    for (size_t i = 0; i + 1 < n; ++i)
        for (int j = 0; j < sides; ++j) {
            const int a = first + int(i) * sides + j, b = first + int(i) * sides + (j + 1) % sides;
            part.faces.insert(part.faces.end(), {a, a + sides, b, b, a + sides, b + sides});
        }
    for (int end = 0; end < 2; ++end) {
        const size_t ring = end ? n - 1 : 0;
        const V3 along = Normalised(points[n - 1] - points[0]) * (end ? 1.0f : -1.0f);
        const int centre = part.Add(points[ring], along, bones[ring]);
        for (int j = 0; j < sides; ++j)
            part.faces.insert(part.faces.end(),
                              {centre, first + int(ring) * sides + j, first + int(ring) * sides + (j + 1) % sides});
    }
}

// A band round an ellipsoid whose long axis lies along x: its surface from `from` to `to`, each a
// part of the radius along x (-1 to 1).
void Hoop(Part& part, V3 c, V3 r, float from, float to, int bone, int rings = 2, int sides = 18)
{
    const int first = int(part.positions.size());
    for (int i = 0; i <= rings; ++i) {
        const float u = from + (to - from) * float(i) / float(rings);
        const float round = std::sqrt(std::max(0.0f, 1.0f - u * u));
        for (int j = 0; j < sides; ++j) {
            const float phi = 2 * kPi * float(j) / float(sides);
            const V3 unit{u, round * std::cos(phi), round * std::sin(phi)};
            part.Add(c + V3{unit.x * r.x, unit.y * r.y, unit.z * r.z},
                     Normalised({unit.x / r.x, unit.y / r.y, unit.z / r.z}), bone);
        }
    }
    for (int i = 0; i < rings; ++i)
        for (int j = 0; j < sides; ++j) {
            const int a = first + i * sides + j, b = first + i * sides + (j + 1) % sides;
            part.faces.insert(part.faces.end(), {a, a + sides, b, b, a + sides, b + sides});
        }
}

// A flat crescent lying on the floor, its round side away from +x: between the half circle of
// that radius and a narrower half ellipse, which meet at the horns.
void FlatCrescent(Part& part, V3 at, float radius, int bone, int steps = 16)
{
    const int first = int(part.positions.size());
    for (int i = 0; i <= steps; ++i) {
        const float t = kPi * (0.5f + float(i) / float(steps));
        part.Add(at + V3{radius * std::cos(t), radius * std::sin(t), 0.0f}, {0, 0, 1}, bone);
        part.Add(at + V3{0.35f * radius * std::cos(t), radius * std::sin(t), 0.0f}, {0, 0, 1}, bone);
    }
    for (int i = 0; i < steps; ++i) {
        const int a = first + 2 * i;
        part.faces.insert(part.faces.end(), {a, a + 2, a + 1, a + 1, a + 2, a + 3});
    }
}

// A flat five-pointed star lying on the floor at `at`, facing up.
void FlatStar(Part& part, V3 at, float outer, float turn, int bone)
{
    const int centre = part.Add(at, {0, 0, 1}, bone);
    for (int k = 0; k < 10; ++k) {
        const float a = turn + kPi * float(k) / 5.0f;
        const float r = k % 2 == 0 ? outer : outer * 0.42f;
        part.Add(at + V3{r * std::cos(a), r * std::sin(a), 0.0f}, {0, 0, 1}, bone);
    }
    for (int k = 0; k < 10; ++k)
        part.faces.insert(part.faces.end(), {centre, centre + 1 + k, centre + 1 + (k + 1) % 10});
}

// A pointed ear: a cone from a round base to its tip.
void Cone(Part& part, V3 base, V3 tip, float radius, int bone, int sides = 10)
{
    Tube(part, {base, base + (tip - base) * 0.5f, tip}, {radius, radius * 0.55f, 0.01f}, {bone, bone, bone}, sides);
}

std::vector<Part> MakeParts()
{
    std::vector<Part> parts;
    auto part = [&](const char* name, int thread) -> Part& {
        parts.push_back(Part{name, thread, {}, {}, {}, {}});
        return parts.back();
    };
    Ellipsoid(part("body.cmf", 0), {0.0f, 0.0f, 1.6f}, {1.45f, 0.72f, 0.68f}, kBody);
    Ellipsoid(part("belly.cmf", 3), {0.1f, 0.0f, 1.28f}, {1.05f, 0.56f, 0.42f}, kBody);
    Ellipsoid(part("head.cmf", 0), {1.6f, 0.0f, 2.45f}, {0.68f, 0.72f, 0.62f}, kHead);
    Cone(part("ear_l.cmf", 0), {1.5f, 0.4f, 2.85f}, {1.45f, 0.62f, 3.5f}, 0.24f, kHead);
    Cone(part("ear_r.cmf", 0), {1.5f, -0.4f, 2.85f}, {1.45f, -0.62f, 3.5f}, 0.24f, kHead);
    Ellipsoid(part("eye_l.cmf", 1), {2.12f, 0.3f, 2.6f}, {0.1f, 0.13f, 0.16f}, kHead, 6, 8);
    Ellipsoid(part("eye_r.cmf", 1), {2.12f, -0.3f, 2.6f}, {0.1f, 0.13f, 0.16f}, kHead, 6, 8);
    Ellipsoid(part("nose.cmf", 2), {2.27f, 0.0f, 2.38f}, {0.08f, 0.11f, 0.08f}, kHead, 6, 8);
    Tube(part("tail.cmf", 0), {{-1.25f, 0.0f, 1.8f}, {-1.7f, 0.0f, 2.1f}, {-1.95f, 0.0f, 2.6f}, {-1.95f, 0.0f, 3.2f}},
         {0.16f, 0.15f, 0.13f, 0.09f}, {kTail, kTail, kTailTip, kTailTip});
    const struct {
        const char* name;
        int bone;
    } legs[] = {{"paw_fl.cmf", kLegFL}, {"paw_fr.cmf", kLegFR}, {"paw_bl.cmf", kLegBL}, {"paw_br.cmf", kLegBR}};
    for (const auto& leg : legs) {
        Part& p = part(leg.name, 0);
        const V3 hip = kBones[leg.bone].at;
        Tube(p, {hip, {hip.x, hip.y, 0.2f}}, {0.2f, 0.17f}, {leg.bone, leg.bone});
        Ellipsoid(p, {hip.x + 0.08f, hip.y, 0.14f}, {0.26f, 0.2f, 0.14f}, leg.bone, 6, 10);
    }
    return parts;
}

// The meshes of the clothes of the item-mesh table: hats, glasses and the bow follow the head
// bone, the scarf, vest, dress, shorts and cape the body, the shoes and the legs of the shorts each
// its leg, the starry scene the body, so that the paws stay on it; the table's colour paints them.
std::vector<Part> MakeItemParts()
{
    std::vector<Part> parts;
    auto part = [&](const char* name) -> Part& {
        parts.push_back(Part{name, 0, {}, {}, {}, {}});
        return parts.back();
    };
    // A pointed cap between the ears, on a narrow brim.
    Part& cap = part("hat_red.cmf");
    Cone(cap, {1.55f, 0.0f, 3.0f}, {1.45f, 0.0f, 4.25f}, 0.52f, kHead, 16);
    Ellipsoid(cap, {1.55f, 0.0f, 3.02f}, {0.66f, 0.66f, 0.09f}, kHead, 4, 18);
    // A low crown on a wide brim.
    Part& straw = part("hat_straw.cmf");
    Tube(straw, {{1.55f, 0.0f, 2.9f}, {1.55f, 0.0f, 3.3f}}, {0.4f, 0.36f}, {kHead, kHead}, 16);
    Ellipsoid(straw, {1.55f, 0.0f, 2.95f}, {0.85f, 0.85f, 0.06f}, kHead, 4, 18);
    // A tall crown with a flat top on a narrow brim, a band round its foot, which the table colours
    // apart.
    Part& top = part("tophat.cmf");
    Tube(top, {{1.55f, 0.0f, 2.92f}, {1.55f, 0.0f, 3.4f}, {1.55f, 0.0f, 3.95f}}, {0.33f, 0.32f, 0.35f},
         {kHead, kHead, kHead}, 18);
    Ellipsoid(top, {1.55f, 0.0f, 2.97f}, {0.64f, 0.64f, 0.05f}, kHead, 4, 20);
    Tube(part("tophat_band.cmf"), {{1.55f, 0.0f, 3.04f}, {1.55f, 0.0f, 3.22f}}, {0.343f, 0.342f}, {kHead, kHead}, 18);
    // A ring of five points.
    Part& crown = part("crown.cmf");
    Tube(crown, {{1.55f, 0.0f, 2.92f}, {1.55f, 0.0f, 3.15f}}, {0.38f, 0.38f}, {kHead, kHead}, 16);
    for (int k = 0; k < 5; ++k) {
        const float a = 2 * kPi * float(k) / 5.0f;
        const V3 at{1.55f + 0.34f * std::cos(a), 0.34f * std::sin(a), 3.12f};
        Cone(crown, at, at + V3{0.0f, 0.0f, 0.32f}, 0.1f, kHead, 6);
    }
    // A band round the neck and its knot at the front.
    Ellipsoid(part("scarf.cmf"), {1.12f, 0.0f, 2.1f}, {0.32f, 0.6f, 0.3f}, kBody, 8, 16);
    Ellipsoid(part("scarf_knot.cmf"), {1.42f, 0.0f, 1.85f}, {0.12f, 0.16f, 0.28f}, kBody, 6, 10);
    // Two round lenses just before the eyes, and the bridge between them.
    Part& glasses = part("glasses.cmf");
    for (float side : {-1.0f, 1.0f})
        Ellipsoid(glasses, {2.24f, 0.3f * side, 2.62f}, {0.05f, 0.19f, 0.17f}, kHead, 6, 12);
    Tube(glasses, {{2.25f, -0.13f, 2.66f}, {2.27f, 0.0f, 2.68f}, {2.25f, 0.13f, 2.66f}}, {0.03f, 0.03f, 0.03f},
         {kHead, kHead, kHead}, 6);
    // A short coat round the front of the body, and stripes just outside it for a striped one.
    const V3 vestAt{0.45f, 0.0f, 1.65f}, vestSize{0.85f, 0.78f, 0.74f};
    Ellipsoid(part("vest.cmf"), vestAt, vestSize, kBody, 10, 16);
    Part& stripes = part("vest_stripes.cmf");
    for (float at : {-0.55f, -0.2f, 0.15f})
        Hoop(stripes, vestAt, vestSize * 1.02f, at, at + 0.14f, kBody);
    // Short trousers round the hind quarters and the top of the hind legs.
    Part& shorts = part("shorts.cmf");
    Ellipsoid(shorts, {-0.7f, 0.0f, 1.45f}, {0.88f, 0.78f, 0.6f}, kBody, 10, 16);
    for (int leg : {kLegBL, kLegBR}) {
        const V3 hip = kBones[leg].at;
        Tube(shorts, {{hip.x, hip.y, hip.z + 0.1f}, {hip.x, hip.y, 0.78f}}, {0.26f, 0.25f}, {leg, leg}, 12);
    }
    // A wide skirt round the lower body.
    Ellipsoid(part("dress.cmf"), {0.0f, 0.0f, 1.3f}, {1.3f, 0.82f, 0.5f}, kBody, 10, 18);
    // A shoe over each paw, on a sole a little wider than the shoe, which the table colours apart.
    Part& shoes = part("sneakers.cmf");
    Part& soles = part("sneaker_soles.cmf");
    for (int leg : {kLegFL, kLegFR, kLegBL, kLegBR}) {
        const V3 hip = kBones[leg].at;
        Ellipsoid(shoes, {hip.x + 0.1f, hip.y, 0.15f}, {0.31f, 0.24f, 0.17f}, leg, 6, 10);
        Ellipsoid(soles, {hip.x + 0.1f, hip.y, 0.05f}, {0.34f, 0.27f, 0.06f}, leg, 4, 12);
    }
    // A bow on the crown of the head before the ears, its knot in the middle and a loop to either
    // side, standing above the head's outline from every side.
    Part& bow = part("bow.cmf");
    for (float side : {-1.0f, 1.0f})
        Ellipsoid(bow, {1.76f, 0.27f * side, 3.21f}, {0.17f, 0.27f, 0.2f}, kHead, 8, 12);
    Ellipsoid(bow, {1.8f, 0.0f, 3.19f}, {0.12f, 0.12f, 0.12f}, kHead, 6, 10);
    // A cape over the back, from the neck to the tail.
    Ellipsoid(part("cape.cmf"), {-0.25f, 0.0f, 2.0f}, {1.15f, 0.8f, 0.36f}, kBody, 10, 18);
    // A round of night sky on the floor the pet stands on, wider than the pet, with stars and the
    // moon on it: it shows round the paws from every side and never in front of the pet.
    const V3 sky{0.15f, 0.0f, -0.03f};
    Ellipsoid(part("night_sky.cmf"), sky, {2.9f, 2.9f, 0.012f}, kBody, 6, 48);
    Part& stars = part("night_stars.cmf");
    for (int k = 0; k < 16; ++k) {
        // Spread evenly over the round by the golden angle, from the middle out.
        const float a = 2.39996f * float(k), out = 2.65f * std::sqrt((float(k) + 0.5f) / 16.0f);
        FlatStar(stars, {sky.x + out * std::cos(a), out * std::sin(a), 0.0f}, 0.13f + 0.05f * float(k % 3), a, kBody);
    }
    FlatCrescent(part("night_moon.cmf"), {sky.x + 0.3f, -2.15f, 0.004f}, 0.5f, kBody);
    return parts;
}

// A rotation of the built cat in the scenes. The flip is a mirror, under which an axis turns the
// other way round: the axis is taken as flipped and negated.
CalQuaternion Rotation(V3 axis, float degrees)
{
    const V3 turned = Normalised(Turn(axis)) * -1.0f;
    const float half = degrees * kPi / 360.0f;
    const float s = std::sin(half);
    return CalQuaternion(turned.x * s, turned.y * s, turned.z * s, std::cos(half));
}

V3 Relative(int bone)
{
    const int parent = kBones[bone].parent;
    return parent < 0 ? kBones[bone].at : kBones[bone].at - kBones[parent].at;
}

bool SaveSkeleton(const std::string& path)
{
    CalCoreSkeletonPtr skeleton(new CalCoreSkeleton);
    for (int b = 0; b < kBoneCount; ++b) {
        CalCoreBone* bone = new CalCoreBone(kBones[b].name);
        const V3 local = kBones[b].parent < 0 ? Place(Relative(b)) : Offset(Relative(b));
        const V3 absolute = Place(kBones[b].at);
        bone->setParentId(kBones[b].parent);
        bone->setTranslation(CalVector(local.x, local.y, local.z));
        bone->setRotation(CalQuaternion(0, 0, 0, 1));
        bone->setTranslationBoneSpace(CalVector(-absolute.x, -absolute.y, -absolute.z));
        bone->setRotationBoneSpace(CalQuaternion(0, 0, 0, 1));
        bone->setCoreSkeleton(skeleton.get());
        skeleton->addCoreBone(bone);
        skeleton->mapCoreBoneName(b, kBones[b].name);
    }
    for (int b = 0; b < kBoneCount; ++b)
        if (kBones[b].parent >= 0)
            skeleton->getCoreBone(kBones[b].parent)->addChildId(b);
    return CalSaver::saveCoreSkeleton(path, skeleton.get());
}

bool SaveMesh(const std::string& path, const Part& part)
{
    CalCoreMeshPtr mesh(new CalCoreMesh);
    CalCoreSubmesh* sub = new CalCoreSubmesh;
    const int vertices = int(part.positions.size()), faces = int(part.faces.size() / 3);
    sub->reserve(vertices, 0, faces, 0);
    sub->setCoreMaterialThreadId(part.thread);
    sub->setLodCount(0);
    for (int v = 0; v < vertices; ++v) {
        CalCoreSubmesh::Vertex vertex;
        const V3 p = Place(part.positions[size_t(v)]), n = Turn(part.normals[size_t(v)]);
        vertex.position = CalVector(p.x, p.y, p.z);
        vertex.normal = CalVector(n.x, n.y, n.z);
        vertex.collapseId = -1;
        vertex.faceCollapseCount = 0;
        vertex.vectorInfluence.push_back({part.bones[size_t(v)], 1.0f});
        sub->setVertex(v, vertex);
    }
    for (int f = 0; f < faces; ++f) {
        CalCoreSubmesh::Face face;
        for (int k = 0; k < 3; ++k)
            face.vertexId[k] = part.faces[size_t(f) * 3 + size_t(k)];
        sub->setFace(f, face);
    }
    mesh->addCoreSubmesh(sub);
    return CalSaver::saveCoreMesh(path, mesh.get());
}

bool SaveMaterial(const std::string& path, unsigned char r, unsigned char g, unsigned char b)
{
    CalCoreMaterialPtr material(new CalCoreMaterial);
    CalCoreMaterial::Color colour{r, g, b, 255};
    material->setAmbientColor(colour);
    material->setDiffuseColor(colour);
    material->setSpecularColor(CalCoreMaterial::Color{0, 0, 0, 255});
    material->setShininess(0.0f);
    material->reserve(0);
    return CalSaver::saveCoreMaterial(path, material.get());
}

// Keys of one bone: its rest translation (plus an offset) and a rotation at each time.
struct Key {
    float time;
    V3 offset;
    CalQuaternion rotation;
};

bool SaveAnimation(const std::string& path, float duration, const std::vector<std::vector<Key>>& perBone)
{
    CalCoreAnimationPtr animation(new CalCoreAnimation);
    animation->setDuration(duration);
    for (int b = 0; b < kBoneCount; ++b) {
        CalCoreTrack* track = new CalCoreTrack;
        track->create();
        track->setCoreBoneId(b);
        std::vector<Key> keys = perBone[size_t(b)];
        if (keys.empty())
            keys = {{0.0f, {0, 0, 0}, CalQuaternion(0, 0, 0, 1)}, {duration, {0, 0, 0}, CalQuaternion(0, 0, 0, 1)}};
        for (const Key& key : keys) {
            CalCoreKeyframe* frame = new CalCoreKeyframe;
            frame->create();
            frame->setTime(key.time);
            const V3 at = kBones[b].parent < 0 ? Place(Relative(b) + key.offset) : Offset(Relative(b) + key.offset);
            frame->setTranslation(CalVector(at.x, at.y, at.z));
            frame->setRotation(key.rotation);
            track->addCoreKeyframe(frame);
        }
        animation->addCoreTrack(track);
    }
    const bool saved = CalSaver::saveCoreAnimation(path, animation.get());
    for (CalCoreTrack* track : animation->getListCoreTrack()) {
        track->destroy();
        delete track;
    }
    animation->getListCoreTrack().clear();
    return saved;
}

// Keys at `steps` even times over the duration from a function of the phase (0..1).
template <typename F>
std::vector<Key> Sampled(float duration, int steps, F at)
{
    std::vector<Key> keys;
    for (int i = 0; i <= steps; ++i) {
        const float phase = float(i) / float(steps);
        Key key = at(phase);
        key.time = duration * phase;
        keys.push_back(key);
    }
    return keys;
}

const V3 kSideways{0, 1, 0};  // the axis legs swing about
const V3 kUp{0, 0, 1};
const V3 kForward{1, 0, 0};

bool SaveAnimations(const std::string& folder)
{
    auto wave = [](float phase, float degrees) { return std::sin(2 * kPi * phase) * degrees; };
    std::vector<std::vector<Key>> idle(kBoneCount), walk(kBoneCount), hello(kBoneCount);

    // Idle: breathing, a slow tail swish and a small nod.
    idle[kBody] = Sampled(2.0f, 8, [&](float p) {
        return Key{0, {0, 0, 0.04f * std::sin(2 * kPi * p)}, CalQuaternion(0, 0, 0, 1)};
    });
    idle[kTail] = Sampled(2.0f, 8, [&](float p) { return Key{0, {0, 0, 0}, Rotation(kUp, wave(p, 25))}; });
    idle[kTailTip] = Sampled(2.0f, 8, [&](float p) { return Key{0, {0, 0, 0}, Rotation(kUp, wave(p - 0.1f, 20))}; });
    idle[kHead] = Sampled(2.0f, 8, [&](float p) { return Key{0, {0, 0, 0}, Rotation(kSideways, wave(p, 5))}; });

    // Walk: diagonal legs together, the body bobbing twice a stride, the tail and head swaying.
    const float stride = 1.0f;
    auto leg = [&](float offset) {
        return Sampled(stride, 12, [=](float p) {
            return Key{0, {0, 0, 0}, Rotation(kSideways, wave(p + offset, 32))};
        });
    };
    walk[kLegFL] = leg(0.0f);
    walk[kLegBR] = leg(0.0f);
    walk[kLegFR] = leg(0.5f);
    walk[kLegBL] = leg(0.5f);
    walk[kBody] = Sampled(stride, 12, [&](float p) {
        return Key{0, {0, 0, 0.08f * std::fabs(std::sin(2 * kPi * p))}, CalQuaternion(0, 0, 0, 1)};
    });
    walk[kTail] = Sampled(stride, 12, [&](float p) { return Key{0, {0, 0, 0}, Rotation(kUp, wave(p, 15))}; });
    walk[kHead] = Sampled(stride, 12, [&](float p) { return Key{0, {0, 0, 0}, Rotation(kUp, wave(p, 6))}; });

    // Wave: the near front leg lifts forward and waves, the head tilts towards it.
    hello[kLegFR] = Sampled(1.6f, 16, [&](float p) {
        const float lift = std::sin(kPi * p);
        const CalQuaternion raise = Rotation(kSideways, 75.0f * lift);
        CalQuaternion shake = Rotation(kForward, 25.0f * lift * std::sin(6 * kPi * p));
        shake *= raise;
        return Key{0, {0, 0, 0}, shake};
    });
    hello[kHead] = Sampled(1.6f, 16, [&](float p) {
        return Key{0, {0, 0, 0}, Rotation(kForward, 12.0f * std::sin(kPi * p))};
    });
    hello[kTail] = Sampled(1.6f, 16, [&](float p) { return Key{0, {0, 0, 0}, Rotation(kUp, wave(p * 2, 20))}; });

    return SaveAnimation(folder + "/idle.caf", 2.0f, idle) && SaveAnimation(folder + "/walk.caf", stride, walk) &&
           SaveAnimation(folder + "/wave.caf", 1.6f, hello);
}

// A food bowl: a ring with a sloping outer wall and a flat floor.
bool SaveBowl(const std::string& path)
{
    SmfSubmesh sub;
    const int sides = 24;
    const float rings[4][2] = {{0.7f, 0.0f}, {0.95f, 0.45f}, {0.8f, 0.45f}, {0.6f, 0.12f}};
    for (const auto& ring : rings)
        for (int j = 0; j < sides; ++j) {
            const float phi = 2 * kPi * float(j) / float(sides);
            sub.positions.insert(sub.positions.end(), {ring[0] * std::cos(phi), ring[0] * std::sin(phi), ring[1]});
        }
    for (int r = 0; r < 3; ++r)
        for (int j = 0; j < sides; ++j) {
            const int a = r * sides + j, b = r * sides + (j + 1) % sides;
            sub.faces.insert(sub.faces.end(), {a, a + sides, b, b, a + sides, b + sides});
        }
    const int centre = int(sub.positions.size() / 3);
    sub.positions.insert(sub.positions.end(), {0.0f, 0.0f, 0.12f});
    for (int j = 0; j < sides; ++j)
        sub.faces.insert(sub.faces.end(), {centre, 3 * sides + j, 3 * sides + (j + 1) % sides});
    SmfMesh mesh;
    mesh.submeshes.push_back(sub);
    const std::string bytes = mesh.Write();
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(bytes.data(), std::streamsize(bytes.size()));
    return bool(file);
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: petmodel OUTPUT-FOLDER\n");
        return 2;
    }
    const std::string folder = argv[1];
    bool ok = SaveSkeleton(folder + "/cat.csf") && SaveAnimations(folder);
    for (const Part& part : MakeParts())
        ok = ok && SaveMesh(folder + "/" + part.name, part);
    for (const Part& part : MakeItemParts())
        ok = ok && SaveMesh(folder + "/" + part.name, part);
    ok = ok && SaveMaterial(folder + "/fur.crf", 240, 160, 80) && SaveMaterial(folder + "/eyes.crf", 30, 30, 30) &&
         SaveMaterial(folder + "/nose.crf", 240, 120, 140) && SaveMaterial(folder + "/belly.crf", 250, 230, 200) &&
         SaveBowl(folder + "/bowl.smf");
    if (!ok) {
        std::fprintf(stderr, "petmodel: cannot write the model into %s\n", folder.c_str());
        return 1;
    }
    return 0;
}
