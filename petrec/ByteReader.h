// Reads the byte form of ByteWriter from bytes a buddy sent. Every read checks what is left: a read
// that does not fit returns 0 or an empty text, leaves the position where it was and marks the
// reader failed for good, so a caller reads all its fields and asks Ok() once.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

class ByteReader {
public:
    ByteReader() = default;
    explicit ByteReader(const std::string& bytes) { Assign(bytes); }

    // Replaces the bytes by a copy and starts reading at 0.
    void Assign(const std::string& bytes);
    void Assign(const void* data, size_t size);

    uint8_t ReadByte();
    uint32_t ReadU32();
    std::string ReadString();

    bool Ok() const { return ok_; }
    uint32_t Position() const { return position_; }
    size_t Remaining() const { return bytes_.size() - position_; }

private:
    // The next count bytes, or null (and failed) when fewer are left.
    const unsigned char* Take(size_t count);

    std::string bytes_;
    uint32_t position_ = 0;
    bool ok_ = true;
};
