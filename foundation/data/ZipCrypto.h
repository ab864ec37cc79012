// Reading of zip entries protected with the traditional zip password cipher. The system's minizip
// was built without decryption, so an encrypted entry is opened raw and decoded here: the 12-byte
// header and the data pass through the stream cipher, the header's check byte tests the password,
// the data is inflated (or taken as stored) and its CRC-32 is verified at the end.
#pragma once

#include <cstdint>
#include <functional>

#include "common/native/zlib.h"

// The traditional stream cipher: three 32-bit keys updated by CRC-32 steps.
class ZipCipher {
public:
    explicit ZipCipher(const char* password);
    uint8_t Decrypt(uint8_t c);
    uint8_t Encrypt(uint8_t c);

private:
    uint8_t Stream() const;
    void Update(uint8_t plain);

    uint32_t keys_[3];
};

class ZipCryptEntry {
public:
    // Reads up to `count` raw (still encrypted, still compressed) bytes; the count or < 0.
    using RawSource = std::function<int(void* buffer, unsigned count)>;

    enum class Status { kOk, kBadPassword, kBadData, kUnsupported };

    ZipCryptEntry() = default;
    ~ZipCryptEntry();
    ZipCryptEntry(const ZipCryptEntry&) = delete;
    ZipCryptEntry& operator=(const ZipCryptEntry&) = delete;

    // `method` 0 (stored) or 8 (deflated); `compressedSize` counts the 12 header bytes; the check
    // byte is the high byte of the CRC, or of the DOS time when the entry has a data descriptor.
    Status Begin(const char* password, int method, uint32_t compressedSize, uint32_t crc, uint8_t checkByte,
                 RawSource source);
    // Bytes produced (0 at the end of the entry), or -1 on corrupt data, a short archive or a
    // CRC that does not match at the end.
    int Read(void* buffer, int count);
    uint32_t Produced() const { return produced_; }

private:
    bool Fill();
    int Finish(int n);

    ZipCipher cipher_{""};
    RawSource source_;
    int method_ = 0;
    uint32_t remaining_ = 0;  // raw bytes not yet taken from the source
    uint32_t expectedCrc_ = 0;
    uint32_t crc_ = 0xFFFFFFFFu;
    uint32_t produced_ = 0;
    bool inflating_ = false;
    bool ended_ = false;
    bool failed_ = false;
    z_stream stream_{};
    unsigned char input_[16384];
};
