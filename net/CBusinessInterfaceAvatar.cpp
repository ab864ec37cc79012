// Avatar items on and off, crafting and its materials, the package, gold to copper and market
// offers.
#include "net/CBusinessInterface.h"

#include "net/ReplyFields.h"
#include "net/RequestFields.h"
#include "net/ResultCodes.h"

#include <algorithm>
#include <cstdlib>

namespace {

// Slots are numbered from 1, and the item worn in slot s is kept in values[15 + s]: slot 1 uses
// values[16] and slot 16 uses values[31]. The first sixteen values are a separate block, which
// OnTakeAvatar refreshes from the reply.
constexpr size_t kAvatarSlots = 16;

// The result points into the package vector, so adding or erasing an entry can leave it dangling;
// use it before the package changes. A null pet gives null, which lets handlers call this with no
// pet selected.
PackageItem* FindEntry(RoleRecord* pet, int32_t entryId)
{
    if (!pet)
        return nullptr;
    for (PackageItem& item : pet->package) {
        if (item.entryId == entryId)
            return &item;
    }
    return nullptr;
}

// The absolute value of an entry id; the most negative one has none and names no entry.
int32_t EntryOf(int32_t signedId)
{
    // Negating INT32_MIN overflows a signed integer, which is undefined, so that value is tested
    // first. Both 7 and -7 give 7.
    return signedId < 0 ? (signedId == INT32_MIN ? 0 : -signedId) : signedId;
}

}  // namespace

// Nothing is put on or taken off here: the pet changes once OnTakeAvatar has read the reply.
bool CBusinessInterface::TakeAvatar(const std::vector<int32_t>& entries)
{
    return SendWithToken(kReqTakeAvatar, [&](const std::string& token) {
        return token + ";" + std::to_string(entries.size()) + ";" + JoinNumbers(entries, true, ',');
    });
}

// Only the recipe is named. The items gained and the materials used come back in the reply, and
// OnExchange applies both to the package.
bool CBusinessInterface::Exchange(int32_t recipeId)
{
    return SendWithToken(kReqExchange,
                         [&](const std::string& token) { return token + ";" + std::to_string(recipeId); });
}

// The key alone is handed to SendMap, where the neighbouring requests build their body around a
// token.
bool CBusinessInterface::CombineItems(int32_t key)
{
    return SendMap(kReqCombineItems, std::to_string(key));
}

bool CBusinessInterface::GetPackage()
{
    return SendWithToken(kReqGetPackage, [](const std::string& token) { return token; });
}

bool CBusinessInterface::Gold2Copper(int32_t amount)
{
    return SendWithToken(kReqGold2Copper,
                         [&](const std::string& token) { return token + ";" + std::to_string(amount); });
}

bool CBusinessInterface::SendItemToMarket(const MarketOffer& offer)
{
    // A message left by an earlier refusal must not be taken for one about this offer.
    inputError_.clear();
    // Fields are joined with ';', so one inside the offer text would read as the start of another
    // field.
    if (!RefuseSeparators(offer.offerText, ";"))
        return false;
    const int32_t values[] = {offer.offerValue1, offer.offerValue2, offer.offerValue3, offer.offerValue4};
    return SendWithToken(kReqSendItemToMarket, [&](const std::string& token) {
        return token + ";" + JoinNumbers(values, false) + ";" + offer.offerText;
    });
}

// The lists are copies, so a later crafting does not change what the caller holds. The return is
// true even when nothing has been crafted.
bool CBusinessInterface::GetExchangeResult(std::vector<PackageItem>& gained, std::vector<PackageItem>& consumed,
                                           int32_t& outcome) const
{
    gained = exchangeGained;
    consumed = exchangeConsumed;
    outcome = exchangeOutcome;
    return true;
}

// After a reply of one field the list is empty while the three values still hold what an earlier
// reply put there.
bool CBusinessInterface::GetCombineResult(std::vector<std::pair<int32_t, int32_t>>& list, int32_t& value1,
                                          int32_t& value2, int32_t& value3) const
{
    list = combineList;
    value1 = combineValue1;
    value2 = combineValue2;
    value3 = combineValue3;
    return true;
}

