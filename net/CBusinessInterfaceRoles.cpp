// Role requests: adopting, listing, selecting, deleting and renaming pets, their colours and their
// attribute points.
#include "net/CBusinessInterface.h"

#include "foundation/core/CBase64.h"
#include "net/ReplyFields.h"
#include "net/RequestFields.h"
#include "net/ResultCodes.h"

// Sends the role requests and keeps the role list, the selected pet and the balances in step with
// the replies. The selection is a pointer to a record inside roleList, so list and selection
// change together: RebuildRoleList keeps the nodes of known roles, and it and OnDelRole clear the
// pointer when its record goes. OnGetRoles has to fill the list before OnSelectRole can find a pet
// in it. The colour and attribute replies then write to that pet, if there is one.
bool CBusinessInterface::AdoptRole(int32_t kind, const std::string& nick, const RoleColours& colours)
{
    inputError_.clear();
    std::string utf8Nick;
    AnsiToUtf8(nick.c_str(), utf8Nick);
    // The check runs on the converted nick, since that is the text placed between the separators.
    if (!RefuseSeparators(utf8Nick, ";"))
        return false;
    return SendWithToken(kReqAdoptRole, [&](const std::string& token) {
        return Base64(token + ";" + std::to_string(kind) + ";" + utf8Nick + ";" + JoinNumbers(colours, true));
    });
}

bool CBusinessInterface::GetRoles()
{
    return SendWithToken(kReqGetRoles, [](const std::string& token) { return token; });
}

bool CBusinessInterface::SelectRole(int32_t roleId)
{
    return SendWithToken(kReqSelectRole,
                         [&](const std::string& token) { return token + ";" + std::to_string(roleId); });
}

bool CBusinessInterface::DelRole(int32_t roleId)
{
    return SendWithToken(kReqDelRole, [&](const std::string& token) { return token + ";" + std::to_string(roleId); });
}

// A caller that wants the usual layout must start its text with ';', because none is added here.
bool CBusinessInterface::ChgRoleNick(const std::string& text)
{
    // The caller's text follows the token as it stands, separator included.
    return SendWithToken(kReqChgRoleNick, [&](const std::string& token) { return token + text; });
}

bool CBusinessInterface::GetRoleAttrib()
{
    return SendWithToken(kReqGetRoleAttrib, [](const std::string& token) { return token; });
}

bool CBusinessInterface::ChangeColor(const RoleColours& colours)
{
    return SendWithToken(kReqChangeColor,
                         [&](const std::string& token) { return token + ";" + JoinNumbers(colours, false); });
}

// The five numbers are points to add, sent in the order of the parameters. The reply brings the
// resulting values, which OnAllocSkillPoint stores as they come.
bool CBusinessInterface::AllocSkillPoint(int32_t strength, int32_t agility, int32_t wisdom, int32_t fitness,
                                         int32_t charm)
{
    const int32_t increments[] = {strength, agility, wisdom, fitness, charm};
    return SendWithToken(kReqAllocSkillPoint,
                         [&](const std::string& token) { return token + ";" + JoinNumbers(increments, false); });
}

bool CBusinessInterface::ResetSkillPoint()
{
    return SendWithToken(kReqResetSkillPoint, [](const std::string& token) { return token; });
}

// The pointer stays valid while the role is in the list, since adding or removing other list nodes
// does not move it. An unknown id gives null.
RoleRecord* CBusinessInterface::FindRole(int32_t roleId)
{
    for (RoleRecord& role : roleList) {
        if (role.roleId == roleId)
            return &role;
    }
    return nullptr;
}

