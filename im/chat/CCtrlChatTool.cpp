/*
 * Places the chat tool bar's six buttons in one vertically centred row.
 */
#include "im/chat/CCtrlChatTool.h"

void CCtrlChatTool::AddItems(const RECT& client)
{
    static const struct {
        int id;
        UINT tip;
        int image;
    } kItems[] = {{kClear, 2088, 5},  {kCut, 2089, 15},   {kCopy, 2090, 13},
                  {kPaste, 2091, 14}, {kVisit, 2148, 28}, {kFight, 2103, 22}};
    const int middle = (client.top + client.bottom) / 2;
    for (int i = 0; i < 6; ++i) {
        // Each button is 24 wide, on a pitch of 29: with client.left 0, i = 2 spans 63 to 87.
        const int left = client.left + 5 + 29 * i;
        AddItem(kItems[i].id, kItems[i].tip, kItems[i].image, RECT{left, middle - 12, left + 24, middle + 12});
    }
}
