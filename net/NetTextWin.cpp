/*
 * Hands both conversions on, arguments unchanged, to AnsiToUtf8 and Utf8ToAnsi.
 */
#include "net/NetText.h"

#include "foundation/core/TextConv.h"

void NetAnsiToUtf8(const char* text, std::string& out)
{
    AnsiToUtf8(text, out);
}

void NetUtf8ToAnsi(const char* text, std::string& out)
{
    Utf8ToAnsi(text, out);
}
