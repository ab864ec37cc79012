/*
 * Fills page templates by plain text replacement. A RowTemplate first records where its
 * placeholders stand and can then produce many rows without searching again; FindPlaceholders
 * therefore has to run before Fill. The free functions work on a string directly: they replace
 * placeholders, cut or swap a tagged block, or fill printf-like markers.
 */
#include "game/kit/RowTemplate.h"

#include <algorithm>

#include "ui/SkinPart.h"

void RowTemplate::FindPlaceholders(const std::string& rowTemplate, const std::string& list)
{
    template_ = rowTemplate;
    spots_.clear();
    size_t index = 0;
    size_t start = 0;
    while (start < list.size()) {
        const size_t end = std::min(list.find_first_of(", \t", start), list.size());
        if (end > start) {
            const std::string name = list.substr(start, end - start);
            const size_t at = template_.find(name);
            if (at != std::string::npos)
                spots_.push_back({at, name.size(), index});
            // Counts absent placeholders too, so values keep their places in the list: if the
            // second of three names is missing from the template, the third still takes values[2].
            ++index;
        }
        start = end + 1;
    }
    std::sort(spots_.begin(), spots_.end(), [](const Spot& a, const Spot& b) { return a.position > b.position; });
}

std::string RowTemplate::Fill(const std::vector<std::string>& values) const
{
    std::string row = template_;
    for (const Spot& spot : spots_) {
        if (spot.index < values.size())
            row.replace(spot.position, spot.length, values[spot.index]);
    }
    return row;
}

bool ReplaceFirst(std::string& text, const std::string& placeholder, const std::string& value)
{
    // An empty placeholder would be found at position 0 and put the value in front of the text, so
    // it counts as not found.
    const size_t at = placeholder.empty() ? std::string::npos : text.find(placeholder);
    if (at == std::string::npos)
        return false;
    text.replace(at, placeholder.size(), value);
    return true;
}

void ReplaceEvery(std::string& text, const std::string& placeholder, const std::string& value)
{
    if (placeholder.empty())
        return;
    // The search goes on behind the inserted value; replacing "a" by "aa" would otherwise never
    // end.
    for (size_t at = text.find(placeholder); at != std::string::npos; at = text.find(placeholder, at + value.size()))
        text.replace(at, placeholder.size(), value);
}

bool ReplaceTagBlock(std::string& text, const std::string& open, const std::string& close,
                     const std::string& replacement)
{
    const TextRange block = FindTagRange(text, open, close, nullptr, 0);
    if (block.second == 0)
        return false;
    text.replace(block.first, block.second, replacement);
    return true;
}

std::string CutRowTemplate(std::string& page, const std::string& open, const std::string& close)
{
    TextRange inner;
    const TextRange outer = FindTagRange(page, open, close, &inner, 0);
    if (outer.second == 0)
        return std::string();
    // The inner text is copied before the erase, because both ranges are offsets into the uncut
    // page.
    std::string text = page.substr(inner.first, inner.second);
    page.erase(outer.first, outer.second);
    return text;
}

std::string TagBlockInner(const std::string& text, const std::string& open, const std::string& close)
{
    TextRange inner(0, 0);
    if (FindTagRange(text, open, close, &inner, 0).second == 0)
        return std::string();
    return text.substr(inner.first, inner.second);
}

std::string FillFormatRow(const std::string& rowTemplate, const std::vector<std::string>& values)
{
    std::string row;
    row.reserve(rowTemplate.size() + 64);
    size_t next = 0;
    for (size_t i = 0; i < rowTemplate.size(); ++i) {
        const char c = rowTemplate[i];
        const char after = i + 1 < rowTemplate.size() ? rowTemplate[i + 1] : '\0';
        // A "%" before any other character, or at the end of the template, is copied as it is.
        // "%s: %d%%" with the values "A" and "5" gives "A: 5%".
        if (c != '%' || (after != '%' && after != 'd' && after != 'i' && after != 'u' && after != 's')) {
            row += c;
            continue;
        }
        if (after == '%')
            row += '%';
        else if (next < values.size())
            row += values[next++];
        else
            ++next;
        ++i;
    }
    return row;
}
