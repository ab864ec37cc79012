// The IM session's links in the program: chat lines and buddies' on- and offline changes go to the
// live IM hub; tips are the shell's, which installs where their texts come from and how the pet
// says them (until then there is no tip). A buddy request waits (logged) for the user's answer,
// which the buddy list asks for when it is open or opens (AnswerBuddyRequest).
#pragma once

#include <string>

#include "im/ImHubLinks.h"

class ImHubLinksProgram : public ImHubLinks {
public:
    void PostIMText(const std::string& sender, const std::string& text) override;
    void NotifyBuddyOnline(int userId) override;
    void NotifyBuddyOffline(int userId) override;
    std::string GetTipText(const char* key) override;
    void ShowPetMessage(const std::string& text) override;
    BuddyAnswer OnBuddyRequest(const std::string& jid) override;
    void OnConnectionChanged(bool connected, int state) override;

    void SetPetMessages(std::string (*tipText)(const char* key), bool (*say)(const char* text));

private:
    std::string (*tipText_)(const char* key) = nullptr;
    bool (*say_)(const char* text) = nullptr;
};

// UTF-8 (as a buddy sent it) to UTF-16; a malformed sequence becomes U+FFFD.
std::u16string ImUtf8ToWide(const std::string& text);
// UTF-16 to UTF-8; a lone surrogate becomes U+FFFD.
std::string ImWideToUtf8(const std::u16string& text);
