// Our static mesh file (".smf"), little-endian: "SMF\0"; u32 version (699 to 1000); u32 submesh
// count; per submesh a u32 nobody reads, u32 vertex count, u32 face count, the vertices as float
// x, y, z and the faces as three u32 vertex indices each. A file that is cut short, runs on past
// its submeshes, has a face index beyond its vertices or a submesh larger than the mesh buffers
// is refused whole.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct SmfSubmesh {
    std::vector<float> positions;  // x, y, z per vertex
    std::vector<int32_t> faces;    // three vertex indices per face
};

struct SmfMesh {
    static constexpr int32_t kFirstVersion = 699;
    static constexpr int32_t kLastVersion = 1000;

    std::vector<SmfSubmesh> submeshes;

    // `why` says what is wrong when the bytes are refused.
    static bool Read(const uint8_t* data, size_t size, SmfMesh& out, std::string& why);
    // The bytes of a mesh, as Read takes them back.
    std::string Write(int32_t version = kLastVersion) const;
};
