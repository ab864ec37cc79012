// What the pet information window reads from the game tables: an item's tip texts and icon, and a
// fight skill's name and icon, and the level table the experience bar is drawn by. The program hands its tables to the
// window as it opens it; tests hand their own. Without any, slots stay empty, fight skills are not listed and the
// experience bar stays empty.
#pragma once

#include <string>

class PetLevelTable;

struct PetItemTexts {
    std::string name;
    std::string effect;
    std::string icon;  // an entry of "ui.zip"
    int requiredLevel = 0;
};

class PetInfoHost {
public:
    virtual ~PetInfoHost() = default;
    // False when the item table does not know the id.
    virtual bool FindItem(int itemId, PetItemTexts& out) = 0;
    // The skill's name and its icon for the experience; false when the skill table does not know it.
    virtual bool FindSkill(int skillId, int experience, std::string& name, std::string& icon) = 0;
    virtual const PetLevelTable& Levels() = 0;
};
