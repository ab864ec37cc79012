#include "net/ReplyFields.h"

#include "foundation/CTokenizer.h"
#include "net/ResultCodes.h"

ReplyFieldList SplitReply(const std::string& body)
{
    PublicLib::CTokenizer tokenizer;
    return tokenizer.Split(body, ';');
}

ReplyFieldList SplitReplyKeepEmpty(const std::string& body, char separator)
{
    ReplyFieldList fields;
    size_t start = 0;
    for (;;) {
        size_t end = body.find(separator, start);
        if (end == std::string::npos) {
            fields.emplace_back(body, start, std::string::npos);
            return fields;
        }
        fields.emplace_back(body, start, end - start);
        start = end + 1;
    }
}

int32_t ReadDecimal(const std::string& text)
{
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r')))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+'))
        negative = text[i++] == '-';
    uint32_t value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
        value = value * 10u + static_cast<uint32_t>(text[i] - '0');
    if (negative)
        value = 0u - value;
    return static_cast<int32_t>(value);
}

int ReplyResult(const ReplyFieldList& fields)
{
    return fields.empty() ? kResultEmpty : ReadDecimal(fields[0]);
}

bool FieldReader::Int(int32_t& value)
{
    if (!Has(1))
        return false;
    value = ReadDecimal(fields_[position_++]);
    return true;
}

bool FieldReader::Text(std::string& value)
{
    if (!Has(1))
        return false;
    value = fields_[position_++];
    return true;
}
