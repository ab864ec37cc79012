/*
 * Each check walks a file once from front to back with a Walk and compares every count with the
 * bytes left before looping or allocating by it. Header goes first and settles the magic and
 * version; the body follows, and a walk that does not end on the last byte is refused. The first
 * failure stops the check and leaves its reason in `why`. CalMemorySource is a separate cursor for
 * the loaders, which start again from the first byte once a check has passed.
 */
#include "gfx/models/CalFileCheck.h"

#include <cmath>
#include <cstring>
#include <vector>

#include "gfx/models/MeshBuffers.h"

namespace {

// Limits far above any character of ours, low enough that no count can make the library reserve
// an absurd amount of memory.
constexpr uint32_t kMaxBones = 4096;
// With at most 16 maps, the vertex sizes computed from this count stay small and cannot overflow.
constexpr uint32_t kMaxTextureMaps = 16;
constexpr uint32_t kMaxInfluences = 64;

// Reads a file front to back; every read is bounded by the bytes left.
class Walk {
public:
    // The bytes are borrowed, not copied, so they must outlive the walk.
    Walk(const uint8_t* data, size_t size) : data_(data), size_(size) {}

    // Cannot wrap below zero, because every step forward is checked first and at_ never passes
    // size_.
    size_t Left() const { return size_ - at_; }
    bool AtEnd() const { return at_ == size_; }

    // Assembles a little-endian value byte by byte, so neither the host's byte order nor alignment
    // matters. A failed read moves nothing and leaves `value` unset.
    bool U32(uint32_t& value)
    {
        if (Left() < 4)
            return false;
        value = uint32_t(data_[at_]) | uint32_t(data_[at_ + 1]) << 8 | uint32_t(data_[at_ + 2]) << 16 |
                uint32_t(data_[at_ + 3]) << 24;
        at_ += 4;
        return true;
    }
    bool I32(int32_t& value)
    {
        uint32_t raw;
        if (!U32(raw))
            return false;
        std::memcpy(&value, &raw, 4);
        return true;
    }
    // Steps over `count` floats and refuses infinities and NaNs, so false can mean a bad value as
    // well as too few bytes.
    bool Floats(size_t count)
    {
        for (size_t i = 0; i < count; ++i) {
            uint32_t raw;
            if (!U32(raw))
                return false;
            float value;
            std::memcpy(&value, &raw, 4);
            if (!std::isfinite(value))
                return false;
        }
        return true;
    }
    bool Skip(size_t bytes)
    {
        // Comparing with what is left avoids at_ + bytes, which could wrap for a huge length and
        // seem to fit.
        if (Left() < bytes)
            return false;
        at_ += bytes;
        return true;
    }
    bool String()
    {
        uint32_t length;
        return U32(length) && Skip(length);
    }
    // The count that follows, refused when even the smallest elements of that many could not fit.
    bool Count(uint32_t& count, size_t minElementSize, uint32_t limit)
    {
        // Dividing the bytes left avoids a product that could overflow. With 136 bytes left and
        // elements of at least 68, a count of 2 passes and 3 is refused. `count` holds the value
        // read even when it is refused, so callers must stop on false.
        return U32(count) && count <= limit && (minElementSize == 0 || count <= Left() / minElementSize);
    }

private:
    const uint8_t* data_;
    size_t size_;
    size_t at_ = 0;
};

// Returns false so that a check can record its reason and leave in one statement.
bool Fail(std::string& why, const char* text)
{
    why = text;
    return false;
}

// Expects a walk still at the start of the same data. The magic is compared over four bytes, so
// the zero that ends the literal must be in the file too.
bool Header(Walk& walk, const uint8_t* data, size_t size, const char magic[4], int32_t first, int32_t last,
            std::string& why)
{
    if (size < 8 || std::memcmp(data, magic, 4) != 0)
        return Fail(why, "wrong magic");
    // The size test above guarantees eight bytes, so this skip and the version read cannot fail.
    walk.Skip(4);
    int32_t version;
    walk.I32(version);
    if (version < first || version > last)
        return Fail(why, "unsupported version");
    return true;
}

}  // namespace

