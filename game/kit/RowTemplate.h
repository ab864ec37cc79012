// Rows of a list page made from a template cut out of the page's own text (the text between
// "<item>" and "</item>" or a similar pair of marker tags). Placeholders such as "$name;" are
// found once; each row is a copy of the template with them replaced. Replacements are inserted as
// they are given: callers escape whatever did not come from the page itself. A template is never
// used as a format string.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

class RowTemplate {
public:
    // Records the placeholders of the list (separated by commas or blanks, "$id; $name;") at their
    // first occurrence in the template; one that does not occur is skipped.
    void FindPlaceholders(const std::string& rowTemplate, const std::string& list);
    // A row: the template with placeholder i (in list order) replaced by values[i] at its first
    // occurrence; placeholders without a value are left as they are.
    std::string Fill(const std::vector<std::string>& values) const;

    const std::string& Text() const { return template_; }

private:
    struct Spot {
        size_t position;
        size_t length;
        size_t index;
    };
    std::string template_;
    // Ordered from the last position to the first, so a replacement leaves earlier spots valid.
    std::vector<Spot> spots_;
};

// The first occurrence of the placeholder replaced; false when there is none.
bool ReplaceFirst(std::string& text, const std::string& placeholder, const std::string& value);
// Every occurrence replaced (the replacement itself is not searched again).
void ReplaceEvery(std::string& text, const std::string& placeholder, const std::string& value);
// The block from the open tag through the following close tag, tags included, replaced by the
// text; false (text unchanged) when the block is not there.
bool ReplaceTagBlock(std::string& text, const std::string& open, const std::string& close,
                     const std::string& replacement);
// The text between the first open tag and the following close tag; empty when there is none.
std::string TagBlockInner(const std::string& text, const std::string& open, const std::string& close);
// The text between the first open tag and the next close tag of the page, cut out of it with the
// tags, so the page never shows it; empty (page unchanged) when a tag is missing.
std::string CutRowTemplate(std::string& page, const std::string& open, const std::string& close);
// A row template written for printf, filled with the values in order: each "%d", "%i", "%u" or "%s"
// takes the next value (none left: nothing), "%%" gives one "%", and any other "%" (a width such
// as "100%") stays as it is. Values go in as given and are not scanned again.
std::string FillFormatRow(const std::string& rowTemplate, const std::vector<std::string>& values);
