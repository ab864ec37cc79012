#include "im/xmpp/BoxMsgText.h"

#include "foundation/core/CBase64.h"

const char kBoxMsgElement[] = "BOXMSG";
const char kBoxMsgIdAttribute[] = "ID";

std::string EncodeBoxMsgText(const std::string& payload)
{
    std::string text;
    if (!payload.empty())
        PublicLib::CBase64().Encode(text, payload);
    return text;
}

namespace {

bool IsBase64Char(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/';
}

int Base64Value(char c)
{
    if (c >= 'A' && c <= 'Z')
        return c - 'A';
    if (c >= 'a' && c <= 'z')
        return c - 'a' + 26;
    if (c >= '0' && c <= '9')
        return c - '0' + 52;
    return c == '+' ? 62 : 63;
}

}  // namespace

bool DecodeBoxMsgText(const std::string& text, std::string& payload)
{
    if (text.size() % 4 != 0)
        return false;
    size_t padding = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '=') {
            // Only the last one or two characters of the last group.
            if (i + 2 < text.size())
                return false;
            ++padding;
        } else if (padding > 0 || !IsBase64Char(c)) {
            return false;
        }
    }
    // One text per payload: the bits the padding leaves over in the last character are zero.
    if (padding > 0 && (Base64Value(text[text.size() - padding - 1]) & (padding == 1 ? 0x3 : 0xF)) != 0)
        return false;
    payload.clear();
    if (!text.empty())
        PublicLib::CBase64().Decode(payload, text);
    return true;
}
