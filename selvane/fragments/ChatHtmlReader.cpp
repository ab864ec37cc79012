/*
 * Turns one chat fragment into sink events in a single forward pass. Read gathers plain characters
 * and resolved references in a buffer and, at a '<', asks ParseComment and then ParseTag for a
 * markup item; when one is recognised, the buffered text goes out first, so events keep text
 * order. The parse methods move the position they are given only on success, so after a failed
 * attempt the '<' is read as text. The length n_ and the kept look-ahead positions belong to the
 * current Read, which sets them before it parses.
 */
#include "selvane/fragments/ChatHtmlReader.h"

namespace Selvane {

namespace {

bool IsLetter(char16_t c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

bool IsDigit(char16_t c)
{
    return c >= u'0' && c <= u'9';
}

bool IsNameChar(char16_t c)
{
    return IsLetter(c) || IsDigit(c) || c == u'-' || c == u'.' || c == u':' || c == u'_';
}

int HexValue(char16_t c)
{
    if (IsDigit(c))
        return c - u'0';
    if (c >= u'a' && c <= u'f')
        return c - u'a' + 10;
    if (c >= u'A' && c <= u'F')
        return c - u'A' + 10;
    return -1;
}

char16_t Lower(char16_t c)
{
    return (c >= u'A' && c <= u'Z') ? static_cast<char16_t>(c - u'A' + u'a') : c;
}

}  // namespace

bool IsChatSpace(char16_t c)
{
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n' || c == u'\f' || c == u'\v';
}

std::pair<size_t, char16_t> ResolveEntity(const char16_t* text, size_t length)
{
    if (length == 0 || text[0] != u'&')
        return {0, 0};
    size_t semicolon = 1;
    while (semicolon < length && text[semicolon] != u';')
        ++semicolon;
    // At least two characters must stand before the ';', so "&a;" is no reference; this also keeps
    // text[2] below from being the ';' itself.
    if (semicolon >= length || semicolon < 3)
        return {0, 0};
    if (text[1] == u'#') {
        int base = 10;
        size_t i = 2;
        if (text[2] == u'x' || text[2] == u'X') {
            base = 16;
            i = 3;
        } else if (!IsDigit(text[2])) {
            return {0, 0};
        }
        uint16_t value = 0;  // cut to 16 bits as it grows
        for (; i < semicolon; ++i) {
            int digit = base == 16 ? HexValue(text[i]) : (IsDigit(text[i]) ? text[i] - u'0' : -1);
            // Digits end at the first other character, yet the reference is consumed up to its
            // ';': "&#65x;" gives 'A' and takes six characters.
            if (digit < 0)
                break;
            value = static_cast<uint16_t>(value * base + digit);
        }
        // A reference without digits, "&#x;", ends here with character 0; Read and SetValue
        // consume it but add nothing.
        return {semicolon + 1, static_cast<char16_t>(value)};
    }
    static const struct {
        const char16_t* name;
        char16_t character;
    } kNames[] = {{u"quot", u'"'}, {u"amp", u'&'}, {u"apos", u'\''}, {u"lt", u'<'}, {u"gt", u'>'}};
    std::u16string name;
    for (size_t i = 1; i < semicolon; ++i)
        name += Lower(text[i]);
    for (const auto& entry : kNames) {
        if (name == entry.name)
            return {semicolon + 1, entry.character};
    }
    return {0, 0};
}

// Raw line breaks and tabs are folded before references are resolved, so an LF written as "&#10;"
// stays in the value while a raw one is lost.
void ChatHtmlAttribute::SetValue(const std::u16string& raw)
{
    size_t begin = 0, end = raw.size();
    while (begin < end && IsChatSpace(raw[begin]))
        ++begin;
    while (end > begin && IsChatSpace(raw[end - 1]))
        --end;
    std::u16string text;
    for (size_t i = begin; i < end; ++i) {
        char16_t c = raw[i];
        if (c == u'\n')
            continue;
        text += (c == u'\r' || c == u'\t') ? u' ' : c;
    }
    value.clear();
    for (size_t i = 0; i < text.size();) {
        if (text[i] == u'&') {
            auto [consumed, character] = ResolveEntity(text.data() + i, text.size() - i);
            if (consumed > 0) {
                if (character != 0)
                    value += character;
                i += consumed;
                continue;
            }
        }
        value += text[i++];
    }
}

size_t ChatHtmlReader::Read(const char16_t* text, size_t length)
{
    n_ = 0;
    while (n_ < length && text[n_] != 0)
        ++n_;
    in_ = text;
    nextSemicolon_ = nextGreater_ = nextSlashGreater_ = 0;
    if (n_ == 0)
        return 0;

    bool abort = false;
    sink_.BeginParse(cookie_, abort);
    size_t pos = 0;
    while (pos < n_ && IsChatSpace(in_[pos]))
        ++pos;
    std::u16string buffer;
    size_t stretch = pos;
    while (!abort) {
        if (pos >= n_) {
            buffer.append(in_ + stretch, pos - stretch);
            // References are already resolved at this point, so a final "a&#32;" is trimmed to
            // "a", whereas the skip at the start sees raw characters only and keeps a leading
            // "&#32;".
            while (!buffer.empty() && IsChatSpace(buffer.back()))
                buffer.pop_back();
            if (!buffer.empty())
                sink_.Characters(buffer, cookie_, abort);
            break;
        }
        char16_t c = in_[pos];
        if (c == u'&') {
            // A reference ends at the first ';' after the '&': nothing beyond it needs looking at.
            const size_t semicolon = NextOf(u';', pos, nextSemicolon_);
            auto [consumed, character] = ResolveEntity(in_ + pos, semicolon < n_ ? semicolon - pos + 1 : 1);
            if (consumed > 0) {
                buffer.append(in_ + stretch, pos - stretch);
                if (character != 0)
                    buffer += character;
                pos += consumed;
                stretch = pos;
                continue;
            }
        } else if (c == u'<') {
            size_t end = pos;
            std::u16string comment;
            ChatHtmlTag tag;
            bool isComment = ParseComment(end, comment);
            if (isComment || ParseTag(end, tag)) {
                buffer.append(in_ + stretch, pos - stretch);
                if (!buffer.empty()) {
                    sink_.Characters(buffer, cookie_, abort);
                    buffer.clear();
                }
                if (isComment) {
                    if (!comment.empty() && !abort)
                        sink_.Comment(comment, cookie_, abort);
                } else {
                    // "<br/>" has both flags and sends StartTag, then EndTag; "<>" has neither,
                    // sends nothing and still splits the text around it. A sink may set abort in
                    // one event, so it is tested before the next.
                    if (tag.opening && !abort)
                        sink_.StartTag(tag, cookie_, abort);
                    if (tag.closing && !abort)
                        sink_.EndTag(tag, cookie_, abort);
                }
                pos = end;
                stretch = pos;
                continue;
            }
        }
        ++pos;
    }
    // An aborted reading gets no EndParse; after an abort inside a tag or comment event, pos
    // already stands past that item.
    if (!abort)
        sink_.EndParse(cookie_, abort);
    return pos;
}

size_t ChatHtmlReader::NextOf(char16_t c, size_t from, size_t& cache) const
{
    // The kept position is valid if it is not behind `from` and holds `c`, or is n_ for none left.
    // In "&a&b;" the first '&' finds the ';' at 4 and the second, asking from 2, reuses it. This
    // holds only while the positions asked for do not move back within one Read.
    if (cache < from || (cache < n_ && in_[cache] != c)) {
        size_t p = from;
        while (p < n_ && in_[p] != c)
            ++p;
        cache = p;
    }
    return cache;
}

// The first "/>" at or after `from`: the position of its '/', or n_.
size_t ChatHtmlReader::NextClose(size_t from) const
{
    const size_t kept = nextSlashGreater_;
    if (kept < from || (kept < n_ && !(kept + 1 < n_ && in_[kept] == u'/' && in_[kept + 1] == u'>'))) {
        size_t q = from;
        while (q + 1 < n_ && !(in_[q] == u'/' && in_[q + 1] == u'>'))
            ++q;
        nextSlashGreater_ = q + 1 < n_ ? q : n_;
    }
    return nextSlashGreater_;
}

bool ChatHtmlReader::ParseComment(size_t& pos, std::u16string& comment) const
{
    static const char16_t kOpen[] = u"<!--";
    if (n_ - pos < 4)
        return false;
    for (size_t i = 0; i < 4; ++i) {
        if (in_[pos + i] != kOpen[i])
            return false;
    }
    size_t start = pos + 4, dashes = start;
    while (dashes + 1 < n_ && !(in_[dashes] == u'-' && in_[dashes + 1] == u'-'))
        ++dashes;
    // A comment without a closing "--" takes the rest of the text: "<!-- note" gives " note" and
    // reading ends.
    if (dashes + 1 >= n_) {
        comment.assign(in_ + start, n_ - start);
        pos = n_;
        return true;
    }
    size_t p = dashes + 2;
    while (p < n_ && IsChatSpace(in_[p]))
        ++p;
    // Only the first "--" can close the comment: in "<!--a--b-->" a 'b' follows it, so the '<' is
    // read as text.
    if (p >= n_ || in_[p] != u'>')
        return false;
    comment.assign(in_ + start, dashes - start);
    pos = p + 1;
    return true;
}

bool ChatHtmlReader::ParseTag(size_t& pos, ChatHtmlTag& tag) const
{
    size_t p = pos;
    while (p < n_ && IsChatSpace(in_[p]))
        ++p;
    if (p >= n_ || in_[p] != u'<')
        return false;
    ++p;
    if (p < n_ && in_[p] == u'>') {
        tag = ChatHtmlTag{};
        pos = p + 1;
        return true;
    }
    bool closing = false;
    if (p < n_ && in_[p] == u'/') {
        closing = true;
        ++p;
    } else if (p >= n_ || !IsLetter(in_[p])) {
        // Text such as "a < b" or "<3" fails here and stays text.
        return false;
    }
    size_t nameStart = p;
    while (p < n_ && IsNameChar(in_[p]))
        ++p;
    std::u16string name(in_ + nameStart, p - nameStart);
    if (p < n_ && !IsChatSpace(in_[p]) && in_[p] != u'>' && (closing || in_[p] != u'/'))
        return false;

    std::vector<ChatHtmlAttribute> attributes;
    if (closing) {
        // No blank or attribute may stand before the '>' of an end tag, so "</b >" is not one;
        // "</>" passes with an empty name.
        if (p >= n_ || in_[p] != u'>')
            return false;
        pos = p + 1;
        tag.name = std::move(name);
        tag.attributes.clear();
        tag.opening = false;
        tag.closing = true;
        return true;
    }
    bool both = false;
    if (p >= n_ || in_[p] != u'>') {
        while (p < n_ && IsChatSpace(in_[p]))
            ++p;
        for (;;) {
            ChatHtmlAttribute attribute;
            int read = ParseAttribute(p, attribute);
            if (read < 0)
                return false;
            if (read == 0)
                break;
            attributes.push_back(std::move(attribute));
        }
        if (!attributes.empty()) {
            while (p < n_ && IsChatSpace(in_[p]))
                ++p;
            if (p >= n_)
                return false;
        } else {
            size_t q = NextClose(p);
            if (q >= n_) {
                q = NextOf(u'>', p, nextGreater_);
                if (q >= n_)
                    return false;
            }
            p = q;
        }
        if (in_[p] == u'/') {
            both = true;
            ++p;
        }
        if (p >= n_ || in_[p] != u'>')
            return false;
    }
    pos = p + 1;
    tag.name = std::move(name);
    tag.attributes = std::move(attributes);
    tag.opening = true;
    tag.closing = both;
    return true;
}

int ChatHtmlReader::ParseAttribute(size_t& pos, ChatHtmlAttribute& attribute) const
{
    size_t p = pos;
    while (p < n_ && IsChatSpace(in_[p]))
        ++p;
    if (p >= n_ || !IsLetter(in_[p]))
        return 0;
    size_t nameStart = p;
    while (p < n_ && IsNameChar(in_[p]))
        ++p;
    if (p < n_ && !IsChatSpace(in_[p]) && in_[p] != u'/' && in_[p] != u'=' && in_[p] != u'>')
        return 0;
    attribute.name.assign(in_ + nameStart, p - nameStart);
    attribute.value.clear();
    // Blanks are allowed after the '=' but not before it: "size =12" gives a "size" without a
    // value, and the '=' left over then makes ParseTag refuse the tag.
    if (p < n_ && in_[p] == u'=') {
        ++p;
        while (p < n_ && IsChatSpace(in_[p]))
            ++p;
        if (p >= n_)
            return -1;
        std::u16string raw;
        if (in_[p] == u'"' || in_[p] == u'\'') {
            // The raw value is cut out before its references are resolved, so a "&quot;" cannot
            // end it, and a '>' between the quotes does not end the tag.
            char16_t quote = in_[p++];
            size_t start = p;
            while (p < n_ && in_[p] != quote)
                ++p;
            if (p >= n_)
                return -1;
            raw.assign(in_ + start, p - start);
            ++p;
        } else {
            // The first character is taken whatever it is, later ones stop at a blank, '/' or '>':
            // "href=/x" gives "/x", but in "src=a/b" the value is "a" and the leftover "/b" makes
            // ParseTag refuse the tag.
            size_t start = p++;
            while (p < n_ && !IsChatSpace(in_[p]) && in_[p] != u'/' && in_[p] != u'>')
                ++p;
            raw.assign(in_ + start, p - start);
        }
        if (!raw.empty())
            attribute.SetValue(raw);
    }
    pos = p;
    return 1;
}

}  // namespace Selvane
