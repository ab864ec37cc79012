// json::value: the control value of the engine's SDK (undefined, null, boolean, integer, real or
// text), with the kit's conversion from text.
#pragma once
#include <string>

#include "outside/htmlayout/core/Value.h"

namespace json {

class value {
public:
    value() = default;
    explicit value(int v) : v_(hl::Value::Int(v)) {}
    explicit value(double v) : v_(hl::Value::Float(v)) {}
    explicit value(bool v) : v_(hl::Value::Bool(v)) {}
    // A null pointer gives empty text, not an undefined or null value.
    explicit value(const wchar_t* s)
        : v_(hl::Value::String(s ? std::u16string(reinterpret_cast<const char16_t*>(s)) : std::u16string()))
    {
    }
    explicit value(std::u16string s) : v_(hl::Value::String(std::move(s))) {}
    explicit value(const hl::Value& v) : v_(v) {}

    // Integer, real, "true"/"false" or else the text itself.
    static value from_string(const wchar_t* s)
    {
        // Numbers are recognised here only: from_string(L"12") holds an integer and get(0) returns
        // 12, while the text constructor keeps L"12" as text and get(0) returns 0.
        return value(
            hl::Value::FromString(s ? std::u16string(reinterpret_cast<const char16_t*>(s)) : std::u16string()));
    }

    bool is_undefined() const { return v_.type == hl::Value::T_UNDEFINED; }
    bool is_null() const { return v_.type == hl::Value::T_NULL; }
    bool is_bool() const { return v_.type == hl::Value::T_BOOL; }
    bool is_int() const { return v_.type == hl::Value::T_INT; }
    bool is_float() const { return v_.type == hl::Value::T_FLOAT; }
    bool is_string() const { return v_.type == hl::Value::T_STRING; }

    int get(int def) const { return is_int() ? v_.i : def; }
    // Takes an integer too, so a stored 3 reads as 3.0; the int getter does not take a real and
    // returns def for one.
    double get(double def) const { return is_float() ? v_.f : is_int() ? v_.i : def; }
    bool get(bool def) const { return is_bool() ? v_.b : def; }
    std::u16string to_string() const { return v_.ToString(); }
    // Points into this object's own text, so it is valid only while the value lives unchanged.
    // Numbers are not rendered here; to_string does that.
    const wchar_t* get_chars() const { return reinterpret_cast<const wchar_t*>(v_.s.c_str()); }

    const hl::Value& core() const { return v_; }
    bool operator==(const value& o) const { return v_ == o.v_; }

private:
    hl::Value v_;
};

}  // namespace json