// Gives roleList the content and order of the parsed records. With roles 1, 2, 3 held and 3, 4
// parsed, the list becomes 3, 4: role 3 keeps its node, 4 is new, and 1 and 2 go. New records are
// moved out of the parsed vector, so the caller must not use it afterwards.
void CBusinessInterface::RebuildRoleList(std::vector<RoleRecord>& parsed)
{
    RoleList previous;
    // The swap empties roleList but keeps the old records alive in previous, where they can be
    // matched by id.
    previous.swap(roleList);
    for (RoleRecord& record : parsed) {
        auto kept = previous.end();
        for (auto it = previous.begin(); it != previous.end(); ++it) {
            if (it->roleId == record.roleId) {
                kept = it;
                break;
            }
        }
        if (kept == previous.end()) {
            roleList.push_back(std::move(record));
            continue;
        }
        // Moving the node keeps its address: pointers into it stay valid.
        roleList.splice(roleList.end(), previous, kept);
        AssignRoleFields(roleList.back(), record);
    }
    // What is left in previous is absent from the new list and is destroyed on return. The
    // selection must be cleared before that, or it would point to a freed record.
    for (const RoleRecord& gone : previous) {
        if (selectedRole == &gone)
            selectedRole = nullptr;
    }
}

// Every outcome except a complete list ends with an empty roleList, and so with no selected pet.
// The balances change only with a complete list.
void CBusinessInterface::OnGetRoles(uint16_t, const std::string& body)
{
    ReplyFieldList fields = SplitReply(body);
    std::vector<RoleRecord> parsed;
    int result = ReplyResult(fields);
    bool complete = false;
    int32_t gold = 0, badges = 0, copper = 0;
    // The result alone, or with one more field: no balances and no roles announced, nothing read.
    const bool bare = result == kResultOk && fields.size() <= 2;
    if (result == kResultOk && !bare) {
        FieldReader reader(fields, 1);
        size_t count = 0;
        complete = reader.Int(gold) && reader.Int(badges) && reader.Int(copper) &&
                   reader.Count(RoleRecord::kWireFields, count);
        size_t position = reader.Position();
        for (size_t i = 0; complete && i < count; ++i) {
            parsed.emplace_back();
            complete = ParseRoleRecord(position, parsed.back(), fields);
        }
    }
    if (!complete)
        parsed.clear();  // a failed or cut list leaves the list empty
    else {
        profile.gold = gold;
        profile.badges = badges;
        profile.copper = copper;
    }
    RebuildRoleList(parsed);
    // A bare reply never sets complete, so its result is passed on directly and not judged as a
    // cut list.
    Tell(kRepGetRoles, bare ? result : CheckedResult(result, complete));
}

void CBusinessInterface::OnSelectRole(uint16_t, const std::string& body)
{
    ReplyFieldList fields = SplitReply(body);
    int result = ReplyResult(fields);
    if (result != kResultOk) {
        // A refused selection keeps the pet the user had.
        Tell(kRepSelectRole, result);
        return;
    }
    // Everything is read before anything changes: a reply cut short changes nothing.
    FieldReader reader(fields, 1);
    int32_t roleId = 0;
    std::vector<PackageItem> package;
    std::vector<SkillRecord> skills;
    std::vector<LearnedWord> words;
    std::vector<int32_t> roleIds;
    bool complete = reader.Int(roleId);
    size_t position = reader.Position();
    // Both parsers advance the same index, so the skills are read from where the package ended.
    complete = complete && ParsePackageList(position, package, fields) && ParseSkillList(position, skills, fields);
    reader.Seek(position);
    size_t count = 0;
    complete = complete && reader.Count(4, count);
    // These groups of four fields are not used, but must be stepped over to reach the learned
    // words.
    if (complete)
        reader.Skip(4 * count);
    complete = complete && reader.Count(2, count);
    for (size_t i = 0; complete && i < count; ++i) {
        std::string encoded;
        LearnedWord word;
        reader.Text(encoded);
        reader.Int64(word.key);
        // A word is Base64 over UTF-8, so it is decoded and then converted to the ANSI code page.
        // The cut comes last because the limit applies to the converted bytes. An empty field
        // gives an empty word that still keeps its key.
        if (!encoded.empty()) {
            std::string utf8, ansi;
            PublicLib::CBase64().Decode(utf8, encoded);
            Utf8ToAnsi(utf8.c_str(), ansi);
            word.word = CutCodePageText(ansi, LearnedWord::kMaxWordBytes);
        }
        words.push_back(std::move(word));
    }
    complete = complete && reader.Count(1, count);
    // Another unused list, this time of single fields, lies before the role ids.
    if (complete)
        reader.Skip(count);
    complete = complete && reader.Count(1, count);
    for (size_t i = 0; complete && i < count; ++i) {
        roleIds.emplace_back();
        reader.Int(roleIds.back());
    }
    if (!complete) {
        Tell(kRepSelectRole, kResultFailed);
        return;
    }

    // An id that is not in roleList gives null: no pet is selected then, and the package, skills
    // and ids just read are dropped.
    selectedRole = FindRole(roleId);
    if (selectedRole) {
        // The lists replace the pet's old ones outright, unlike in OnUseItem, which merges into
        // them.
        selectedRole->package = std::move(package);
        selectedRole->skills = std::move(skills);
        selectedRole->roleIds = std::move(roleIds);
    }
    ReplaceLearnedWords(words);
    Tell(kRepSelectRole, kResultOk);
}

