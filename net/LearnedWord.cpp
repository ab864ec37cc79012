#include "net/LearnedWord.h"

int64_t MakeWordKey(const std::vector<int32_t>& sortedIds)
{
    uint64_t key = 0;
    for (size_t i = 0; i < sortedIds.size() && i < LearnedWord::kMaxIds; ++i)
        key |= static_cast<uint64_t>(static_cast<uint32_t>(sortedIds[i]) & 0xFFu) << (8 * (7 - i));
    return static_cast<int64_t>(key);
}

std::string CutCodePageText(const std::string& text, size_t maxBytes)
{
    if (text.size() <= maxBytes)
        return text;
    // Walk character by character so a trail byte that looks like a lead byte is never taken for one.
    size_t end = 0;
    while (end < maxBytes) {
        auto lead = static_cast<unsigned char>(text[end]);
        size_t length = lead >= 0x81 && lead <= 0xFE ? 2 : 1;
        if (end + length > maxBytes)
            break;
        end += length;
    }
    return text.substr(0, end);
}
