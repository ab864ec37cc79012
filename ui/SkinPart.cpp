/*
 * Reads the skin description out of a page's text and fills in what the page leaves open.
 * PageSkin::Parse cuts the text into blocks, sorts the complete ones by type, then applies the
 * avatar defaults and splits the page button's link. That order matters, because the last step
 * works on the image fields the blocks have filled. Named link addresses are looked up in a table
 * that is either passed in or loaded on demand. The tag searches at the end serve other page text
 * as well.
 */
#include "ui/SkinPart.h"

#include <cerrno>
#include <climits>
#include <cstdlib>

#include "foundation/core/TextSplit.h"
#include "foundation/data/CTextRes.h"
#include "foundation/data/IniSection.h"

namespace {

const char kBlanks[] = " \t\r\n\v\f";
// Counts every block found, including those that are then refused.
const size_t kMaxBlocks = 10;

std::string Trim(const std::string& text)
{
    const size_t begin = text.find_first_not_of(kBlanks);
    if (begin == std::string::npos)
        return std::string();
    // A non-blank character exists here, so find_last_not_of cannot fail.
    return text.substr(begin, text.find_last_not_of(kBlanks) - begin + 1);
}

// The leading decimal number of the text as atoi reads it, held inside 32 bits (text that is not
// a number gives 0).
int32_t ToInt(const std::string& text)
{
    errno = 0;
    // Reading stops at the first character that is no digit, so "300px" gives 300. A number too
    // long for 64 bits comes back as the nearest 64-bit limit and is then held to the 32-bit one.
    const long long value = std::strtoll(text.c_str(), nullptr, 10);
    if (value > INT32_MAX)
        return INT32_MAX;
    if (value < INT32_MIN)
        return INT32_MIN;
    return static_cast<int32_t>(value);
}

void ReadImage(const std::string& value, SkinPart* part)
{
    std::vector<std::string> pieces;
    // "url(bg.png)" splits into "url" and "bg.png". Any other form leaves the image as it was.
    if (SplitByDelimiters(pieces, Trim(value), "()") == 2 && Trim(pieces[0]) == "url")
        part->image = Trim(pieces[1]);
}

void ReadClient(const std::string& value, SkinPart* part)
{
    std::vector<std::string> numbers;
    // All four numbers or none: a shorter list leaves the rectangle unset, and the block is then
    // refused.
    if (SplitByDelimiters(numbers, Trim(value), " \t") != 4)
        return;
    part->x = ToInt(numbers[0]);
    part->y = ToInt(numbers[1]);
    part->width = ToInt(numbers[2]);
    part->height = ToInt(numbers[3]);
}

}  // namespace

void SkinPart::Reset()
{
    image.clear();
    type.clear();
    x = y = width = height = kUnset;
}

bool SkinPart::IsComplete() const
{
    // The unset mark is itself a number, so a coordinate of 65535 counts as missing. Negative
    // positions are accepted.
    return x != kUnset && y != kUnset && width != kUnset && height != kUnset && width >= 1 && height >= 1;
}

bool ParseSkinBlock(const std::string& block, SkinPart* part)
{
    part->Reset();
    std::vector<std::string> pieces;
    // Only the two-way split is checked here, not the text before the brace, which ParsePageSkin
    // has already matched.
    if (SplitByDelimiters(pieces, block, "{}") != 2)
        return false;
    std::vector<std::string> entries;
    SplitByDelimiters(entries, Trim(pieces[1]), ";");
    for (const std::string& entry : entries) {
        std::vector<std::string> keyValue;
        // A value that holds a colon of its own gives three pieces and is skipped.
        if (SplitByDelimiters(keyValue, entry, ":") != 2)
            continue;
        const std::string key = Trim(keyValue[0]);
        if (key == "image")
            ReadImage(keyValue[1], part);
        else if (key == "client")
            ReadClient(keyValue[1], part);
        else if (key == "type")
            part->type = Trim(keyValue[1]);
    }
    // Only the rectangle decides. A part without an image or type still passes, and users that
    // need a picture ask IsUsable.
    return part->IsComplete();
}

void ParsePageSkin(const std::string& text, SkinPart* background, SkinPart* closeButton, std::vector<SkinPart>* titles,
                   SkinPart* avatar, SkinPart* page)
{
    background->Reset();
    closeButton->Reset();
    avatar->Reset();
    page->Reset();
    // Titles are appended below, so without this a second parse would add to those of the previous
    // page.
    titles->clear();

    static const char kOpen[] = "#elem";
    size_t from = 0;
    for (size_t count = 0; count < kMaxBlocks; ++count) {
        const size_t start = text.find(kOpen, from);
        if (start == std::string::npos)
            break;
        const size_t close = text.find('}', start + sizeof(kOpen) - 1);
        // Without a closing brace no later block can end either, so the scan stops.
        if (close == std::string::npos)
            break;
        const std::string block = text.substr(start, close - start + 1);
        SkinPart part;
        if (ParseSkinBlock(block, &part)) {
            // The whole part is replaced: a later background without an image also removes the
            // earlier one's image.
            if (part.type == "background")
                *background = part;
            else if (part.type == "closebtn")
                *closeButton = part;
            else if (part.type == "title")
                titles->push_back(part);
            else if (part.type == "avatar")
                *avatar = part;
            else if (part.type == "page")
                *page = part;
        }
        // Continues right behind the closing brace of this block, whether it was accepted or not.
        from = start + block.size();
    }
}

