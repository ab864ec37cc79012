/*
 * Turns the bytes of a movie or picture file into frames of premultiplied pixels. Load picks the
 * route by the first four bytes: Parse for a frame sequence, the picture decoder for the rest.
 * Parse checks the header, walks the frames with a running offset and hands what is left to
 * ParseAreas.
 */
#include "outside/pelto/FrameSequence.h"

#include "common/picture/DecodedPicture.h"

namespace {

constexpr size_t kHeaderBytes = 20;
constexpr size_t kFrameHeadBytes = 5;
constexpr uint8_t kRaw = 0;
constexpr uint8_t kPicture = 1;

uint32_t Le32(std::string_view b, size_t at)
{
    // Starts at the highest byte, so the bytes 10 02 00 00 give 0x210. The caller must have
    // checked that four bytes exist at the offset.
    uint32_t v = 0;
    for (int i = 3; i >= 0; --i)
        v = (v << 8) | static_cast<unsigned char>(b[at + i]);
    return v;
}

// Raw frames are stored with straight alpha, as painting programs keep them; the target wants
// the colour premultiplied, rounded as the picture decoder does.
void PremultiplyRaw(std::string_view raw, std::vector<uint32_t>& out)
{
    out.resize(raw.size() / 4);
    for (size_t i = 0; i < out.size(); ++i) {
        const auto* p = reinterpret_cast<const unsigned char*>(raw.data()) + i * 4;
        const uint32_t a = p[3];
        // The division drops the fraction: colour 200 at alpha 128 gives 100. No colour can exceed
        // its alpha.
        const uint32_t b = p[0] * a / 255, g = p[1] * a / 255, r = p[2] * a / 255;
        out[i] = b | (g << 8) | (r << 16) | (a << 24);
    }
}

// The area block after the frames; false when it breaks a rule or anything follows it.
bool ParseAreas(std::string_view b, FrameSequence& seq)
{
    if (b.size() < 8 || b.substr(0, 4) != std::string_view(FrameSequence::kAreaMagic, 4))
        return false;
    const uint32_t count = Le32(b, 4);
    if (count < 1 || count > FrameSequence::kMaxAreas)
        return false;
    size_t at = 8;
    for (uint32_t i = 0; i < count; ++i) {
        // The offset never passes the end, so this subtraction cannot wrap. 17 bytes are the four
        // numbers and the label's length byte.
        if (b.size() - at < 17)
            return false;
        FrameSequence::Area area;
        const uint32_t x = Le32(b, at), y = Le32(b, at + 4), w = Le32(b, at + 8), h = Le32(b, at + 12);
        const uint32_t n = static_cast<unsigned char>(b[at + 16]);
        at += 17;
        // Unsigned sums of values of at most the frame's side cannot wrap.
        if (w < 1 || h < 1 || x >= uint32_t(seq.width) || y >= uint32_t(seq.height) || w > uint32_t(seq.width) - x ||
            h > uint32_t(seq.height) - y)
            return false;
        if (n < 1 || n > FrameSequence::kMaxLabel || n > b.size() - at)
            return false;
        for (char c : b.substr(at, n)) {
            // Where char is signed, bytes from 0x80 up are negative and fail the first test; where
            // it is unsigned, they fail the second.
            if (c < 0x21 || c > 0x7E)
                return false;
        }
        area.x = static_cast<int32_t>(x);
        area.y = static_cast<int32_t>(y);
        area.width = static_cast<int32_t>(w);
        area.height = static_cast<int32_t>(h);
        area.label.assign(b.substr(at, n));
        at += n;
        seq.areas.push_back(std::move(area));
    }
    return at == b.size();
}

}  // namespace

int FrameSequence::AreaAt(int32_t px, int32_t py) const
{
    // Where areas overlap, the one stored earlier in the file wins.
    for (size_t i = 0; i < areas.size(); ++i) {
        if (areas[i].Contains(px, py))
            return static_cast<int>(i);
    }
    return -1;
}

bool FrameSequence::Parse(std::string_view bytes, FrameSequence& out)
{
    out = FrameSequence();
    if (bytes.size() < kHeaderBytes || bytes.substr(0, 4) != std::string_view(kMagic, 4))
        return false;
    const uint32_t w = Le32(bytes, 4), h = Le32(bytes, 8), ms = Le32(bytes, 12), count = Le32(bytes, 16);
    if (w < 1 || w > kMaxSide || h < 1 || h > kMaxSide || ms < 1 || ms > kMaxFrameMs || count < 1 || count > kMaxFrames)
        return false;
    // Worked out in 64 bits and checked before any frame is stored. One 4096 x 4096 frame is
    // exactly 64 MiB, so at that size a second frame is refused.
    const uint64_t frameBytes = uint64_t(w) * h * 4;
    if (frameBytes * count > kMaxPixelBytes)
        return false;

    // Built apart from the result, so a failure in a later frame or area leaves the caller's
    // sequence empty instead of half filled.
    FrameSequence seq;
    seq.width = static_cast<int32_t>(w);
    seq.height = static_cast<int32_t>(h);
    seq.frameMs = static_cast<int32_t>(ms);
    seq.frames.reserve(count);
    size_t at = kHeaderBytes;
    for (uint32_t i = 0; i < count; ++i) {
        if (bytes.size() - at < kFrameHeadBytes)
            return false;
        const uint8_t kind = static_cast<uint8_t>(bytes[at]);
        const uint32_t n = Le32(bytes, at + 1);
        at += kFrameHeadBytes;
        // Compared with the bytes that remain, not by adding n to the offset, which could wrap
        // where size_t has 32 bits.
        if (n > bytes.size() - at)
            return false;
        const std::string_view body = bytes.substr(at, n);
        at += n;
        seq.frames.emplace_back();
        if (kind == kRaw) {
            if (n != frameBytes)
                return false;
            PremultiplyRaw(body, seq.frames.back());
        } else if (kind == kPicture) {
            DecodedPicture picture;
            // A picture frame must match the header's size, since all frames share one width and
            // height.
            if (!DecodedPicture::Decode(body, picture) || picture.width != seq.width || picture.height != seq.height)
                return false;
            seq.frames.back() = std::move(picture.pixels);
        } else {
            return false;
        }
    }
    // Areas are optional: a file that ends right after its last frame is accepted without them.
    if (at != bytes.size() && !ParseAreas(bytes.substr(at), seq))
        return false;
    out = std::move(seq);
    return true;
}

bool FrameSequence::Load(std::string_view bytes, FrameSequence& out)
{
    // Bytes that carry the magic but break a rule are refused here and not tried as a picture.
    if (bytes.substr(0, 4) == std::string_view(kMagic, 4))
        return Parse(bytes, out);
    out = FrameSequence();
    std::vector<DecodedPicture> pictures;
    int frameMs = 0;
    if (!DecodedPicture::DecodeFrames(bytes, pictures, frameMs))
        return false;
    // Relies on a successful decode giving at least one picture. The areas stay empty on this
    // route.
    out.width = pictures[0].width;
    out.height = pictures[0].height;
    out.frameMs = frameMs;
    for (DecodedPicture& picture : pictures)
        out.frames.push_back(std::move(picture.pixels));
    return true;
}
