// The window in which the user chats with one buddy: a read-only history and an input line, both
// chat text controls of Selvane.dll, a tool bar between them and the send button. The IM hub makes
// it through the main server's dialog creator and drives it as an IMDialog. Nothing of a
// conversation is kept: the history lives as long as the window. The keys that send (Enter or
// Ctrl+Enter by the setting, Alt+S) are taken from the input by a window subclass before the
// RichEdit can take them as its own.
#pragma once

#include <windows.h>

#include <cstdint>
#include <memory>
#include <string>

#include "im/IMDialog.h"
#include "im/chat/CCtrlChatTool.h"
#include "selvane/ChatRichEdit.h"
#include "ui/CLightButtonCtrl.h"
#include "ui/CLightDialogImpl.h"
#include "ui/DialogLayout.h"
#include "ui/DialogTemplate.h"

class CDialogChat : public CLightDialogImpl<CDialogChat>, public IMDialog {
public:
    // What the dialog asks of the IM session and the shell. Names are ready to show.
    class Host : public CLightElementCtrl::Icons {
    public:
        virtual ~Host() = default;
        virtual bool IsLoggedIn() = 0;
        virtual int OwnUserId() = 0;
        // The own nickname, or the own address when it has none.
        virtual std::u16string OwnName() = 0;
        // A roster buddy: the name a line is shown under (nickname, else address) and the title's
        // name (nickname, or the account part of the address when the buddy has no pet name).
        virtual bool Buddy(int userId, std::u16string& lineName, std::u16string& titleName) = 0;
        // The visit partner, when there is one.
        virtual bool Partner(int& userId, std::u16string& nick) = 0;
        virtual std::string VisitState() = 0;
        // The line (plain text) to the peer: a roster buddy or the partner by id, else someone
        // outside the roster at `address` (UTF-8); false when it did not go out.
        virtual bool SendChat(int userId, const std::string& address, const std::u16string& text) = 0;
        // The setting "sendmsgkey": 1 means Ctrl+Enter sends.
        virtual int SendMsgKey() = 0;
        // Makes a command of the type (with parameter 10 when param10 is not null) and dispatches it.
        virtual void DispatchCommand(const char* name, int type, const int* param10) = 0;
        virtual COLORREF Colour(int index) = 0;
        // The stored window placement (registry value "chat"); false when there is none.
        virtual bool ReadPlacement(WINDOWPLACEMENT& placement) = 0;
    };

    enum {
        kDialogId = 228,
        kHistoryPlace = 1144,
        kToolBar = 1135,
        kInputPlace = 1143,
        kSend = 1137,
        kTimer = 100,
        kInputLimit = 256,
        kOwnColour = 0x00C80000,
    };

    explicit CDialogChat(std::unique_ptr<Host> links);
    ~CDialogChat() override;

    bool TakeMessage(IMMsg* message) override;
    bool ShowMessage(IMMsg* message) override;
    void Activate(IMMsg* message) override;
    void OnClose() override;
    void OnPeerState(int op) override;
    void OnConnectionChanged(bool connected, const std::u16string& text) override;

    HWND GetHwnd() const { return hwnd_; }
    ChatRichEdit* History() const { return history_; }
    ChatRichEdit* Input() const { return input_; }
    CCtrlChatTool& ToolBar() { return toolBar_; }

    void AppendMessage(IMMsg* message);
    void OnSend();

private:
    static INT_PTR CALLBACK DialogProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
    static LRESULT CALLBACK InputProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp, UINT_PTR id, DWORD_PTR data);
    INT_PTR OnMessage(UINT msg, WPARAM wp, LPARAM lp);
    void OnInitDialog();
    void OnDestroy();
    void OnTimer();
    void PlaceControls();
    void UpdateSendButton();
    void ShowSystemLine(const std::u16string& text);
    // One line of the history: the header (name and time, both text) and the body (markup).
    // `time`: seconds since 1970, shown as the local time of day.
    void AppendLine(const std::u16string& name, COLORREF colour, const std::u16string& body, int64_t time);
    // Notes the address of a peer outside the roster from its line, and names it in the title.
    void NotePeerAddress(const IMMsg* message);
    void UpdateTitle();
    void ToggleMaximized();
    bool OnToolBar(const NMHDR* header);
    std::u16string String(UINT id) const;

    std::unique_ptr<Host> links_;
    HWND hwnd_ = nullptr;
    HMODULE selvane_ = nullptr;
    ChatRichEdit* history_ = nullptr;
    ChatRichEdit* input_ = nullptr;
    CCtrlChatTool toolBar_;
    CLightButtonCtrl sendButton_;
    DialogTemplate template_;
    std::unique_ptr<CLayoutContainer> layout_;
    std::u16string guiFace_;
    std::u16string caption_;
    // The address of a peer outside the roster, as its lines came; empty for roster buddies.
    std::string peerAddress_;
    // The peer's state as the history last told it: 1 online, 0 offline, -1 not told.
    int peerShown_ = -1;
    int sendKey_ = 1;
    bool inputHooked_ = false;
};
