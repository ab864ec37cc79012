/*
 * Cuts reply bodies into fields and reads numbers and texts from them. SplitReply notes a dropped
 * empty last field, and FieldReader counts it back in through WithEmptyLast and At. Numbers all
 * pass through ReadDigits, which wraps instead of failing, so bad text gives a value and not an
 * error.
 */
#include "net/ReplyFields.h"

#include "foundation/core/CTokenizer.h"
#include "net/ResultCodes.h"

#include <algorithm>

ReplyFieldList SplitReply(const std::string& body)
{
    PublicLib::CTokenizer tokenizer;
    ReplyFieldList fields(tokenizer.Split(body, ';'));
    // For "1;5;" the list holds "1" and "5" with the flag set, so WithEmptyLast gives 3.
    fields.droppedEmptyLast = !body.empty() && body.back() == ';';
    return fields;
}

const std::string& ReplyFieldList::At(size_t i) const
{
    // Static because At returns a reference, which must outlive the call.
    static const std::string kEmpty;
    return i < size() ? (*this)[i] : kEmpty;
}

ReplyFieldList SplitReplyKeepEmpty(const std::string& body, char separator)
{
    ReplyFieldList fields;
    size_t start = 0;
    for (;;) {
        size_t end = body.find(separator, start);
        if (end == std::string::npos) {
            // After a trailing separator start equals body.size(), which still yields an empty
            // field: "a;" gives "a" and "".
            fields.emplace_back(body, start, std::string::npos);
            return fields;
        }
        fields.emplace_back(body, start, end - start);
        start = end + 1;
    }
}

namespace {

// Leading blanks, a sign and digits, accumulated modulo 2^64.
uint64_t ReadDigits(const std::string& text)
{
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r')))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+'))
        negative = text[i++] == '-';
    uint64_t value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
        value = value * 10u + static_cast<uint64_t>(text[i] - '0');
    // Negating in unsigned arithmetic is defined for every value; "-5" becomes 2^64 - 5, which the
    // callers' casts turn into -5.
    return negative ? 0u - value : value;
}

}  // namespace

int32_t ReadDecimal(const std::string& text)
{
    // Keeps the low 32 bits: "4294967297" reads as 1.
    return static_cast<int32_t>(static_cast<uint32_t>(ReadDigits(text)));
}

int64_t ReadDecimal64(const std::string& text)
{
    return static_cast<int64_t>(ReadDigits(text));
}

int ReplyResult(const ReplyFieldList& fields)
{
    return fields.empty() ? kResultEmpty : ReadDecimal(fields[0]);
}

int ReplyResult(const std::string& body)
{
    // A decimal ends at the first ';', so the whole body reads as its field 0 does.
    return body.empty() ? kResultEmpty : ReadDecimal(body);
}

int CheckedResult(int result, bool complete)
{
    // Only a success is downgraded; an error code passes through even when the reply is
    // incomplete.
    return result == kResultOk && !complete ? kResultFailed : result;
}

bool FieldReader::Int(int32_t& value)
{
    if (!Has(1))
        return false;
    value = ReadDecimal(fields_.At(position_++));
    return true;
}

bool FieldReader::Text(std::string& value)
{
    if (!Has(1))
        return false;
    value = fields_.At(position_++);
    return true;
}

bool FieldReader::Int64(int64_t& value)
{
    if (!Has(1))
        return false;
    value = ReadDecimal64(fields_.At(position_++));
    return true;
}

bool FieldReader::Count(size_t fieldsEach, size_t& count)
{
    if (!Has(1))
        return false;
    int32_t announced = ReadDecimal(fields_.At(position_));
    if (announced < 0)
        return false;
    // Compared by division: a huge count never overflows the product.
    size_t left = fields_.WithEmptyLast() - position_ - 1;
    // With 7 fields left and 3 per entry, 7 / 3 = 2, so a count of 3 is refused. Zero fieldsEach
    // skips the test and the division.
    if (fieldsEach != 0 && static_cast<size_t>(announced) > left / fieldsEach)
        return false;
    ++position_;
    count = static_cast<size_t>(announced);
    return true;
}

bool FieldReader::Pairs(size_t count, std::vector<std::pair<int32_t, int32_t>>& pairs)
{
    size_t total = fields_.WithEmptyLast();
    // Skip and Seek can move position_ past the end; without the min the subtraction would wrap to
    // a huge number.
    if (count > (total - std::min(position_, total)) / 2)
        return false;
    for (size_t i = 0; i < count; ++i) {
        std::pair<int32_t, int32_t> pair;
        // The reads cannot fail here, as the check above covered both fields of each pair.
        Int(pair.first);
        Int(pair.second);
        pairs.push_back(pair);
    }
    return true;
}
