// Times opening the package window with 80 items on the sample pages: the page loaded, the rows
// drawn into the table and the window painted for the first time, then the window closed again.
// Run by scripts/bench under Wine; prints milliseconds per opening.
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "game/bench/BenchClock.h"
#include "game/centre/CHtmlPackage.h"
#include "game/centre/CHtmlPackage.h"
#include "game/kit/PackageHost.h"
#include "game/kit/PackageHost.h"
#include "game/tests/GameShellFake.h"
#include "net/CBusinessInterface.h"
#include "net/ProtocolDispatcher.h"
#include "testing/BenchRounds.h"
#include "ui/PageBehaviors.h"
#include "ui/tests/HtmlWindowFixture.h"

namespace {

constexpr int kEntries = 80;

// Eighty entries of daily goods over five items of the sample pictures, put in the shell's table.
class BenchPackages : public PackageHost {
public:
    explicit BenchPackages(game_test::GameShellFake& shell)
    {
        const char* const icons[] = {"item/pk_carrot.png", "item/pk_fish.png", "item/pk_bigcake.png",
                                     "item/pk_vitamin.png", "item/pk_bubble.png"};
        for (int i = 0; i < 5; ++i) {
            ItemInfo item;
            item.id = 9501 + i;
            item.name = "胡萝卜" + std::to_string(i);
            item.icon = icons[i];
            item.type = 1;
            shell.items[item.id] = item;
        }
        for (int key = 1; key <= kEntries; ++key)
            entries.push_back(PackageItem{key, 9501 + key % 5, 0, 0, key % 7 + 1, ""});
    }
    bool HasOwnPet() override { return true; }
    bool OwnPetRecord(PetInfo&) override { return true; }
    int OwnPetLevel() override { return 10; }
    std::vector<PackageItem> PackageEntries(int, int) override { return entries; }
    bool PackageEntry(int, PackageItem&) override { return false; }
    void ConsumeEntry(int) override {}
    bool FindOwnedItem(int, PackageItem&) override { return false; }
    bool BuddyVisiting() override { return false; }
    void PostDialogCommand(const char*) override {}

    std::vector<PackageItem> entries;
};

}  // namespace

int main()
{
    ui_test::HtmlWindowFixture ui(FELBIX_SAMPLE_DATA_DIR "/ui.zip");
    RegisterPageBehaviors();
    ProtocolDispatcher dispatcher;
    game_test::GameShellFake shell;
    BenchPackages packages(shell);
    CHtmlPackage package(shell, &packages, nullptr);

    const int rounds = BenchRounds(30);
    double total = 0, worst = 0, creating = 0;
    for (int i = 0; i <= rounds; ++i) {
        // As OpenPage does it, with the window's creation (page and skin) timed on its own.
        const double t0 = BenchNowMs();
        package.Create(nullptr);
        const double created = BenchNowMs() - t0;
        package.ShowWindow(SW_SHOWNOACTIVATE);
        package.SelectTab(0, 0);
        HWND page = package.GetPageWindow()->m_hWnd;
        // The first paint of the filled page.
        RedrawWindow(page, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        const double took = BenchNowMs() - t0;
        if (package.Rows().size() != kEntries) {
            std::fprintf(stderr, "the package shows %zu rows\n", package.Rows().size());
            return 1;
        }
        package.DestroyWindow();
        ui_test::Pump();
        if (i == 0)
            continue;  // warm: fonts, pictures and caches
        total += took;
        creating += created;
        worst = took > worst ? took : worst;
    }
    std::printf("%-34s %8.3f ms  (worst %.3f ms, %d rounds)\n", "open package, 80 items, painted", total / rounds,
                worst, rounds);
    std::printf("%-34s %8.3f ms\n", "  of which the window's creation", creating / rounds);
    return 0;
}
