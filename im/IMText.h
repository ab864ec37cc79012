// The hub's conversions between wide text and the program's narrow text (GBK): the system's under
// Wine, iconv natively. Characters GBK cannot hold become '?'.
#pragma once

#include <string>

void IMWideToAnsi(const std::u16string& text, std::string& out);
void IMAnsiToWide(const std::string& text, std::u16string& out);
