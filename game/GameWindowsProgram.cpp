/*
 * Routes requests for game windows to the code that opens them, handing on the shell and the hosts
 * it holds. OpenWindow tries its openers in turn, and the first that knows the class ends the
 * search; a class none of them knows is logged. Activity windows are not opened directly but as
 * pages of the pet centre.
 */
#include "game/GameWindowsProgram.h"

#include <cstring>

#include "game/account/CHtmSelectPet.h"
#include "game/account/CHtmlLogin.h"
#include "game/account/OpenAccountWindows.h"
#include "game/account/OpenPetWindows.h"
#include "game/centre/CHtmlLiteTrans.h"
#include "game/pet/OpenAttribWindows.h"
#include "foundation/core/ConsoleColor.h"
#include "foundation/core/Log.h"

namespace {

// The activity windows' classes and the pet-centre pages that open them.
constexpr const char* kActivityClasses[][2] = {
    {"CHtmlJob", "work"}, {"CHtmlSchool", "school"}, {"CHtmlPkSchool", "pkschool"}};

}  // namespace

GameWindowsProgram::GameWindowsProgram(GameShell& shell, const GameHosts& hosts)
    : shell_(shell), hosts_(hosts), games_(shell), centre_(shell, hosts)
{
}

GameWindowsProgram::~GameWindowsProgram()
{
    // The kept windows it opened go with it: they hold its shell.
    EndSearchWindow();
    EndSettingsWindow();
}

void GameWindowsProgram::OpenWindow(const char* windowClass, HWND parent, int show)
{
    if (windowClass == nullptr)
        return;
    if (std::strcmp(windowClass, "CHtmlLogin") == 0) {
        CHtmlLogin::Open(shell_, parent);
        return;
    }
    if (std::strcmp(windowClass, "CHtmSelectPet") == 0) {
        CHtmSelectPet::Open(shell_, hosts_.dolls, parent);
        return;
    }
    // Password recovery, registration and the profile form.
    if (OpenAccountWindow(shell_, windowClass, parent, show))
        return;
    for (const auto& activity : kActivityClasses) {
        // "CHtmlPkSchool", for example, opens the page "pkschool". The class counts as handled
        // even if OpenPage returns false, so it is not logged here as unknown.
        if (std::strcmp(windowClass, activity[0]) == 0) {
            centre_.OpenPage(activity[1]);
            return;
        }
    }
    if (OpenPetWindow(shell_, hosts_, windowClass, parent, show))
        return;
    LogUnknownWindowClass(windowClass);
}

void GameWindowsProgram::LogUnknownWindowClass(const char* windowClass)
{
    // CreateKeptWindow can pass null here, which must not reach %s.
    Log(LogLevel::kWarning, LogTag::kCpp, ConsoleColor::kDefault, "unknown window class : %s\n",
        windowClass ? windowClass : "(none)");
}

void GameWindowsProgram::OpenChangeColor(HWND parent)
{
    OpenChangeColorWindow(shell_, hosts_, parent);
}

bool GameWindowsProgram::OpenPetCentrePage(const char* word)
{
    return centre_.OpenPage(word);
}

HWND GameWindowsProgram::CreatePetInfoWindow(HWND parent, int userId)
{
    return OpenPetInfoWindow(shell_, hosts_.petInfo, hosts_.dolls, parent, userId);
}

HWND GameWindowsProgram::CreateLitePanel(int itemType, HWND parent)
{
    // Made at the first request and then kept, so later requests reach the same panel, which can
    // still be open. It is destroyed before the pet centre, as members go in reverse order.
    if (!litePanel_)
        litePanel_ = std::make_unique<CHtmlLiteTrans>(shell_);
    return litePanel_->Open(itemType, parent);
}
