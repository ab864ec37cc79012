// Small recording fakes of what the IM hub talks to: its links, dialogs and a creator.
#pragma once

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "im/IMDialog.h"
#include "im/IMMsg.h"
#include "im/IMServer.h"

// One log shared by the links, the creator and its dialogs, so a test can check the order of
// events across them. They hold references to it, and dialogs write to it even while being
// destroyed, so it must outlive them all.
struct HubRecord {
    std::vector<std::string> lines;
};

class FakeLinks : public IMServer::Links, public IMPresenceMgr::Host {
public:
    explicit FakeLinks(HubRecord& record) : record_(record) {}
    ~FakeLinks() override { delete filter; }

    bool LoadBannedWords(std::string& bytes) override
    {
        // The words are handed over even when hasWords is false; only the return value says
        // whether a list exists.
        bytes = words;
        return hasWords;
    }
    bool FindInputClock() override { return inputClock; }
    bool IdleSeconds(uint32_t& seconds) override
    {
        seconds = idle;
        return inputClock;
    }
    void PostNotify(HWND, int wParam) override { record_.lines.push_back("notify " + std::to_string(wParam)); }
    bool IsKnownPeer(const std::string& address) override { return known.count(address) != 0; }
    int IdleMinutes() override { return minutes; }
    IMPresenceMgr::Host* PresenceHost() override { return this; }

    void OnPresenceChanged(int oldState, int newState, int) override
    {
        // A change from state 1 to 2 is logged as "presence 1>2"; the third argument is left out.
        record_.lines.push_back("presence " + std::to_string(oldState) + ">" + std::to_string(newState));
    }
    void SetEventFilter(DashBoardBase::EventFilter* next) override
    {
        // The links own the installed filter: a new one frees the one before, null just removes
        // it, and the destructor frees the last.
        delete filter;
        filter = next;
    }

    std::string words;
    bool hasWords = false;
    bool inputClock = false;
    uint32_t idle = 0;
    int minutes = 5;
    std::set<std::string> known;
    DashBoardBase::EventFilter* filter = nullptr;

private:
    HubRecord& record_;
};

// A dialog that records its calls; it may refuse messages.
class FakeDialog : public IMDialog {
public:
    FakeDialog(HubRecord& record, bool takes = true) : record_(record), takes_(takes) {}
    ~FakeDialog() override
    {
        record_.lines.push_back("delete " + Name());
        for (IMMsg* message : taken)
            delete message;
    }

    bool TakeMessage(IMMsg* message) override
    {
        // A refusing dialog returns before the base class sees the message. After false the
        // message is not in taken and stays the caller's to free; after true this dialog deletes
        // it in its destructor.
        if (!takes_ || !IMDialog::TakeMessage(message))
            return false;
        taken.push_back(message);
        record_.lines.push_back(Name() + " takes " + Text(*message));
        return true;
    }
    void Activate(IMMsg* message) override { record_.lines.push_back(Name() + " activate " + Text(*message)); }
    void OnClose() override { record_.lines.push_back(Name() + " close"); }
    void OnConnectionChanged(bool connected, const std::u16string&) override
    {
        record_.lines.push_back(Name() + (connected ? " connection back" : " connection lost"));
    }
    void OnPeerState(int op) override
    {
        // The online field is read during the call, so the line shows what it held at the moment
        // the peer's state was reported.
        record_.lines.push_back(Name() + " peer " + std::to_string(op) + " online " + std::to_string(online));
    }

    std::string Name() const { return "dialog " + std::to_string(kind) + ":" + std::to_string(peerId); }
    static std::string Text(const IMMsg& message)
    {
        std::string text;
        // Each UTF-16 unit outside ASCII becomes one '?', so a character stored as a surrogate
        // pair gives two. This keeps log lines independent of the compiler's narrow encoding.
        for (char16_t c : message.GetText())
            text += c < 0x80 ? static_cast<char>(c) : '?';
        return text;
    }

    std::vector<IMMsg*> taken;

private:
    HubRecord& record_;
    bool takes_;
};

// Makes FakeDialogs for the kinds it serves.
class FakeCreator : public IMServer::IMDialogCreator {
public:
    FakeCreator(HubRecord& record, std::set<int> kinds, bool dialogsTake = true)
        : record_(record), kinds_(std::move(kinds)), dialogsTake_(dialogsTake)
    {
    }
    IMDialog* Create(IMMsg* message) override
    {
        // An unserved kind gives null and leaves no line in the log.
        if (kinds_.count(message->GetKind()) == 0)
            return nullptr;
        // The kind and peer logged here are the message's. The new dialog is not given them in
        // this method, so its own lines show whatever its base fields hold by then.
        record_.lines.push_back("create " + std::to_string(message->GetKind()) + ":" +
                                std::to_string(message->GetPeerId()));
        return new FakeDialog(record_, dialogsTake_);
    }

private:
    HubRecord& record_;
    std::set<int> kinds_;
    bool dialogsTake_;
};
