/*
 * Turns the flat field list of a reply into role, package and skill records. Each parser checks
 * that enough fields are left before it stores the first, and moves the caller's position only
 * after the last, so a failed call changes nothing. The list parsers share one template that reads
 * a count and runs the single-record parser that many times. Fields are told apart by place alone,
 * so the order of the reads is the wire format.
 */
#include "net/RoleRecord.h"

#include "foundation/core/CBase64.h"
#include "net/NetText.h"

#include <algorithm>
#include <iterator>
#include <utility>

bool ParseRoleRecord(size_t& position, RoleRecord& role, const ReplyFieldList& fields)
{
    FieldReader reader(fields, position);
    if (!reader.Has(RoleRecord::kWireFields))
        return false;
    int32_t flag = 0;
    std::string encodedName;
    reader.Int(role.roleId);
    reader.Int(role.petType);
    reader.Int(role.roleValue);
    reader.Int(flag);
    role.roleFlag = flag != 0;
    reader.Text(encodedName);
    reader.Int(role.roleValue2);
    reader.Int(role.experience);
    reader.Int(role.roleValue3);
    reader.Int(role.roleValue4);
    reader.Int(role.skillPoints);
    // Ten fields come before these 55 values, which makes the 65 checked above.
    for (int32_t& value : role.values)
        reader.Int(value);

    // The name travels as Base64 of UTF-8 text, so it is decoded before the code page conversion.
    std::string utf8;
    PublicLib::CBase64().Decode(utf8, encodedName);
    NetUtf8ToAnsi(utf8.c_str(), role.name);
    position = reader.Position();
    return true;
}

// Copies member by member, since a whole assignment would replace target's package, skills and
// roleIds. A new plain member needs its own line here.
void AssignRoleFields(RoleRecord& target, const RoleRecord& source)
{
    target.roleId = source.roleId;
    target.petType = source.petType;
    target.roleValue = source.roleValue;
    target.roleFlag = source.roleFlag;
    target.name = source.name;
    target.roleValue2 = source.roleValue2;
    target.experience = source.experience;
    target.roleValue3 = source.roleValue3;
    target.roleValue4 = source.roleValue4;
    target.skillPoints = source.skillPoints;
    std::copy(std::begin(source.values), std::end(source.values), std::begin(target.values));
}

bool ParsePackageItem(size_t& position, PackageItem& item, const ReplyFieldList& fields)
{
    FieldReader reader(fields, position);
    if (!reader.Has(6))
        return false;
    reader.Int(item.entryId);
    reader.Int(item.itemId);
    reader.Int(item.equipped);
    reader.Int(item.param);
    reader.Int(item.count);
    reader.Text(item.text);
    position = reader.Position();
    return true;
}

bool ParseSkillRecord(size_t& position, SkillRecord& skill, const ReplyFieldList& fields)
{
    FieldReader reader(fields, position);
    if (!reader.Has(5))
        return false;
    reader.Int(skill.skillValue);
    reader.Int(skill.skillId);
    reader.Int(skill.skillValue2);
    reader.Int(skill.skillValue3);
    reader.Int(skill.skillStrength);
    position = reader.Position();
    return true;
}

namespace {

// A count field and that many records of fieldsEach fields, each read by parse.
template <class Record>
bool ParseRecordList(size_t& position, std::vector<Record>& records, const ReplyFieldList& fields, size_t fieldsEach,
                     bool (*parse)(size_t&, Record&, const ReplyFieldList&))
{
    FieldReader reader(fields, position);
    size_t count = 0;
    if (!reader.Count(fieldsEach, count))
        return false;
    size_t at = reader.Position();
    // Filled apart and moved over at the end, so the old list is replaced, not extended. With the
    // count in field 3, two package entries start at 4 and leave position at 16.
    std::vector<Record> read(count);
    for (Record& record : read)
        parse(at, record, fields);  // Count made sure the fields are there
    records = std::move(read);
    position = at;
    return true;
}

}  // namespace

bool ParsePackageList(size_t& position, std::vector<PackageItem>& items, const ReplyFieldList& fields)
{
    // The 6 must match what ParsePackageItem checks and reads, as the template ignores its result.
    return ParseRecordList(position, items, fields, 6, ParsePackageItem);
}

bool ParseSkillList(size_t& position, std::vector<SkillRecord>& skills, const ReplyFieldList& fields)
{
    return ParseRecordList(position, skills, fields, 5, ParseSkillRecord);
}
