// Page skins. A page of "ui.zip" declares the skin of the window that shows it through blocks
//   #elem { image: url(bg.png); client: 0 0 300 200; type: background }
// anywhere in its text. Each block names a picture and the rectangle it takes on the skin window
// (left, top, width, height, separated by blanks); the type says what the part is: "background"
// (the skin itself, whose rectangle is the page's place), "closebtn", "title" (one title window
// each), "avatar" (the pet preview: its image holds the preview's offset, "url(12, 34)") and
// "page" (a button that opens a page: its image holds "picture page address").
// The page text is data: a broken block is dropped, never trusted.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

// One block of a page's skin.
struct SkinPart {
    static constexpr int32_t kUnset = 0xFFFF;

    std::string image;   // entry name of the picture in "ui.zip" (see above for avatar and page)
    int32_t x = kUnset;  // the rectangle on the skin window: top-left corner and size
    int32_t y = kUnset;
    int32_t width = kUnset;
    int32_t height = kUnset;
    std::string type;

    void Reset();
    // No field unset, width and height at least 1.
    bool IsComplete() const;
    // Complete and it names a picture: what a skin button or title window needs.
    bool IsUsable() const { return !image.empty() && IsComplete(); }
};

// Reads one block, from "#elem" through its "}"; true when its rectangle is complete. The part is
// reset first, so a refused block leaves it unset.
bool ParseSkinBlock(const std::string& block, SkinPart* part);

// Reads the first ten blocks of a page into the parts: a later block of one type replaces an
// earlier one, titles accumulate in page order, other types are dropped.
void ParsePageSkin(const std::string& text, SkinPart* background, SkinPart* closeButton, std::vector<SkinPart>* titles,
                   SkinPart* avatar, SkinPart* page);

// The "[url]" section of "config.txt" (key -> address): the page links' named addresses.
using UrlTable = std::map<std::string, std::string>;
// Reads it from "config.zip"; empty when the entry or the section is missing.
UrlTable LoadUrlTable();

// Splits a page part's image field "picture page address" (blanks, commas or tabs between). Only
// with exactly three pieces does anything change: spec becomes the picture, page and address the
// rest. An address "#key!rest" whose "#key!" the table holds has that key replaced by its value.
void ParsePageLink(std::string* spec, std::string* page, std::string* address, const UrlTable& urls);
// The same with the table of "config.txt", read only when an address names a key.
void ParsePageLink(std::string* spec, std::string* page, std::string* address);

// The skin of one page, as the page window keeps it.
struct PageSkin {
    SkinPart closeButton;
    SkinPart background;
    std::vector<SkinPart> titles;
    int32_t avatarX = 10;  // where the pet preview sits on the skin window
    int32_t avatarY = 10;
    SkinPart avatar;
    std::string linkPage;  // what the "page" button opens
    std::string linkAddress;
    SkinPart page;

    // Parses the page's blocks and applies the defaults; the urls serve the page link.
    void Parse(const std::string& text, const UrlTable& urls);
    void Parse(const std::string& text);
    // After parsing: the avatar's offset and default rectangle, the page link split.
    void ApplySkinDefaults(const UrlTable& urls);
    void ApplySkinDefaults();
    // The title part at that index, or null when the index is outside the list.
    const SkinPart* Title(uint32_t index) const;
};

// Position and length of a range of text, (0, 0) when nothing was found.
using TextRange = std::pair<size_t, size_t>;
// From `open` (searched from `from`) through the first `close` after it; inner, when given, gets
// the text between the two (and is untouched when nothing is found).
TextRange FindTagRange(const std::string& text, const std::string& open, const std::string& close, TextRange* inner,
                       size_t from);
// The first occurrence of the needle from `from`.
TextRange FindTextRange(const std::string& text, const std::string& needle, size_t from);
