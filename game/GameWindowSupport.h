// Small pieces the game windows share: queuing the protocol command that opens the next window
// of the account road, and the "id" of a page element as narrow text.
#pragma once

#include <cstddef>
#include <string>

#include <windows.h>

#include "outside/htmlayout/HtmlayoutApi.h"

// Queues the protocol command (type 2) for the next tick on the page behaviours' command
// dispatcher; dropped with a log line when there is none.
void QueueProtocolCommand(const char* name);
// The element's "id" in the ANSI code page; empty without one.
std::string ElementIdOf(HELEMENT element);
// The id of a page-element record (kPageElementMessage's lParam); empty for a null record.
std::string NotifiedElementId(LPARAM record);

// Copies the text into a fixed-width record field: cut to width - 1 bytes without splitting a
// double-byte character, the rest of the field zero.
void CopyFieldText(char* field, size_t width, const std::string& text);
template <size_t N>
void CopyFieldText(char (&field)[N], const std::string& text)
{
    CopyFieldText(field, N, text);
}

// The modal boxes the game windows ask through: the page helpers' boxes unless a test puts
// recording ones in their place (and puts the old ones back).
struct GameWindowBoxes {
    INT_PTR (*message)(HWND owner, const char* text, const char* title, unsigned flags);
    int (*resultCode)(HWND owner, int code);
};
GameWindowBoxes& GameBoxes();
