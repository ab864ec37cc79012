// The builder's handlers of the tags that shape text and blocks: page settings, fonts and inline
// formats, paragraphs, headings, breaks and rules, pictures, links, lists, definition lists,
// quotes and the character set.
#include <cstdio>
#include <cstring>

#include "vantro/text/FontFaceCache.h"
#include "vantro/text/HtmlAttributeValues.h"
#include "vantro/text/HtmlText.h"
#include "vantro/paint/HtmlDefaults.h"
#include "vantro/paint/HtmlPicture.h"
#include "vantro/document/HtmlParser.h"
#include "vantro/parse/HtmlParserTables.h"
#include "vantro/parse/HtmlStyleParsers.h"
#include "vantro/parse/HtmlColorTables.h"
#include "vantro/document/HtmlLinkElement.h"
#include "vantro/document/HtmlListElement.h"
#include "vantro/document/HtmlRuleElement.h"

namespace {

// Tests for a prefix, so "allx" matches "all" but "al" does not. The length test comes first
// because a string_view is not terminated and the comparison would otherwise read past its end.
bool StartsWithNoCase(std::string_view value, const char* word)
{
    const size_t n = std::strlen(word);
    return value.size() >= n && HtmlCompareNoCaseBytes(value.data(), word, n) == 0;
}

}  // namespace

// Writes page settings straight into the current content. Attributes apply in tag order, so edge
// stops that cannot be parsed take the background colour set up to then, and the later of two
// competing margin attributes wins.
void HtmlParser::BeginBody(const HtmlAttributeList& attributes)
{
    HtmlContent& c = *current_;
    HtmlBackgroundStyle& bg = c.background;
    for (const HtmlAttribute& a : attributes) {
        const std::string_view v = a.Value();
        switch (a.id) {
        case HtmlAttr::BgColor: bg.background = {true, ParseHtmlColor(v, bg.background.colour)}; break;
        case HtmlAttr::BgColorLeft: bg.left = {true, ParseHtmlColor(v, bg.background.colour)}; break;
        case HtmlAttr::BgColorRight: bg.right = {true, ParseHtmlColor(v, bg.background.colour)}; break;
        case HtmlAttr::BgColorTop: bg.top = {true, ParseHtmlColor(v, bg.background.colour)}; break;
        case HtmlAttr::BgColorBottom: bg.bottom = {true, ParseHtmlColor(v, bg.background.colour)}; break;
        case HtmlAttr::BgColorCenter: bg.center = {true, ParseHtmlColor(v, bg.center.colour)}; break;
        case HtmlAttr::Link: c.linkColor = ParseHtmlColor(v, 0x66078D); break;
        case HtmlAttr::ALink: c.hoverColor = ParseHtmlColor(v, 0x95311D); break;
        case HtmlAttr::MarginTop: c.marginTop = ParseSignedInt(v, c.marginTop); break;
        case HtmlAttr::MarginBottom: c.marginBottom = ParseSignedInt(v, c.marginBottom); break;
        case HtmlAttr::MarginLeft: c.marginLeft = ParseSignedInt(v, c.marginLeft); break;
        case HtmlAttr::MarginRight: c.marginRight = ParseSignedInt(v, c.marginRight); break;
        // The number is the total for both sides and is halved with integer division: 20 gives 10
        // and 10, 15 gives 7 and 7. A value that cannot be parsed gives 0 and does not keep the
        // earlier margins.
        case HtmlAttr::MarginWidth: c.marginLeft = c.marginRight = ParseSignedInt(v, 0) / 2; break;
        case HtmlAttr::MarginHeight: c.marginTop = c.marginBottom = ParseSignedInt(v, 0) / 2; break;
        case HtmlAttr::Background: {
            // A second background attribute replaces the first, which is released.
            HtmlPicture* picture = FetchImage(HtmlString(a.value, a.length).Text(), false, 0);
            // The old picture is released even when the fetch returned null, so a failed second
            // attribute leaves the page with no background picture.
            if (c.backgroundPicture)
                c.backgroundPicture->Release();
            c.backgroundPicture = picture;
            break;
        }
        default: break;
        }
    }
}

