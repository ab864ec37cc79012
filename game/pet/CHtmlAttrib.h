// The pet information window on "PetInfo.htm": the record of one pet (the own pet, the visit
// partner's or a roster buddy's) in four tabs, each a page of its own shown in a second HTML
// control over the window's page: state ("PetInfo01.htm": attributes, experience, mood and the
// attribute points), equipment ("PetInfo02.htm": the turning pet and its sixteen items), skills
// ("PetInfo03.htm") and the owner's profile ("PetInfo04.htm"). Another user's record comes through
// the IM side; the window fills itself again when it arrives and after the map server's answer
// to a save of attribute points. Whatever the record holds goes into the pages as text.
#pragma once

#include <windows.h>

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "game/kit/CPaperDoll.h"
#include "game/kit/GameShell.h"
#include "game/pet/AttributePanel.h"
#include "game/pet/LifeSkillTable.h"
#include "im/buddy_callback_t.h"
#include "net/ProtocolDispatcher.h"
#include "ui/CWinHtmlT.h"
#include "ui/PageElementNotify.h"

class PetInfoHost;

class CHtmlAttrib : public CWinHtmlT<CHtmlAttrib>, public ProtocolDispatcher::ProtocolHandle {
public:
    using Base = CWinHtmlT<CHtmlAttrib>;
    using TabControl = CHtmlCtrl<CHtmlAttrib>;

    // Item and skill texts and the levels come from the tables given (null: slots stay empty, no
    // skill is listed, the experience bar is empty), the pet's preview from the paper dolls' source (null: none).
    CHtmlAttrib(GameShell& shell, PetInfoHost* tables, PaperDollHost* dolls, int userId);
    ~CHtmlAttrib() override;

    // A new window for the user's pet under the parent, not shown. Null when it could not be made.
    static CHtmlAttrib* Open(GameShell& shell, PetInfoHost* tables, PaperDollHost* dolls, HWND parent, int userId);

    BEGIN_MSG_MAP(CHtmlAttrib)
        MESSAGE_HANDLER(WM_CREATE, OnCreate)
        MESSAGE_HANDLER(WM_SHOWWINDOW, OnShowWindow)
        MESSAGE_HANDLER(kPageElementMessage, OnHtmlCommand)
        MESSAGE_HANDLER(kHtmlRefreshMessage, OnPetInfoArrived)
        MESSAGE_HANDLER(WM_APP_PKSTART, OnFightStarts)
        CHAIN_MSG_MAP(Base)
    END_MSG_MAP()

    bool OnProtocol(int replyId, int result) override;
    BOOL OnBehaviorEvent(HELEMENT, HELEMENT target, UINT cmd, UINT);
    BOOL PreTranslateMessage(MSG* msg) override;
    void OnFinalMessage(HWND window) override;

    // Shows tab 0 to 3 (anything else does nothing).
    void ShowTab(int tab);

    int ViewedUserId() const { return viewedUserId_; }
    int CurrentTab() const { return currentTab_; }
    bool IsOwnPet() const;
    const PetInfo& Record() const { return infoRequest_->record; }
    HWND TabWindow() const { return tabControl_ && tabControl_->m_hWnd ? tabControl_->m_hWnd : nullptr; }
    HWND Preview() const { return preview_; }
    CPaperDoll* Doll() const { return doll_.get(); }
    const AttributePanel& Panel() const { return panel_; }

private:
    // The IM side's request for the record; it wakes the window when the record is there.
    class MyCallback : public buddy_callback_t {
    public:
        explicit MyCallback(CHtmlAttrib& window) : window_(window) {}
        void OnPetInfo() override;

    private:
        CHtmlAttrib& window_;
    };

    // "ui.txt" of "config.zip", read on first use.
    const std::string& UiText();

    LRESULT OnCreate(UINT, WPARAM, LPARAM, BOOL&);
    LRESULT OnShowWindow(UINT, WPARAM wParam, LPARAM, BOOL& handled);
    LRESULT OnHtmlCommand(UINT, WPARAM wParam, LPARAM lParam, BOOL&);
    LRESULT OnPetInfoArrived(UINT, WPARAM, LPARAM, BOOL&);
    LRESULT OnFightStarts(UINT, WPARAM, LPARAM, BOOL&);

    // Loads a tab page's text into the tab control and places the control on the rectangle the
    // page's skin asks for.
    void LoadTabPage(const std::string& text);
    void FillTitle(HWND page);
    void FillStateTab();
    void FillEquipmentTab();
    void FillSkillValues();
    void FillProfileTab();
    std::string BuildSkillPage(const std::string& page);
    void OnPanelClick(const std::string& id);
    void ShowItemTip(const std::string& id);
    void ShowPreview(bool show);
    void CopyOwnRecord();
    bool Fighting() const;

    GameShell& shell_;
    PetInfoHost* tables_;
    PaperDollHost* dolls_;
    int viewedUserId_;
    std::unique_ptr<MyCallback> infoRequest_;
    std::unique_ptr<TabControl> tabControl_;
    RECT tabRect_{0, 0, 0, 0};
    int currentTab_ = -1;
    std::unique_ptr<CPaperDoll> doll_;
    HWND preview_ = nullptr;
    AttributePanel panel_;
    LifeSkillTable lifeSkills_;
    std::string tabTexts_[4];
    std::string uiText_;
    bool uiTextRead_ = false;
    std::string travelText_;
    bool travelTextRead_ = false;
};

// The owner's age on that day from a birthday "year-month-day": 0 unless it has exactly three
// parts; one less while the birthday of the year is still to come (on the day itself it counts).
int OwnerAge(const std::string& birth, int year, int month, int day);
// The section of "ui.txt" in "config.zip" as ordered (key, text) pairs; empty when missing.
std::vector<std::pair<std::string, std::string>> LoadUiSection(const char* section);
// The mood text of "[emotion]" in the ui.txt text for the figure: the text of the smallest
// threshold not below it, the highest threshold's text above them all; empty without entries.
std::string MoodText(const std::string& uiText, int figure);
