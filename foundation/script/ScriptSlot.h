// A slot of a compiled script: an 8-byte value and the letters that say how to read it. Program
// variables, operand-stack entries, the result register and call arguments all have this form.
// Every instruction reads its operands through the views below, after the letters the slots carry.
//
// Slots are 32-bit in what they hold as addresses: an address is a handle of the script handle
// table (Kalvent's), resolved on use (ScriptMemory).
#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace ScriptLetter {
// Types.
constexpr uint32_t kInt8 = 'E';
constexpr uint32_t kInt16 = 'F';
constexpr uint32_t kInt32 = 'G';
constexpr uint32_t kInt32b = 'H';
constexpr uint32_t kFloat = 'I';
constexpr uint32_t kDouble = 'J';
constexpr uint32_t kNone = 'K';
// Kinds ('K' doubles as "scalar").
constexpr uint32_t kScalar = 'K';
constexpr uint32_t kReference = 'L';
constexpr uint32_t kArray = 'O';
}  // namespace ScriptLetter

struct ScriptSlot {
    uint8_t value[8] = {};
    uint8_t isUnsigned = 0;
    uint32_t type = ScriptLetter::kNone;
    uint32_t kind = ScriptLetter::kScalar;
    uint32_t extraLetter = ScriptLetter::kNone;
    uint32_t extraWord = 0;
    std::vector<uint32_t> dims;
    int32_t slotIndex = -1;
    int32_t extraIndex = -1;

    bool IsScalar() const { return kind == ScriptLetter::kScalar; }
    bool IsInteger() const { return type >= 'E' && type <= 'H'; }
    bool IsReal() const { return type == ScriptLetter::kFloat || type == ScriptLetter::kDouble; }
    // The same description: what a call's argument must share with its parameter.
    bool SameDescription(const ScriptSlot& o) const
    {
        return isUnsigned == o.isUnsigned && type == o.type && kind == o.kind && extraLetter == o.extraLetter &&
               extraWord == o.extraWord && dims == o.dims;
    }

    template <class T>
    T Get() const
    {
        T v;
        std::memcpy(&v, value, sizeof v);
        return v;
    }
    // Writes the first sizeof(T) bytes of the value; the rest stays.
    template <class T>
    void Put(T v)
    {
        std::memcpy(value, &v, sizeof v);
    }
    uint32_t Raw32() const { return Get<uint32_t>(); }
};

// A function-table entry: a script function (value = first instruction) or an imported name.
struct ScriptEntry {
    std::string name;
    uint32_t value = UINT32_MAX;
    uint32_t callKind = 0;                        // 0 export of a library, 2 method bound through GetMethodAddress
    const struct ScriptNative* native = nullptr;  // imported names: the typed entry point
};

