// Times opening the shop window with sixty goods on the sample pages under Wine: from creating
// the window (the page is read and laid out) through the goods' answer and the cells made from the
// row template to the first paint of the page. Run by scripts/bench; prints the median of the
// openings in milliseconds of wall time, and of the thread's CPU time (FELBIX_BENCH_PHASES=1 also
// prints each opening's three phases).
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "game/bench/BenchClock.h"
#include "game/centre/CHtmlBuy.h"
#include "game/tests/GameShellFake.h"
#include "net/CBusinessInterface.h"
#include "net/ProtocolDispatcher.h"
#include "net/ProtocolIds.h"
#include "outside/htmlayout/bench/EmptyPageFloor.h"
#include "testing/BenchClock.h"
#include "testing/BenchFigure.h"
#include "testing/BenchRounds.h"
#include "testing/BenchWords.h"
#include "ui/PageBehaviors.h"
#include "ui/tests/HtmlWindowFixture.h"

namespace {

constexpr int kGoods = 60;

// Sixty goods of the sample pictures, each its own item; stock and prices vary so both sort keys
// have work to do.
void FillGoods(game_test::GameShellFake& shell, std::string& reply)
{
    static const char* const kIcons[] = {"item/fish.png",   "item/carrot.png",  "item/pudding.png", "item/soapbar.png",
                                         "item/towel.png",  "item/vitamin.png", "item/dress.png",   "item/crown.png",
                                         "item/potion.png", "item/strength.png"};
    reply = "0;" + std::to_string(kGoods);
    for (int i = 0; i < kGoods; ++i) {
        ItemInfo item;
        item.id = 5000 + i;
        item.name = "商品" + std::to_string(i);
        item.icon = kIcons[i % 10];
        item.type = 1;
        shell.items[item.id] = item;
        const int stock = i % 4 == 0 ? 999 : 5 + i;
        reply += ";" + std::to_string(item.id) + ";" + std::to_string(stock) + ";" +
                 std::to_string(i % 3 == 0 ? 2 : 0) + ";0;" + std::to_string(10 + (i * 37) % 200) + ";1;0;0";
    }
}

}  // namespace

int main()
{
    ui_test::HtmlWindowFixture ui(FELBIX_SAMPLE_DATA_DIR "/ui.zip");
    RegisterPageBehaviors();
    ProtocolDispatcher dispatcher;
    game_test::GameShellFake shell;
    std::string reply;
    FillGoods(shell, reply);
    // The client hands the answer to the dispatcher once it has one to tell; nothing listens on
    // this port, so no request leaves.
    shell.client->Connect("127.0.0.1", 1, "/accountDispatcher", &dispatcher);

    const int rounds = BenchRounds(30);
    std::vector<double> wall, cpu, floor, settled;
    htmlayout_bench::OpeningParts parts;
    SIZE size{0, 0};
    for (int round = 0; round <= rounds; ++round) {
        CHtmlBuy shop(shell, 1);
        const double c0 = BenchThreadCpuMs();
        const double t0 = BenchNowMs();
        if (!shop.Create(nullptr, 0)) {
            std::fprintf(stderr, "no shop window\n");
            return 1;
        }
        const double t1 = BenchNowMs();
        shop.OpenShop(1);
        shell.client->HandleReply(kRepGetShopItems, reply);
        const double t2 = BenchNowMs();
        shop.ShowWindow(SW_SHOWNOACTIVATE);
        RedrawWindow(shop.Page(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        const double ms = BenchNowMs() - t0;
        const double cpuMs = BenchThreadCpuMs() - c0;
        // What the opening left for later (a repaint, posted work) handled too: the page as it stays.
        ui_test::Pump();
        const double settledMs = BenchNowMs() - t0;
        if (std::getenv("FELBIX_BENCH_PHASES"))
            std::printf("create %.1f  goods %.1f  paint %.1f\n", t1 - t0, t2 - t1, t0 + ms - t2);
        if (shop.Cart().Goods().size() != static_cast<size_t>(kGoods)) {
            std::fprintf(stderr, "the goods did not arrive\n");
            return 1;
        }
        RECT rc{};
        GetClientRect(shop.Page(), &rc);
        size = SIZE{rc.right, rc.bottom};
        parts.Measure(shop.m_hWnd, shop.Page());
        shop.DestroyWindow();
        ui_test::Pump();
        // Interleaved with the openings, so both see the same load of the machine.
        const double empty = htmlayout_bench::EmptyPageToFirstPaint(size.cx, size.cy);
        if (round == 0)
            continue;  // warm: fonts, pictures and caches
        parts.Run();
        wall.push_back(ms);
        settled.push_back(settledMs);
        cpu.push_back(cpuMs);
        floor.push_back(empty);
    }
    std::printf("shop, 60 goods: open to first paint: median %.3f ms, CPU %.3f ms (%d rounds)\n", BenchMedian(wall),
                BenchMedian(cpu), rounds);
    // The floor: a bare page window of the shop page's size with an empty page, made, shown and
    // painted; the rest is the shop's page, skin and goods.
    std::printf("detail: open to the settled page (what the opening left pending handled): median %.3f ms\n",
                BenchMedian(settled));
    parts.Print();
    PrintFigure(kFigureShop, BenchMedian(wall), "ms", "an empty page's load to first paint", BenchMedian(floor));
    return 0;
}
