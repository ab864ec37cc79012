// The records that several map-server replies carry: a role (one pet of the user), a package
// entry and a learned fight skill, with their wire forms (65, 6 and 5 ';'-separated fields).
#pragma once

#include "net/ReplyFields.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <list>
#include <string>
#include <vector>

// The eight colour values of a role: 24-bit RGB numbers, red in bits 16 to 23.
using RoleColours = std::array<int32_t, 8>;

struct PackageItem {
    int32_t entryId = 0;
    int32_t itemId = 0;
    int32_t equipped = 0;
    int32_t param = 0;
    int32_t count = 0;
    std::string text;  // stored as sent, not converted
};

struct SkillRecord {
    int32_t skillValue = 0;
    int32_t skillId = 0;
    int32_t skillValue2 = 0;
    int32_t skillValue3 = 0;
    int32_t skillStrength = 0;
};

struct RoleRecord {
    static constexpr size_t kValueCount = 55;
    static constexpr size_t kWireFields = 65;

    int32_t roleId = 0;
    int32_t petType = 0;
    int32_t roleValue = 0;
    bool roleFlag = false;
    std::string name;  // program code page
    int32_t roleValue2 = 0;
    int32_t experience = 0;
    int32_t roleValue3 = 0;
    int32_t roleValue4 = 0;
    int32_t skillPoints = 0;
    int32_t values[kValueCount] = {};
    std::vector<PackageItem> package;
    std::vector<SkillRecord> skills;
    std::vector<int32_t> roleIds;
};

// Windows keep pointers into the list, so its records never move while it grows.
using RoleList = std::list<RoleRecord>;

// Reads the 65 fields of a role record from position on and advances position past them; the
// package, skills and id list are left alone. False, with role and position unchanged, when fewer
// than 65 fields are left.
bool ParseRoleRecord(size_t& position, RoleRecord& role, const ReplyFieldList& fields);
// Takes every member of source except the package, the skills and the id list, which target keeps.
void AssignRoleFields(RoleRecord& target, const RoleRecord& source);
// The same for a package entry (6 fields) and a skill record (5 fields).
bool ParsePackageItem(size_t& position, PackageItem& item, const ReplyFieldList& fields);
bool ParseSkillRecord(size_t& position, SkillRecord& skill, const ReplyFieldList& fields);
// A count field and that many package entries (6 fields each); false, with position unchanged
// and items untouched, when the count is negative or the entries are cut short.
bool ParsePackageList(size_t& position, std::vector<PackageItem>& items, const ReplyFieldList& fields);
// The same for skill records (5 fields each).
bool ParseSkillList(size_t& position, std::vector<SkillRecord>& skills, const ReplyFieldList& fields);