void CBusinessInterface::OnDelRole(uint16_t, const std::string& body)
{
    ReplyFieldList fields = SplitReply(body);
    int result = ReplyResult(fields);
    bool complete = fields.size() >= 2;
    if (result == kResultOk && complete) {
        int32_t roleId = ReadDecimal(fields[1]);
        for (auto it = roleList.begin(); it != roleList.end(); ++it) {
            if (it->roleId == roleId) {
                // The pointer is cleared before the erase frees its record. The loop must end
                // there too, as the iterator is no longer valid.
                if (selectedRole == &*it)
                    selectedRole = nullptr;
                roleList.erase(it);
                break;
            }
        }
    }
    Tell(kRepDelRole, CheckedResult(result, complete));
}

void CBusinessInterface::OnGetRoleAttrib(uint16_t, const std::string&)
{
    // The reply is never read.
    Tell(kRepGetRoleAttrib, kResultEmpty);
}

// Nine fields are needed, the result and eight colours: field 1 goes to values[32] and field 8 to
// values[39].
void CBusinessInterface::OnChangeColor(uint16_t, const std::string& body)
{
    ReplyFieldList fields = SplitReply(body);
    int result = ReplyResult(fields);
    bool complete = fields.size() >= 9;
    if (result == kResultOk && complete && selectedRole) {
        for (size_t i = 0; i < 8; ++i)
            selectedRole->values[32 + i] = ReadDecimal(fields[1 + i]);
    }
    Tell(kRepChangeColor, CheckedResult(result, complete));
}

// The result, the points left and sixteen values make 18 fields: field 2 goes to values[0] and
// field 17 to values[15].
void CBusinessInterface::OnAllocSkillPoint(uint16_t, const std::string& body)
{
    ReplyFieldList fields = SplitReply(body);
    int result = ReplyResult(fields);
    bool complete = fields.size() >= 18;
    if (result == kResultOk && complete && selectedRole) {
        selectedRole->skillPoints = ReadDecimal(fields[1]);
        for (size_t i = 0; i < 16; ++i)
            selectedRole->values[i] = ReadDecimal(fields[2 + i]);
    }
    Tell(kRepAllocSkillPoint, CheckedResult(result, complete));
}

// Three balances stand between the points and the values here, so 1 + 1 + 3 + 16 = 21 fields are
// needed and the values start at field 5. The balances are stored even when no pet is selected.
void CBusinessInterface::OnResetSkillPoint(uint16_t, const std::string& body)
{
    ReplyFieldList fields = SplitReply(body);
    int result = ReplyResult(fields);
    bool complete = fields.size() >= 21;
    if (result == kResultOk && complete) {
        profile.gold = ReadDecimal(fields[2]);
        profile.badges = ReadDecimal(fields[3]);
        profile.copper = ReadDecimal(fields[4]);
        if (selectedRole) {
            selectedRole->skillPoints = ReadDecimal(fields[1]);
            for (size_t i = 0; i < 16; ++i)
                selectedRole->values[i] = ReadDecimal(fields[5 + i]);
        }
    }
    Tell(kRepResetSkillPoint, CheckedResult(result, complete));
}