// Text read so far is flushed before the push so that it keeps the old format. The pushed entry
// holds this tag's changes and needs a matching PopFormat at the end of the tag.
void HtmlParser::BeginFont(const HtmlAttributeList& attributes)
{
    FlushText();
    PushFormat();
    // The reference is taken after PushFormat so that it names the new top entry, which is also
    // the one ChooseFontFace changes.
    HtmlTextFormat& f = Format();
    for (const HtmlAttribute& a : attributes) {
        const std::string_view v = a.Value();
        switch (a.id) {
        case HtmlAttr::Color:
            f.colour = ParseHtmlColor(v, f.colour);
            f.colourGiven = true;
            break;
        case HtmlAttr::BgColor:
            f.background = ParseHtmlColor(v, f.colour);
            f.backgroundGiven = true;
            break;
        case HtmlAttr::Size:
            f.size = ParseFontSize(v, f.size);
            // Sizes are capped at 7, so a parsed 9 becomes 7; no lower limit is applied here.
            if (f.size > 7)
                f.size = 7;
            break;
        case HtmlAttr::Face:
            if (!v.empty()) {
                ChooseFontFace(v);
                // The pitch follows the face actually chosen, which may be a fallback and not the
                // one named in the tag.
                f.fixedPitch = FaceIsFixedPitch(f.face, current_->charset) ? 1 : 0;
            }
            break;
        default: break;
        }
    }
}

// Sets the face of the current format to one that exists in the current character set. A single
// unknown name selects the default face, whereas a comma-separated list takes its first existing
// name and leaves the face unchanged if there is none.
void HtmlParser::ChooseFontFace(std::string_view value)
{
    HtmlTextFormat& f = Format();
    const int charset = current_->charset;
    if (value.find(',') == std::string_view::npos) {
        const HtmlString whole(value.data(), static_cast<uint32_t>(value.size()));
        if (FaceExists(whole.Text(), charset))
            f.SetFace(whole.Text(), whole.Length());
        else
            f.SetFace(defaults_.faceName.Text(), defaults_.faceName.Length());
        return;
    }
    size_t start = 0;
    // Traced for "Foo, Courier": the first name spans 0 to 3, start moves to 4, the blank is
    // skipped to 5, and the second name runs to the end at 12. A trailing comma gives one last
    // empty name, which the length test drops before the loop breaks.
    while (start <= value.size()) {
        size_t end = value.find(',', start);
        if (end == std::string_view::npos)
            end = value.size();
        const size_t length = end - start;
        if (length >= 1 && length <= 31) {
            const HtmlString name(value.data() + start, static_cast<uint32_t>(length));
            if (FaceExists(name.Text(), charset)) {
                f.SetFace(name.Text(), name.Length());
                return;
            }
        }
        if (end >= value.size())
            break;
        start = end + 1;
        while (start < value.size() && (value[start] == ',' || HtmlIsBlank(static_cast<unsigned char>(value[start]))))
            ++start;
    }
}

// Changes the current format in place, without flushing or pushing. The caller must do both
// beforehand if earlier text is to keep its look and the style is to end with its tag.
// Declarations apply in order, each starting from the result of those before it.
void HtmlParser::ApplyInlineStyle(const std::vector<HtmlStyleDeclaration>& declarations)
{
    HtmlTextFormat& f = Format();
    for (const HtmlStyleDeclaration& d : declarations) {
        const std::string_view v(d.value.Text(), d.value.Length());
        switch (d.property) {
        case CssProperty::FontSize:
            f.size = ParseFontSize(v, f.size);
            if (f.size > 7)
                f.size = 7;
            break;
        case CssProperty::FontFamily:
            ChooseFontFace(v);
            f.fixedPitch = FaceIsFixedPitch(f.face, current_->charset) ? 1 : 0;
            break;
        case CssProperty::Color:
            f.colour = ParseHtmlColor(v, f.colour);
            f.colourGiven = true;
            break;
        case CssProperty::BackgroundColor:
            f.background = ParseHtmlColor(v, f.colour);
            f.backgroundGiven = true;
            break;
        default: break;
        }
    }
}

