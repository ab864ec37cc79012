// Reply bodies cut into fields and read by the field reader and the record parsers. The input
// starts with a count n (below 32) and n operations on a reader; the rest is the body. Whatever
// the body, a read never goes past the last field, a refused read moves nothing, and a decimal
// reads as the C library reads it wherever that does not overflow.
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "net/ReplyFields.h"
#include "net/RoleRecord.h"
#include "testing/FuzzSupport.h"

namespace {

using felbix_fuzz::Check;

void CheckSplits(const std::string& body)
{
    for (char separator : {';', ','}) {
        ReplyFieldList all = SplitReplyKeepEmpty(body, separator);
        std::string joined;
        for (size_t i = 0; i < all.size(); ++i)
            joined += (i ? std::string(1, separator) : std::string()) + all[i];
        Check(joined == body);
    }
    // The handlers' split differs from the full one at most by empty fields at the end.
    ReplyFieldList fields = SplitReply(body);
    ReplyFieldList all = SplitReplyKeepEmpty(body, ';');
    Check(fields.size() <= all.size());
    for (size_t i = 0; i < all.size(); ++i)
        Check(i < fields.size() ? fields[i] == all[i] : all[i].empty());
    if (!body.empty())
        Check(ReplyResult(body) == ReplyResult(fields));
}

void CheckDecimal(const std::string& text)
{
    errno = 0;
    long long expected = std::strtoll(text.c_str(), nullptr, 10);
    if (errno == ERANGE)
        return;
    Check(ReadDecimal64(text) == expected);
    Check(ReadDecimal(text) == static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(expected))));
}

// One reader operation, checked against what the reader promises.
void Apply(uint8_t op, FieldReader& reader, const ReplyFieldList& fields)
{
    // The reader reads the body's fields: a dropped empty last field is there, as an empty text.
    const size_t before = reader.Position();
    const size_t left = before <= fields.WithEmptyLast() ? fields.WithEmptyLast() - before : 0;
    const size_t arg = op >> 4;
    switch (op & 15) {
    case 0: {
        int32_t value = 7;
        bool read = reader.Int(value);
        Check(read == (left >= 1));
        Check(read ? reader.Position() == before + 1 : reader.Position() == before && value == 7);
        break;
    }
    case 1: {
        int64_t value = 7;
        bool read = reader.Int64(value);
        Check(read == (left >= 1));
        Check(read ? reader.Position() == before + 1 : reader.Position() == before && value == 7);
        break;
    }
    case 2: {
        std::string value = "x";
        bool read = reader.Text(value);
        Check(read == (left >= 1));
        Check(read ? value == fields.At(before) : reader.Position() == before && value == "x");
        break;
    }
    case 3: {
        size_t count = 12345;
        bool read = reader.Count(arg, count);
        if (read) {
            Check(reader.Position() == before + 1 && count <= 0x7FFFFFFF);
            Check(arg == 0 || count <= (left - 1) / arg);
        } else {
            Check(reader.Position() == before && count == 12345);
        }
        break;
    }
    case 4: {
        std::vector<std::pair<int32_t, int32_t>> pairs(1);
        bool read = reader.Pairs(arg, pairs);
        Check(read == (arg <= left / 2));
        Check(read ? pairs.size() == 1 + arg && reader.Position() == before + 2 * arg
                   : pairs.size() == 1 && reader.Position() == before);
        break;
    }
    case 5: reader.Skip(arg); break;
    case 6: reader.Seek(arg); break;
    case 7: Check(reader.Has(arg) == (before <= fields.WithEmptyLast() && left >= arg)); break;
    case 8: {
        size_t position = before;
        RoleRecord role;
        bool read = ParseRoleRecord(position, role, fields);
        Check(read == (before <= fields.WithEmptyLast() && left >= RoleRecord::kWireFields));
        Check(position == (read ? before + RoleRecord::kWireFields : before));
        reader.Seek(position);
        break;
    }
    case 9: {
        size_t position = before;
        std::vector<PackageItem> items(1);
        bool read = ParsePackageList(position, items, fields);
        Check(read ? position == before + 1 + 6 * items.size() : position == before && items.size() == 1);
        Check(position <= fields.WithEmptyLast() || !read);
        reader.Seek(position);
        break;
    }
    case 10: {
        size_t position = before;
        std::vector<SkillRecord> skills(1);
        bool read = ParseSkillList(position, skills, fields);
        Check(read ? position == before + 1 + 5 * skills.size() : position == before && skills.size() == 1);
        Check(position <= fields.WithEmptyLast() || !read);
        reader.Seek(position);
        break;
    }
    default: break;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const size_t ops = data[0] % 32;
    if (size < 1 + ops)
        return 0;
    const std::string body(reinterpret_cast<const char*>(data + 1 + ops), size - 1 - ops);

    CheckSplits(body);
    ReplyFieldList fields = SplitReply(body);
    for (const std::string& field : fields)
        CheckDecimal(field);

    FieldReader reader(fields, 0);
    for (size_t i = 0; i < ops; ++i)
        Apply(data[1 + i], reader, fields);
    return 0;
}
