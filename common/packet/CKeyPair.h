// One typed scalar value of a key-value record, held as its tag and its payload bytes already in
// their encoded byte order. The unit of every record's stream form.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace Packet {

// Failures are thrown as this plain character string.
extern const char* const kError;

enum Tag : uint8_t {
    kTagInt8 = 1,
    kTagUInt8 = 2,
    kTagInt16 = 3,
    kTagUInt16 = 4,
    kTagLong = 5,
    kTagULong = 6,
    kTagInt = 7,
    kTagUInt = 8,
    kTagFloat = 9,
    kTagDouble = 10,
    kTagString = 11,
    kTagBlob = 12,
};

// A text or byte block payload holds at most this many bytes (the 16-bit length field);
// so a text has at most kMaxPayload - 1 characters before its NUL.
constexpr size_t kMaxPayload = 65535;

// A value's payload bytes. Numbers and short texts are held inside the value itself, so parsing
// a record makes no allocation for them; longer payloads go to the heap.
class PayloadBytes {
public:
    static constexpr size_t kInline = 24;

    PayloadBytes() = default;
    PayloadBytes(const PayloadBytes& other) { assign(other.data(), other.size()); }
    PayloadBytes& operator=(const PayloadBytes& other)
    {
        if (this != &other)
            assign(other.data(), other.size());
        return *this;
    }
    ~PayloadBytes()
    {
        if (OnHeap())
            delete[] heap_;
    }

    const uint8_t* data() const { return OnHeap() ? heap_ : inline_; }
    uint8_t* data() { return OnHeap() ? heap_ : inline_; }
    size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    uint8_t operator[](size_t i) const { return data()[i]; }
    uint8_t& operator[](size_t i) { return data()[i]; }
    const uint8_t* begin() const { return data(); }
    const uint8_t* end() const { return data() + size_; }

    // The first n bytes are kept; bytes added are zero.
    void resize(size_t n)
    {
        if (n > capacity_)
            Grow(n);
        if (n > size_)
            std::memset(data() + size_, 0, n - size_);
        size_ = uint32_t(n);
    }
    void assign(const uint8_t* bytes, size_t n)
    {
        if (n > capacity_) {
            uint8_t* bigger = new uint8_t[n];
            std::memcpy(bigger, bytes, n);
            Replace(bigger, n);
        } else if (n != 0) {
            std::memmove(data(), bytes, n);
        }
        size_ = uint32_t(n);
    }

private:
    bool OnHeap() const { return capacity_ > kInline; }
    void Grow(size_t n)
    {
        uint8_t* bigger = new uint8_t[n];
        if (size_ != 0)
            std::memcpy(bigger, data(), size_);
        Replace(bigger, n);
    }
    void Replace(uint8_t* bigger, size_t capacity)
    {
        if (OnHeap())
            delete[] heap_;
        heap_ = bigger;
        capacity_ = uint32_t(capacity);
    }

    uint32_t size_ = 0;
    uint32_t capacity_ = kInline;
    union {
        uint8_t inline_[kInline];
        uint8_t* heap_;
    };
};

class CKeyPair {
public:
    // "long" here is the record's 32-bit long, never the host's C long.
    explicit CKeyPair(unsigned char value);
    explicit CKeyPair(int32_t value);
    explicit CKeyPair(uint32_t value);
    explicit CKeyPair(float value);
    explicit CKeyPair(const char* text);
    explicit CKeyPair(const std::string& text);
    static CKeyPair FromLong(int32_t value);
    static CKeyPair FromULong(uint32_t value);
    // Parses the encoded value at the start of the buffer; throws kError when it is not one.
    CKeyPair(const uint8_t* buffer, size_t length);
    virtual ~CKeyPair() = default;

    CKeyPair(const CKeyPair&) = default;
    CKeyPair& operator=(const CKeyPair&) = default;

    void SetUChar(unsigned char value);
    void SetLong(int32_t value);
    void SetULong(uint32_t value);
    void SetInt(int32_t value);
    void SetUInt(uint32_t value);
    void SetFloat(float value);
    void SetString(const char* text);
    void SetString(const std::string& text);

    bool GetUChar(unsigned char& out) const;
    bool GetInt(int32_t& out) const;
    bool GetLong(int32_t& out) const { return GetInt(out); }
    bool GetUInt(uint32_t& out) const;
    bool GetULong(uint32_t& out) const { return GetUInt(out); }
    bool GetFloat(float& out) const;
    bool GetDouble(double& out) const;
    bool GetString(std::string& out) const;

    // Bytes taken by the encoded value at the start of the buffer, or 0 when the bytes there are
    // not a complete valid encoding (a text's last payload byte is its NUL; a text of length 0
    // counts when a fourth byte follows). Never reads at or past buffer + length.
    static size_t EncodedLength(const uint8_t* buffer, size_t length);
    // The size Serialize writes.
    size_t EncodedSize() const { return payload.size() + ((type == kTagString || type == kTagBlob) ? 3 : 1); }
    void Serialize(std::vector<uint8_t>& out) const;
    // Replaces this value by the encoded one at the start of the buffer. On failure it throws
    // kError and the value is left as it was. A text of length 0 becomes the empty text with its
    // NUL: a stream walker advances by EncodedLength, which is then one less than EncodedSize.
    void Parse(const uint8_t* buffer, size_t length);

    uint8_t type = 0;
    PayloadBytes payload;

private:
    CKeyPair() = default;
    void SetWord(uint8_t tag, uint32_t value);
    void SetText(const char* text, size_t length);
};

}  // namespace Packet
