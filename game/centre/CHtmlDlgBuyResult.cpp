/*
 * Records that the box was left through "Cancel", whether that arrives as an element click or as a
 * button event. The flag is set before the base handles the event, and the opener reads it
 * afterwards.
 */
#include "game/centre/CHtmlDlgBuyResult.h"

#include "game/kit/GameWindowSupport.h"

void CHtmlDlgBuyResult::OnHtmlCommand(WPARAM code, LPARAM record)
{
    if (code == kElementClick && lstrcmpiA(NotifiedElementId(record).c_str(), "Cancel") == 0)
        packageAsked_ = true;
    Base::OnHtmlCommand(code, record);
}

BOOL CHtmlDlgBuyResult::OnBehaviorEvent(HELEMENT source, HELEMENT target, UINT cmd, UINT reason)
{
    LPCWSTR name = nullptr;
    if (cmd == BUTTON_CLICK && target && HTMLayoutGetAttributeByName(target, "name", &name) == HLDOM_OK && name &&
        lstrcmpiW(name, L"Cancel") == 0)
        packageAsked_ = true;
    return Base::OnBehaviorEvent(source, target, cmd, reason);
}
