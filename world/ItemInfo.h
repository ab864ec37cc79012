// One row of the item table "Items.txt": what the package, the shop and the pet rules read of an
// item. Columns the program never reads are carried as they were read.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct ItemInfo {
    int32_t id = 0;            // column 1, the key of the table
    std::string name;          // column 2
    std::string text3;         // column 3
    std::string icon;          // column 4, the picture shown for the item
    bool stackable = false;    // column 5: one package entry with a count
    int32_t type = 0;          // column 6, the script value "itemtype"
    int32_t value7 = 0;        // column 7
    int32_t subKind = 0;       // column 8, filters the items of type 5
    bool flag9 = false;        // column 9
    std::string text10;        // column 10
    int32_t values11to16[6] = {};  // columns 11 to 16; the last is the level needed to use it
    std::vector<int32_t> list17;   // column 17, numbers between commas
    int32_t values18to20[3] = {};  // columns 18 to 20
    std::string texts21to25[5];    // columns 21 to 25; the second is the effect text

    int32_t RequiredLevel() const { return values11to16[5]; }
    const std::string& EffectText() const { return texts21to25[1]; }
};
