// Buying, selling, giving and using items. Replies are read whole before anything changes: a reply
// cut short is a failure and leaves the balances and the package as they were.
#include "net/CBusinessInterface.h"

#include "net/ReplyFields.h"
#include "net/ResultCodes.h"

#include <algorithm>

// Builds the requests to buy, sell, give and use items, and applies the buy, sell and use replies
// to the balances and the selected pet's package. Sending changes neither; that waits for the
// reply. Deliveries from buying and using pass through MergeIntoPackage, which adds counts, while
// a sale takes off one unit for each id listed. GetBuyResult copies out what the last buy reply
// left. Without a selected pet the balances are still stored, but the package changes are dropped.
bool CBusinessInterface::BuyItem(const std::vector<PurchaseLine>& lines)
{
    return SendWithToken(kReqBuyItem, [&](const std::string& token) {
        std::string body = token + ";" + std::to_string(lines.size()) + ";";
        for (const PurchaseLine& line : lines)
            body += std::to_string(line.shop) + ";" + std::to_string(line.itemId) + ";" +
                    std::to_string(line.quantity) + ";";
        return body;
    });
}

bool CBusinessInterface::SellItem(const std::vector<int32_t>& entryIds)
{
    // A sale of nothing is refused without sending, whereas PresentItem takes an empty list as
    // already done and returns true.
    if (entryIds.empty())
        return false;
    return SendWithToken(kReqSellItem, [&](const std::string& token) {
        std::string body = token + ";" + std::to_string(entryIds.size()) + ";";
        for (int32_t id : entryIds)
            body += std::to_string(id) + ";";
        return body;
    });
}

bool CBusinessInterface::PresentItem(const std::string& recipient, const std::vector<GiftLine>& lines)
{
    inputError_.clear();
    if (lines.empty())
        return true;
    // The recipient is a field of its own between semicolons, so a ';' in it would shift the count
    // and the gift lines after it.
    if (!RefuseSeparators(recipient, ";"))
        return false;
    return SendWithToken(kReqPresentItem, [&](const std::string& token) {
        std::string body = token + ";" + recipient + ";" + std::to_string(lines.size()) + ";";
        for (size_t i = 0; i < lines.size(); ++i) {
            // The mark stands between lines only: two gifts give "1,10,2&&4,11,1", with none at
            // either end.
            if (i)
                body += "&&";
            body += std::to_string(lines[i].entryId) + "," + std::to_string(lines[i].itemId) + "," +
                    std::to_string(lines[i].count);
        }
        return body;
    });
}

bool CBusinessInterface::UseItem(int32_t entryId)
{
    return SendWithToken(kReqUseItem, [&](const std::string& token) { return token + ";" + std::to_string(entryId); });
}

// Both lists are emptied as soon as the next buy reply arrives, even a refusal, so copy them
// before buying again. The return is true even when they are empty.
bool CBusinessInterface::GetBuyResult(std::vector<PackageItem>& bought,
                                      std::vector<std::pair<int32_t, int32_t>>& failed) const
{
    bought = boughtItems;
    failed = failedPurchases;
    return true;
}

// The delivered count is an increase: 3 held and 2 delivered make 5. An id not yet held is
// appended, and since the search covers appended entries too, a new id delivered twice ends up as
// one entry.
void CBusinessInterface::MergeIntoPackage(const std::vector<PackageItem>& delivered)
{
    if (!selectedRole)
        return;
    std::vector<PackageItem>& package = selectedRole->package;
    for (const PackageItem& item : delivered) {
        bool matched = false;
        for (PackageItem& held : package) {
            if (held.entryId == item.entryId) {
                held.count = AddWrapped(held.count, item.count);
                matched = true;
            }
        }
        if (!matched)
            package.push_back(item);
    }
}

void CBusinessInterface::OnBuyItem(uint16_t, const std::string& body)
{
    // Cleared before the result is looked at, so that a refused purchase does not show the items
    // of an earlier one.
    boughtItems.clear();
    failedPurchases.clear();
    ReplyFieldList fields = SplitReply(body);
    int result = ReplyResult(fields);
    if (result != kResultOk) {
        Tell(kRepBuyItem, result);
        return;
    }
    // result; gold; badges; copper; m; m entries; k; k pairs.
    FieldReader reader(fields, 1);
    int32_t gold = 0, badges = 0, copper = 0;
    std::vector<PackageItem> delivered;
    // The chain stops at the first field that cannot be read, and every later step tests complete
    // before it goes on.
    bool complete = reader.Int(gold) && reader.Int(badges) && reader.Int(copper);
    size_t position = reader.Position();
    complete = complete && ParsePackageList(position, delivered, fields);
    // The reader has not moved while the entries were parsed; it must be set behind them to find
    // the count of failures.
    reader.Seek(position);
    size_t failures = 0;
    complete = complete && reader.Count(2, failures);
    if (!complete) {
        Tell(kRepBuyItem, kResultFailed);
        return;
    }

    // The required parts have all been read by now, so the balances and the package change
    // together or not at all.
    profile.gold = gold;
    profile.badges = badges;
    profile.copper = copper;
    boughtItems = delivered;
    MergeIntoPackage(delivered);
    // The failed units are taken only from a body that ends with them.
    if (reader.Position() + 2 * failures == fields.size())
        reader.Pairs(failures, failedPurchases);
    Tell(kRepBuyItem, kResultOk);
}

