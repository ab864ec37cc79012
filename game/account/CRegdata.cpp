/*
 * Converts the pet choice between its number and its page word, and prepares names and colours for
 * the page. The choice is static, a single copy shared by every user of the class, and starts with
 * no type.
 */
#include "game/account/CRegdata.h"

#include <cstdio>
#include <vector>
#include <strings.h>

#include "foundation/core/TextConv.h"
#include "game/account/NewPetHost.h"
#include "outside/htmlayout/DomElement.h"
#include "ui/HtmlWindowSupport.h"

int32_t CRegdata::chosenType = -1;
std::string CRegdata::chosenName;
std::array<uint32_t, CRegdata::kColours> CRegdata::chosenColors{};

namespace {

// The index is the pet type itself, so reordering the words changes what a stored chosenType
// means.
const char* const kTypeWords[CRegdata::kTypes] = {"catboy", "catgirl", "dogboy", "doggirl", "cowboy", "cowgirl"};

}  // namespace

const char* CRegdata::TypeWord(int type)
{
    return type >= 0 && type < kTypes ? kTypeWords[type] : nullptr;
}

int CRegdata::TypeOfWord(const std::string& word)
{
    for (int type = 0; type < kTypes; ++type)
        if (strcasecmp(word.c_str(), kTypeWords[type]) == 0)
            return type;
    return -1;
}

std::string CRegdata::FoldAsciiLower(const std::string& gbk)
{
    std::string out = gbk;
    for (size_t i = 0; i < out.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(out[i]);
        // GBK bytes 0xB0 0x41 pass unchanged although 0x41 is 'A'; a lead byte ending the text
        // just ends the loop.
        if (c >= 0x81 && c <= 0xFE) {
            ++i;  // a lead byte: its second byte belongs to the character
            continue;
        }
        if (c >= 'A' && c <= 'Z')
            out[i] = static_cast<char>(c - 'A' + 'a');
    }
    return out;
}

std::string CRegdata::ColourText(uint32_t colour)
{
    // Exactly "#", six digits and the terminator; 0x00FF8000 gives "#0080FF".
    char text[8];
    std::snprintf(text, sizeof text, "#%02X%02X%02X", colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF);
    return text;
}

void CRegdata::ShowText(HELEMENT element, const std::string& gbk)
{
    if (!element)
        return;
    std::u16string wide;
    AnsiToWide(gbk.c_str(), wide);
    htmlayout::dom::element(element).set_text(reinterpret_cast<const wchar_t*>(wide.c_str()));
}
