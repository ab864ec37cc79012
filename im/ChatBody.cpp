/*
 * Turns chat text between its forms: a peer's markup, plain text and the markup the chat dialog
 * shows. FromPeer and ToPlainText each feed a ChatHtmlReader, whose events land in a sink that
 * builds its result in a public string: Rewriter writes markup anew, PlainText only text and
 * emoticon names. FromPlainText needs no reader, since it escapes character by character. In
 * FromPeer, Finish has to come after Read, when it is known whether the format was left changed.
 */
#include "im/ChatBody.h"

#include <cstdlib>
#include <string>

#include "selvane/fragments/ChatEditSink.h"
#include "selvane/fragments/ChatHtmlReader.h"

namespace {

// Folds only A to Z, so tag and attribute names compare alike in either case while other
// characters stay as they are.
std::u16string Lowered(const std::u16string& text)
{
    std::u16string out(text);
    for (char16_t& c : out)
        if (c >= u'A' && c <= u'Z')
            c = static_cast<char16_t>(c - u'A' + u'a');
    return out;
}

std::u16string Number(int value)
{
    const std::string digits = std::to_string(value);
    return std::u16string(digits.begin(), digits.end());
}

// Takes the lowest byte first, because a COLORREF keeps red there: 0x000080FF has the bytes FF, 80
// and 00 and becomes "#ff8000".
std::u16string HexColour(uint32_t colour)
{
    static const char16_t kHex[] = u"0123456789abcdef";
    std::u16string out = u"#";
    for (int shift : {0, 8, 16}) {
        const uint32_t byte = (colour >> shift) & 0xFF;
        out += kHex[byte >> 4];
        out += kHex[byte & 15];
    }
    return out;
}

// A quoted attribute value that reads back as it is: the fragment reader trims blanks at a
// value's ends and folds line breaks and tabs before it resolves references, so those characters
// go as numeric references.
std::u16string AttributeText(const std::u16string& value)
{
    std::u16string out;
    out.reserve(value.size());
    for (size_t i = 0; i < value.size(); ++i) {
        const char16_t c = value[i];
        const bool end = i == 0 || i + 1 == value.size();
        // Control characters are encoded wherever they stand, blanks only as first or last
        // character: a tab between two letters becomes a reference to 9, a space there stays.
        if (c < 0x20 || (end && Selvane::IsChatSpace(c)))
            out += u"&#" + Number(c) + u";";
        else if (c == u'&' || c == u'<' || c == u'>' || c == u'"' || c == u'\'')
            out += ChatBody::EscapeText(std::u16string(1, c));
        else
            out += c;
    }
    return out;
}

// Close enough to be taken for the other: every channel within 24.
bool LooksLike(uint32_t a, uint32_t b)
{
    for (int shift : {0, 8, 16}) {
        // The bytes go to int before subtracting, as an unsigned difference would wrap: 0xE7
        // against 0xFF gives -24 and still matches, 0xE6 gives -25 and does not.
        const int d = static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF);
        if (std::abs(d) > 24)
            return false;
    }
    return true;
}

// Writes the events of the fragment reader back as markup, keeping only what the chat text
// control shows.
class Rewriter final : public Selvane::ChatHtmlSink {
public:
    explicit Rewriter(uint32_t reserved) : reserved_(reserved) {}

    void StartTag(const Selvane::ChatHtmlTag& tag, void*, bool&) override
    {
        const std::u16string name = Lowered(tag.name);
        if (name == u"font") {
            std::u16string element = u"<font";
            for (const auto& attribute : tag.attributes) {
                const std::u16string key = Lowered(attribute.name);
                if (key == u"size" || key == u"weight") {
                    // Parsed to a number and printed again, so only digits and a possible minus
                    // sign reach the quoted value, which therefore needs no escaping.
                    element += u" " + key + u"=\"" + Number(Selvane::ParseChatInt(attribute.value)) + u"\"";
                } else if (key == u"face") {
                    element += u" face=\"" + AttributeText(attribute.value) + u"\"";
                } else if (key == u"color") {
                    const uint32_t colour = Selvane::ParseChatColour(attribute.value);
                    if (!LooksLike(colour, reserved_))
                        element += u" color=\"" + HexColour(colour) + u"\"";
                }
            }
            out += element + u">";
            changed_ = true;
        } else if (name == u"a") {
            // With several href attributes the last one wins; with none the link is written with
            // an empty address.
            std::u16string href;
            for (const auto& attribute : tag.attributes)
                if (Lowered(attribute.name) == u"href")
                    href = attribute.value;
            out += u"<a href=\"" + AttributeText(href) + u"\">";
            changed_ = true;
        } else if (name == u"b") {
            out += u"<b>";
            changed_ = true;
        } else if (name == u"br") {
            out += u"<br>";
        } else if (name == u"img") {
            for (const auto& attribute : tag.attributes) {
                if (Lowered(attribute.name) != u"src")
                    continue;
                // The first src decides, accepted or not, since the loop ends after it. The name
                // goes out unescaped, which relies on IsEmoticonName accepting nothing that could
                // end the quoted value.
                if (Selvane::IsEmoticonName(attribute.value))
                    out += u"<img src=\"" + attribute.value + u"\">";
                break;
            }
        }
    }

