// One row of the mini-game table "game.txt" of "config.zip", and the table read in row order.
#pragma once

#include <string>
#include <vector>

class CTableCSV;

struct GameInfo {
    int id = 0;             // "game_int_id": the game number the game window gets
    int requiredLevel = 0;  // "require_level"
    int power = 0;          // "power": least stamina
    int emotion = 0;        // "emotion": least mood figure
    int cost = 0;           // "cost_copper": shown only
    std::string name;       // "name"
    std::string icon;       // "game_icon"
    std::string movie;      // "game_path": below the data folder
    std::string page;       // "game_html": the game window's page in "ui.zip"
    std::string intro;      // "intro"
};

// One entry per row after the header row, in table order; missing cells read as 0 or empty.
std::vector<GameInfo> ReadGameTable(CTableCSV& table);
