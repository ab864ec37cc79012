// The pet centre, the game's town: one window on "PetCentre.htm" with the account's three balances
// and the town's menu movie, whose buildings send their labels. Every window of a building is
// reached by a page name (a dialog command): OpenPage decides from the tables which window the
// name means, shows the centre, refuses the shops, the package and the wish pool during a fight,
// and shows one of its windows at a time, in its own bottom-right corner. The centre owns the
// objects of those windows (PetCentreWindows) for its whole life; their windows come and go and
// are owned by the centre's window, so they close with it. UI thread only.
#pragma once

#include <windows.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "game/PetCentreWindows.h"
#include "game/kit/CWinFlash.h"
#include "game/kit/GameHosts.h"
#include "game/kit/GameShell.h"
#include "ui/CWinHtmlT.h"
#include "ui/PageElementNotify.h"

class PackageHost;
class CHtmlMirror;
class CpetCenterSubWnd;

// A building of the movie: the label it sends and the page name that label queues.
struct PetCentrePageLink {
    std::string label;
    std::string command;
};

// A window the centre makes through its building interface; the handle is 0 until first made.
struct PetCentreSubWndEntry {
    std::string name;
    CpetCenterSubWnd* window = nullptr;
    HWND handle = nullptr;
};

// A web page of the game's site in the web-page window.
struct PetCentreWebPage {
    std::string name;
    std::string pageFile;
    HWND handle = nullptr;
};

// The package category of a package page name ("riyongpin" 0 … "zhawu" 6, "package" 0); -1 for
// another name.
int PetCentrePackageCategory(const char* page);

class CHtmPetCentre : public CWinHtmlT<CHtmPetCentre> {
public:
    using Base = CWinHtmlT<CHtmPetCentre>;
    // The movie and where it stands in the centre's window.
    static constexpr const char* kMovie = "flash/swf/PetCentre.swf";
    static constexpr int kMovieWidth = 714, kMovieHeight = 350, kMovieX = 15, kMovieY = 184;

    // Builds the tables and the windows' objects, each over the hosts it needs; makes no window.
    CHtmPetCentre(GameShell& shell, const GameHosts& hosts);
    ~CHtmPetCentre() override;

    BEGIN_MSG_MAP(CHtmPetCentre)
        MESSAGE_HANDLER(WM_CREATE, OnCreate)
        MESSAGE_HANDLER(WM_MOVE, OnMoveMessage)
        MESSAGE_HANDLER(WM_SHOWWINDOW, OnShowMessage)
        MESSAGE_HANDLER(kPageElementMessage, OnIgnored)
        MESSAGE_HANDLER(kMovieCommandMessage, OnMovieCommand)
        MESSAGE_HANDLER(kHtmlRefreshMessage, OnDataChanged)
        MESSAGE_HANDLER(WM_APP_PKSTART, OnFightStarts)
        MESSAGE_HANDLER(RaisePageMessage(), OnRaise)
        CHAIN_MSG_MAP(Base)
    END_MSG_MAP()

    // True when the name was handled (a window shown, or a refusal); false when the centre has no
    // window for it. Every name of the page table shows the centre.
    bool OpenPage(const char* name);
    // The item preview's object for "mirror" (the shop and the package show it); null otherwise.
    CHtmlMirror* FindSubWindow(const char* name);
    // A command of the menu movie: "fscommand" with a building's label queues the label's page.
    void OnFlashCommand(const char* command, const char* argument);
    // "mygold", "mycopper" and "mybadge" from the balances the game-server client keeps.
    void ShowBalances();
    // Every open window of the centre's family: the registry's, then shop, package and web page.
    void DestroySubWindows();
    void AlignSubWindows();
    // The centre's window goes, and every window it owns with it; the objects stay.
    void Close();

    // A drag of the centre pauses the movie and moves the item preview out of the way.
    void OnSkinDragStart();
    void OnSkinDragEnd();
    // Kept: the object lives as long as the program's game windows.
    void OnFinalMessage(HWND window) override { Base::OnFinalMessage(window); }

    bool IsOpen() const { return m_hWnd && ::IsWindow(m_hWnd); }
    CWinFlash& Movie() { return movie_; }
    PetCentreWindows& Windows() { return *windows_; }
    const std::vector<PetCentrePageLink>& PageTable() const { return pages_; }
    const std::vector<PetCentreSubWndEntry>& Registry() const { return registry_; }
    const std::vector<PetCentreWebPage>& WebPages() const { return webPages_; }
    HWND Page() const { return GetPageWindow() ? GetPageWindow()->m_hWnd : nullptr; }

private:
    LRESULT OnCreate(UINT, WPARAM, LPARAM, BOOL&);
    LRESULT OnMoveMessage(UINT, WPARAM, LPARAM, BOOL&);
    LRESULT OnShowMessage(UINT, WPARAM, LPARAM, BOOL&);
    LRESULT OnIgnored(UINT, WPARAM, LPARAM, BOOL&) { return 0; }
    LRESULT OnMovieCommand(UINT, WPARAM, LPARAM, BOOL&);
    LRESULT OnDataChanged(UINT, WPARAM, LPARAM, BOOL&);
    LRESULT OnFightStarts(UINT, WPARAM, LPARAM, BOOL&);
    // Once the centre is on the screen: its page over the skin, then the movie over the skin and
    // the open windows of the family (with the preview) over the movie.
    LRESULT OnRaise(UINT, WPARAM, LPARAM, BOOL&);

    // Makes the centre's window when it is not there and shows it; false when it cannot be made.
    bool ShowCentre();
    bool Fighting();
    // The refusal box over the centre.
    void Refuse(const char* text);
    bool OpenShop(int shopType);
    bool OpenPackage(int category);
    bool OpenRegistered(PetCentreSubWndEntry& entry);
    bool OpenWebPage(PetCentreWebPage& page);
    // The window operation on every open window of the family, in the family's order.
    template <class Operation>
    void ForEachSubWindow(Operation operation);

    GameShell& shell_;
    // Queues the movie's dialog commands.
    PackageHost* commands_;
    CWinFlash movie_;
    std::vector<PetCentrePageLink> pages_;
    std::vector<PetCentreSubWndEntry> registry_;
    std::vector<PetCentreWebPage> webPages_;
    std::map<std::string, int> shops_;
    std::map<std::string, int> packages_;
    std::unique_ptr<PetCentreWindows> windows_;
};
