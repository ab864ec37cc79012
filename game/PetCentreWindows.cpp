/*
 * Builds the pet centre's window objects in a fixed order and takes them down in that same order.
 * The constructor passes each one the shell and the hosts it uses, with a fallback where a null
 * host could not be turned into a reference, and links the package to its preview once both exist.
 */
#include "game/PetCentreWindows.h"

#include "game/activity/CHtmlGame.h"
#include "game/activity/CHtmlJob.h"
#include "game/activity/CHtmlPkSchool.h"
#include "game/activity/CHtmlSchool.h"
#include "game/activity/OpenActivityWindows.h"
#include "game/centre/CHtmWishPool.h"
#include "game/centre/CHtmlBuy.h"
#include "game/centre/CHtmlCollection.h"
#include "game/centre/CHtmlCombine.h"
#include "game/centre/CHtmlGive.h"
#include "game/centre/CHtmlMirror.h"
#include "game/centre/CHtmlPackage.h"
#include "game/centre/CHtmlSell.h"
#include "game/centre/CHtmlTravel.h"
#include "game/centre/CHtmlUrl.h"
#include "game/kit/GameHosts.h"
#include "game/kit/WindowTimers.h"
#include "ui/OpenWindowSet.h"

PetCentreWindows::PetCentreWindows(GameShell& shell, const GameHosts& hosts)
{
    ActivityHost& activities = hosts.activities ? *hosts.activities : NoActivityHost();
    // The windows leave the set of open windows when they go: the set is made before them.
    MakeOpenWindowSet();
    wishPool_ = std::make_unique<CHtmWishPool>(shell, hosts.timers ? *hosts.timers : SystemWindowTimers());
    // Gets the pointer as given, which may be null, while the three objects after it get the
    // reference with its fallback.
    games_ = std::make_unique<CHtmlGame>(shell, hosts.activities);
    job_ = std::make_unique<CHtmlJob>(shell, activities);
    school_ = std::make_unique<CHtmlSchool>(shell, activities);
    pkSchool_ = std::make_unique<CHtmlPkSchool>(shell, activities);
    combine_ = std::make_unique<CHtmlCombine>(shell, hosts.packages);
    collection_ = std::make_unique<CHtmlCollection>(shell);
    travel_ = std::make_unique<CHtmlTravel>(shell);
    sell_ = std::make_unique<CHtmlSell>(shell, hosts.packages);
    give_ = std::make_unique<CHtmlGive>(shell, hosts.packages, hosts.gifts);
    shop_ = std::make_unique<CHtmlBuy>(shell, kFirstShopType);
    // The preview is not made yet, so null goes in here and SetMirror supplies it after the next
    // step.
    package_ = std::make_unique<CHtmlPackage>(shell, hosts.packages, nullptr);
    mirror_ = std::make_unique<CHtmlMirror>(shell, hosts.packages, hosts.dolls);
    package_->SetMirror(mirror_.get());
    webPage_ = std::make_unique<CHtmlUrl>(shell, kFirstWebPage);
}

// The resets are written out because members would otherwise be destroyed in reverse order of
// declaration, so mirror_ would go before package_, which was given a pointer to it. A window
// added to the constructor needs its reset at the matching place here.
PetCentreWindows::~PetCentreWindows()
{
    wishPool_.reset();
    games_.reset();
    job_.reset();
    school_.reset();
    pkSchool_.reset();
    combine_.reset();
    collection_.reset();
    travel_.reset();
    sell_.reset();
    give_.reset();
    shop_.reset();
    // The package's window goes before the preview it may still show.
    package_.reset();
    mirror_.reset();
    webPage_.reset();
}
