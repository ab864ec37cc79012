// Reading the item table ("Items.txt"), the skill table ("spell.txt"), the skill-event conditions
// ("skevent.txt") and the event definitions ("evtdefine.txt") from their text. GfxConfig fetches
// the entries and hands their text here.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "world/tables/ItemRecords.h"

class CTableCSV;
class Evt2Emotion;

// Empties `items`, then adds every row after the header that has exactly 25 cells, keyed by its
// id; a repeated id keeps the first row. False when the text is not valid CSV (the table stays
// empty).
bool ParseItemTable(const std::string& text, std::map<int, ItemInfo>& items);

// Appends one row per data row of the table, the cells read by column name (a missing column is
// reported by the table and leaves the field 0 or empty), then sorts all rows by skill id.
void ReadSpellTable(CTableCSV& table, std::vector<SpellInfo>& spells);

// Empties `events`, then reads "name, condition" lines ('/' starts a comment); a line that does
// not have exactly two pieces between commas is skipped, a repeated name keeps its first condition.
void ParseSkillEvents(const std::string& text, std::map<std::string, std::string>& events);

// Adds (or replaces) one definition per CR LF line of at least 8 words separated by blanks: the
// name, evtprio, evtaddtype and the changes of sad, smile, angry, mild and boring. Shorter lines
// are skipped. The table is not emptied.
void ParseEventDefs(const std::string& text, Evt2Emotion& table);
