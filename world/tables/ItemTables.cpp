/*
 * Fills the item, spell, skill-event and event-definition tables from text. Items go through the
 * CSV parser and are read by cell position, while spells come from a loaded CTableCSV and are read
 * by column name. The other two are cut into lines and then pieces. Rows of the wrong shape are
 * skipped without a report here. Items and skill events start from an emptied map; spells and
 * event definitions are added to what the caller passes in.
 */
#include "world/tables/ItemTables.h"

#include <algorithm>

#include "behavior/board/Evt2Emotion.h"
#include "foundation/core/TextSplit.h"
#include "foundation/data/CParserCSV.h"
#include "foundation/data/CTableCSV.h"
#include "world/tables/TableNumbers.h"

namespace {

// ItemFromRow indexes cells up to 24 without checking, so ParseItemTable compares the row size
// with this first.
constexpr size_t kItemColumns = 25;

const char kBlanks[] = " \t\r\n\v\f";

std::string TrimRight(const std::string& s)
{
    size_t end = s.find_last_not_of(kBlanks);
    return end == std::string::npos ? std::string() : s.substr(0, end + 1);
}

std::string TrimLeft(const std::string& s)
{
    size_t begin = s.find_first_not_of(kBlanks);
    return begin == std::string::npos ? std::string() : s.substr(begin);
}

// Needs a full row of kItemColumns cells. The member numbers count columns from 1 and the indexes
// from 0, so value7 comes from cells[6].
ItemInfo ItemFromRow(const std::vector<std::string>& cells)
{
    ItemInfo item;
    item.id = TableInt(cells[0]);
    item.name = cells[1];
    item.text3 = cells[2];
    item.icon = cells[3];
    item.stackable = TableInt(cells[4]) != 0;
    item.type = TableInt(cells[5]);
    item.value7 = TableInt(cells[6]);
    item.subKind = TableInt(cells[7]);
    item.flag9 = TableInt(cells[8]) != 0;
    item.text10 = cells[9];
    for (int i = 0; i < 6; ++i)
        item.values11to16[i] = TableInt(cells[10 + i]);
    std::vector<std::string> pieces;
    // This one cell holds a list of its own; "3,,5" gives 3 and 5, as empty pieces are dropped.
    SplitByDelimiters(pieces, cells[16], ",");
    for (const std::string& piece : pieces)
        item.list17.push_back(TableInt(piece));
    for (int i = 0; i < 3; ++i)
        item.values18to20[i] = TableInt(cells[17 + i]);
    for (int i = 0; i < 5; ++i)
        item.texts21to25[i] = cells[20 + i];
    return item;
}

}  // namespace

bool ParseItemTable(const std::string& text, std::map<int, ItemInfo>& items)
{
    items.clear();
    CParserCSV parser;
    CParserCSV::Table rows;
    // SetText takes the length as an int, so the size is held at INT32_MAX to keep the cast from
    // wrapping.
    if (!parser.SetText(text.data(), static_cast<int>(std::min<size_t>(text.size(), INT32_MAX))) || !parser.Parse(rows))
        return false;
    for (size_t i = 1; i < rows.size(); ++i) {
        if (rows[i].size() != kItemColumns)
            continue;
        ItemInfo item = ItemFromRow(rows[i]);
        // emplace does nothing when the id is already there, which is why the first row wins.
        items.emplace(item.id, std::move(item));
    }
    return true;
}

void ReadSpellTable(CTableCSV& table, std::vector<SpellInfo>& spells)
{
    for (size_t row = 1; row < table.GetRowCount(); ++row) {
        SpellInfo spell;
        // Zeroed anew for each row, so a column that can't be read leaves 0 and not the value of
        // the row before.
        int numbers[9] = {};
        std::string texts[5];
        // The values land in the order of the names in this string, so the string, the array size
        // and the assignments below must change together.
        table.GetInts(static_cast<unsigned>(row), numbers,
                      "skill_id require_level copper req_skillid req_level training_time training_copper "
                      "decrease_hp emotion");
        table.GetStrings(static_cast<unsigned>(row), texts, "name skill_icon1 skill_icon2 skill_icon3 description");
        spell.skill_id = numbers[0];
        spell.require_level = numbers[1];
        spell.copper = numbers[2];
        spell.req_skillid = numbers[3];
        spell.req_level = numbers[4];
        spell.training_time = numbers[5];
        spell.training_copper = numbers[6];
        spell.decrease_hp = numbers[7];
        spell.emotion = numbers[8];
        spell.name = texts[0];
        spell.skill_icon1 = texts[1];
        spell.skill_icon2 = texts[2];
        spell.skill_icon3 = texts[3];
        spell.description = texts[4];
        spells.push_back(std::move(spell));
    }
    // Rows the caller already had are sorted along with the new ones. The stable sort keeps rows
    // with equal ids in the order they were added.
    std::stable_sort(spells.begin(), spells.end(),
                     [](const SpellInfo& a, const SpellInfo& b) { return a.skill_id < b.skill_id; });
}

void ParseSkillEvents(const std::string& text, std::map<std::string, std::string>& events)
{
    events.clear();
    std::vector<std::string> lines;
    SplitByDelimiters(lines, text, "\r\n");
    StripLines(lines, '/');
    for (const std::string& line : lines) {
        std::vector<std::string> pieces;
        if (SplitByDelimiters(pieces, line, ",") != 2)
            continue;
        // These calls trim the blanks on both sides of the comma: "hungry  ,  food" gives "hungry"
        // and "food".
        events.emplace(TrimRight(pieces[0]), TrimLeft(pieces[1]));
    }
}

void ParseEventDefs(const std::string& text, Evt2Emotion& table)
{
    std::vector<std::string> lines;
    SplitString(lines, text, "\r\n", true);
    for (const std::string& line : lines) {
        std::vector<std::string> pieces;
        // A heading line of eight words passes as well and becomes a definition whose numbers are
        // 0 where the words aren't numeric.
        if (SplitString(pieces, line, " ", true) < 8)
            continue;
        EventDef row;
        row.name = pieces[0];
        row.evtprio = TableInt(pieces[1]);
        row.evtaddtype = TableInt(pieces[2]);
        row.sad = TableInt(pieces[3]);
        row.smile = TableInt(pieces[4]);
        row.angry = TableInt(pieces[5]);
        row.mild = TableInt(pieces[6]);
        row.boring = TableInt(pieces[7]);
        // Add gets the name as the key, so a later line with the same name replaces the earlier
        // one.
        table.Add(row.name, row);
    }
}
