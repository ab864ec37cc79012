/*
 * Turns input on a pet window into a command for the dispatcher and, on the way back, event
 * commands into the script event "gesture". Notify states interest in event commands alone, and
 * OnCmd checks the type again.
 */
#include "app/ScriptEvtHandle.h"

#include <cstdint>

#include "app/CommandWords.h"
#include "app/UIHelper.h"
#include "foundation/core/CmdObject.h"

bool ScriptEvtHandle::OnCmd(CmdObject* cmd)
{
    if (cmd == nullptr || cmd->GetType() != kCmdEvent)
        return false;
    // The command's name travels as the event's arguments, so blanks in it separate attributes.
    UIHelper::FireEventArgs("gesture", cmd->GetName().c_str());
    return true;
}

bool ScriptEvtHandle::Notify(const char*, int type)
{
    return type == kCmdEvent;
}

void ScriptEvtHandle::OnGfxCommand(HWND window, int row, const char* name, WPARAM wParam, LPARAM lParam)
{
    const int flag = static_cast<int>(wParam);
    const uint32_t point = static_cast<uint32_t>(lParam);
    CmdDispatcher* dispatcher = CommandDispatcher();
    if (dispatcher == nullptr || name == nullptr)
        return;
    // With lParam 0x00200010 this is a UI command at x 16, y 32; with flag and point both zero it
    // is an event command.
    auto* cmd = new CmdObject(name, (flag != 0 || point != 0) ? kCmdUI : kCmdEvent);
    cmd->SetInt(10, row);
    cmd->SetInt(11, static_cast<int32_t>(point & 0xFFFF));
    cmd->SetInt(12, static_cast<int32_t>(point >> 16));
    // Window handles fit 32 bits in Win32.
    cmd->SetInt(13, static_cast<int32_t>(reinterpret_cast<intptr_t>(window)));
    dispatcher->OnCmd(cmd);
}
