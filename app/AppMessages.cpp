#include "app/AppMessages.h"

#include "app/LaunchOptions.h"

namespace {

UINT RegisterDialogMsg()
{
    return RegisterAppMessage(kDialogMsgName);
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
        RegisterAppMessage(kPreCloseName),
        RegisterAppMessage(kRightMenuName),
        RegisterAppMessage(kSystemMenuName),
        RegisterAppMessage(kSwitchUserName),
        RegisterAppMessage(kTrayIconImName),
        RegisterAppMessage(kTrayIconCustomName),
    };
    return messages;
}

namespace {

const AppMessages& gMadeBeforeStart = GetAppMessages();

}  // namespace