void CBusinessInterface::OnTakeAvatar(uint16_t, const std::string& body)
{
    ReplyFieldList fields = SplitReply(body);
    int result = ReplyResult(fields);
    if (result != kResultOk) {
        Tell(kRepTakeAvatar, result);
        return;
    }
    // result; 16 values; put-on mark [entry; item; slot]; take-off mark [entry; unused; slot].
    FieldReader reader(fields, 1);
    bool complete = reader.Has(16);
    // The values are only stepped over here. They are copied further down, once the marks have
    // been read as well.
    reader.Skip(16);
    int32_t marks[2] = {};
    int32_t changes[2][3] = {};
    // Entry, item and slot follow a mark only when it is 1. With marks 1 and 0 the reader takes
    // four fields for the first and one for the second.
    for (int i = 0; i < 2 && complete; ++i) {
        complete = reader.Int(marks[i]);
        if (complete && marks[i] == 1)
            complete = reader.Int(changes[i][0]) && reader.Int(changes[i][1]) && reader.Int(changes[i][2]);
    }
    if (!complete) {
        Tell(kRepTakeAvatar, kResultFailed);
        return;
    }
    if (selectedRole) {
        for (size_t i = 0; i < 16; ++i)
            selectedRole->values[i] = ReadDecimal(fields.At(1 + i));
    }
    // Take-off first, so that both marks on one slot leave the new item there. A slot outside
    // 1 to 16 names no avatar slot: the entry's mark changes, no slot is written.
    const int order[2] = {1, 0};
    for (int i : order) {
        if (marks[i] != 1)
            continue;
        // The id is matched by its absolute value, whatever its sign. If the package holds no such
        // entry, or no pet is selected, the whole mark is skipped, slot included.
        PackageItem* entry = FindEntry(selectedRole, EntryOf(changes[i][0]));
        if (!entry)
            continue;
        bool putOn = i == 0;
        entry->equipped = putOn ? 1 : 0;
        int32_t slot = changes[i][2];
        // Putting item 70 on in slot 3 writes 70 to values[18]; taking it off writes 0 there.
        if (slot >= 1 && slot <= static_cast<int32_t>(kAvatarSlots))
            selectedRole->values[15 + slot] = putOn ? changes[i][1] : 0;
    }
    Tell(kRepTakeAvatar, kResultOk);
}

// A gained entry carries the new total of its stack, while a used pair carries an amount to
// subtract. Until the reply has been read in full, only the gained list changes.
void CBusinessInterface::OnExchange(uint16_t, const std::string& body)
{
    exchangeGained.clear();
    ReplyFieldList fields = SplitReply(body);
    int result = ReplyResult(fields);
    // The shortest full reply has seven fields: result, outcome, three balances and two counts of
    // zero.
    if (fields.size() <= 6) {
        Tell(kRepExchange, result);
        return;
    }
    // result; outcome; gold; badges; copper; k entries; m pairs (entry id, count).
    FieldReader reader(fields, 1);
    int32_t outcome = 0, gold = 0, badges = 0, copper = 0;
    // The size test above already ensures that fields 1 to 4 are there.
    reader.Int(outcome);
    reader.Int(gold);
    reader.Int(badges);
    reader.Int(copper);
    std::vector<PackageItem> gained;
    // ParsePackageList advances a plain index, not the reader, so the position is handed over and
    // given back with Seek. Without the Seek the reader would take the entries for the pairs.
    size_t position = reader.Position();
    bool complete = ParsePackageList(position, gained, fields);
    reader.Seek(position);
    size_t count = 0;
    std::vector<std::pair<int32_t, int32_t>> used;
    complete = complete && reader.Count(2, count) && reader.Pairs(count, used);
    if (!complete) {
        Tell(kRepExchange, CheckedResult(result, false));
        return;
    }

    // The consumed list describes the last crafting only, as the window reads it.
    exchangeConsumed.clear();
    exchangeOutcome = outcome;
    profile.gold = gold;
    profile.badges = badges;
    profile.copper = copper;
    for (PackageItem& item : gained) {
        if (PackageItem* held = FindEntry(selectedRole, item.entryId)) {
            // The old count must be saved before the overwrite: a stack of 3 reported as 5 is
            // stored as 5 and listed as a gain of 2.
            int32_t before = held->count;
            *held = item;
            item.count = SubWrapped(item.count, before);  // the gain shows the increase
        } else if (selectedRole) {
            selectedRole->package.push_back(item);
        }
        exchangeGained.push_back(item);
    }
    // Gains are stored before materials are taken, so an entry in both lists has its new total
    // reduced, not overwritten afterwards.
    for (const auto& pair : used) {
        PackageItem consumed;
        consumed.entryId = pair.first;
        consumed.count = pair.second;
        exchangeConsumed.push_back(consumed);
        if (!selectedRole)
            continue;
        auto& package = selectedRole->package;
        auto it =
            std::find_if(package.begin(), package.end(), [&](const PackageItem& p) { return p.entryId == pair.first; });
        if (it == package.end())
            continue;
        it->count = SubWrapped(it->count, pair.second);
        // A stack of 2 with 2 used reaches 0 and is removed. Erasing invalidates iterators, so
        // each pair searches the package afresh.
        if (it->count < 1)
            package.erase(it);
    }
    Tell(kRepExchange, result);
}

