/*
 * Splits an HTML template into a page and three row patterns, then builds bubble pages from them.
 * LoadTemplate fetches the text and passes it to SetTemplate, which cuts the patterns out and
 * reads the skin block. The Add functions append filled patterns to rows_, and GetPage puts those
 * in place of "$body". Changing the template does not empty rows_; only ClearRows does, so call it
 * before filling a new page.
 */
#include "behavior/CHtmlTemplate.h"

#include <climits>
#include <cstdint>
#include <vector>

#include "foundation/core/TextSplit.h"
#include "foundation/data/Resource.h"
#include "foundation/data/ResourceMgr.h"

namespace HtmlTemplate {

namespace {

const char kRowStart[] = "<tr>";
const char kRowEnd[] = "</tr>";

// The decimal integer at the start of the word (0 without one), held at the ends of the int range.
int32_t SkinNumber(const std::string& word)
{
    size_t i = 0;
    bool negative = false;
    if (i < word.size() && (word[i] == '+' || word[i] == '-'))
        negative = word[i++] == '-';
    long long value = 0;
    for (; i < word.size() && word[i] >= '0' && word[i] <= '9'; ++i) {
        // Digits stop being added once the value reaches INT_MAX, so a long row of digits cannot
        // overflow the long long.
        if (value < INT_MAX)
            value = value * 10 + (word[i] - '0');
    }
    if (value > INT_MAX)
        value = INT_MAX;
    return static_cast<int32_t>(negative ? -value : value);
}

}  // namespace

CHtmlTemplate::CHtmlTemplate(ResourceMgr* resources) : resources_(resources) {}

CHtmlTemplate::~CHtmlTemplate() = default;

void CHtmlTemplate::LoadTemplate(const char* name)
{
    if (!name || loadedName_ == name)
        return;
    ResourceMgr* resources = resources_;
    if (!resources)
        return;
    Resource* resource = resources->Get(name);
    if (!resource)
        return;
    if (auto* text = dynamic_cast<ResourceString*>(resource)) {
        SetTemplate(text->GetText());
        // Remembered only after a text was really taken, so a name that failed is tried again on
        // the next call.
        loadedName_ = name;
    }
    // The page holds its own copy of the text by now. A resource of another type is given back
    // here too.
    resources->Release(resource);
}

void CHtmlTemplate::SetTemplate(const std::string& text)
{
    page_ = text;
    sayRow_.clear();
    chooseRow_.clear();
    inputRow_.clear();
    size_t start = page_.find(kRowStart);
    while (start != std::string::npos) {
        const size_t end = page_.find(kRowEnd, start + sizeof(kRowStart) - 1);
        if (end == std::string::npos)
            break;
        // Counts from the start of "<tr>" to the end of "</tr>": for "<tr>$say</tr>" at 10, end is
        // 18 and the length is 18 + 5 - 10 = 13.
        const size_t length = end + sizeof(kRowEnd) - 1 - start;
        const std::string row = page_.substr(start, length);
        std::string* kept = nullptr;
        if (row.find("$say") != std::string::npos)
            kept = &sayRow_;
        else if (row.find("$choose") != std::string::npos)
            kept = &chooseRow_;
        else if (row.find("$input") != std::string::npos)
            kept = &inputRow_;
        if (kept) {
            *kept = row;
            // The text after the row moves up to start, so the search goes on from there and not
            // one further. A later row of the same kind replaces the pattern kept.
            page_.erase(start, length);
            start = page_.find(kRowStart, start);
        } else {
            start = page_.find(kRowStart, start + 1);
        }
    }
    ReadSkin();
}

void CHtmlTemplate::ReadSkin()
{
    // GetSkin takes an empty name as "no skin", so clearing it keeps the previous template's
    // picture from being reported.
    skin_.name.clear();
    const size_t begin = page_.find("skinBegin");
    if (begin == std::string::npos)
        return;
    const size_t end = page_.find("skinEnd", begin);
    const std::string block = end == std::string::npos ? page_.substr(begin) : page_.substr(begin, end + 5 - begin);
    std::vector<std::string> words;
    // The ten words are the begin marker, the name, the path, six numbers and the end marker; with
    // another count the skin stays unset.
    if (SplitByDelimiters(words, block, " ") != 10)
        return;
    skin_.name = words[1];
    skin_.path = words[2];
    skin_.width = SkinNumber(words[3]);
    skin_.height = SkinNumber(words[4]);
    skin_.left = SkinNumber(words[5]);
    skin_.top = SkinNumber(words[6]);
    skin_.right = SkinNumber(words[7]);
    skin_.bottom = SkinNumber(words[8]);
}

void CHtmlTemplate::ClearRows()
{
    rows_.clear();
}

int CHtmlTemplate::AddRow(const std::string& row, const char* placeholder, const char* text)
{
    // Without a pattern in the template the row is empty and the length returned does not change.
    std::string filled = row;
    ReplaceAll(filled, placeholder, text ? text : "");
    rows_ += filled;
    return static_cast<int>(rows_.size());
}

int CHtmlTemplate::AddSayRow(const char* text)
{
    return AddRow(sayRow_, "$say", text);
}

int CHtmlTemplate::AddChooseRow(const char* text)
{
    return AddRow(chooseRow_, "$choose", text);
}

int CHtmlTemplate::AddInputRow(const char* text)
{
    return AddRow(inputRow_, "$input", text);
}

std::string CHtmlTemplate::GetPage() const
{
    // Filled in on a copy, so "$body" stays in page_ and the page can be asked for again after
    // more rows.
    std::string page = page_;
    ReplaceAll(page, "$body", rows_);
    return page;
}

bool CHtmlTemplate::GetSkin(SkinInfo& out) const
{
    if (skin_.name.empty())
        return false;
    out = skin_;
    return true;
}

void CHtmlTemplate::ReplaceAll(std::string& text, const std::string& needle, const std::string& replacement)
{
    // An empty needle is found at every position, and the loop below would not end.
    if (needle.empty())
        return;
    for (size_t at = text.find(needle); at != std::string::npos; at = text.find(needle, at + replacement.size()))
        text.replace(at, needle.size(), replacement);
}

}  // namespace HtmlTemplate
