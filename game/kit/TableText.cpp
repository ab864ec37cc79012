/*
 * Prepares table texts for display, escaped or shortened.
 */
#include "game/kit/TableText.h"

#include "foundation/core/HtmlEscape.h"
#include "foundation/core/TextConv.h"

std::string TablePageText(const std::string& text)
{
    return EscapeHtmlText(text);
}

std::string CutTableName(const std::string& text, size_t count)
{
    std::u16string wide;
    AnsiToWide(text.c_str(), wide);
    if (wide.size() <= count)
        return text;
    std::string cut;
    WideToAnsi(wide.substr(0, count).c_str(), cut);
    // The dots come on top of the count: five characters with a count of 4 give four and "..".
    return cut + "..";
}
