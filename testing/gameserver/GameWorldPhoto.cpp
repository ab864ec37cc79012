// The accounts of the photo windows: "snapper1" owns three photo backgrounds among other items and
// wears a yellow hat with a straw hat in its wardrobe, "snapper2" owns one background and
// "snapper3" none (password "snap123", pets 821 to 823).
#include "testing/gameserver/GameWorld.h"

#include <string>
#include <vector>

namespace gameserver {

void GameWorld::AddPhotoAccounts()
{
    const std::vector<std::vector<std::string>> packages = {
        {"8201;515001;0;0;1;", "8202;9501;0;0;2;", "8203;515003;0;0;1;", "8204;515005;0;0;1;", "8205;31;1;0;1;",
         "8206;3003;0;0;1;"},
        {"8211;515004;0;0;1;", "8212;9502;0;0;1;"},
        {"8221;9501;0;0;1;"},
    };
    for (int i = 1; i <= 3; ++i) {
        Account& a = AddAccount("snapper" + std::to_string(i), "snap123",
                                {u8"小照", "0", "2001-3-3", "1", "", "2-1", "", "", "", ""});
        a.roles.push_back({RoleFields(820 + i, 0, u8"咔嚓", 3000), packages[i - 1], {}});
        // snapper1 wears the yellow hat (slot 1 of the item values 16 to 31), a straw hat beside it.
        if (i == 1)
            a.roles.back().fields[10 + 16] = "31";
    }
}

}  // namespace gameserver
