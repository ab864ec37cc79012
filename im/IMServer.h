// The IM hub: stands between incoming IM traffic and the dialogs that show it. A message goes
// straight to an open dialog of its kind and peer, or waits in the queue (the tray icon blinks)
// until the user opens it. The hub also keeps the buddies known to be online, filters banned
// words out of every message text and moves the presence to away after the idle time and back.
#pragma once

#include "foundation/core/WindowTypes.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/core/ServerBase.h"
#include "im/IMDialog.h"
#include "im/IMDialogCreator.h"
#include "im/IMMsg.h"
#include "im/IMPresenceMgr.h"

class BehaviorFace;
class IMHost;

class IMServer : public ServerBase {
public:
    using IMDialogCreator = ::IMDialogCreator;

    // What the hub asks of the system and of the IM session. The program's answer is made by
    // NewProgramHost (the resource, input time and window messages under Wine; none natively).
    class Host {
    public:
        virtual ~Host() = default;
        // The bytes of the banned-word list ("TXT" 245 of the program); false when there is none.
        virtual bool LoadBannedWords(std::string& bytes) = 0;
        // Looks up the input clock once; false when the system has none (then no auto-away).
        virtual bool FindInputClock() = 0;
        // Seconds since the user's last input; false without an input clock.
        virtual bool IdleSeconds(uint32_t& seconds) = 0;
        // Posts "WMIMNOTIFY" (wParam 1 start blinking, 0 stop) to the notification window.
        virtual void PostNotify(HWND window, int wParam) = 0;
        // Whether the IM address is the own one, a roster buddy's or the visit partner's.
        virtual bool IsKnownPeer(const std::string& address) = 0;
        // Auto-away minutes: system value 21, 5 when absent.
        virtual int IdleMinutes() = 0;
        // Where presence changes go; null: nowhere.
        virtual IMPresenceMgr::Host* PresenceHost() { return nullptr; }
    };
    // Presence changes go to pet behaviour (none: nowhere); the idle minutes are the shell's (none: 5).
    static std::unique_ptr<Host> NewProgramHost(BehaviorFace* behaviour = nullptr, IMHost* shell = nullptr);

    // The banned words joined as one alternation (GBK): CR LF pairs removed, the last "|" and what
    // follows cut off. False (no filter) for an empty list or one whose pattern matches empty text.
    static bool PatternFromWordList(const std::string& bytes, std::string& pattern);

    // Without links the program's are used.
    explicit IMServer(HWND mainWindow, std::unique_ptr<Host> links = nullptr);
    ~IMServer() override;
    IMServer(const IMServer&) = delete;
    IMServer& operator=(const IMServer&) = delete;

    // The live hub, or null.
    static IMServer* Instance();

    // Finds the input clock and reads the idle minutes.
    bool Init() override;
    // Notifications, dialog clean-up, idle detection.
    void Tick() override;
    // Closes and deletes every dialog, deletes the creators and the queue, empties the watch list.
    bool Shutdown() override;

    // Keeps and owns the creator; one already registered is not added again.
    void AddDialogCreator(IMDialogCreator* creator);
    size_t DialogCreatorCount() const { return creators_.size(); }
    // The creator to the live hub, which owns it from then on; without a hub it is deleted and
    // false returned.
    static bool AddToLiveHub(IMDialogCreator* creator);
    // Asks the creators in order; null when none makes a dialog.
    IMDialog* MakeDialog(IMMsg* message);

    // Takes the message: the open dialog of its kind and peer gets it, otherwise it waits in the
    // queue. The hub or the dialog owns it from now on.
    virtual void PushMessage(IMMsg* message);
    // The longest chat line taken from a peer, in UTF-16 characters.
    static constexpr size_t kMaxChatLine = 4096;
    // A chat line (chat markup) from an IM address (kind 0, unread), cut to kMaxChatLine (logged,
    // never inside a tag or a character reference, and the message marked as cut). A line from
    // someone who is neither a buddy nor the visit partner keeps its sender's address, or is
    // dropped when strangers are refused.
    void PostChatText(const std::string& senderAddress, const std::u16string& text);
    void SetAcceptStrangers(bool accept) { acceptStrangers_ = accept; }
    bool AcceptsStrangers() const { return acceptStrangers_; }

    // The open dialog of the message's kind and peer (made by a creator when there is none),
    // activated with the message, which stays the caller's, then given every waiting message it
    // takes, in order (the blinking stops when no unread one remains); null when no creator made
    // one.
    IMDialog* OpenDialog(IMMsg& message);
    IMDialog* FindDialog(int kind, int peerId) const;
    // Opens the dialog of the first waiting message and gives it every waiting message it takes.
    // A first message that no dialog takes leaves the queue with a log line, so nothing behind it
    // waits forever.
    void DispatchQueued();
    // The IM connection was lost or is back: every open dialog is told, with the text to show.
    void OnConnectionChanged(bool connected, const std::u16string& text);
    // Op 0 or 2: the user id is online; 1 or 3: offline. Its open dialogs follow.
    virtual void WatchBuddy(int userId, int operation);
    bool IsWatched(int userId) const;
    // Calls the dialog's OnClose and marks it: the next tick deletes it.
    void CloseDialog(IMDialog* dialog);

    // The text with every banned word replaced by "^_^"; false (out = in) without a filter.
    bool FilterText(const std::u16string& in, std::u16string& out) const;
    bool FilterLoaded() const { return filterLoaded; }

    IMPresenceMgr& Presence() { return presence_; }
    int IdleMinutes() const { return idleMinutes; }
    const std::vector<std::unique_ptr<IMMsg>>& Queued() const { return queued_; }
    const std::vector<std::unique_ptr<IMDialog>>& Dialogs() const { return dialogs_; }

    bool filterLoaded = false;
    int idleMinutes = 5;

protected:
    HWND mainWindow_;

private:
    bool AnyUnreadQueued() const;
    // OpenDialog; `messageTaken` tells whether the message, when it waited in the queue, was
    // taken (and freed) by the dialog.
    IMDialog* Open(IMMsg& message, bool& messageTaken);

    std::unique_ptr<Host> links_;
    std::string pattern_;
    bool inputClock_ = false;
    bool acceptStrangers_ = true;
    IMPresenceMgr presence_;
    std::vector<std::unique_ptr<IMDialog>> dialogs_;
    std::vector<std::unique_ptr<IMMsg>> queued_;
    std::vector<std::unique_ptr<IMDialogCreator>> creators_;
    std::vector<int32_t> watched_;
};
