// Texts of the game tables (Items.txt and the others) as the windows show them. The packer writes
// the tables in the program's code page, and the program keeps them so: they go into a page as
// they stand, never through a UTF-8 conversion (that is only for what the server sends).
#pragma once

#include <cstddef>
#include <string>

// A table text as escaped text for a page in the program's code page.
std::string TablePageText(const std::string& text);

// The first `count` characters (UTF-16 units) of a table text, with ".." after a longer text;
// never splits a double-byte character.
std::string CutTableName(const std::string& text, size_t count);
