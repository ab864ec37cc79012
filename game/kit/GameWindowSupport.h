// Small pieces the game windows share: an archive entry as text, the "id" of a page element as
// narrow text, and record fields filled from typed text.
#pragma once

#include <cstddef>
#include <string>

#include <windows.h>

#include "outside/htmlayout/HtmlayoutApi.h"

// An archive entry as text, read as the program reads its texts (with the archive's password
// where the entry's kind has one); empty when it cannot be read.
std::string ReadEntryText(const char* archive, const char* entry);

// The element's "id" in the ANSI code page; empty without one.
std::string ElementIdOf(HELEMENT element);
// The id of a page-element record (kPageElementMessage's lParam); empty for a null record.
std::string NotifiedElementId(LPARAM record);
// The page's root element; null without a page.
HELEMENT PageRoot(HWND page);
// The first element below the root with that id, in document order; null when none.
HELEMENT FindById(HELEMENT root, const std::string& id);
// The first element of the page with that id; null without one (or without a page).
HELEMENT PageElementById(HWND page, const char* id);

// A UTF-8 text (as the server and buddies send it) as escaped text for a page in the ANSI code
// page; texts of the game tables go through TablePageText instead.
std::string PageTextOfUtf8(const std::string& utf8);

// The word of a species in an item's tool tip ("适用宠物："), with its trailing blank; "所有 " for
// a value outside the six species.
const char* ItemSpeciesWord(int species);

// Copies the text into a fixed-width record field: cut to width - 1 bytes without splitting a
// double-byte character, the rest of the field zero.
void CopyFieldText(char* field, size_t width, const std::string& text);
template <size_t N>
void CopyFieldText(char (&field)[N], const std::string& text)
{
    CopyFieldText(field, N, text);
}
