// The client's two text conversions between the program's code page (GBK) and the wire's UTF-8.
// The program uses the system's conversions; the native build, which has none, uses iconv with
// the same code page. Null or empty input gives empty output; unconvertible characters become '?'.
#pragma once

#include <string>

void NetAnsiToUtf8(const char* text, std::string& out);
void NetUtf8ToAnsi(const char* text, std::string& out);
