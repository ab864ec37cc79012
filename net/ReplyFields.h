// Reading the fields of a split reply body by position, never past the last one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// The fields of a split reply body. The split drops an empty last field, and handlers that count
// fields themselves rely on that; droppedEmptyLast keeps the fact, so that a reply whose last
// field is an empty text (its body ends with ';') still reads in full.
class ReplyFieldList : public std::vector<std::string> {
public:
    using std::vector<std::string>::vector;
    ReplyFieldList() = default;
    explicit ReplyFieldList(std::vector<std::string> fields) : std::vector<std::string>(std::move(fields)) {}

    // The fields of the body, the dropped empty last one included.
    size_t WithEmptyLast() const { return size() + (droppedEmptyLast ? 1 : 0); }
    // Field i; an empty text past the last field, so the dropped one reads as empty.
    const std::string& At(size_t i) const;

    bool droppedEmptyLast = false;
};

// Splits at ';' the way every handler does: inner empty fields stay, an empty last one is dropped
// (and noted in the list).
ReplyFieldList SplitReply(const std::string& body);
// Splits keeping every empty field, the last one too (an empty text gives one empty field).
ReplyFieldList SplitReplyKeepEmpty(const std::string& body, char separator);

// A decimal read the way C's atoi reads it: leading blanks and a sign, then digits; text that
// does not start with a number reads 0. Out-of-range values wrap to 32 bits instead of failing.
int32_t ReadDecimal(const std::string& text);

// The same for a signed 64-bit decimal (the way C's atoll reads it, wrapping instead of failing).
int64_t ReadDecimal64(const std::string& text);

// Field 0 as the result code; 100 when there is no field.
int ReplyResult(const ReplyFieldList& fields);
// The same read straight from a body, without cutting it into fields.
int ReplyResult(const std::string& body);

// A success that lacks what it announces counts as a plain failure.
int CheckedResult(int result, bool complete);

// A cursor over the fields that refuses to read beyond them. It reads the body's fields: an empty
// last field that the split dropped is there, as an empty text (or 0).
class FieldReader {
public:
    FieldReader(const ReplyFieldList& fields, size_t position) : fields_(fields), position_(position) {}

    bool Has(size_t count) const
    {
        size_t total = fields_.WithEmptyLast();
        return position_ <= total && total - position_ >= count;
    }
    // False (value untouched, position unchanged) when no field is left.
    bool Int(int32_t& value);
    bool Int64(int64_t& value);
    bool Text(std::string& value);
    // Reads a count of entries of fieldsEach fields; false (position unchanged) when the field is
    // missing, the count is negative, or fewer fields are left than the entries need.
    bool Count(size_t fieldsEach, size_t& count);
    // Reads count pairs of integers (appended to pairs); false, reading nothing, when fewer
    // fields are left.
    bool Pairs(size_t count, std::vector<std::pair<int32_t, int32_t>>& pairs);
    void Skip(size_t count) { position_ += count; }
    void Seek(size_t position) { position_ = position; }
    size_t Position() const { return position_; }

private:
    const ReplyFieldList& fields_;
    size_t position_;
};

// Sums and differences of reply numbers wrap at 32 bits, the way the server's own do.
inline int32_t AddWrapped(int32_t a, int32_t b)
{
    return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}

inline int32_t SubWrapped(int32_t a, int32_t b)
{
    return static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b));
}
