/*
 * Hands over bare pointers, so text after an embedded NUL is not converted.
 */
#include "im/IMText.h"

#include "foundation/core/TextConv.h"

void IMWideToAnsi(const std::u16string& text, std::string& out)
{
    WideToAnsi(text.c_str(), out);
}

void IMAnsiToWide(const std::string& text, std::u16string& out)
{
    AnsiToWide(text.c_str(), out);
}