// The align attribute affects only this paragraph. Format().alignment is read but not changed, so
// the next paragraph starts from the inherited value again.
void HtmlParser::BeginParagraph(const HtmlAttributeList& attributes)
{
    FlushText();
    int32_t alignment = Format().alignment;
    for (const HtmlAttribute& a : attributes) {
        if (a.id == HtmlAttr::Align)
            alignment = ParseHtmlAlign(a.Value(), alignment);
    }
    StartParagraph(defaults_.paraSpaceBefore, defaults_.paraSpaceAfter, alignment);
}

void HtmlParser::BeginHeading(int level, const HtmlAttributeList& attributes)
{
    // Indexed by level - 1, so the level must be 1 to 6. Levels 4 and 5 share size 3 and differ in
    // nothing else here.
    static const int32_t sizes[] = {6, 5, 4, 3, 3, 1};
    // Inside a centred block the heading keeps the inherited alignment; elsewhere it starts from 1
    // whatever the surrounding text uses. Its own align attribute overrides both.
    int32_t alignment = Format().centreCount > 0 ? Format().alignment : 1;
    FlushText();
    PushFormat();
    Format().size = sizes[level - 1];
    Format().bold = 1;
    for (const HtmlAttribute& a : attributes) {
        if (a.id == HtmlAttr::Align)
            alignment = ParseHtmlAlign(a.Value(), alignment);
    }
    StartParagraph(level == 6 ? 2 : 1, 1, alignment);
}

// Null attributes mean a plain break. For clear, left gives 1, right 2 and all 3; other words give
// 0, and the last clear attribute decides.
void HtmlParser::AddBreak(const HtmlAttributeList* attributes)
{
    FlushText();
    int32_t clear = 0;
    if (attributes) {
        for (const HtmlAttribute& a : *attributes) {
            if (a.id != HtmlAttr::Clear)
                continue;
            const std::string_view v = a.Value();
            clear = StartsWithNoCase(v, "all")     ? 3
                    : StartsWithNoCase(v, "left")  ? 1
                    : StartsWithNoCase(v, "right") ? 2
                                                   : 0;
        }
    }
    AddElement(new HtmlBreakElement(clear));
}

void HtmlParser::BeginRule(const HtmlAttributeList& attributes)
{
    FlushText();
    HtmlParagraph* paragraph = current_->CurrentParagraph();
    // A blank paragraph is reused for the rule, so a rule right after a paragraph start does not
    // add another gap. CurrentParagraph may be null, which also leads to a new paragraph.
    if (!(paragraph && paragraph->IsBlank()))
        StartParagraph(defaults_.paraSpaceBefore, defaults_.paraSpaceAfter, Format().alignment);
    int32_t align = 1;
    int32_t size = 2;
    int32_t width = -100;
    bool noShade = false;
    COLORREF colour = 0;
    for (const HtmlAttribute& a : attributes) {
        const std::string_view v = a.Value();
        switch (a.id) {
        case HtmlAttr::Align: align = ParseHtmlAlign(v, align); break;
        case HtmlAttr::NoShade: noShade = true; break;
        case HtmlAttr::Size:
            size = ParseSignedInt(v, size);
            // A given size of zero or less becomes 3, while a missing size attribute leaves 2.
            if (size <= 0)
                size = 3;
            break;
        case HtmlAttr::Width:
            width = ParseLength(v, width);
            // A width of zero is treated as if none had been given.
            if (width == 0)
                width = -100;
            break;
        case HtmlAttr::Color: colour = ParseHtmlColor(v, colour); break;
        default: break;
        }
    }
    AddElement(new HtmlRuleElement(align, size, width, noShade, colour));
    StartParagraph(defaults_.paraSpaceBefore, defaults_.paraSpaceAfter, Format().alignment);
}

