#include "net/NetFrame.h"

namespace {

void PutU16(std::string& out, uint32_t value)
{
    out += static_cast<char>((value >> 8) & 0xFF);
    out += static_cast<char>(value & 0xFF);
}

uint16_t GetU16(const char* p)
{
    const auto* b = reinterpret_cast<const unsigned char*>(p);
    return static_cast<uint16_t>((b[0] << 8) | b[1]);
}

}  // namespace

bool BuildRequestFrame(const std::string& route, uint16_t type, const std::string& body, std::string& out)
{
    if (body.size() > kMaxRequestBody)
        return false;
    out.clear();
    out.reserve(route.size() + 4 + body.size());
    out += route;
    PutU16(out, type);
    PutU16(out, static_cast<uint32_t>(body.size()));
    out += body;
    return true;
}

bool BuildReplyFrame(uint16_t type, const std::string& body, std::string& out)
{
    if (body.size() > kMaxReplyBody)
        return false;
    out.clear();
    out.reserve(5 + body.size());
    out += kReplyMarker;
    PutU16(out, type);
    PutU16(out, static_cast<uint32_t>(body.size()));
    out += body;
    return true;
}

void ReplyFrameCutter::Append(const char* data, size_t length)
{
    // Drop what was consumed before growing, so the buffer never holds more than one partial
    // frame plus the new bytes.
    if (start_ > 0) {
        buffer_.erase(0, start_);
        start_ = 0;
    }
    buffer_.append(data, length);
}

bool ReplyFrameCutter::Next(ReplyFrame& reply)
{
    while (start_ < buffer_.size()) {
        size_t marker = buffer_.find(kReplyMarker, start_);
        if (marker == std::string::npos) {
            Reset();
            return false;
        }
        start_ = marker;
        size_t available = buffer_.size() - start_;
        if (available < 5)
            return false;
        const char* header = buffer_.data() + start_;
        uint16_t type = GetU16(header + 1);
        // The servers never set the top bit of the length; it is masked so that a stray one
        // cannot make the cutter wait for 64 KiB that never come.
        size_t length = GetU16(header + 3) & 0x7FFF;
        if (available < 5 + length)
            return false;
        reply.type = type;
        reply.body.assign(header + 5, length);
        start_ += 5 + length;
        if (start_ == buffer_.size())
            Reset();
        return true;
    }
    return false;
}

void ReplyFrameCutter::Reset()
{
    buffer_.clear();
    start_ = 0;
}
