// The rows of the item table ("Items.txt") and the skill table ("spell.txt"): the world loads them,
// the game windows read them through their shell.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// One row of "Items.txt"; the comments give its column (counted from 1).
struct ItemInfo {
    int32_t id = 0;                // 1
    std::string name;              // 2
    std::string text3;             // 3
    std::string icon;              // 4
    bool stackable = false;        // 5
    int32_t type = 0;              // 6
    int32_t value7 = 0;            // 7
    int32_t subKind = 0;           // 8
    bool flag9 = false;            // 9
    std::string text10;            // 10
    int32_t values11to16[6] = {};  // 11 to 16; the last is the level needed to use the item
    std::vector<int32_t> list17;   // 17
    int32_t values18to20[3] = {};  // 18 to 20
    std::string texts21to25[5];    // 21 to 25; 22 is the effect text
};

// One row of "spell.txt", named by the file's header row.
struct SpellInfo {
    int32_t skill_id = 0;
    int32_t require_level = 0;
    int32_t copper = 0;
    int32_t req_skillid = 0;
    int32_t req_level = 0;
    int32_t training_time = 0;
    int32_t training_copper = 0;
    int32_t decrease_hp = 0;
    int32_t emotion = 0;
    std::string name;
    std::string skill_icon1;
    std::string skill_icon2;
    std::string skill_icon3;
    std::string description;
};
