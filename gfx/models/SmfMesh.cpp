/*
 * Converts between the bytes of a static mesh file and vectors of positions and face indices. Read
 * walks the data with one offset and tests each count against the bytes left before it allocates
 * or copies. It fills a local mesh and moves it to the caller only at the end, so a refused file
 * leaves the output empty. Write emits the same layout.
 */
#include "gfx/models/SmfMesh.h"

#include <cmath>
#include <cstring>

#include "gfx/models/MeshBuffers.h"

namespace {

// Assembling the value byte by byte works at any alignment and on any byte order. The casts keep
// the top byte from being shifted into the sign bit of an int.
uint32_t U32At(const uint8_t* p)
{
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

void PutU32(std::string& out, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(char((value >> (8 * i)) & 0xFF));
}

bool Fail(std::string& why, const char* text)
{
    why = text;
    return false;
}

}  // namespace

bool SmfMesh::Read(const uint8_t* data, size_t size, SmfMesh& out, std::string& why)
{
    out.submeshes.clear();
    // Four bytes are compared, so the literal's NUL is part of the signature.
    if (size < 12 || std::memcmp(data, "SMF", 4) != 0)
        return Fail(why, "not a static mesh file");
    const int32_t version = int32_t(U32At(data + 4));
    if (version < kFirstVersion || version > kLastVersion)
        return Fail(why, "unsupported version");
    const uint32_t count = U32At(data + 8);
    size_t at = 12;
    // Every submesh has at least its 12-byte header.
    if (count > (size - at) / 12)
        return Fail(why, "bad submesh count");
    SmfMesh mesh;
    mesh.submeshes.resize(count);
    for (SmfSubmesh& sub : mesh.submeshes) {
        if (size - at < 12)
            return Fail(why, "submesh cut short");
        const uint32_t vertices = U32At(data + at + 4);
        const uint32_t faces = U32At(data + at + 8);
        at += 12;
        if (vertices > uint32_t(MeshBuffers::kMaxVertices) || faces > uint32_t(MeshBuffers::kMaxFaces))
            return Fail(why, "submesh larger than the mesh buffers");
        // A vertex and a face take 12 bytes each: 3 vertices and 1 face need 48. This one test
        // covers all reads in both loops below.
        if (size_t(vertices) * 12 + size_t(faces) * 12 > size - at)
            return Fail(why, "submesh cut short");
        sub.positions.resize(size_t(vertices) * 3);
        for (float& value : sub.positions) {
            std::memcpy(&value, data + at, 4);
            at += 4;
            // Refuses infinities as well as NaN.
            if (!std::isfinite(value))
                return Fail(why, "position not a number");
        }
        sub.faces.resize(size_t(faces) * 3);
        for (int32_t& index : sub.faces) {
            const uint32_t raw = U32At(data + at);
            at += 4;
            // The comparison is unsigned, so 0xFFFFFFFF is refused instead of becoming -1. With no
            // vertices, no index can pass.
            if (raw >= vertices)
                return Fail(why, "face index beyond the vertices");
            index = int32_t(raw);
        }
    }
    if (at != size)
        return Fail(why, "bytes after the submeshes");
    out = std::move(mesh);
    return true;
}

std::string SmfMesh::Write(int32_t version) const
{
    // The explicit length of 4 keeps the literal's NUL, which Read expects.
    std::string out("SMF", 4);
    PutU32(out, uint32_t(version));
    PutU32(out, uint32_t(submeshes.size()));
    for (const SmfSubmesh& sub : submeshes) {
        // Fills the field that Read steps over.
        PutU32(out, 0);
        PutU32(out, uint32_t(sub.positions.size() / 3));
        PutU32(out, uint32_t(sub.faces.size() / 3));
        for (float value : sub.positions) {
            uint32_t raw;
            std::memcpy(&raw, &value, 4);
            PutU32(out, raw);
        }
        for (int32_t index : sub.faces)
            PutU32(out, uint32_t(index));
    }
    return out;
}
