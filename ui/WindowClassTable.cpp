/*
 * Holds one constant table of window classes and answers two requests: the row for a class name,
 * or the whole table with its length. Both hand out pointers into that static array, so callers
 * own nothing, must not free anything and may keep the pointer as long as the program runs.
 */
#include "ui/WindowClassTable.h"

#include <cstring>

namespace {

using C = CloseButtonAction;
using A = AfterClose;

// CHtmlUrl takes its page from "[weburl]" of "config.txt", CWinHtml from its creator, CHtmlMenu
// from each use.
const WindowClassInfo kClasses[] = {
    {"CHtmlLogin", "login.htm", C::kDefault, A::kDeleted},
    {"CHtmlGetPasswd", "getpasswd.htm", C::kDefault, A::kOwn},
    {"CHtmlRegAccount", "regaccount.htm", C::kOwn, A::kDeleted},
    {"CHtmlRegPet", "RegPet1.htm", C::kOwn, A::kDeleted},
    {"CHtmlRetPet2", "RegPet2.htm", C::kOwn, A::kDeleted},
    {"CHtmlDetail", "RegAccount2.htm", C::kNone, A::kOwn},
    {"CHtmlAttrib", "PetInfo.htm", C::kDefault, A::kOwn},
    {"CHtmlBuy", "buy.htm", C::kDefault, A::kOwn},
    {"CHtmlLiteTrans", "shopping.htm", C::kDefault, A::kKept},
    {"CHtmlGive", "GiftBox.htm", C::kDefault, A::kOwn},
    {"CHtmlMirror", "mirror.htm", C::kDefault, A::kKept},
    {"CHtmlPackage", "StoreArk.htm", C::kDefault, A::kOwn},
    {"CHtmlCollection", "collection.htm", C::kDefault, A::kOwn},
    {"CHtmlCombine", "combine.htm", C::kDefault, A::kKept},
    {"CHtmSelectPet", "SelectPet.htm", C::kOwn, A::kOwn},
    {"CHtmlSearch", "search.htm", C::kDefault, A::kOwn},
    {"CHtmlPkRequest", "pkask.htm", C::kOwn, A::kOwn},
    {"CHtmlPkBar", "pkbar.htm", C::kNone, A::kOwn},
    {"CHtmlPkSpell", "pkspell.htm", C::kNone, A::kOwn},
    {"CHtmlGameWin", "gamewin.htm", C::kOwn, A::kOwn},
    {"CHtmlJob", "job.htm", C::kDefault, A::kKept},
    {"CHtmlGame", "game.htm", C::kDefault, A::kKept},
    {"CHtmlSchool", "school.htm", C::kDefault, A::kOwn},
    {"CHtmlPkSchool", "pkschool.htm", C::kDefault, A::kOwn},
    {"CHtmPetCentre", "PetCentre.htm", C::kDefault, A::kKept},
    {"CHtmWishPool", "wishpool.htm", C::kDefault, A::kKept},
    {"CHtmlTravel", "travel.htm", C::kDefault, A::kOwn},
    {"CHtmlSell", "Sale.htm", C::kDefault, A::kOwn},
    {"CHtmlUrl", "", C::kAfterTwoLoads, A::kKept},
    {"CHtmlsetting", "setup.htm", C::kDefault, A::kOwn},
    {"CHtmlShot", "selectBackground.htm", C::kDefault, A::kKept},
    {"CHtmlSavePic", "savingOK.htm", C::kDefault, A::kDeleted},
    {"CWinHtml", "", C::kAfterTwoLoads, A::kDeleted},
    {"CHtmlBuddyList", "friendlist.htm", C::kDefault, A::kOwn},
    {"CHtmlPetStatus", "petstatu.htm", C::kDefault, A::kKept},
    {"CHtmlMenu", "", C::kDefault, A::kKept},
    {"CHtmlAbout", "about.htm", C::kDefault, A::kDeleted},
};

}  // namespace

// Goes through the rows from the top and returns the first whose name matches, so of two rows with
// the same name the later one is never found. Case counts: "CHtmlAbout" finds the last row,
// "chtmlabout" gives null.
const WindowClassInfo* FindWindowClass(const char* name)
{
    // strcmp must not be given null, so a null name is answered like an unknown one.
    if (!name)
        return nullptr;
    for (const WindowClassInfo& c : kClasses) {
        if (std::strcmp(c.name, name) == 0)
            return &c;
    }
    return nullptr;
}

// The table has no closing row, so a caller that passes null for the count gets the rows but no
// way to tell where they end.
const WindowClassInfo* WindowClasses(int32_t* count)
{
    // Worked out from the array itself, so an added row is counted without a change here.
    if (count)
        *count = static_cast<int32_t>(sizeof kClasses / sizeof kClasses[0]);
    return kClasses;
}
