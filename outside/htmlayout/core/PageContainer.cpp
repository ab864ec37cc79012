#include "outside/htmlayout/core/PageContainer.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <string_view>
#include <vector>

#include "foundation/core/TextSplit.h"

#include "outside/htmlayout/core/Markup.h"
#include "outside/htmlayout/core/Page.h"
#include "outside/htmlayout/core/StyleSheet.h"

namespace hl {

namespace {

constexpr char kContrastMedium[] = "contrast-screen";
constexpr char kStandIn[] = "tv";  // a medium no page names

// The page loader's limits on style imports (Page.cpp): four levels below a sheet, and as many
// imports below one sheet as it follows.
constexpr size_t kMaxImportDepth = 4;
constexpr int kMaxImports = 64;
// litehtml passes a sheet's base address on to the imports found in it and to the pictures its
// rules name; the container keeps the chain of sheets that led there in it, one address a line,
// each as the page loader knows the sheet.
constexpr char kChainSeparator[] = "\n";

// An element that answers to "caption" whatever name litehtml gives it while creating it.
class LooseCaption : public litehtml::html_tag {
public:
    explicit LooseCaption(const std::shared_ptr<litehtml::document>& doc) : html_tag(doc)
    {
        html_tag::set_tagName("caption");
    }
    void set_tagName(const litehtml::tchar_t*) override { html_tag::set_tagName("caption"); }
};

// A character is half the font size wide, a Chinese character (or any other beyond ASCII) the
// full size.
int CharsWidth(const char* text, int size)
{
    int w = 0;
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p; ++p) {
        if (*p < 0x80)
            w += size / 2;
        else if ((*p & 0xC0) != 0x80)
            w += size;
    }
    return w;
}

// The closing marks that never start a line: "！", "，", "。", "？", "、", "；", "：", "）", "”", "’",
// "…", "」", "』", "》", "】".
bool IsClosingMark(uint32_t c)
{
    static const uint32_t kMarks[] = {0xFF01, 0xFF0C, 0x3002, 0xFF1F, 0x3001, 0xFF1B, 0xFF1A, 0xFF09,
                                      0x201D, 0x2019, 0x2026, 0x300D, 0x300F, 0x300B, 0x3011};
    return std::find(std::begin(kMarks), std::end(kMarks), c) != std::end(kMarks);
}

// The code point of the UTF-8 sequence at p and its length; a broken sequence is its first byte.
// Never reads past a NUL.
uint32_t NextCodePoint(const unsigned char* p, size_t& length)
{
    const unsigned char b = p[0];
    length = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : (b >> 3) == 0x1E ? 4 : 1;
    for (size_t i = 1; i < length; ++i) {
        if ((p[i] & 0xC0) != 0x80) {
            length = 1;
            break;
        }
    }
    if (length == 1)
        return b;
    uint32_t c = b & (0x7F >> length);
    for (size_t i = 1; i < length; ++i)
        c = (c << 6) | (p[i] & 0x3F);
    return c;
}

}  // namespace

void PageContainer::split_text(const char* text, const std::function<void(const litehtml::tchar_t*)>& on_word,
                               const std::function<void(const litehtml::tchar_t*)>& on_space)
{
    if (!text)
        return;
    std::string word;
    bool ideograph = false;  // the word is one Chinese character (with the marks that follow it)
    auto flush = [&] {
        if (!word.empty())
            on_word(word.c_str());
        word.clear();
        ideograph = false;
    };
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p;) {
        size_t length = 0;
        const uint32_t c = NextCodePoint(p, length);
        const std::string piece(reinterpret_cast<const char*>(p), length);
        p += length;
        if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f') {
            flush();
            on_space(piece.c_str());
        } else if (c >= 0x4E00 && c <= 0x9FCC) {
            flush();
            word = piece;
            ideograph = true;
        } else if (IsClosingMark(c)) {
            word += piece;
        } else {
            if (ideograph)
                flush();
            word += piece;
        }
    }
    flush();
}

void RenameContrastMedium(std::string& text)
{
    for (size_t at = text.find(kContrastMedium); at != std::string::npos; at = text.find(kContrastMedium, at)) {
        text.replace(at, sizeof kContrastMedium - 1, kStandIn);
        at += sizeof kStandIn - 1;
    }
}

bool MentionsMedia(const std::string& text)
{
    static const char kWord[] = "media";
    auto same = [](char a, char b) { return (a >= 'A' && a <= 'Z' ? a - 'A' + 'a' : a) == b; };
    return std::search(text.begin(), text.end(), kWord, kWord + sizeof kWord - 1, same) != text.end();
}

const Picture* PageContainer::PictureOf(const std::string& url)
{
    auto it = pictures_.find(url);
    if (it == pictures_.end()) {
        const std::string* bytes = page ? page->Image(url) : nullptr;
        if (!bytes)
            return nullptr;  // not here (yet): not remembered, it may arrive later
        Picture pic;
        Picture::Decode(*bytes, pic);
        it = pictures_.emplace(url, std::move(pic)).first;
    }
    return it->second.empty() ? nullptr : &it->second;
}

