/*
 * Turns the rows of a game table into GameInfo records, fetching the numbers and the texts of each
 * row in two calls by column name.
 */
#include "game/activity/GameInfo.h"

#include "foundation/data/CTableCSV.h"

std::vector<GameInfo> ReadGameTable(CTableCSV& table)
{
    std::vector<GameInfo> games;
    // Row 0 holds the column names.
    for (unsigned row = 1; row < table.GetRowCount(); ++row) {
        GameInfo game;
        // Fresh zeros for each row keep a missing cell from taking the previous row's value.
        int numbers[5] = {0, 0, 0, 0, 0};
        table.GetInts(row, numbers, "game_int_id require_level power emotion cost_copper");
        game.id = numbers[0];
        game.requiredLevel = numbers[1];
        game.power = numbers[2];
        game.emotion = numbers[3];
        game.cost = numbers[4];
        std::string texts[5];
        table.GetStrings(row, texts, "name game_icon game_path game_html intro");
        game.name = texts[0];
        game.icon = texts[1];
        game.movie = texts[2];
        game.page = texts[3];
        game.intro = texts[4];
        games.push_back(game);
    }
    return games;
}