UrlTable LoadUrlTable()
{
    UrlTable urls;
    try {
        CTextRes config("config.zip", "config.txt");
        ReadIniSectionMap(config.GetText(), "[url]", urls, 0, ';');
        config.Release();
    } catch (const char*) {
        // Drops entries that may have been read before the exception.
        urls.clear();  // no table: addresses keep their key text
    }
    return urls;
}

namespace {

// The "#key!" that starts the address, or empty.
std::string AddressKey(const std::string& address)
{
    const size_t bang = address.find('!');
    if (address.empty() || address[0] != '#' || bang == std::string::npos)
        return std::string();
    // The key keeps both marks, as the table's keys do: "#home!list" gives "#home!", while "#home"
    // gives no key.
    return address.substr(0, bang + 1);
}

bool SplitLink(const std::string& spec, std::vector<std::string>& parts)
{
    return SplitByDelimiters(parts, spec, " ,\t") == 3;
}

// Needs the three pieces that SplitLink has confirmed, as it indexes them unchecked.
void ApplyLink(std::vector<std::string>& parts, std::string* spec, std::string* page, std::string* address,
               const UrlTable& urls)
{
    *spec = parts[0];
    *page = parts[1];
    *address = parts[2];
    const std::string key = AddressKey(*address);
    if (key.empty())
        return;
    const auto found = urls.find(key);
    // The key stands at the start, so that is where it is replaced: with "#home!" mapped to
    // "abc/", "#home!list" becomes "abc/list". An unknown key stays in the address as text.
    if (found != urls.end())
        address->replace(address->find(key), key.size(), found->second);
}

}  // namespace

void ParsePageLink(std::string* spec, std::string* page, std::string* address, const UrlTable& urls)
{
    std::vector<std::string> parts;
    if (SplitLink(*spec, parts))
        ApplyLink(parts, spec, page, address, urls);
}

void ParsePageLink(std::string* spec, std::string* page, std::string* address)
{
    std::vector<std::string> parts;
    if (!SplitLink(*spec, parts))
        return;
    // The archive is opened only for an address that starts with a key.
    const UrlTable urls = AddressKey(parts[2]).empty() ? UrlTable() : LoadUrlTable();
    ApplyLink(parts, spec, page, address, urls);
}

void PageSkin::Parse(const std::string& text, const UrlTable& urls)
{
    ParsePageSkin(text, &background, &closeButton, &titles, &avatar, &page);
    // ParsePageLink leaves its outputs alone when the link is malformed, so the previous page's
    // link must be cleared here.
    linkPage.clear();
    linkAddress.clear();
    ApplySkinDefaults(urls);
}

void PageSkin::Parse(const std::string& text)
{
    ParsePageSkin(text, &background, &closeButton, &titles, &avatar, &page);
    linkPage.clear();
    linkAddress.clear();
    ApplySkinDefaults();
}

namespace {

void AvatarDefaults(PageSkin& skin)
{
    skin.avatarX = 10;
    skin.avatarY = 10;
    // Without a complete avatar block the preview gets a 220 by 220 rectangle and keeps the offset
    // 10, 10.
    if (!skin.avatar.IsComplete()) {
        skin.avatar.x = 15;
        skin.avatar.y = 3;
        skin.avatar.width = 220;
        skin.avatar.height = 220;
        return;
    }
    std::vector<std::string> offset;
    // The avatar's image field holds two numbers instead of a picture name: "12, 34" sets the
    // offset to 12 and 34. Any other number of pieces keeps 10, 10.
    if (SplitByDelimiters(offset, skin.avatar.image, ", \t") == 2) {
        skin.avatarX = ToInt(offset[0]);
        skin.avatarY = ToInt(offset[1]);
    }
}

}  // namespace

void PageSkin::ApplySkinDefaults(const UrlTable& urls)
{
    AvatarDefaults(*this);
    if (page.IsComplete())
        ParsePageLink(&page.image, &linkPage, &linkAddress, urls);
}

void PageSkin::ApplySkinDefaults()
{
    AvatarDefaults(*this);
    // Afterwards page.image holds just the picture name, as a skin button needs it.
    if (page.IsComplete())
        ParsePageLink(&page.image, &linkPage, &linkAddress);
}

const SkinPart* PageSkin::Title(uint32_t index) const
{
    // The pointer goes into the titles vector, so the next Parse makes it invalid.
    return index < titles.size() ? &titles[index] : nullptr;
}

TextRange FindTagRange(const std::string& text, const std::string& open, const std::string& close, TextRange* inner,
                       size_t from)
{
    const size_t start = text.find(open, from);
    // An empty opening tag would match anywhere, so it counts as not found. Every hit therefore
    // has a length above 0, which callers test because position 0 is a valid hit.
    if (start == std::string::npos || open.empty())
        return TextRange(0, 0);
    // Takes the first closing tag, without regard to nesting. In "<b>hi</b>" the result is (0, 9)
    // and inner is (3, 2).
    const size_t end = text.find(close, start + open.size());
    if (end == std::string::npos)
        return TextRange(0, 0);
    if (inner != nullptr)
        *inner = TextRange(start + open.size(), end - start - open.size());
    return TextRange(start, end + close.size() - start);
}

TextRange FindTextRange(const std::string& text, const std::string& needle, size_t from)
{
    const size_t at = text.find(needle, from);
    // An empty needle is refused, because its length 0 would look like a miss.
    if (at == std::string::npos || needle.empty())
        return TextRange(0, 0);
    return TextRange(at, needle.size());
}
