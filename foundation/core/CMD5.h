// MD5 digests of RFC 1321, returned as the 16 raw bytes; callers that need text Base64-encode them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace PublicLib {

class CMD5 {
public:
    CMD5();
    virtual ~CMD5() = default;

    void Digest(std::string& out, std::string in);

private:
    void Init();
    void Update(const uint8_t* data, size_t length);
    void Final(uint8_t digest[16]);
    void Transform(const uint8_t block[64]);

    // The working context, set up for every digest and zeroed after it.
    uint32_t state_[4];
    uint32_t count_[2];  // message length in bits, low word first
    uint8_t buffer_[64];
};

}  // namespace PublicLib
