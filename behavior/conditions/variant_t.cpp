/*
 * Turns a condition value into a float or into text. Floats travel as raw bits in the integer
 * field, so kind must be checked before number is interpreted.
 */
#include "behavior/conditions/variant_t.h"

#include <cstdio>
#include <cstring>

namespace {

constexpr size_t kDisplayLimit = 127;

float BitsToFloat(int32_t bits)
{
    float f;
    std::memcpy(&f, &bits, sizeof f);
    return f;
}

std::string Format(const char* format, double value)
{
    // Ample for "%.4f" of any single float, whose integer part has at most 39 digits.
    char buffer[512];
    std::snprintf(buffer, sizeof buffer, format, value);
    return buffer;
}

}  // namespace

variant_t::variant_t(float value) : kind(kFloat)
{
    std::memcpy(&number, &value, sizeof number);
}

float variant_t::AsFloat() const
{
    return kind == kFloat ? BitsToFloat(number) : static_cast<float>(number);
}

std::string variant_t::Display() const
{
    std::string out;
    switch (kind) {
    case kInt: out = std::to_string(number); break;
    case kFloat: out = Format("%.4f", BitsToFloat(number)); break;
    case kString: out = text; break;
    // A negated string displays as empty text.
    default: break;
    }
    // The cut counts bytes and can split a multi-byte character.
    if (out.size() > kDisplayLimit)
        out.resize(kDisplayLimit);
    return out;
}

std::string variant_t::Join() const
{
    if (kind == kString)
        return text;
    if (kind == kInt)
        return std::to_string(number);
    return Format("%.4f", BitsToFloat(number));
}
