// The chat dialog's answers from the running program: the IM session, the user's settings, the
// command dispatcher, the UI colours and the stored window placement.
#pragma once

#include "im/chat/CDialogChat.h"

class WTLUIServer;

class ChatDialogProgram : public CDialogChat::Host {
public:
    // The colours and icons are the UI server's (null: white and none).
    explicit ChatDialogProgram(WTLUIServer* ui) : ui_(ui) {}

    bool IsLoggedIn() override;
    int OwnUserId() override;
    std::u16string OwnName() override;
    bool Buddy(int userId, std::u16string& lineName, std::u16string& titleName) override;
    bool Partner(int& userId, std::u16string& nick) override;
    std::string VisitState() override;
    bool SendChat(int userId, const std::string& address, const std::u16string& text) override;
    int SendMsgKey() override;
    void DispatchCommand(const char* name, int type, const int* param10) override;
    COLORREF Colour(int index) override;
    void DrawIcon(HDC dc, const RECT* rect, int image, bool grey) override;
    bool ReadPlacement(WINDOWPLACEMENT& placement) override;

private:
    WTLUIServer* ui_;
};
