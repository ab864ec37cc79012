// The wish pool's and the travel form's side of the world: their test accounts. The reset (384)
// and travel (354) themselves are answered with the other role and search requests.
#include "testing/gameserver/GameWorld.h"

namespace gameserver {

void GameWorld::AddWishAccounts()
{
    // Pets whose five attributes were raised above the 80 a reset brings them back to; "wisher2"
    // has too little gold for a reset, so the server refuses it (16).
    const int32_t raised[] = {95, 88, 92, 102, 85};
    for (int n = 1; n <= 4; ++n) {
        Account& owner = AddAccount("wisher" + std::to_string(n), "wisher123",
                                    {u8"许愿人", "0", "1998-3-8", "2", "", "1-101", "", "", "", ""});
        owner.gold = n == 2 ? 5 : 500;
        Role role{RoleFields(780 + n, 1, u8"星星", 1500), {}, {}};
        role.fields[9] = "2";  // unallocated points
        for (int i = 0; i < 5; ++i)
            role.fields[10 + 6 + i] = std::to_string(raised[i]);
        owner.roles.push_back(std::move(role));
    }
}

}  // namespace gameserver
