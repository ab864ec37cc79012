// The value of a condition expression: an integer, a single-precision float or a text. The
// number is kept as its 32 bits, so an integer and a float read each other's bit patterns.
#pragma once

#include <cstdint>
#include <string>

struct variant_t {
    enum Kind : int32_t {
        kInt = 0,
        kFloat = 1,
        kString = 2,
        kNegatedString = 3,  // a string negated; its number is the fixed number of strings
    };

    int32_t kind = kInt;
    int32_t number = 0;  // the integer, or the float's bit pattern
    std::string text;    // kString only

    variant_t() = default;
    explicit variant_t(int32_t value) : kind(kInt), number(value) {}
    explicit variant_t(float value);
    explicit variant_t(const std::string& value) : kind(kString), text(value) {}
    static variant_t NegatedString(int32_t number)
    {
        variant_t v(number);
        v.kind = kNegatedString;
        return v;
    }

    variant_t(const variant_t& other) : kind(other.kind), number(other.number)
    {
        if (other.kind == kString)
            text = other.text;
    }
    variant_t& operator=(const variant_t& other)
    {
        kind = other.kind;
        number = other.number;
        if (other.kind == kString)
            text = other.text;
        else
            text.clear();
        return *this;
    }

    bool IsNumber() const { return kind == kInt || kind == kFloat; }
    float AsFloat() const;  // the integer converted, or the float itself

    // The form of log lines, at most 127 bytes: "%i", "%.4f", or the text.
    std::string Display() const;
    // The form appended to a string by "+": the text, "%i", else "%.4f".
    std::string Join() const;
};
