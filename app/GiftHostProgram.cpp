#include "app/GiftHostProgram.h"

#include "im/im_manager_t.h"

std::vector<BuddyInfo> GiftHostProgram::Roster()
{
    std::vector<BuddyInfo> cards;
    im_manager_t* im = im_manager_t::Instance();
    if (!im)
        return cards;
    // The map is ordered by user id.
    for (const auto& [userId, card] : im->GetBuddyMap())
        cards.push_back(card);
    return cards;
}
