#include "game/PetCentreWindows.h"

#include "game/CHtmWishPool.h"
#include "game/CHtmlBuy.h"
#include "game/CHtmlCollection.h"
#include "game/CHtmlCombine.h"
#include "game/CHtmlGame.h"
#include "game/CHtmlGive.h"
#include "game/CHtmlJob.h"
#include "game/CHtmlMirror.h"
#include "game/CHtmlPackage.h"
#include "game/CHtmlPkSchool.h"
#include "game/CHtmlSchool.h"
#include "game/CHtmlSell.h"
#include "game/CHtmlTravel.h"
#include "game/CHtmlUrl.h"
#include "game/GameHosts.h"
#include "game/OpenActivityWindows.h"
#include "game/WindowTimers.h"
#include "ui/OpenWindowSet.h"

PetCentreWindows::PetCentreWindows(GameShell& shell, const GameHosts& hosts)
{
    ActivityHost& activities = hosts.activities ? *hosts.activities : NoActivityHost();
    // The windows leave the set of open windows when they go: the set is made before them.
    MakeOpenWindowSet();
    wishPool_ = std::make_unique<CHtmWishPool>(shell, hosts.timers ? *hosts.timers : SystemWindowTimers());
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
    package_ = std::make_unique<CHtmlPackage>(shell, hosts.packages, nullptr);
    mirror_ = std::make_unique<CHtmlMirror>(shell, hosts.packages, hosts.dolls);
    package_->SetMirror(mirror_.get());
    webPage_ = std::make_unique<CHtmlUrl>(shell, kFirstWebPage);
}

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
