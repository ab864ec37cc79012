#include "game/centre/CHtmlSell.h"

#include "foundation/core/Log.h"
#include "net/ProtocolIds.h"

namespace {

const TradeMode kSaleMode{"CHtmlSell", "sellitem", "selltable", "sell",
                          // Category event and board value; the total in "money"; any item may be offered.
                          "opencallback", "callbacktype", "money", nullptr,
                          // The own items follow each move; both popup requests; clothes tips one paragraph longer,
                          // with their second further text.
                          true, true, nullptr, 7, true};

}  // namespace

CHtmlSell::CHtmlSell(GameShell& shell, PackageHost* packages) : TradeWindow(shell, kSaleMode, packages) {}

void CHtmlSell::Send()
{
    // One sale at a time: pressing again before the answer would sell the same pieces twice.
    if (salePending_)
        return;
    std::vector<int32_t> keys;
    for (const PackageItemInfo& row : lists_.ChosenRows()) {
        for (int i = 0; i < row.entry.count; ++i)
            keys.push_back(row.entry.entryId);
    }
    if (keys.empty()) {
        Tell("请先选择道具！");
        return;
    }
    if (shell_.GameClient().SellItem(keys)) {
        salePending_ = true;
    } else {
        Log(LogLevel::kWarning, LogTag::kCpp, ConsoleColor::kDefault, "sell window: the sale could not be sent\n");
        Tell("出售失败！");
    }
}

bool CHtmlSell::OnProtocol(int replyId, int result)
{
    if (replyId != kRepSellItem)
        return false;
    OnSellReply(result);
    return true;
}

void CHtmlSell::OnSellReply(int result)
{
    salePending_ = false;
    if (OwnPet()) {
        shell_.FireEvent("sellitem");
        shell_.SetBoardInt("result", result);
    }
    if (result != 0) {
        Tell("出售失败！");
        return;
    }
    // The client has already taken the sold pieces out of its package and stored the balances.
    ClearChosen();
    PostToOtherWindows(kHtmlRefreshMessage, 0, 0);
    PostToOtherWindows(kHtmlRefreshMessage, 2, 0);
    Tell("出售成功！");
}