// Field 4 is the count and the ids start at field 5. The loop goes by the fields present, not by
// that count. Each id takes off one unit, so a stack of 3 listed twice keeps 1.
void CBusinessInterface::OnSellItem(uint16_t, const std::string& body)
{
    // Every field counts here, an empty last one too (it reads as id 0).
    ReplyFieldList fields = SplitReplyKeepEmpty(body, ';');
    if (fields.size() < 2) {
        Tell(kRepSellItem, kResultEmpty);
        return;
    }
    int result = ReadDecimal(fields[0]);
    // The balances come even with a refusal; a body without them and the count changes nothing.
    if (fields.size() < 5) {
        Tell(kRepSellItem, CheckedResult(result, false));
        return;
    }
    profile.gold = ReadDecimal(fields[1]);
    profile.badges = ReadDecimal(fields[2]);
    profile.copper = ReadDecimal(fields[3]);
    if (selectedRole) {
        std::vector<PackageItem>& package = selectedRole->package;
        for (size_t i = 5; i < fields.size(); ++i) {
            int32_t id = ReadDecimal(fields[i]);
            auto it =
                std::find_if(package.begin(), package.end(), [id](const PackageItem& p) { return p.entryId == id; });
            if (it == package.end())
                continue;
            // The last unit takes the entry with it, so that no stack of 0 stays in the package.
            // An id that is not held is passed over.
            if (it->count <= 1)
                package.erase(it);
            else
                --it->count;
        }
    }
    Tell(kRepSellItem, result);
}

// The balances, the pet record, two lists of pairs and the deliveries are gathered in locals
// first, because a failure in any of them must leave the live pet and the balances untouched.
void CBusinessInterface::OnUseItem(uint16_t, const std::string& body)
{
    ReplyFieldList fields = SplitReply(body);
    if (fields.size() <= 3) {
        Tell(kRepUseItem, kResultEmpty);
        return;
    }
    int result = ReadDecimal(fields[0]);
    if (result != kResultOk) {
        Tell(kRepUseItem, result);
        return;
    }
    FieldReader reader(fields, 1);
    int32_t gold = 0, badges = 0, copper = 0;
    // One field between the balances and the pet record is not used. Has(1) makes its absence
    // count as a cut reply, and the Skip puts the reader on the record.
    bool complete = reader.Int(gold) && reader.Int(badges) && reader.Int(copper) && reader.Has(1);
    reader.Skip(1);
    // A scratch record: parsing straight into the selected pet would leave it half changed if a
    // later part were missing.
    RoleRecord pet;
    size_t position = reader.Position();
    complete = complete && ParseRoleRecord(position, pet, fields);
    reader.Seek(position);
    size_t count = 0;
    std::vector<std::pair<int32_t, int32_t>> skillPairs, idPairs;
    // The same count variable serves both lists, one after the other; each Count call sets it for
    // the Pairs call beside it.
    complete = complete && reader.Count(2, count) && reader.Pairs(count, skillPairs);
    complete = complete && reader.Count(2, count) && reader.Pairs(count, idPairs);
    std::vector<PackageItem> delivered;
    position = reader.Position();
    complete = complete && ParsePackageList(position, delivered, fields);
    reader.Seek(position);
    int32_t kind = 0;
    // The closing field decides how much must follow: kind 2 needs two more fields.
    complete = complete && reader.Int(kind);
    if (kind == 2)
        complete = complete && reader.Has(2);  // a number and a text, not used
    if (!complete) {
        Tell(kRepUseItem, kResultFailed);
        return;
    }

    profile.gold = gold;
    profile.badges = badges;
    profile.copper = copper;
    if (selectedRole) {
        // The record is assigned first, then the skills, ids and items are merged into the pet's
        // own lists below.
        AssignRoleFields(*selectedRole, pet);
        // A pair names a skill by its first number and carries its second value.
        for (const auto& pair : skillPairs) {
            auto& skills = selectedRole->skills;
            auto it = std::find_if(skills.begin(), skills.end(),
                                   [&](const SkillRecord& s) { return s.skillId == pair.first; });
            if (it != skills.end()) {
                it->skillValue2 = pair.second;
            } else {
                SkillRecord added;
                // A skill not yet known has only the pair to go by, so the id fills two fields:
                // the pair 12 and 3 gives skillValue 12, skillId 12 and skillValue2 3.
                added.skillValue = pair.first;
                added.skillId = pair.first;
                added.skillValue2 = pair.second;
                skills.push_back(added);
            }
        }
        // Only the first number of each pair is used, and an id the pet already has is not added
        // again.
        for (const auto& pair : idPairs) {
            auto& ids = selectedRole->roleIds;
            if (std::find(ids.begin(), ids.end(), pair.first) == ids.end())
                ids.push_back(pair.first);
        }
        MergeIntoPackage(delivered);
    }
    Tell(kRepUseItem, kResultOk);
}