litehtml::uint_ptr PageContainer::create_font(const litehtml::tchar_t*, int size, int, litehtml::font_style,
                                              unsigned int, litehtml::font_metrics* fm)
{
    if (size <= 0)
        size = 12;
    if (fm) {
        fm->height = size + size / 5;
        fm->ascent = size;
        fm->descent = size / 5;
        fm->x_height = size / 2;
        fm->draw_spaces = false;
    }
    return static_cast<litehtml::uint_ptr>(size);
}

int PageContainer::text_width(const litehtml::tchar_t* text, litehtml::uint_ptr font)
{
    return text ? CharsWidth(text, static_cast<int>(font)) : 0;
}

const litehtml::tchar_t* PageContainer::get_default_font_name() const
{
    return "SimSun";
}

std::string PageContainer::PictureAddress(const litehtml::tchar_t* src, const litehtml::tchar_t* baseurl)
{
    if (!src)
        return std::string();
    if (!baseurl || !*baseurl)
        return src;  // the page's own markup and style
    // The last of the chain is the sheet that names the picture.
    const std::string_view chain(baseurl);
    const size_t line = chain.rfind(kChainSeparator);
    return SheetReference(line == std::string_view::npos ? chain : chain.substr(line + 1), src);
}

void PageContainer::load_image(const litehtml::tchar_t* src, const litehtml::tchar_t* baseurl, bool)
{
    const std::string address = PictureAddress(src, baseurl);
    if (address.empty())
        return;
    if (!page || !page->Image(address))
        missing_.insert(address);
}

void PageContainer::get_image_size(const litehtml::tchar_t* src, const litehtml::tchar_t* baseurl, litehtml::size& sz)
{
    const std::string address = PictureAddress(src, baseurl);
    const Picture* p = address.empty() ? nullptr : PictureOf(address);
    sz.width = p ? p->width : 0;
    sz.height = p ? p->height : 0;
}

void PageContainer::transform_text(litehtml::tstring& text, litehtml::text_transform tt)
{
    for (char& c : text) {
        if (tt == litehtml::text_transform_uppercase && c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 32);
        if (tt == litehtml::text_transform_lowercase && c >= 'A' && c <= 'Z')
            c = static_cast<char>(c + 32);
    }
}

void PageContainer::import_css(litehtml::tstring& text, const litehtml::tstring& url, litehtml::tstring& baseurl)
{
    // litehtml follows @import at once and without end: a sheet importing itself would recurse
    // until the stack runs out. Refused sheets come back empty, which litehtml skips.
    text.clear();
    std::vector<std::string> chain;
    if (!baseurl.empty())
        SplitByDelimiters(chain, baseurl, kChainSeparator);
    // An import leads from the sheet that names it; the page loader knows it by that address.
    const std::string address = chain.empty() ? url : SheetReference(chain.back(), url);
    if (chain.empty()) {
        // A linked sheet, or one a style block imports: it starts a chain of its own.
        importRoot_ = address;
        importsLeft_ = kMaxImports;
    } else {
        if (chain.size() > kMaxImportDepth || std::find(chain.begin(), chain.end(), address) != chain.end())
            return;
        // litehtml follows one sheet's imports before the next sheet's, so a new root means a new count.
        if (chain.front() != importRoot_) {
            importRoot_ = chain.front();
            importsLeft_ = kMaxImports;
        }
        if (importsLeft_ <= 0)
            return;
    }
    // Sheets were fetched once when the page loaded; layout never asks the host again.
    const std::string* css = page ? page->StyleText(address) : nullptr;
    if (!css || css->empty())
        return;
    if (!chain.empty())
        --importsLeft_;
    text = *css;
    if (MentionsMedia(text))
        importedMedia = true;
    DropUnclosedStyleComment(text);
    if (contrast)
        RenameContrastMedium(text);
    baseurl = baseurl.empty() ? address : baseurl + kChainSeparator + address;
}

std::shared_ptr<litehtml::element> PageContainer::create_element(const litehtml::tchar_t* tag,
                                                                 const litehtml::string_map&,
                                                                 const std::shared_ptr<litehtml::document>& doc)
{
    if (tag && std::string_view(tag) == kLooseCaptionTag)
        return std::make_shared<LooseCaption>(doc);
    return nullptr;
}

void PageContainer::get_client_rect(litehtml::position& client) const
{
    client.x = 0;
    client.y = 0;
    client.width = clientWidth;
    client.height = clientHeight;
}

void PageContainer::get_media_features(litehtml::media_features& media) const
{
    media.type = contrast ? litehtml::media_type_tv : litehtml::media_type_screen;
    media.width = clientWidth;
    media.height = clientHeight;
    media.device_width = 1280;
    media.device_height = 1024;
    media.color = 8;
    media.monochrome = 0;
    media.color_index = 256;
    media.resolution = 96;
}

void PageContainer::get_language(litehtml::tstring& language, litehtml::tstring& culture) const
{
    language = "zh";
    culture = "CN";
}

}  // namespace hl
