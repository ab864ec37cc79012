// The buddy list: the own card and the roster as a tree of groups, one row per buddy and group,
// on the page "friendlist.htm". The window is the IM session's roster handler while it exists and
// rebuilds the whole list on every roster or presence change. A right click on a row opens the
// page's menu for it ("buddymenu", or "offlinebuddymenu" for a row of class
// "offlinebuddy-menu"); the chosen item's name becomes a command for the shell or a sort order.
// It also asks the user about waiting buddy requests. One object lives for the run; its window
// comes and goes.
#pragma once

#include <windows.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "foundation/core/ProgramMessages.h"
#include "petrec/PetInfo.h"
#include "im/BuddyListHost.h"
#include "im/roster_handler_t.h"
#include "outside/htmlayout/DomElement.h"
#include "outside/htmlayout/EventHandler.h"
#include "ui/CWinHtmlT.h"
#include "ui/PageElementNotify.h"

class CHtmlBuddyList : public CWinHtmlT<CHtmlBuddyList>, public roster_handler_t {
public:
    using Base = CWinHtmlT<CHtmlBuddyList>;

    explicit CHtmlBuddyList(BuddyListHost& source);
    ~CHtmlBuddyList() override;

    BEGIN_MSG_MAP(CHtmlBuddyList)
        MESSAGE_HANDLER(WM_CREATE, OnCreate)
        MESSAGE_HANDLER(WM_CLOSE, OnClose)
        MESSAGE_HANDLER(kPageElementMessage, OnHtmlCommand)
        MESSAGE_HANDLER(kBuddyListAskRequestsMessage, OnAskBuddyRequests)
        MESSAGE_HANDLER(kBuddyListRowMenuMessage, OnRowMenu)
        CHAIN_MSG_MAP(Base)
    END_MSG_MAP()

    HWND Create(HWND parent) { return Base::Create(parent, 0); }

    // roster_handler_t.
    void OnRosterChanged() override { Refresh(); }
    void OnPresenceChanged() override { Refresh(); }

    // Rebuilds the rows from the roster (only while the window exists).
    void Refresh();
    // A menu item chosen on the row element with that UID (0: no row).
    void OnMenuCommand(UINT rowUid, const std::string& command);

    BOOL OnBehaviorEvent(HELEMENT, HELEMENT, UINT, UINT) { return FALSE; }
    void OnFinalMessage(HWND window) override;

    // The program's sort kind (one for the run; each creation resets it).
    static int SortKind();
    // The user id of a row element's UID; 0 when it is no row.
    int UserIdOfRow(UINT rowUid) const;
    const std::vector<BuddyInfo>& Buddies() const { return buddies_; }

private:
    // Right clicks on the rows.
    class RowMouse : public htmlayout::event_handler {
    public:
        explicit RowMouse(CHtmlBuddyList& owner) : htmlayout::event_handler(HANDLE_MOUSE), owner_(owner) {}
        BOOL handle_mouse(HELEMENT he, MOUSE_PARAMS& params) override;

    private:
        CHtmlBuddyList& owner_;
    };

    LRESULT OnCreate(UINT, WPARAM, LPARAM, BOOL&);
    LRESULT OnClose(UINT, WPARAM, LPARAM, BOOL&);
    LRESULT OnHtmlCommand(UINT, WPARAM, LPARAM, BOOL&) { return 0; }
    LRESULT OnAskBuddyRequests(UINT, WPARAM, LPARAM, BOOL&);
    LRESULT OnRowMenu(UINT, WPARAM wParam, LPARAM, BOOL&);

    HWND PageHandle() const { return GetPageWindow() ? GetPageWindow()->m_hWnd : nullptr; }
    void FillOwnCard();
    void FillRow(htmlayout::dom::element& row, const BuddyInfo& buddy);
    // Every placeholder in the leaves below the element replaced by its value shown as text.
    static void ReplacePlaceholders(htmlayout::dom::element start,
                                    const std::vector<std::pair<std::string, std::string>>& values);
    void AddToGroup(htmlayout::dom::element& row, const std::string& group);
    // The row of a page element (itself or an ancestor), 0 when none.
    UINT RowOf(HELEMENT he) const;
    // The page's menu for the row shown at the cursor; the chosen item's name, empty when none.
    std::string TrackRowMenu(UINT rowUid);

    BuddyListHost& source_;
    RowMouse rowMouse_;
    htmlayout::dom::element groupTemplate_;
    htmlayout::dom::element rowTemplate_;
    htmlayout::dom::element tree_;
    std::vector<BuddyInfo> buddies_;
    std::map<UINT, int> rowMap_;
    bool asking_ = false;
};
