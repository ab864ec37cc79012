/*
 * Fills a tip text in one pass: inserted arguments are not scanned again, and "%%s" gives a '%'
 * followed by the argument.
 */
#include "foundation/core/TipFormat.h"

std::string FormatTip(const std::string& format, const std::vector<std::string>& arguments)
{
    std::string out;
    size_t used = 0;
    for (size_t i = 0; i < format.size(); ++i) {
        if (format[i] == '%' && i + 1 < format.size() && (format[i + 1] == 's' || format[i + 1] == 'd')) {
            if (used < arguments.size())
                out += arguments[used];
            ++used;
            ++i;
        } else {
            out += format[i];
        }
    }
    return out;
}
