#include "common/packet/CKeyPair.h"

#include <cmath>
#include <cstring>

namespace Packet {

const char* const kError = "error";

namespace {

uint32_t ReadBE32(const uint8_t* p)
{
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
}

uint16_t ReadBE16(const uint8_t* p)
{
    return uint16_t((p[0] << 8) | p[1]);
}

// Float and double travel as their little-endian in-memory bytes.
float ReadFloat(const uint8_t* p)
{
    float f;
    std::memcpy(&f, p, sizeof f);
    return f;
}

double ReadDouble(const uint8_t* p)
{
    double d;
    std::memcpy(&d, p, sizeof d);
    return d;
}

// Truncation toward zero with a defined result for any input: values beyond the 64-bit range
// saturate and NaN gives 0. Callers keep the low bits they need.
int64_t Truncate(double v)
{
    if (std::isnan(v))
        return 0;
    if (v >= 9223372036854775807.0)
        return INT64_MAX;
    if (v <= -9223372036854775808.0)
        return INT64_MIN;
    return static_cast<int64_t>(v);
}

// The numeric value of a payload as a double (exact for every integer tag), or false when the
// tag holds no number.
bool NumberOf(uint8_t type, const PayloadBytes& p, double& out)
{
    switch (type) {
    case kTagInt8: out = static_cast<int8_t>(p[0]); return true;
    case kTagUInt8: out = p[0]; return true;
    case kTagInt16:
    case kTagUInt16: out = ReadBE16(p.data()); return true;  // never sign-extended
    case kTagLong:
    case kTagULong:
    case kTagInt:
    case kTagUInt: out = ReadBE32(p.data()); return true;  // read as unsigned
    case kTagFloat: out = ReadFloat(p.data()); return true;
    case kTagDouble: out = ReadDouble(p.data()); return true;
    default: return false;
    }
}

// The value as the 32 bits that the integer getters hand out.
bool Bits32Of(uint8_t type, const PayloadBytes& p, uint32_t& out)
{
    switch (type) {
    case kTagInt8: out = static_cast<uint32_t>(static_cast<int32_t>(static_cast<int8_t>(p[0]))); return true;
    case kTagUInt8: out = p[0]; return true;
    case kTagInt16:
    case kTagUInt16: out = ReadBE16(p.data()); return true;
    case kTagLong:
    case kTagULong:
    case kTagInt:
    case kTagUInt: out = ReadBE32(p.data()); return true;
    case kTagFloat: out = static_cast<uint32_t>(static_cast<uint64_t>(Truncate(ReadFloat(p.data())))); return true;
    case kTagDouble: out = static_cast<uint32_t>(static_cast<uint64_t>(Truncate(ReadDouble(p.data())))); return true;
    default: return false;
    }
}

}  // namespace

CKeyPair::CKeyPair(unsigned char value)
{
    SetUChar(value);
}
CKeyPair::CKeyPair(int32_t value)
{
    SetInt(value);
}
CKeyPair::CKeyPair(uint32_t value)
{
    SetUInt(value);
}
CKeyPair::CKeyPair(float value)
{
    SetFloat(value);
}
CKeyPair::CKeyPair(const char* text)
{
    SetString(text);
}
CKeyPair::CKeyPair(const std::string& text)
{
    SetString(text);
}

CKeyPair CKeyPair::FromLong(int32_t value)
{
    CKeyPair v;
    v.SetLong(value);
    return v;
}

CKeyPair CKeyPair::FromULong(uint32_t value)
{
    CKeyPair v;
    v.SetULong(value);
    return v;
}

CKeyPair::CKeyPair(const uint8_t* buffer, size_t length)
{
    Parse(buffer, length);
}

void CKeyPair::SetWord(uint8_t tag, uint32_t value)
{
    type = tag;
    payload.resize(4);
    payload[0] = uint8_t(value >> 24);
    payload[1] = uint8_t(value >> 16);
    payload[2] = uint8_t(value >> 8);
    payload[3] = uint8_t(value);
}

void CKeyPair::SetUChar(unsigned char value)
{
    type = kTagUInt8;
    payload.assign(&value, 1);
}

void CKeyPair::SetLong(int32_t value)
{
    SetWord(kTagLong, static_cast<uint32_t>(value));
}
void CKeyPair::SetULong(uint32_t value)
{
    SetWord(kTagULong, value);
}
void CKeyPair::SetInt(int32_t value)
{
    SetWord(kTagInt, static_cast<uint32_t>(value));
}
void CKeyPair::SetUInt(uint32_t value)
{
    SetWord(kTagUInt, value);
}

void CKeyPair::SetFloat(float value)
{
    type = kTagFloat;
    payload.resize(sizeof value);
    std::memcpy(payload.data(), &value, sizeof value);
}

void CKeyPair::SetText(const char* text, size_t length)
{
    if (length + 1 > kMaxPayload)
        throw kError;
    type = kTagString;
    payload.resize(length + 1);
    std::memcpy(payload.data(), text, length);
    payload[length] = 0;
}

void CKeyPair::SetString(const char* text)
{
    SetText(text, std::strlen(text));
}
void CKeyPair::SetString(const std::string& text)
{
    SetText(text.data(), text.size());
}

bool CKeyPair::GetUChar(unsigned char& out) const
{
    uint32_t bits;
    if (!Bits32Of(type, payload, bits))
        return false;
    out = static_cast<unsigned char>(bits);
    return true;
}

bool CKeyPair::GetInt(int32_t& out) const
{
    uint32_t bits;
    if (!Bits32Of(type, payload, bits))
        return false;
    out = static_cast<int32_t>(bits);
    return true;
}

bool CKeyPair::GetUInt(uint32_t& out) const
{
    return Bits32Of(type, payload, out);
}

bool CKeyPair::GetFloat(float& out) const
{
    double d;
    if (!NumberOf(type, payload, d))
        return false;
    out = static_cast<float>(d);
    return true;
}

bool CKeyPair::GetDouble(double& out) const
{
    return NumberOf(type, payload, out);
}

bool CKeyPair::GetString(std::string& out) const
{
    if (type != kTagString)
        return false;
    const auto* p = reinterpret_cast<const char*>(payload.data());
    const void* nul = payload.empty() ? nullptr : std::memchr(p, 0, payload.size());
    out.assign(p, nul ? static_cast<const char*>(nul) - p : payload.size());
    return true;
}

size_t CKeyPair::EncodedLength(const uint8_t* buffer, size_t length)
{
    if (length == 0)
        return 0;
    switch (buffer[0]) {
    case kTagInt8:
    case kTagUInt8: return length >= 2 ? 2 : 0;
    case kTagInt16:
    case kTagUInt16: return length >= 3 ? 3 : 0;
    case kTagLong:
    case kTagULong:
    case kTagInt:
    case kTagUInt:
    case kTagFloat: return length >= 5 ? 5 : 0;
    case kTagDouble: return length >= 9 ? 9 : 0;
    case kTagString: {
        if (length < 4)
            return 0;
        // With a length of 0 the byte tested is the length's own low byte, which is 0: such a
        // text takes its three bytes, but only where a fourth byte follows.
        size_t n = ReadBE16(buffer + 1);
        return (length >= n + 3 && buffer[n + 2] == 0) ? n + 3 : 0;
    }
    case kTagBlob: {
        if (length < 3)
            return 0;
        size_t n = ReadBE16(buffer + 1);
        return length >= n + 3 ? n + 3 : 0;
    }
    default: return 0;
    }
}

void CKeyPair::Serialize(std::vector<uint8_t>& out) const
{
    out.push_back(type);
    if (type == kTagString || type == kTagBlob) {
        out.push_back(uint8_t(payload.size() >> 8));
        out.push_back(uint8_t(payload.size()));
    }
    out.insert(out.end(), payload.begin(), payload.end());
}

void CKeyPair::Parse(const uint8_t* buffer, size_t length)
{
    size_t n = EncodedLength(buffer, length);
    if (n == 0)
        throw kError;
    uint8_t tag = buffer[0];
    size_t header = (tag == kTagString || tag == kTagBlob) ? 3 : 1;
    if (tag == kTagString && n == header) {
        // A text of length 0 is kept as the empty text with its NUL, so that it is written back
        // in a form that parses also at the end of a stream (a record's copy goes through one).
        static const uint8_t kNul = 0;
        payload.assign(&kNul, 1);
    } else {
        payload.assign(buffer + header, n - header);
    }
    type = tag;
}

}  // namespace Packet