namespace ScriptView {

// Element size of a type letter (an address steps by it).
inline uint32_t ElementSize(uint32_t type)
{
    switch (type) {
    case 'E': return 1;
    case 'F': return 2;
    case 'G':
    case 'H':
    case 'I':
    case 'L': return 4;
    case 'J': return 8;
    default: return 0;
    }
}

// Bytes a scalar of this type occupies in its value (0: not a value type).
inline uint32_t ValueWidth(uint32_t type)
{
    return type == 'L' ? 0 : ElementSize(type);
}

// Truncation toward zero as 32-bit x86 code does it: values out of range give the "integer
// indefinite" pattern instead of undefined behaviour.
inline int32_t TruncInt32(double x)
{
    if (!(x > -2147483649.0 && x < 2147483648.0))
        return INT32_MIN;
    return static_cast<int32_t>(x);
}

inline int64_t TruncInt64(double x)
{
    if (!(x > -9223372036854775808.0 && x < 9223372036854775808.0))
        return INT64_MIN;
    return static_cast<int64_t>(x);
}

inline double StoredReal(const ScriptSlot& s)
{
    return s.type == 'I' ? double(s.Get<float>()) : s.Get<double>();
}

inline bool Truth(const ScriptSlot& s)
{
    if (!s.IsScalar())
        return s.Raw32() != 0;
    switch (s.type) {
    case 'E': return s.Get<uint8_t>() != 0;
    case 'F': return s.Get<uint16_t>() != 0;
    case 'G':
    case 'H': return s.Raw32() != 0;
    case 'I':
    case 'J': return true;
    default: return false;
    }
}

inline int32_t Int32(const ScriptSlot& s)
{
    if (!s.IsScalar())
        return int32_t(s.Raw32());
    switch (s.type) {
    case 'E': return s.Get<int8_t>();
    case 'F': return s.Get<int16_t>();
    case 'G':
    case 'H': return int32_t(s.Raw32());
    case 'I':
    case 'J': return TruncInt32(StoredReal(s));
    default: return 0;
    }
}

// The low 32 bits of the stored integer: the unsigned 32-bit view as it stands, and the source of
// the 8- and 16-bit views ('E' widened with sign; those callers cut to their width).
inline uint32_t LowBits(const ScriptSlot& s, bool signExtend)
{
    if (!s.IsScalar())
        return s.Raw32();
    switch (s.type) {
    case 'E': return signExtend ? uint32_t(int32_t(s.Get<int8_t>())) : s.Get<uint8_t>();
    case 'F': return s.Get<uint16_t>();
    case 'G':
    case 'H': return s.Raw32();
    case 'I':
    case 'J': return uint32_t(uint64_t(TruncInt64(StoredReal(s))));
    default: return 0;
    }
}

inline uint32_t UInt32(const ScriptSlot& s)
{
    return LowBits(s, false);
}

inline int8_t Int8(const ScriptSlot& s)
{
    return int8_t(LowBits(s, true));
}
inline uint8_t UInt8(const ScriptSlot& s)
{
    return uint8_t(LowBits(s, false));
}
inline int16_t Int16(const ScriptSlot& s)
{
    return int16_t(LowBits(s, true));
}
inline uint16_t UInt16(const ScriptSlot& s)
{
    return uint16_t(LowBits(s, false));
}

// Integers read as signed whatever the unsigned flag; the kind is not looked at.
inline double Real(const ScriptSlot& s)
{
    switch (s.type) {
    case 'E': return s.Get<int8_t>();
    case 'F': return s.Get<int16_t>();
    case 'G':
    case 'H': return int32_t(s.Raw32());
    case 'I':
    case 'J': return StoredReal(s);
    default: return 0;
    }
}

inline uint32_t Address(const ScriptSlot& s)
{
    return s.IsScalar() ? 0 : s.Raw32();
}

// Stores an integer by the slot's type.
inline void StoreInteger(ScriptSlot& x, int64_t n)
{
    switch (x.type) {
    case 'E': x.Put(uint8_t(n)); break;
    case 'F': x.Put(uint16_t(n)); break;
    case 'G':
    case 'H': x.Put(uint32_t(n)); break;
    case 'I': x.Put(float(n)); break;
    case 'J': x.Put(double(n)); break;
    default: break;
    }
}

// X := Y: only the value changes.
inline void Assign(ScriptSlot& x, const ScriptSlot& y)
{
    if (!x.IsScalar()) {
        x.Put(y.IsScalar() ? UInt32(y) : y.Raw32());
        return;
    }
    switch (x.type) {
    case 'E': x.Put(x.isUnsigned ? UInt8(y) : uint8_t(Int8(y))); break;
    case 'F': x.Put(x.isUnsigned ? UInt16(y) : uint16_t(Int16(y))); break;
    case 'G':
    case 'H': x.Put(x.isUnsigned ? UInt32(y) : uint32_t(Int32(y))); break;
    case 'I': x.Put(float(Real(y))); break;
    case 'J': x.Put(Real(y)); break;
    default: break;
    }
}

}  // namespace ScriptView
