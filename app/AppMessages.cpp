#include "app/AppMessages.h"

#include "app/LaunchOptions.h"

namespace {

UINT RegisterDialogMsg()
{
    return RegisterAppMessage("DIALOGMSG");
}

}  // namespace

const AppMessages& GetAppMessages()
{
    // "DIALOGMSG" first, then the launch record with its defaults, then the others in order.
    static const UINT dialogMsg = RegisterDialogMsg();
    static const bool launchReady = (GetLaunchOptions(), true);
    (void)launchReady;
    static const AppMessages messages = {
        dialogMsg,
        RegisterAppMessage("PRECLOSE"),
        RegisterAppMessage("RIGHTMENU"),
        RegisterAppMessage("SYSTEMMENU"),
        RegisterAppMessage("SWITCHUSER"),
        RegisterAppMessage("WM_TRAYICONIM"),
        RegisterAppMessage("WM_TRAYICONCUSTOM"),
    };
    return messages;
}

namespace {

const AppMessages& gMadeBeforeStart = GetAppMessages();

}  // namespace
