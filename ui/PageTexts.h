// The Windows-free texts of the page helpers: the user texts of the game server's result codes,
// the page of a message box by its flags, the remaining time of an activity timer, trimming and
// the shop page's row templates.
#pragma once

#include <cstdint>
#include <string>

// The user text of a game-server result code; codes without a text of their own give
// "错误代码：" and the code in signed decimal.
void ResultCodeText(int code, std::string& out);

// The page of a message box: "DlgYesNo.htm" when the flags hold 1 or 4, else "DlgOK.htm".
const char* MessageBoxPage(unsigned flags);

// "%02i:%02i" of the minutes and seconds left of a timer started at `start` (multimedia-timer
// milliseconds) for `duration` milliseconds, at the time `now`; "00:00" once it has run out.
// The clock may wrap: the elapsed time is taken modulo 2^32.
std::string FormatTimeLeftAt(uint32_t now, uint32_t start, uint32_t duration);

// A copy without leading and trailing blanks, tabs, carriage returns and line feeds.
std::u16string TrimWhitespaceW(const std::u16string& text);

// The shop page's row templates: between "<shopitem>" and "</shopitem>" and between "<buyitem>"
// and "</buyitem>"; a pair that is not found leaves its template unchanged.
void ReadRowTemplates(const std::string& page, std::string& shopRow, std::string& cartRow);

// Every occurrence of `placeholder` in `text` replaced; `found` tells whether there was one.
// An empty placeholder matches nothing.
std::string ReplaceAllOf(const std::string& text, const std::string& placeholder, const std::string& replacement,
                         bool* found);