    void EndTag(const Selvane::ChatHtmlTag& tag, void*, bool&) override
    {
        // Only the lower-case end tags change the format.
        if (tag.name == u"b" || tag.name == u"font" || tag.name == u"a")
            out += u"</" + tag.name + u">";
        // A closing "b" or "a" leaves the flag set: after a lone bold word, Finish still adds a
        // closing "font".
        if (tag.name == u"font")
            changed_ = false;
    }

    void Characters(const std::u16string& text, void*, bool&) override { out += ChatBody::EscapeText(text); }

    void Finish()
    {
        // A closing "font" brings back the control's own format, link and weight included.
        if (changed_)
            out += u"</font>";
    }

    std::u16string out;

private:
    uint32_t reserved_;
    bool changed_ = false;
};

// Collects what a plain-text reader sees of chat markup.
class PlainText final : public Selvane::ChatHtmlSink {
public:
    void StartTag(const Selvane::ChatHtmlTag& tag, void*, bool&) override
    {
        const std::u16string name = Lowered(tag.name);
        if (name == u"br") {
            out += u'\n';
        } else if (name == u"img") {
            for (const auto& attribute : tag.attributes) {
                // Unlike in Rewriter, a rejected src does not end the search: a later src of the
                // same tag can still supply the name.
                if (Lowered(attribute.name) != u"src" || !Selvane::IsEmoticonName(attribute.value))
                    continue;
                const std::u16string& src = attribute.value;
                // Cuts at the first dot, so "smile.gif" gives "[smile]"; without a dot find
                // returns npos and the name is kept whole.
                out += u"[" + src.substr(0, src.find(u'.')) + u"]";
                break;
            }
        }
    }
    void Characters(const std::u16string& text, void*, bool&) override { out += text; }

    std::u16string out;
};

}  // namespace

namespace ChatBody {

// Goes once over the input and never looks at its own output, so text must pass through it just
// once: a second pass would escape the ampersand of each reference again.
std::u16string EscapeText(const std::u16string& text)
{
    std::u16string out;
    out.reserve(text.size());
    for (char16_t c : text) {
        switch (c) {
        case u'&': out += u"&amp;"; break;
        case u'<': out += u"&lt;"; break;
        case u'>': out += u"&gt;"; break;
        case u'"': out += u"&quot;"; break;
        case u'\'': out += u"&apos;"; break;
        default: out += c; break;
        }
    }
    return out;
}

std::u16string FromPeer(const std::u16string& body, uint32_t reservedColour)
{
    Rewriter rewriter(reservedColour);
    Selvane::ChatHtmlReader reader(rewriter);
    reader.Read(body);
    rewriter.Finish();
    // The reader leaves out blanks at a fragment's ends; a dropped element can leave some there.
    std::u16string& out = rewriter.out;
    // When everything is blank, begin meets end and the result is empty.
    size_t begin = 0, end = out.size();
    while (begin < end && Selvane::IsChatSpace(out[begin]))
        ++begin;
    while (end > begin && Selvane::IsChatSpace(out[end - 1]))
        --end;
    return out.substr(begin, end - begin);
}

std::u16string FromPlainText(const std::u16string& text)
{
    std::u16string out;
    out.reserve(text.size() + text.size() / 8);
    for (size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        if (c == u'\r' || c == u'\n') {
            out += u"<br>";
            // Skipping the LF makes CR LF one break: "a", CR, LF, "b" gives a single "br", while
            // LF followed by CR gives two.
            if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
                ++i;
            continue;
        }
        // A NUL would end the text where the chat control reads it.
        if (c != 0)
            out += EscapeText(std::u16string(1, c));
    }
    return out;
}

std::u16string ToPlainText(const std::u16string& markup)
{
    PlainText plain;
    Selvane::ChatHtmlReader reader(plain);
    reader.Read(markup);
    return plain.out;
}

}  // namespace ChatBody
