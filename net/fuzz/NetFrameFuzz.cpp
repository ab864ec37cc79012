// The reply frame cutter on a hostile byte stream. The first byte sets how the stream arrives
// (the sizes of the pieces the receiver reads); the cutter must give the same replies however the
// stream is cut, never a body longer than a frame can carry, and each reply framed again must cut
// to itself.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "net/NetFrame.h"

namespace {

bool Same(const ReplyFrame& a, const ReplyFrame& b)
{
    return a.type == b.type && a.body == b.body;
}

void TakeAll(ReplyFrameCutter& cutter, std::vector<ReplyFrame>& out)
{
    ReplyFrame reply;
    while (cutter.Next(reply)) {
        if (reply.body.size() > kMaxReplyBody)
            std::abort();
        out.push_back(reply);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const size_t step = data[0] % 16 + 1;
    const char* stream = reinterpret_cast<const char*>(data + 1);
    const size_t length = size - 1;

    ReplyFrameCutter whole;
    whole.Append(stream, length);
    std::vector<ReplyFrame> expected;
    TakeAll(whole, expected);
    if (whole.Pending() > length)
        std::abort();

    // The same stream in pieces, the replies taken after each read as the receiver does.
    ReplyFrameCutter pieces;
    std::vector<ReplyFrame> got;
    for (size_t at = 0; at < length; at += step) {
        pieces.Append(stream + at, length - at < step ? length - at : step);
        TakeAll(pieces, got);
    }
    if (got.size() != expected.size() || pieces.Pending() != whole.Pending())
        std::abort();
    for (size_t i = 0; i < got.size(); ++i) {
        if (!Same(got[i], expected[i]))
            std::abort();
    }

    for (const ReplyFrame& reply : expected) {
        std::string frame;
        if (!BuildReplyFrame(reply.type, reply.body, frame))
            std::abort();
        ReplyFrameCutter again;
        again.Append(frame.data(), frame.size());
        ReplyFrame back;
        if (!again.Next(back) || !Same(back, reply) || again.Pending() != 0)
            std::abort();
    }
    return 0;
}
