// One row of the skill table "spell.txt"; the field names are the file's column names.
#pragma once

#include <cstdint>
#include <string>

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