// One field is a bare result; none, two or three are told as kResultEmpty; four or more are read
// as a result, three values and a counted list of pairs.
void CBusinessInterface::OnCombineItems(uint16_t, const std::string& body)
{
    ReplyFieldList fields = SplitReply(body);
    size_t n = fields.size();
    if (n == 1) {
        combineList.clear();
        Tell(kRepCombineItems, ReadDecimal(fields[0]));
        return;
    }
    if (n <= 3) {
        Tell(kRepCombineItems, kResultEmpty);
        return;
    }
    int result = ReadDecimal(fields[0]);
    FieldReader reader(fields, 4);
    size_t count = 0;
    // The count is read before anything is stored, so a failure here leaves the last list and
    // values in place.
    if (!reader.Count(2, count)) {
        Tell(kRepCombineItems, CheckedResult(result, false));
        return;
    }
    combineList.clear();
    combineValue1 = ReadDecimal(fields[1]);
    combineValue2 = ReadDecimal(fields[2]);
    combineValue3 = ReadDecimal(fields[3]);
    reader.Pairs(count, combineList);
    Tell(kRepCombineItems, result);
}

void CBusinessInterface::OnGetPackage(uint16_t, const std::string& body)
{
    ReplyFieldList fields = SplitReply(body);
    if (fields.empty()) {
        Tell(kRepGetPackage, kResultEmpty);
        return;
    }
    int result = ReadDecimal(fields[0]);
    // The last entry's text may be empty: a body ending with ';' still holds that field.
    size_t total = fields.WithEmptyLast();
    int32_t count = total >= 2 ? ReadDecimal(fields.At(1)) : 0;
    // Only a body of exactly the counted entries replaces the package, whatever the result.
    bool exact = total >= 2 && count >= 0 && (total - 2) % 6 == 0 && (total - 2) / 6 == static_cast<size_t>(count);
    // Each entry takes six fields after the result and the count, so 2 entries need exactly 2 + 12
    // = 14. With 15 fields the package stays as it is, yet the reply is not counted as short.
    if (exact && selectedRole) {
        // Parsing starts at field 1 because the list begins with its own count.
        size_t position = 1;
        ParsePackageList(position, selectedRole->package, fields);
    }
    // Fewer fields than the entries counted are a reply cut short.
    bool shortReply = total >= 2 && (count < 0 || (total - 2) / 6 < static_cast<size_t>(count));
    Tell(kRepGetPackage, CheckedResult(result, !shortReply));
}

// Gold and copper arrive as new totals, not as differences, and replace the stored ones. A single
// field carries just a result and leaves both alone.
void CBusinessInterface::OnGold2Copper(uint16_t, const std::string& body)
{
    ReplyFieldList fields = SplitReply(body);
    int result = ReplyResult(fields);
    if (fields.size() == 2) {
        Tell(kRepGold2Copper, CheckedResult(result, false));  // the copper is missing: nothing changes
        return;
    }
    if (fields.size() >= 3) {
        profile.gold = ReadDecimal(fields[1]);
        profile.copper = ReadDecimal(fields[2]);
    }
    Tell(kRepGold2Copper, result);
}
