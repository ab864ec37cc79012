/*
 * Looks up a named value on the board and converts it by its stored type tag to the integer, float
 * or string that a condition can compare. The result is written just before returning true, so a
 * failed lookup leaves the caller's variant as it was.
 */
#include "behavior/conditions/BoardValues.h"

#include <cfloat>
#include <cmath>
#include <cstdint>

#include "behavior/conditions/variant_t.h"
#include "foundation/script/ScriptVal.h"

namespace {

// A double that a float cannot hold becomes an infinity of its sign (the conversion itself
// would be undefined).
float ToFloat(double d)
{
    // NaN fails both comparisons and passes through the cast as NaN.
    if (d > FLT_MAX)
        return INFINITY;
    if (d < -FLT_MAX)
        return -INFINITY;
    return static_cast<float>(d);
}

}  // namespace

bool LookUpBoardValue(const ScriptVal* board, const std::string& name, variant_t* out)
{
    if (!board || name.empty())
        return false;
    const Packet::CKeyPair* value = board->Find(ic_string(name.c_str()));
    if (!value)
        return false;
    switch (value->type) {
    case Packet::kTagInt8:
    case Packet::kTagUInt8:
    case Packet::kTagInt16:
    case Packet::kTagUInt16:
    case Packet::kTagLong:
    case Packet::kTagULong:
    case Packet::kTagInt:
    case Packet::kTagUInt: {
        uint32_t n = 0;
        // At most the first four bytes are used, and shorter payloads are not sign-extended: the
        // two bytes FF FE read 65534, not -2.
        size_t used = value->payload.size() < 4 ? value->payload.size() : 4;
        for (size_t i = 0; i < used; ++i)
            n = (n << 8) | value->payload[i];
        *out = variant_t(static_cast<int32_t>(n));
        return true;
    }
    case Packet::kTagFloat: {
        float f = 0;
        value->GetFloat(f);
        *out = variant_t(f);
        return true;
    }
    case Packet::kTagDouble: {
        double d = 0;
        value->GetDouble(d);
        *out = variant_t(ToFloat(d));
        return true;
    }
    case Packet::kTagString: {
        std::string text;
        value->GetString(text);
        *out = variant_t(text);
        return true;
    }
    default: return false;
    }
}
