// Player search in both forms, travel partners and the heartbeat.
#include "net/CBusinessInterface.h"

#include "foundation/core/CTokenizer.h"
#include "net/ReplyFields.h"
#include "net/ResultCodes.h"

#include <algorithm>

namespace {

// An empty criterion goes out as the word null, so its place between the separators is never
// blank.
std::string TextOrNull(const std::string& text)
{
    return text.empty() ? std::string("null") : text;
}

// Sexes go as "3" for any, "1" for positive, "0" for 0; limits as the number or "0".
std::string SexField(int32_t sex)
{
    return sex < 0 ? "3" : (sex > 0 ? "1" : "0");
}

std::string LimitField(int32_t value)
{
    return std::to_string(value > 0 ? value : 0);
}

}  // namespace

// Nine fields in a fixed order, each closed by ';', so a caller can append to them directly. With
// no names, both sexes negative and all limits 0, the result is "null;null;3;0;0;0;3;0;0;".
std::string CBusinessInterface::CriteriaFields(const SearchCriteria& c)
{
    const std::string parts[] = {TextOrNull(c.province),   TextOrNull(c.city),        SexField(c.userSex),
                                 LimitField(c.userAgeMin), LimitField(c.userAgeMax),  LimitField(c.petType),
                                 SexField(c.petSex),       LimitField(c.petLevelMin), LimitField(c.petLevelMax)};
    std::string out;
    for (const std::string& part : parts)
        out += part + ";";
    return out;
}

bool CBusinessInterface::SearchUserEx(const SearchCriteria& criteria)
{
    return SendWithToken(kReqSearchUserEx,
                         [&](const std::string& token) { return token + ";" + CriteriaFields(criteria); });
}

bool CBusinessInterface::Travel(const SearchCriteria& criteria, int32_t count)
{
    return SendWithToken(kReqTravel, [&](const std::string& token) {
        // No separator is needed before the count, because CriteriaFields already ends with one.
        return token + ";" + CriteriaFields(criteria) + std::to_string(count) + ";";
    });
}

bool CBusinessInterface::SearchUser(const std::string& account, const std::string& userNick, const std::string& petNick)
{
    inputError_.clear();
    // A search needs at least one of the three names; with none, nothing is sent.
    if (account.empty() && userNick.empty() && petNick.empty())
        return false;
    // The names are checked before they are joined, as afterwards a ';' inside one could not be
    // told from a separator.
    if (!RefuseSeparators(account, ";") || !RefuseSeparators(userNick, ";") || !RefuseSeparators(petNick, ";"))
        return false;
    return SendWithToken(kReqSearchUser, [&](const std::string& token) {
        std::string joined =
            token + ";" + TextOrNull(account) + ";" + TextOrNull(userNick) + ";" + TextOrNull(petNick) + ";";
        std::string utf8;
        // The joined line is converted as a whole and then encoded, so the token and the
        // separators are inside the Base64 text too.
        AnsiToUtf8(joined.c_str(), utf8);
        return Base64(utf8);
    });
}

// The reply id is passed on to Tell, where the other handlers name a fixed one, so this code can
// serve more than one kind of reply. Old results are dropped even when the new reply is a failure.
void CBusinessInterface::OnSearchUser(uint16_t replyId, const std::string& body)
{
    ReplyFieldList fields = SplitReply(body);
    searchResults.clear();
    int result = kResultFailed;  // no field, or a result with one field only
    if (fields.size() == 1 || fields.size() >= 3)
        result = ReadDecimal(fields[0]);
    // Field 1 is not read; the entries start at field 2.
    for (size_t i = 2; i < fields.size(); ++i)
        searchResults.push_back(fields[i]);
    Tell(replyId, result);
}

// An empty body keeps the partners found before; any other reply replaces them.
void CBusinessInterface::OnTravel(uint16_t, const std::string& body)
{
    ReplyFieldList fields = SplitReply(body);
    if (fields.empty()) {
        Tell(kRepTravel, kResultEmpty);
        return;
    }
    int result = ReadDecimal(fields[0]);
    travelResults.clear();
    bool complete = true;
    // A result alone is a complete reply without partners. Once a second field exists, it is read
    // as the count of entries.
    if (fields.size() > 1) {
        FieldReader reader(fields, 1);
        size_t count = 0;
        complete = reader.Count(1, count);
        PublicLib::CTokenizer tokenizer;
        for (size_t i = 0; complete && i < count; ++i) {
            std::string entry;
            reader.Text(entry);
            // An entry "12,5" becomes the pair 12 and 5, while "12" or "1,2,3" is left out without
            // failing the reply.
            std::vector<std::string> parts = tokenizer.Split(entry, ',');
            if (parts.size() == 2)  // other entries are skipped
                travelResults.emplace_back(ReadDecimal(parts[0]), ReadDecimal(parts[1]));
        }
        // A list that fails part way is not kept in part.
        if (!complete)
            travelResults.clear();
    }
    Tell(kRepTravel, CheckedResult(result, complete));
}

// The reply brings play time, balances, the pet record and package entries as they now stand, so
// they overwrite the stored state instead of adding to it.
void CBusinessInterface::OnHeartBeat(uint16_t, const std::string& body)
{
    ReplyFieldList fields = SplitReply(body);
    int result = ReplyResult(fields);
    if (result != kResultOk) {
        Tell(kRepHeartBeat, result);
        return;
    }
    // Everything is read before anything changes: a reply cut short changes nothing.
    FieldReader reader(fields, 1);
    int32_t playTime = 0, gold = 0, badges = 0, copper = 0;
    bool complete = reader.Int(playTime) && reader.Int(gold) && reader.Int(badges) && reader.Int(copper);
    // The record is parsed into a local, so the selected pet is not touched if the entries after
    // it are cut short.
    RoleRecord pet;
    size_t position = reader.Position();
    complete = complete && ParseRoleRecord(position, pet, fields);
    reader.Seek(position);
    size_t count = 0;
    complete = complete && reader.Count(3, count);
    // Groups of three fields that are not used lie between the record and the package entries.
    if (complete)
        reader.Skip(3 * count);
    std::vector<PackageItem> delivered;
    // No Seek is needed after this list, as nothing behind it is read.
    position = reader.Position();
    complete = complete && ParsePackageList(position, delivered, fields);
    if (!complete) {
        Tell(kRepHeartBeat, kResultFailed);
        return;
    }

    playTimeMs = playTime;
    profile.gold = gold;
    profile.badges = badges;
    profile.copper = copper;
    // Without a selected pet the record and the entries have nowhere to go.
    if (selectedRole) {
        AssignRoleFields(*selectedRole, pet);
        // An entry the package already holds (same entry id) is brought up to date, never
        // listed twice.
        for (PackageItem& item : delivered) {
            auto same = std::find_if(selectedRole->package.begin(), selectedRole->package.end(),
                                     [&](const PackageItem& held) { return held.entryId == item.entryId; });
            // The entry is replaced, not added up: 3 held and 5 delivered leave 5, where
            // MergeIntoPackage would make it 8. Since push_back can move the package, each item
            // searches it again.
            if (same != selectedRole->package.end())
                *same = std::move(item);
            else
                selectedRole->package.push_back(std::move(item));
        }
    }
    Tell(kRepHeartBeat, kResultOk);
}
