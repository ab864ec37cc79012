// The game servers' framing. A request is the connection's route text, the request id and the body
// length as 16-bit big-endian numbers, then the body. A reply is '|', the reply id and the body
// length (top bit clear) as 16-bit big-endian numbers, then the body.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// One reply taken off the wire.
struct ReplyFrame {
    uint16_t type = 0;
    std::string body;
};

constexpr size_t kMaxRequestBody = 65535;
constexpr size_t kMaxReplyBody = 32767;
constexpr char kReplyMarker = '|';

// Builds a request frame into out. False (out untouched) when the body does not fit the 16-bit
// length: sending it with a wrapped length would make the server cut the stream wrongly.
bool BuildRequestFrame(const std::string& route, uint16_t type, const std::string& body, std::string& out);

// Builds a reply frame (the servers' side; used by the loopback server and tests). The body must
// not exceed kMaxReplyBody.
bool BuildReplyFrame(uint16_t type, const std::string& body, std::string& out);

// Cuts a received byte stream into reply frames. Bytes in front of a marker belong to no frame and
// are dropped; a buffer without any marker is dropped whole; a partial frame waits for more data.
class ReplyFrameCutter {
public:
    void Append(const char* data, size_t length);
    // Takes the next whole frame; false when none is complete yet.
    bool Next(ReplyFrame& reply);
    // Bytes kept for an unfinished frame.
    size_t Pending() const { return buffer_.size() - start_; }
    void Reset();

private:
    std::string buffer_;
    size_t start_ = 0;  // bytes before start_ are consumed; compacted now and then
};
