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

}  // namespace

std::u16string ChatFragmentWriter::ImageElement(const std::u16string& src)
{
    return u"<img src=\"" + src + u"\">";
}

std::u16string ChatFragmentWriter::Body(const std::u16string& text, std::vector<ChatPicture> pictures)
{
    // From the last picture to the first, so that a replacement never moves a later position.
    std::sort(pictures.begin(), pictures.end(),
              [](const ChatPicture& a, const ChatPicture& b) { return a.position > b.position; });
    std::u16string body = text;
    size_t last = body.size();
    for (const auto& picture : pictures) {
        if (picture.position >= last) continue;  // outside the text, or a second picture at one place
        body.replace(picture.position, 1, ImageElement(picture.src));
        last = picture.position;
    }
    size_t begin = 0, end = body.size();
    while (begin < end && (body[begin] == u'\r' || body[begin] == u'\n')) ++begin;
    while (end > begin && (body[end - 1] == u'\r' || body[end - 1] == u'\n')) --end;
    while (begin < end && IsChatSpace(body[begin])) ++begin;
    while (end > begin && IsChatSpace(body[end - 1])) --end;
    return body.substr(begin, end - begin);
}

std::u16string ChatFragmentWriter::Wrap(const std::u16string& body, const ChatFormat& format)
{
    return u"<font size=\"" + Number(format.size) + u"\" color=\"#" + HexByte(format.colour) +
           HexByte(format.colour >> 8) + HexByte(format.colour >> 16) + u"\" weight=\"" + Number(format.weight) +
           u"\" face=\"" + format.face + u"\">" + body + u"</font>";
}

}  // namespace Selvane
