// Text that must show as itself inside a page: the titles and messages of the HTML message boxes
// and the bubbles of talk scripts are read as markup, so whatever a server or a buddy wrote goes
// through here first.
#pragma once

#include <string>

// The text with "&", "<", ">", '"' and "'" written as character references. Works on GBK and
// UTF-8 alike: none of these bytes occurs inside a multibyte character of either.
std::string EscapeHtmlText(const std::string& text);