// Looks the picture up in the root's cache before fetching it, so repeated images share one
// picture while each element gets its own id.
void HtmlParser::BeginImage(const HtmlAttributeList& attributes)
{
    FlushText();
    int32_t align = 6;
    int32_t width = 0;
    int32_t height = 0;
    int32_t border = 0;
    bool keyed = false;
    COLORREF key = 0;
    HtmlString src;
    HtmlString alt;
    for (const HtmlAttribute& a : attributes) {
        const std::string_view v = a.Value();
        switch (a.id) {
        case HtmlAttr::Align: align = ParseHtmlAlign(v, align); break;
        case HtmlAttr::Width: width = ParseLength(v, width); break;
        case HtmlAttr::Height: height = ParseLength(v, height); break;
        case HtmlAttr::Src: src.AssignBytes(a.value, a.length); break;
        case HtmlAttr::Alt: alt.AssignBytes(a.value, a.length); break;
        case HtmlAttr::Border: border = ParseSignedInt(v, border); break;
        case HtmlAttr::TransparentColor:
            key = ParseHtmlColor(v, 0xFFFFFF);
            keyed = true;
            break;
        default: break;
        }
    }
    // The transparent colour is part of the key because the same file with another colour yields a
    // different picture. With logo.bmp and 0xFFFFFF the key is "logo.bmpt-16777215". The suffix
    // needs at most 14 bytes with its terminator, so 24 are enough.
    HtmlString cacheKey(src);
    if (keyed) {
        char suffix[24];
        std::snprintf(suffix, sizeof suffix, "t-%d", static_cast<int>(key));
        cacheKey.AppendText(suffix);
    }
    HtmlPicture* picture = nullptr;
    if (!cacheKey.IsEmpty())
        picture = root_->FindPicture(cacheKey.Text());
    if (!picture) {
        if (!src.IsEmpty())
            picture = FetchImage(src.Text(), keyed, key);
        // The substitute is cached under the requested key, so later uses of the same source find
        // it and do not try the fetch again. If there is no substitute either, as in the POSIX
        // build, nothing is cached and the element carries null.
        if (!picture)
            picture = MissingPicture();
        // Every picture made here lives in the cache, which releases it with the root; an empty
        // key is never looked up.
        if (picture)
            root_->AddPicture(cacheKey.Text(), picture);
    }
    AddElement(new HtmlImageElement(width, height, border, src, align, picture, alt, root_->NextElementId()));
}

// Serves both links and named anchors. Only an element with an href is coloured, underlined and
// remembered in link_, but the format is pushed in both cases because EndLink always pops one.
void HtmlParser::BeginLink(const HtmlAttributeList& attributes)
{
    FlushText();
    auto* element = new HtmlLinkElement;
    for (const HtmlAttribute& a : attributes) {
        switch (a.id) {
        case HtmlAttr::Name: element->name.AssignBytes(a.value, a.length); break;
        case HtmlAttr::Href: element->href.AssignBytes(a.value, a.length); break;
        case HtmlAttr::Title:
            element->title.AssignBytes(a.value, a.length);
            element->hasTitle = true;
            break;
        case HtmlAttr::Id: element->id.AssignBytes(a.value, a.length); break;
        default: break;
        }
    }
    element->linkColor = root_->linkColor;
    element->hoverColor = root_->hoverColor;
    PushFormat();
    if (!element->href.IsEmpty()) {
        Format().colourGiven = true;
        Format().colour = root_->linkColor;
        Format().underline = 1;
        link_ = element;
    } else {
        link_ = nullptr;
    }
    AddElement(element);
}

