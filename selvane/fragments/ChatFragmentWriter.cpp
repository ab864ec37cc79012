#include "selvane/fragments/ChatFragmentWriter.h"

#include <algorithm>

#include "selvane/fragments/ChatHtmlReader.h"

namespace Selvane {

namespace {

std::u16string Number(long long n)
{
    std::string digits = std::to_string(n);
    return std::u16string(digits.begin(), digits.end());
}

std::u16string HexByte(uint32_t byte)
{
    static const char16_t kDigits[] = u"0123456789abcdef";
    return {kDigits[(byte >> 4) & 15], kDigits[byte & 15]};
}

// Text as the reader gives it back: markup characters become character references.
void AppendText(std::u16string& out, char16_t c)
{
    switch (c) {
    case u'&': out += u"&amp;"; break;
    case u'<': out += u"&lt;"; break;
    case u'>': out += u"&gt;"; break;
    default: out += c;
    }
}

// A quoted attribute value: the reader trims blanks at its ends and folds line breaks and tabs
// before it resolves references, so those go as numeric references too.
std::u16string AttributeValue(const std::u16string& value)
{
    std::u16string out;
    for (size_t i = 0; i < value.size(); ++i) {
        const char16_t c = value[i];
        const bool end = i == 0 || i + 1 == value.size();
        if (c == u'"') {
            out += u"&quot;";
        } else if (c < 0x20 || (end && IsChatSpace(c))) {
            out += u"&#" + Number(c) + u";";
        } else {
            AppendText(out, c);
        }
    }
    return out;
}

}  // namespace

std::u16string ChatFragmentWriter::ImageElement(const std::u16string& src)
{
    return u"<img src=\"" + AttributeValue(src) + u"\">";
}

std::u16string ChatFragmentWriter::Body(const std::u16string& text, std::vector<ChatPicture> pictures)
{
    // In text order; of two pictures at one place the first listed stands.
    std::stable_sort(pictures.begin(), pictures.end(),
                     [](const ChatPicture& a, const ChatPicture& b) { return a.position < b.position; });
    std::u16string body;
    auto picture = pictures.begin();
    for (size_t i = 0; i < text.size(); ++i) {
        while (picture != pictures.end() && picture->position < i)
            ++picture;
        if (picture != pictures.end() && picture->position == i) {
            body += ImageElement(picture->src);
            ++picture;
        } else {
            AppendText(body, text[i]);
        }
    }
    size_t begin = 0, end = body.size();
    while (begin < end && (body[begin] == u'\r' || body[begin] == u'\n'))
        ++begin;
    while (end > begin && (body[end - 1] == u'\r' || body[end - 1] == u'\n'))
        --end;
    while (begin < end && IsChatSpace(body[begin]))
        ++begin;
    while (end > begin && IsChatSpace(body[end - 1]))
        --end;
    return body.substr(begin, end - begin);
}

std::u16string ChatFragmentWriter::Wrap(const std::u16string& body, const ChatFormat& format)
{
    return u"<font size=\"" + Number(format.size) + u"\" color=\"#" + HexByte(format.colour) +
           HexByte(format.colour >> 8) + HexByte(format.colour >> 16) + u"\" weight=\"" + Number(format.weight) +
           u"\" face=\"" + AttributeValue(format.face) + u"\">" + body + u"</font>";
}

}  // namespace Selvane
