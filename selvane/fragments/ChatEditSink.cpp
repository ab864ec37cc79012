/*
 * Turns parsed chat HTML into calls on a run target. Start and end tags only change the current
 * format, apart from line breaks and pictures, which go to the target at once. Characters then
 * appends the text and applies the whole current format to it. The helper functions read attribute
 * values leniently: bad numbers and colours become 0, while a picture name that breaks the rules
 * is dropped.
 */
#include "selvane/fragments/ChatEditSink.h"

namespace Selvane {

namespace {

// Changes only A to Z, so the result doesn't depend on the system's language.
std::u16string Lowered(const std::u16string& text)
{
    std::u16string out(text);
    for (auto& c : out) {
        if (c >= u'A' && c <= u'Z')
            c = static_cast<char16_t>(c - u'A' + u'a');
    }
    return out;
}

// Gives -1 for anything that isn't a hex digit, which ends the digit loop in ParseChatColour.
int Hex(char16_t c)
{
    if (c >= u'0' && c <= u'9')
        return c - u'0';
    if (c >= u'a' && c <= u'f')
        return c - u'a' + 10;
    if (c >= u'A' && c <= u'F')
        return c - u'A' + 10;
    return -1;
}

}  // namespace

// Accepts up to 64 ASCII letters, digits, underscores and hyphens with at most one dot, which may
// not be first or last. "smile_1.gif" passes; "a.b.gif", ".gif" and "../a.gif" don't. The name is
// joined to the image folder, so a slash or colon let in here could lead out of it.
bool IsEmoticonName(const std::u16string& src)
{
    if (src.empty() || src.size() > 64 || src[0] == u'.')
        return false;
    size_t dots = 0;
    for (char16_t c : src) {
        bool plain =
            (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'_' || c == u'-';
        if (c == u'.') {
            ++dots;
        } else if (!plain) {
            return false;
        }
    }
    return dots <= 1 && src.back() != u'.';
}

// Reads three hex pairs after '#', with red ending up in the low byte: "#ff8000" gives 0x0080ff. A
// part may have a single digit if the text ends there, so "#12345" is read as 12, 34, 5 and gives
// 0x053412. A part without digits makes the whole colour 0, which is black.
uint32_t ParseChatColour(const std::u16string& value)
{
    if (value.empty() || value[0] != u'#')
        return 0;
    size_t p = 1;
    uint32_t bytes[3];
    for (auto& byte : bytes) {
        int digits = 0, v = 0;
        while (digits < 2 && p < value.size() && Hex(value[p]) >= 0) {
            v = v * 16 + Hex(value[p++]);
            ++digits;
        }
        if (digits == 0)
            return 0;
        byte = static_cast<uint32_t>(v);
    }
    return bytes[0] | (bytes[1] << 8) | (bytes[2] << 16);
}

// Skips leading blanks, takes one sign and stops at the first character that isn't a digit: "
// -12px" gives -12 and "abc" gives 0.
int ParseChatInt(const std::u16string& value)
{
    size_t p = 0;
    while (p < value.size() && IsChatSpace(value[p]))
        ++p;
    bool negative = false;
    if (p < value.size() && (value[p] == u'-' || value[p] == u'+'))
        negative = value[p++] == u'-';
    long long n = 0;
    for (; p < value.size() && value[p] >= u'0' && value[p] <= u'9'; ++p) {
        n = n * 10 + (value[p] - u'0');
        if (n > 0x7FFFFFFF)
            n = 0x7FFFFFFF;  // a huge number is clamped, never overflows
    }
    return static_cast<int>(negative ? -n : n);
}

void ChatEditSink::StartTag(const ChatHtmlTag& tag, void*, bool&)
{
    std::u16string name = Lowered(tag.name);
    if (name == u"font") {
        // Attributes that are absent leave their part of the format as it was.
        for (const auto& attribute : tag.attributes) {
            std::u16string key = Lowered(attribute.name);
            if (key == u"size") {
                current_.size = ParseChatInt(attribute.value);
            } else if (key == u"weight") {
                current_.weight = ParseChatInt(attribute.value);
            } else if (key == u"face") {
                current_.face = attribute.value;
            } else if (key == u"color") {
                current_.colour = ParseChatColour(attribute.value);
            }
        }
    } else if (name == u"a") {
        for (const auto& attribute : tag.attributes) {
            if (Lowered(attribute.name) == u"href")
                current_.link = attribute.value;
        }
    } else if (name == u"b") {
        current_.weight = 900;
    } else if (name == u"br") {
        target_.AppendRun(u"\r\n");
    } else if (name == u"img") {
        for (const auto& attribute : tag.attributes) {
            // The first src decides: if its name is refused no picture is inserted, and later ones
            // aren't looked at.
            if (Lowered(attribute.name) != u"src")
                continue;
            if (IsEmoticonName(attribute.value))
                target_.InsertImage(imageFolder_ + attribute.value);
            break;
        }
    }
}

void ChatEditSink::EndTag(const ChatHtmlTag& tag, void*, bool&)
{
    if (tag.name == u"b") {
        current_.weight = 400;
    } else if (tag.name == u"font") {
        // No stack of formats is kept, so this goes back to the defaults and not to an enclosing
        // font tag's values.
        current_ = defaults_;
    } else if (tag.name == u"a") {
        current_.link.clear();
    }
}

void ChatEditSink::Characters(const std::u16string& text, void*, bool&)
{
    if (text.empty())
        return;
    // Must come before the SetRun calls, which act on the selection that AppendRun leaves on the
    // new text.
    target_.AppendRun(text);
    target_.SetRunColour(current_.colour);
    target_.SetRunSize(current_.size);
    if (!current_.face.empty())
        target_.SetRunFace(current_.face);
    target_.SetRunBold(current_.weight > 400);
    // Cleared too when there is no target: a run appended after a link would take on its look.
    target_.SetRunLink(!current_.link.empty());
}

}  // namespace Selvane
