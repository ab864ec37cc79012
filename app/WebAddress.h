#pragma once

#include <string>

// Whether the text is an http or https address (scheme compared without case). Menu items and
// pages may open only these with the shell: never a program or a local file.
bool IsWebAddress(const std::string& text);