namespace CalFileCheck {

bool Skeleton(const uint8_t* data, size_t size, std::string& why)
{
    Walk walk(data, size);
    if (!Header(walk, data, size, "CSF", kFirstVersion, kLastVersion, why))
        return false;
    uint32_t count;
    // A bone is at least a name length, 14 floats, a parent and a child count.
    if (!walk.Count(count, 4 + 56 + 8, kMaxBones) || count == 0)
        return Fail(why, "bad bone count");
    // Both tables are needed because a bone may name a parent or child that comes later in the
    // file; they are compared once all bones are read. A listedBy of -1 means that no bone lists
    // this one, matching the parent value -1 of a root.
    std::vector<int32_t> parents(count);
    std::vector<int32_t> listedBy(count, -1);
    for (uint32_t bone = 0; bone < count; ++bone) {
        if (!walk.String() || !walk.Floats(14))
            return Fail(why, "bone cut short");
        uint32_t children;
        if (!walk.I32(parents[bone]) || !walk.Count(children, 4, count))
            return Fail(why, "bone cut short");
        if (parents[bone] < -1 || parents[bone] >= int32_t(count) || parents[bone] == int32_t(bone))
            return Fail(why, "bad parent");
        for (uint32_t c = 0; c < children; ++c) {
            uint32_t child;
            // A child already listed is refused, whether by another bone or twice by the same one,
            // so each bone has one place in the tree.
            if (!walk.U32(child) || child >= count || listedBy[child] != -1)
                return Fail(why, "bad child");
            listedBy[child] = int32_t(bone);
        }
    }
    if (!walk.AtEnd())
        return Fail(why, "bytes after the bones");
    // The child lists must be the parents seen from above, and the parents must form a tree:
    // the library walks the bones from the roots down and would loop on a cycle.
    for (uint32_t bone = 0; bone < count; ++bone) {
        if (listedBy[bone] != parents[bone])
            return Fail(why, "children and parents disagree");
        int32_t up = parents[bone];
        for (uint32_t steps = 0; up != -1; ++steps) {
            // A chain of distinct bones has at most count - 1 parents above its start. With two
            // bones that are each other's parent, bone 0 goes to 1, 0, 1 and is refused at step 2.
            if (steps >= count)
                return Fail(why, "bones in a cycle");
            up = parents[up];
        }
    }
    return true;
}

bool Animation(const uint8_t* data, size_t size, int boneCount, std::string& why)
{
    Walk walk(data, size);
    if (!Header(walk, data, size, "CAF", kFirstVersion, kLastVersion, why))
        return false;
    // Starting from zero keeps a failed read harmless: the duration passes as 0, and the track
    // count below then fails for lack of the same bytes.
    uint32_t raw = 0;
    walk.U32(raw);
    float duration;
    std::memcpy(&duration, &raw, 4);
    if (!std::isfinite(duration) || duration < 0.0f)
        return Fail(why, "bad duration");
    uint32_t tracks;
    // The smallest track is a bone id, a key count and one keyframe of eight floats: 8 + 32 bytes.
    // An animation without tracks passes, a track without keyframes does not.
    if (!walk.Count(tracks, 8 + 32, kMaxBones))
        return Fail(why, "bad track count");
    for (uint32_t t = 0; t < tracks; ++t) {
        int32_t bone;
        uint32_t keys;
        if (!walk.I32(bone) || bone < 0 || bone >= boneCount)
            return Fail(why, "track of an unknown bone");
        if (!walk.Count(keys, 32, UINT32_MAX) || keys == 0)
            return Fail(why, "bad keyframe count");
        // Count has already shown that the bytes are there, so a failure here comes from a value
        // that is not finite.
        if (!walk.Floats(size_t(keys) * 8))
            return Fail(why, "keyframes cut short");
    }
    if (!walk.AtEnd())
        return Fail(why, "bytes after the tracks");
    return true;
}

bool Mesh(const uint8_t* data, size_t size, int boneCount, int32_t firstVersion, int32_t lastVersion, std::string& why)
{
    Walk walk(data, size);
    if (!Header(walk, data, size, "CMF", firstVersion, lastVersion, why))
        return false;
    uint32_t submeshes;
    // A submesh header is six 4-byte fields, hence 24. The bytes left are the one limit on the
    // count, and zero submeshes pass.
    if (!walk.Count(submeshes, 24, UINT32_MAX))
        return Fail(why, "bad submesh count");
    for (uint32_t s = 0; s < submeshes; ++s) {
        int32_t thread;
        uint32_t vertices, faces, lods, springs, maps;
        if (!walk.I32(thread) || !walk.U32(vertices) || !walk.U32(faces) || !walk.U32(lods) || !walk.U32(springs) ||
            !walk.U32(maps))
            return Fail(why, "submesh cut short");
        if (vertices > uint32_t(MeshBuffers::kMaxVertices) || faces > uint32_t(MeshBuffers::kMaxFaces))
            return Fail(why, "submesh larger than the mesh buffers");
        // The walk has no step for spring data, so a submesh with springs could not be measured to
        // its end.
        if (springs != 0)
            return Fail(why, "springs are not supported");
        if (maps > kMaxTextureMaps || thread < -1)
            return Fail(why, "bad submesh header");
        // Six floats and two integers make 32 bytes, each map adds two floats, and the influence
        // count adds 4. One map gives 44.
        const size_t minVertex = 32 + size_t(maps) * 8 + 4;
        if (vertices > walk.Left() / minVertex)
            return Fail(why, "vertices cut short");
        for (uint32_t v = 0; v < vertices; ++v) {
            int32_t collapse, faceCollapses;
            uint32_t influences;
            if (!walk.Floats(6) || !walk.I32(collapse) || !walk.I32(faceCollapses) || !walk.Floats(size_t(maps) * 2))
                return Fail(why, "vertex cut short");
            // A collapse of -1 names no vertex; other values must index this submesh. The cast is
            // exact because vertices was limited above.
            if (collapse < -1 || collapse >= int32_t(vertices) || faceCollapses < 0)
                return Fail(why, "bad vertex collapse");
            if (!walk.Count(influences, 8, kMaxInfluences))
                return Fail(why, "bad influence count");
            for (uint32_t i = 0; i < influences; ++i) {
                int32_t bone;
                if (!walk.I32(bone) || bone < 0 || (boneCount >= 0 && bone >= boneCount) || !walk.Floats(1))
                    return Fail(why, "influence of an unknown bone");
            }
        }
        // Three 4-byte indices make a face. Passing this test is why the index reads below need no
        // check of their own, and the face limit keeps faces * 3 from overflowing.
        if (faces > walk.Left() / 12)
            return Fail(why, "faces cut short");
        for (uint32_t f = 0; f < faces * 3; ++f) {
            int32_t index = 0;
            walk.I32(index);
            if (index < 0 || index >= int32_t(vertices))
                return Fail(why, "face index beyond the vertices");
        }
    }
    if (!walk.AtEnd())
        return Fail(why, "bytes after the submeshes");
    return true;
}

bool Material(const uint8_t* data, size_t size, std::string& why)
{
    Walk walk(data, size);
    if (!Header(walk, data, size, "CRF", kFirstVersion, kLastVersion, why))
        return false;
    uint32_t maps;
    // Twelve bytes are passed over unread, then comes one finite float. A map takes at least 4
    // bytes, the length of an empty name.
    if (!walk.Skip(12) || !walk.Floats(1) || !walk.Count(maps, 4, kMaxTextureMaps))
        return Fail(why, "material cut short");
    for (uint32_t m = 0; m < maps; ++m)
        if (!walk.String())
            return Fail(why, "map name cut short");
    if (!walk.AtEnd())
        return Fail(why, "bytes after the maps");
    return true;
}

}  // namespace CalFileCheck

