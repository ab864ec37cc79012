// The player search window on "search.htm": other players found by account or nick names, or by
// a profile filter (place, the owner's sex and age, the pet's kind, sex and level); the matches in
// a table, and for the chosen row a buddy request or a visit with the own pet. The object lives
// for the whole run; each "search" command makes its window anew, empty.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "game/kit/GameShell.h"
#include "net/ProtocolDispatcher.h"
#include "outside/htmlayout/DomElement.h"
#include "ui/CWinHtmlT.h"
#include "ui/FormHelpers.h"
#include "ui/PageElementNotify.h"
#include "ui/WindowClassTable.h"

class GameImHost;

class CHtmlSearch : public CWinHtmlT<CHtmlSearch>, public ProtocolDispatcher::ProtocolHandle {
public:
    using Base = CWinHtmlT<CHtmlSearch>;

    // One line of the server's answer: the pet's type digit, nick and level, the owner's nick,
    // account and age (names in the program's code page).
    struct Result {
        std::string petType;
        std::string petNick;
        std::string level;
        std::string userNick;
        std::string account;
        std::string age;
    };

    explicit CHtmlSearch(GameShell& shell) : Base(FindWindowClass("CHtmlSearch")->page), shell_(shell) {}

    // Makes the window (again) under the parent, not shown; null when it could not be made.
    HWND CreateSearchWindow(HWND parent);

    BEGIN_MSG_MAP(CHtmlSearch)
        MESSAGE_HANDLER(WM_SHOWWINDOW, OnShow)
        MESSAGE_HANDLER(kPageElementMessage, OnHtmlCommand)
        MESSAGE_HANDLER(FocusAccountMessage(), OnFocusAccount)
        CHAIN_MSG_MAP(Base)
    END_MSG_MAP()

    BOOL OnBehaviorEvent(HELEMENT source, HELEMENT target, UINT cmd, UINT reason);
    bool OnProtocol(int replyId, int result) override;
    void OnFinalMessage(HWND window) override;

    // The page's commands, as its buttons send them.
    void Search();
    void AddBuddy();
    void DropIn();

    HWND Page() const { return pageWindow_ ? pageWindow_->m_hWnd : nullptr; }
    int SearchType() const { return searchType_; }
    const std::vector<Result>& Results() const { return results_; }
    // The account of the chosen row; empty when none is chosen.
    std::string SelectedAccount() const;

    // The records of the server's result lines ("account,Base64 nick,Base64 pet nick,type,level,
    // age"): the own account's line and malformed lines are left out.
    static std::vector<Result> ParseResults(const std::vector<std::string>& lines, const std::string& ownAccount);

private:
    void EditPage(std::string& text) override;
    void OnPageMade() override;
    LRESULT OnShow(UINT, WPARAM, LPARAM, BOOL&);
    LRESULT OnFocusAccount(UINT, WPARAM, LPARAM, BOOL&);
    // Posted to itself when shown: the account field takes the keyboard once the window is up.
    static UINT FocusAccountMessage();
    LRESULT OnHtmlCommand(UINT, WPARAM, LPARAM, BOOL&);
    void ShowResults();
    void ClearShownResults();
    void EnableActions(bool on);
    // The buddy request to the account, when it is not a buddy yet and the list has room; false
    // (with the reason shown) otherwise.
    bool RequestBuddy(GameImHost& im, const std::string& account);
    std::string AddressOf(const std::string& account) const;
    void Box(const std::string& text, unsigned flags = 0);

    GameShell& shell_;
    std::string rowTemplate_;
    std::string tableMarkup_;
    size_t insertAt_ = 0;
    htmlayout::dom::element result_;
    htmlayout::dom::element add_;
    htmlayout::dom::element dropin_;
    int searchType_ = 0;
    htmlayout::dom::element selected_;
    std::unique_ptr<ProvinceCityPicker> picker_;
    std::vector<Result> results_;
    bool shown_ = false;
};
