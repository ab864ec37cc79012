/*
 * Turns option text into a typed value by trying integer, real and boolean in that order, and
 * turns values back into text or compares them.
 */
#include "outside/htmlayout/core/Value.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "outside/htmlayout/core/Utf.h"

namespace hl {

Value Value::FromString(const std::u16string& text)
{
    const std::string t = Utf16ToUtf8(text);
    // strtoll and strtod skip leading blanks, so text holding a blank stays text before they see
    // it.
    if (!t.empty() && t.find_first_of(" \t\r\n") == std::string::npos) {
        // The library sets errno on overflow but does not clear it. 99999999999 fits long long but
        // not int32_t, so it goes on to strtod.
        errno = 0;
        char* end = nullptr;
        const long long v = std::strtoll(t.c_str(), &end, 10);
        if (end && *end == '\0' && errno == 0 && v >= INT32_MIN && v <= INT32_MAX)
            return Int(static_cast<int32_t>(v));
        errno = 0;
        end = nullptr;
        const double d = std::strtod(t.c_str(), &end);
        if (end && *end == '\0' && errno == 0 && std::isfinite(d))
            return Float(d);
        const std::string low = AsciiLower(t);
        if (low == "true")
            return Bool(true);
        if (low == "false")
            return Bool(false);
    }
    return String(text);
}

std::u16string Value::ToString() const
{
    switch (type) {
    case T_BOOL: return b ? u"true" : u"false";
    case T_INT: return Utf8ToUtf16(std::to_string(i));
    case T_FLOAT: {
        char buf[64];
        std::snprintf(buf, sizeof buf, "%g", f);
        return Utf8ToUtf16(buf);
    }
    case T_STRING: return s;
    default: return {};
    }
}

bool Value::operator==(const Value& o) const
{
    // Types are not converted: Int(1) and Float(1) differ.
    if (type != o.type)
        return false;
    switch (type) {
    case T_BOOL: return b == o.b;
    case T_INT: return i == o.i;
    case T_FLOAT: return f == o.f;
    case T_STRING: return s == o.s;
    default: return true;
    }
}

}  // namespace hl