// Copies all of `length` or nothing. The first failure sticks, so later reads fail too, even ones
// that would fit. The negative test must precede the cast, which would turn -1 into a huge size.
bool CalMemorySource::readBytes(void* buffer, int length)
{
    if (failed_ || length < 0 || size_t(length) > size_ - at_) {
        failed_ = true;
        return false;
    }
    // A zero-length read skips memcpy, which must not be given null pointers even for no bytes.
    if (length > 0)
        std::memcpy(buffer, data_ + at_, size_t(length));
    at_ += size_t(length);
    return true;
}

bool CalMemorySource::readFloat(float& value)
{
    return readBytes(&value, 4);
}

bool CalMemorySource::readInteger(int& value)
{
    // Reading into a local first leaves the caller's value untouched on failure.
    int32_t raw;
    if (!readBytes(&raw, 4))
        return false;
    value = raw;
    return true;
}

bool CalMemorySource::readString(std::string& value)
{
    int length;
    if (!readInteger(length) || length < 0 || size_t(length) > size_ - at_) {
        failed_ = true;
        return false;
    }
    const char* text = reinterpret_cast<const char*>(data_ + at_);
    // The stored length may cover a terminator and bytes after it. The text ends at the first zero
    // while the cursor moves by the full length: a length of 5 over "abc", a zero and one more
    // byte gives "abc" and advances 5.
    value.assign(text, strnlen(text, size_t(length)));
    at_ += size_t(length);
    return true;
}
