// The IM session's links in the program: chat lines and buddies' on- and offline changes go to the
// live IM hub; tips, the pet's messages, the own record's game data and the pet events are the
// shell's, and so are the levels (IMHost; without one there is no tip, the record keeps what IM
// set, the events are logged and every pet is level 0). A buddy request waits (logged) for the user's answer, which the
// buddy list asks for when it is open or opens (AnswerBuddyRequest).
#pragma once

#include <string>

#include "im/ImSessionHost.h"

class IMHost;

class ImSessionProgram : public ImSessionHost {
public:
    explicit ImSessionProgram(IMHost* shell = nullptr) : shell_(shell) {}

    void PostIMText(const std::string& sender, const std::string& text) override;
    void NotifyBuddyOnline(int userId) override;
    void NotifyBuddyOffline(int userId) override;
    std::string GetTipText(const char* key) override;
    void ShowPetMessage(const std::string& text) override;
    BuddyAnswer OnBuddyRequest(const std::string& jid) override;
    void OnConnectionChanged(bool connected, int state) override;
    void FillOwnRecord(PetInfo& own) override;
    bool RaisePetEvent(const char* event, const char* attribute) override;
    const PetLevelTable& Levels() override;

private:
    IMHost* shell_;
};

// UTF-8 (as a buddy sent it) to UTF-16; a malformed sequence becomes U+FFFD.
std::u16string ImUtf8ToWide(const std::string& text);
// UTF-16 to UTF-8; a lone surrogate becomes U+FFFD.
std::string ImWideToUtf8(const std::u16string& text);
