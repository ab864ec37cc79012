// The choices the two new-pet windows share for the whole run: the pet type (species and sex),
// the pet's name and its eight colours. The species window fills the first two, the colour window
// the colours; a successful adoption forgets the type and the name.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include <windows.h>

#include "outside/htmlayout/HtmlayoutApi.h"

class CRegdata {
public:
    static constexpr int kTypes = 6;
    static constexpr int kColours = 8;

    // 0 "catboy", 1 "catgirl", 2 "dogboy", 3 "doggirl", 4 "cowboy", 5 "cowgirl"; -1 none.
    static int32_t chosenType;
    // In the program's code page (GBK).
    static std::string chosenName;
    // Windows colours (0x00BBGGRR), as the colours of a pet record.
    static std::array<uint32_t, kColours> chosenColors;

    // The word of a pet type ("catboy" …); null outside 0-5.
    static const char* TypeWord(int type);
    // The pet type of a word, compared without case; -1 when it names none.
    static int TypeOfWord(const std::string& word);
    // Latin capitals of GBK text in lower case; the bytes of double-byte characters stay as they
    // are (their second byte may look like a capital).
    static std::string FoldAsciiLower(const std::string& gbk);
    // "#RRGGBB" of a Windows colour, red first.
    static std::string ColourText(uint32_t colour);

protected:
    // Shows the text as text, never as markup: names come from users.
    static void ShowText(HELEMENT element, const std::string& gbk);
};
