// The item, skill, skill-event and event-definition loaders of GfxConfig.
#include "world/GfxConfig.h"

#include "foundation/data/CTableCSV.h"
#include "world/WorldMgr.h"
#include "world/tables/ItemTables.h"

// Fills the item, skill and event tables through their table readers. A missing entry leaves items
// and skill events empty, since both are cleared before the read, but keeps the skills and event
// definitions already loaded.
bool GfxConfig::LoadItems(WorldMgr& world, const std::string& entry)
{
    world.items.clear();
    std::string text;
    if (!ReadByName(entry, text))
        return false;
    return ParseItemTable(text, world.items);
}

void GfxConfig::LoadSpells(WorldMgr& world, const std::string& entry)
{
    try {
        // Opening and reading share the try, so a const char* thrown by either ends the load
        // without telling the caller.
        CTableCSV table("config.zip", entry.c_str());
        ReadSpellTable(table, world.spells);
    } catch (const char*) {
        // A missing entry leaves the skill table as it was.
    }
}

void GfxConfig::LoadSkillEvents(WorldMgr& world, const std::string& entry)
{
    world.skillEvents.clear();
    std::string text;
    if (ReadArchiveText("config.zip", entry, text))
        ParseSkillEvents(text, world.skillEvents);
}

bool GfxConfig::LoadEventDefs(WorldMgr& world, const std::string& entry)
{
    std::string text;
    if (!ReadByName(entry, text))
        return false;
    ParseEventDefs(text, world.eventTable);
    return true;
}
