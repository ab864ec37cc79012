// The card album on "collection.htm": the collectable cards of "collection.txt" (config.zip) in four
// tabs, twenty slots each. The server tells which cards the account has collected (reply 345);
// collected cards show their picture, the others the question mark, and every slot's tip tells the
// card's name, its text and whether the user owns it. The object lives as long as the pet centre;
// the tab shown and the owned marks survive its window. UI thread only.
#pragma once

#include <windows.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "game/kit/CpetCenterSubWnd.h"
#include "game/kit/GameShell.h"
#include "net/ProtocolDispatcher.h"
#include "ui/CWinHtmlT.h"
#include "ui/PageElementNotify.h"

// One row of the card table.
struct CollectionCard {
    bool owned = false;  // set by a reply listing the id; never cleared while the album lives
    int32_t id = 0;
    int32_t category = 0;
    std::string name;   // page text (the table's code page)
    std::string image;  // the picture's path as the page resolves it
    std::string text;
};

// Category number to its cards in table order.
using CollectionAlbum = std::map<int32_t, std::vector<CollectionCard>>;

// Appends the cards of the table text (a header row, then rows of exactly five fields: id, name,
// category, picture, text) to their categories. Rows of another width are skipped, and so are rows
// whose id or category is not a whole decimal number (logged). False when the text is not CSV.
bool ParseCollectionTable(const std::string& text, CollectionAlbum& album);

class CHtmlCollection : public CWinHtmlT<CHtmlCollection>,
                        public CpetCenterSubWnd,
                        public ProtocolDispatcher::ProtocolHandle {
public:
    using Base = CWinHtmlT<CHtmlCollection>;
    // The tabs' categories.
    enum Category : int32_t { kKuang = 1, kFlower = 2, kGuo = 3, kFish = 4 };
    // A category is drawn only when it has cards for every slot.
    static constexpr size_t kSlots = 20;
    static constexpr const char* kUnknownPicture = "images/collection/what.png";

    explicit CHtmlCollection(GameShell& shell);

    HWND CreateAsChild(HWND parent) override;

    BEGIN_MSG_MAP(CHtmlCollection)
        MESSAGE_HANDLER(WM_CREATE, OnCreate)
        MESSAGE_HANDLER(kPageElementMessage, OnHtmlCommand)
        CHAIN_MSG_MAP(Base)
    END_MSG_MAP()

    // Kept: the object lives as long as the pet centre.
    void OnFinalMessage(HWND window) override { Base::OnFinalMessage(window); }
    bool OnProtocol(int replyId, int result) override;
    BOOL OnBehaviorEvent(HELEMENT source, HELEMENT target, UINT cmd, UINT reason);

    // Reads "collection.txt" of "config.zip" into the album; a missing table leaves it empty.
    void LoadTable();
    // Draws the category's cards into the slots (only with at least twenty of them).
    void ShowTab(int32_t category);
    // The popup of a slot: the card's name, its text and whether the user owns it.
    void FillCardTip(HELEMENT element, HELEMENT popup);

    int32_t CurrentTab() const { return currentTab_; }
    const CollectionAlbum& Album() const { return album_; }
    const std::vector<int32_t>& CollectedIds() const { return collected_; }

private:
    LRESULT OnCreate(UINT, WPARAM, LPARAM, BOOL&);
    LRESULT OnHtmlCommand(UINT, WPARAM wParam, LPARAM lParam, BOOL&);
    HWND Page() const { return GetPageWindow() ? GetPageWindow()->m_hWnd : nullptr; }

    GameShell& shell_;
    CollectionAlbum album_;
    std::vector<int32_t> collected_;
    int32_t currentTab_ = kFish;
};
