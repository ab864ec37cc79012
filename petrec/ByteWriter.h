// The byte form that clients exchange over IM: little-endian 32-bit numbers, single bytes, and
// texts as a 16-bit little-endian byte count followed by the bytes (GBK, not terminated).
#pragma once

#include <cstdint>
#include <string>
#include <utility>

class ByteWriter {
public:
    void PutByte(uint8_t value) { bytes_.push_back(static_cast<char>(value)); }
    void PutU32(uint32_t value);
    // A text longer than 65535 bytes is cut to that length, so the reader never takes its tail for
    // the next field.
    void PutString(const std::string& text);

    const std::string& Bytes() const { return bytes_; }
    std::string Take() { return std::move(bytes_); }
    void Clear() { bytes_.clear(); }

private:
    std::string bytes_;
};
