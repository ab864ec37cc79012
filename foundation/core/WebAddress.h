// Whether a text is an address the program may hand to the user's browser: "http://" or
// "https://" (scheme compared without case) with an address after it, and no control characters.
// Menus, pages, bubbles and the web-page windows open only these with the shell: never a program,
// a local file or another scheme.
#pragma once

#include <string>

bool IsWebAddress(const std::string& text);
