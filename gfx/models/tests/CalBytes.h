// Builds the skeletal library's binary files byte by byte for tests: small characters whose every
// count and index the test chooses, including wrong ones.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace calbytes {

// Assembles library files in memory by appending little-endian fields to a string. The functions
// below each open a Bytes with a four-byte magic and a version, then chain I, F and S in the order
// the file format wants. The chaining works because each of these returns the object itself.
// Values are written as given, without validation, so a test can produce a broken file on purpose.
struct Bytes {
    std::string out;
    // A three-letter literal such as "CSF" fits the four bytes exactly, its NUL being the last.
    Bytes(const char magic[4], int32_t version)
    {
        out.append(magic, 4);
        I(version);
    }
    Bytes& I(int32_t v)
    {
        // Shifting the value as unsigned keeps negative numbers well defined: -1 comes out as four
        // 0xFF bytes.
        for (int i = 0; i < 4; ++i)
            out.push_back(char((uint32_t(v) >> (8 * i)) & 0xFF));
        return *this;
    }
    Bytes& F(float v)
    {
        int32_t raw;
        std::memcpy(&raw, &v, 4);
        return I(raw);
    }
    Bytes& S(const std::string& s)
    {
        // The stored length counts the NUL: "root" is written as 5 followed by five bytes.
        I(int32_t(s.size() + 1));
        out.append(s);
        out.push_back('\0');
        return *this;
    }
};

// The parent is an index into the same vector, negative for a root.
struct Bone {
    std::string name;
    int32_t parent;
    float position[3];  // absolute rest position; rest rotations are the identity
};

// Relative translations from the absolute positions; bone space undoes the absolute position.
inline std::string Skeleton(const std::vector<Bone>& bones, int32_t version = 1100)
{
    Bytes b("CSF", version);
    b.I(int32_t(bones.size()));
    for (size_t i = 0; i < bones.size(); ++i) {
        const Bone& bone = bones[i];
        b.S(bone.name);
        // A parent at x = 1 and a child at x = 3 give a translation of 2 here and -3 for bone
        // space below. A parent index out of range must not be used to read the vector, so such a
        // bone gets its absolute position, while the bad index itself is still written.
        for (int k = 0; k < 3; ++k)
            b.F(bone.parent >= 0 && size_t(bone.parent) < bones.size()
                    ? bone.position[k] - bones[size_t(bone.parent)].position[k]
                    : bone.position[k]);
        // The identity rotation as a quaternion, x, y, z, w.
        b.F(0).F(0).F(0).F(1);
        for (int k = 0; k < 3; ++k)
            b.F(-bone.position[k]);
        b.F(0).F(0).F(0).F(1);
        b.I(bone.parent);
        // Child lists are derived from the parent fields, so the two agree. A bone whose parent is
        // out of range appears in no list.
        std::vector<int32_t> children;
        for (size_t c = 0; c < bones.size(); ++c)
            if (bones[c].parent == int32_t(i))
                children.push_back(int32_t(c));
        b.I(int32_t(children.size()));
        for (int32_t c : children)
            b.I(c);
    }
    return b.out;
}

struct Vertex {
    float position[3];
    float normal[3];
    int32_t bone;  // one influence of weight 1, or none when -1
};

struct Submesh {
    std::vector<Vertex> vertices;
    std::vector<int32_t> faces;  // index triples
};

inline std::string Mesh(const std::vector<Submesh>& submeshes, int32_t version = 1100)
{
    Bytes b("CMF", version);
    b.I(int32_t(submeshes.size()));
    for (const Submesh& sub : submeshes) {
        // Material 0, the vertex and face counts, then no LOD steps, springs or texture
        // coordinates. The face count rounds down while every index is written: 4 indices claim 1
        // face and leave 4 stray bytes.
        b.I(0).I(int32_t(sub.vertices.size())).I(int32_t(sub.faces.size() / 3)).I(0).I(0).I(0);
        for (const Vertex& v : sub.vertices) {
            b.F(v.position[0]).F(v.position[1]).F(v.position[2]);
            b.F(v.normal[0]).F(v.normal[1]).F(v.normal[2]);
            // No vertex to collapse into and no collapsing faces, matching the LOD count of 0.
            b.I(-1).I(0);
            // The influence count comes first; a bone id and weight follow only when it is 1.
            if (v.bone >= 0)
                b.I(1).I(v.bone).F(1.0f);
            else
                b.I(0);
        }
        for (int32_t index : sub.faces)
            b.I(index);
    }
    return b.out;
}

// One triangle bound to a bone, facing the camera.
inline Submesh Triangle(int32_t bone = 0)
{
    // The corners run counter-clockwise seen from +z, which is also where the normals point.
    return {{{{0, 0, 0}, {0, 0, 1}, bone}, {{1, 0, 0}, {0, 0, 1}, bone}, {{0, 1, 0}, {0, 0, 1}, bone}}, {0, 1, 2}};
}

struct Key {
    float time;
    float translation[3];
};

// One track per bone given, identity rotations.
inline std::string Animation(float duration, const std::vector<std::pair<int32_t, std::vector<Key>>>& tracks,
                             int32_t version = 1100)
{
    Bytes b("CAF", version);
    b.F(duration).I(int32_t(tracks.size()));
    for (const auto& track : tracks) {
        b.I(track.first).I(int32_t(track.second.size()));
        // A keyframe is eight floats, 32 bytes: time, translation, then the identity quaternion.
        for (const Key& key : track.second)
            b.F(key.time).F(key.translation[0]).F(key.translation[1]).F(key.translation[2]).F(0).F(0).F(0).F(1);
    }
    return b.out;
}

inline std::string Material(uint8_t r, uint8_t g, uint8_t bl, uint8_t a, int32_t version = 1100)
{
    Bytes b("CRF", version);
    // Three RGBA colours: ambient and diffuse both take the given one, specular is opaque black.
    const char colours[12] = {char(r),  char(g), char(bl), char(a), char(r), char(g),
                              char(bl), char(a), 0,        0,       0,       char(255)};
    b.out.append(colours, 12);
    // Shininess, then a map count of 0, so no texture names follow.
    b.F(0.5f).I(0);
    return b.out;
}

}  // namespace calbytes
