// The objects of the pet centre's windows, made once with the pet centre in this order and deleted
// with it in the same order: their windows come and go, the objects keep their data between
// visits. The package is made before the item preview, so it hears the replies of the uses it
// started first.
#pragma once

#include <windows.h>

#include <memory>

class CHtmWishPool;
class CHtmlBuy;
class CHtmlCollection;
class CHtmlCombine;
class CHtmlGame;
class CHtmlGive;
class CHtmlJob;
class CHtmlMirror;
class CHtmlPackage;
class CHtmlPkSchool;
class CHtmlSchool;
class CHtmlSell;
class CHtmlTravel;
class CHtmlUrl;
class GameShell;
struct GameHosts;

class PetCentreWindows {
public:
    // The shop opens as the hospital until a page chooses its shop; the web page as the ranking.
    static constexpr int kFirstShopType = 6;
    static constexpr const char* kFirstWebPage = "topuser.htm";

    // Each window takes the hosts it needs of those given; the activity windows (work, school, fight
    // school) without an activity host do not open.
    PetCentreWindows(GameShell& shell, const GameHosts& hosts);
    ~PetCentreWindows();
    PetCentreWindows(const PetCentreWindows&) = delete;
    PetCentreWindows& operator=(const PetCentreWindows&) = delete;

    CHtmWishPool& WishPool() { return *wishPool_; }
    CHtmlGame& Games() { return *games_; }
    CHtmlJob& Job() { return *job_; }
    CHtmlSchool& School() { return *school_; }
    CHtmlPkSchool& PkSchool() { return *pkSchool_; }
    CHtmlCombine& Combine() { return *combine_; }
    CHtmlCollection& Collection() { return *collection_; }
    CHtmlTravel& Travel() { return *travel_; }
    CHtmlSell& Sell() { return *sell_; }
    CHtmlGive& Give() { return *give_; }
    CHtmlBuy& Shop() { return *shop_; }
    CHtmlPackage& Package() { return *package_; }
    CHtmlMirror& Mirror() { return *mirror_; }
    CHtmlUrl& WebPage() { return *webPage_; }

private:
    std::unique_ptr<CHtmWishPool> wishPool_;
    std::unique_ptr<CHtmlGame> games_;
    std::unique_ptr<CHtmlJob> job_;
    std::unique_ptr<CHtmlSchool> school_;
    std::unique_ptr<CHtmlPkSchool> pkSchool_;
    std::unique_ptr<CHtmlCombine> combine_;
    std::unique_ptr<CHtmlCollection> collection_;
    std::unique_ptr<CHtmlTravel> travel_;
    std::unique_ptr<CHtmlSell> sell_;
    std::unique_ptr<CHtmlGive> give_;
    std::unique_ptr<CHtmlBuy> shop_;
    std::unique_ptr<CHtmlPackage> package_;
    std::unique_ptr<CHtmlMirror> mirror_;
    std::unique_ptr<CHtmlUrl> webPage_;
};