void HtmlParser::EndLink()
{
    if (link_) {
        // The flush must come while link_ and the link's format are still in place, or the link's
        // last words would be added as ordinary text.
        FlushText();
        link_ = nullptr;
    }
    PopFormat();
}

// Builds an item whose marker copies the format in force now, so formatting opened inside the item
// does not change the marker. Passing false for isItem makes the placeholder that BeginList puts
// first.
HtmlListItem* HtmlParser::NewListItem(bool isItem)
{
    const HtmlTextFormat& f = Format();
    auto* item = new HtmlListItem(defaults_);
    item->markerFace.Assign(f.face);
    item->markerSize = f.size;
    item->markerBold = f.bold;
    item->markerItalic = f.italic;
    item->markerUnderline = f.underline;
    item->markerStrikeOut = f.strikeOut;
    item->markerColour = {f.colourGiven, f.colour};
    item->charset = current_->charset;
    item->linkColor = current_->linkColor;
    item->hoverColor = current_->hoverColor;
    item->isItem = isItem;
    return item;
}

void HtmlParser::BeginList(bool ordered, const HtmlAttributeList* attributes)
{
    FlushText();
    StartParagraph(0, 0, 1);
    auto* list = new HtmlListElement(ordered);
    if (attributes) {
        for (const HtmlAttribute& a : *attributes) {
            if (a.id == HtmlAttr::Type)
                list->SetType(a.Value());
            else if (a.id == HtmlAttr::Compact)
                list->compact = true;
        }
    }
    lists_.push_back(list);
    AddElement(list);
    // Content may come before the first list item, so the list opens with a placeholder to receive
    // it. BeginListItem turns it into a real item if it is still empty.
    HtmlListItem* item = NewListItem(false);
    list->AddItem(item);
    EnterFlow(item);
    StartParagraph(0, 0, 1);
}

void HtmlParser::BeginListItem(const HtmlAttributeList& attributes)
{
    // An item outside any list opens an unordered one, so lists_.back() is valid from here on.
    if (lists_.empty())
        BeginList(false, nullptr);
    FlushText();
    bool numbered = false;
    int32_t number = 0;
    for (const HtmlAttribute& a : attributes) {
        if (a.id == HtmlAttr::Value) {
            number = ParseSignedInt(a.Value(), static_cast<int>(lists_.size()) + 1);
            numbered = true;
        }
    }
    HtmlListElement* list = lists_.back();
    // Reusing the empty placeholder avoids a blank entry at the top. Its flow was already entered
    // by BeginList, so nothing more is opened. The flush above has to come first, as pending text
    // would make the placeholder non-empty.
    if (list->items.size() == 1 && !list->items[0]->isItem && list->items[0]->IsEmpty()) {
        list->items[0]->isItem = true;
        if (numbered)
            list->items[0]->SetValue(number);
        return;
    }
    FlushText();
    // Closes the previous item or the filled placeholder. A flow is open for every list since
    // BeginList, so each LeaveFlow here is balanced by the EnterFlow below.
    LeaveFlow();
    HtmlListItem* item = NewListItem(true);
    if (numbered)
        item->SetValue(number);
    list->AddItem(item);
    EnterFlow(item);
    StartParagraph(0, 0, 1);
}

// A stray end tag must return before LeaveFlow, which would otherwise leave a flow that no list
// had entered. The closing paragraph is started after leaving, so it lies outside the list.
void HtmlParser::EndList()
{
    if (lists_.empty())
        return;
    FlushText();
    LeaveFlow();
    StartParagraph(0, 0, 1);
    lists_.pop_back();
}

