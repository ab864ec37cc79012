// A control value as the engine passes it: undefined, null, boolean, integer, real or text.
#pragma once
#include <cstdint>
#include <string>

namespace hl {

struct Value {
    enum Type : uint32_t { T_UNDEFINED = 0, T_NULL = 1, T_BOOL = 2, T_INT = 3, T_FLOAT = 4, T_STRING = 5 };
    Type type = T_UNDEFINED;
    bool b = false;
    int32_t i = 0;
    double f = 0;
    std::u16string s;

    static Value Bool(bool v)
    {
        Value r;
        r.type = T_BOOL;
        r.b = v;
        return r;
    }
    static Value Int(int32_t v)
    {
        Value r;
        r.type = T_INT;
        r.i = v;
        return r;
    }
    static Value Float(double v)
    {
        Value r;
        r.type = T_FLOAT;
        r.f = v;
        return r;
    }
    static Value String(std::u16string v)
    {
        Value r;
        r.type = T_STRING;
        r.s = std::move(v);
        return r;
    }

    // Reads text the way option values are read: the whole text a decimal integer -> integer,
    // else a real number -> real, else "true"/"false" in any case -> boolean, else the text.
    static Value FromString(const std::u16string& text);
    // Text form of any value (integers in decimal, booleans as "true"/"false").
    std::u16string ToString() const;
    bool operator==(const Value& o) const;
};

}  // namespace hl
