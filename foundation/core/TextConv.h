// Conversions between the program's narrow text (the system's ANSI code page: GBK on the Chinese
// systems the program targets), UTF-8 (game-server wire, XMPP) and UTF-16 (pages, rich edit).
// Each replaces out; a null or empty input gives an empty result. Characters the target code page
// cannot hold become the system's default character; malformed input never fails the call.
#pragma once

#include <string>

void Utf8ToWide(const char* text, std::u16string& out);
void WideToUtf8(const char16_t* text, std::string& out);
void AnsiToWide(const char* text, std::u16string& out);
void WideToAnsi(const char16_t* text, std::string& out);
void Utf8ToAnsi(const char* text, std::string& out);
void AnsiToUtf8(const char* text, std::string& out);