void HtmlParser::BeginDefList()
{
    FlushText();
    StartParagraph(0, 0, 1);
    auto* list = new HtmlDefListElement;
    defLists_.push_back(list);
    AddElement(list);
    // As in BeginList, a first item is opened at once to receive content. It starts as term 1, and
    // BeginDefItem changes that while the item is empty.
    auto* item = new HtmlDefItem(defaults_, 1);
    item->linkColor = current_->linkColor;
    item->hoverColor = current_->hoverColor;
    list->AddItem(item);
    EnterFlow(item);
    StartParagraph(0, 0, 1);
}

void HtmlParser::BeginDefItem(uint8_t term)
{
    if (defLists_.empty())
        BeginDefList();
    FlushText();
    HtmlDefListElement* list = defLists_.back();
    // There is no placeholder mark here, only the emptiness test. An empty first term followed by
    // a definition is therefore turned into that definition and does not stay as an entry of its
    // own.
    if (list->items.size() == 1 && list->items[0]->IsEmpty()) {
        list->items[0]->term = term;
        return;
    }
    FlushText();
    LeaveFlow();
    auto* item = new HtmlDefItem(defaults_, term);
    item->linkColor = current_->linkColor;
    item->hoverColor = current_->hoverColor;
    list->AddItem(item);
    EnterFlow(item);
    StartParagraph(0, 0, 1);
}

void HtmlParser::EndDefList()
{
    if (defLists_.empty())
        return;
    FlushText();
    LeaveFlow();
    StartParagraph(0, 0, 1);
    defLists_.pop_back();
}

// For an address the italic format is pushed before the flow is entered, and EndQuote undoes the
// two in reverse order. Both calls must get the same flag, or the format stack gets out of step.
void HtmlParser::BeginQuote(bool address)
{
    FlushText();
    StartParagraph(0, 0, Format().alignment);
    if (address) {
        PushFormat();
        Format().italic = 1;
    }
    auto* quote = new HtmlQuoteElement(defaults_);
    AddElement(quote);
    EnterFlow(&quote->body);
    StartParagraph(0, 0, Format().alignment);
}

void HtmlParser::EndQuote(bool address)
{
    FlushText();
    // Unconditional, so the caller must pair each EndQuote with a BeginQuote.
    LeaveFlow();
    if (address)
        PopFormat();
    StartParagraph(0, 0, Format().alignment);
}

void HtmlParser::BeginMeta(const HtmlAttributeList& attributes)
{
    struct Charset {
        const char* name;
        uint8_t value;
    };
    static const Charset table[] = {
        {"windows-1250", 238}, {"windows-1251", 204}, {"windows-1252", 0},   {"windows-1253", 161},
        {"windows-1254", 162}, {"windows-1255", 177}, {"windows-1256", 178}, {"windows-1257", 186},
        {"gb2312", 134},       {"windows-OEM", 255},  {"UTF-8", 0},          {"big5", 136},
    };
    for (const HtmlAttribute& a : attributes) {
        if (a.id != HtmlAttr::Content)
            continue;
        const HtmlString value(a.value, a.length);
        const int at = FindNoCase(value.Text(), "charset");
        if (at < 0)
            continue;
        // Skips the 7 letters of "charset", then equals signs and blanks. In "text/html;
        // charset=windows-1251" the word is found at 11, p moves from 18 to 19, and the remaining
        // 12 characters select 204.
        const char* p = value.Text() + at + 7;
        while (*p && (*p == '=' || HtmlIsBlank(static_cast<unsigned char>(*p))))
            ++p;
        const size_t n = std::strlen(p);
        if (n == 0)
            continue;
        uint8_t charset = 1;
        for (const Charset& row : table) {
            // The whole rest of the string is compared as a prefix of the row's name, and the
            // first match wins: "windows-125" gives 238. Anything longer than the name, or
            // unknown, leaves 1.
            if (n <= std::strlen(row.name) && HtmlCompareNoCaseBytes(p, row.name, n) == 0) {
                charset = row.value;
                break;
            }
        }
        // Cells and list items copy this value when they are created, so it affects those that
        // come later, along with later font lookups.
        current_->charset = charset;
    }
}
