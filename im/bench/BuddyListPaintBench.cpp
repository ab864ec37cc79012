// Times opening the buddy list with 100 buddies on the sample page "friendlist.htm" under Wine,
// as the program opens it: from creating the window (the page is read, the own card and every
// row filled from the roster) to the first paint of the page. Run by scripts/bench; prints the
// median of the openings in milliseconds of wall time, and of the thread's CPU time.
#include <cstdio>
#include <ctime>
#include <map>
#include <string>
#include <vector>

#include "im/CHtmlBuddyList.h"
#include "im/im_client_t.h"
#include "net/CBusinessInterface.h"
#include "outside/htmlayout/bench/EmptyPageFloor.h"
#include "petrec/PetRules.h"
#include "testing/BenchClock.h"
#include "testing/BenchFigure.h"
#include "testing/BenchRounds.h"
#include "testing/BenchWords.h"
#include "ui/tests/HtmlWindowFixture.h"

namespace {

constexpr int kBuddies = 100;

// The roster as the IM session holds it; nothing is asked or queued while the bench runs.
class Roster : public BuddyListHost {
public:
    const std::map<int, BuddyInfo>& GetBuddyMap() override { return buddies; }
    const BuddyInfo* FindBuddy(int userId) override
    {
        auto it = buddies.find(userId);
        return it != buddies.end() ? &it->second : nullptr;
    }
    const PetInfo* GetMyInfo() override { return &own; }
    std::string OwnNick() override { return "我的昵称"; }
    std::string OwnAccount() override { return "myacc"; }
    void SetRosterHandler(roster_handler_t*) override {}
    void QueueCommand(const std::string&, int, int) override {}
    std::vector<std::string> PendingBuddyRequests() override { return {}; }
    void AnswerBuddyRequest(const std::string&, bool) override {}
    bool AskBuddyRequest(HWND, const std::string&) override { return false; }
    const PetLevelTable& Levels() override { return levels; }

    std::map<int, BuddyInfo> buddies;
    PetInfo own;
    const NoPetLevels levels;
};

// 100 buddies: two in three online, in four groups and none, some in two groups, with pet names,
// nicks, statuses and signatures in Chinese.
void FillRoster(Roster& roster)
{
    static const char* const kGroups[] = {"同学", "家人", "朋友", "同事"};
    static const char* const kStatus[] = {"在玩游戏", "心情不错", "去工作了", "上课中", ""};
    roster.own.petType = 2;
    roster.own.cardTexts[3] = "今天也要开心";
    for (int i = 0; i < kBuddies; ++i) {
        BuddyInfo b;
        b.jid = "buddy" + std::to_string(i) + "@localhost";
        b.presence = i % 3 == 2 ? 0 : 1;
        b.petType = static_cast<uint8_t>(1 + i % 6);
        b.experience = 40 + i * 97;
        b.cardTexts[0] = "宠物" + std::to_string(i);
        b.cardTexts[1] = "好友" + std::to_string(i);
        b.cardTexts[2] = kStatus[i % 5];
        b.cardTexts[3] = i % 4 == 0 ? "" : "签名第" + std::to_string(i) + "条";
        if (i % 7 != 0)
            b.groups.push_back(kGroups[i % 4]);
        if (i % 10 == 1)
            b.groups.push_back(kGroups[(i + 1) % 4]);
        roster.buddies[ImUserId(b.jid)] = b;
    }
}

}  // namespace

int main()
{
    ui_test::HtmlWindowFixture ui(FELBIX_SAMPLE_DATA_DIR "/ui.zip");
    Roster roster;
    FillRoster(roster);
    CHtmlBuddyList list(roster);

    const int rounds = BenchRounds(30);
    std::vector<double> wall, cpu, floor, settled;
    htmlayout_bench::OpeningParts parts;
    for (int round = 0; round <= rounds; ++round) {
        const double c0 = BenchThreadCpuMs();
        const double t0 = htmlayout_bench::NowMs();
        if (!list.Create(nullptr)) {
            std::fprintf(stderr, "no buddy list window\n");
            return 1;
        }
        list.ShowWindow(SW_SHOWNOACTIVATE);
        HWND page = list.GetPageWindow()->m_hWnd;
        RedrawWindow(page, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        const double ms = htmlayout_bench::NowMs() - t0;
        const double cpuMs = BenchThreadCpuMs() - c0;
        // What the opening left for later (a repaint, posted work) handled too: the page as it stays.
        ui_test::Pump();
        const double settledMs = htmlayout_bench::NowMs() - t0;
        if (list.Buddies().size() != static_cast<size_t>(kBuddies)) {
            std::fprintf(stderr, "the roster did not arrive\n");
            return 1;
        }
        RECT rc{};
        GetClientRect(page, &rc);
        parts.Measure(list.m_hWnd, page);
        list.DestroyWindow();
        ui_test::Pump();
        // Interleaved with the openings, so both see the same load of the machine.
        const double empty = htmlayout_bench::EmptyPageToFirstPaint(rc.right, rc.bottom);
        if (round == 0)
            continue;  // warm: fonts, pictures and caches
        parts.Run();
        wall.push_back(ms);
        settled.push_back(settledMs);
        cpu.push_back(cpuMs);
        floor.push_back(empty);
    }
    std::printf("buddy list, 100 buddies: open to first paint: median %.3f ms, CPU %.3f ms (%d rounds)\n",
                BenchMedian(wall), BenchMedian(cpu), rounds);
    // The floor: a bare page window of the list page's size with an empty page, made, shown and
    // painted; the rest is the list's page, skin and rows.
    std::printf("detail: open to the settled page (what the opening left pending handled): median %.3f ms\n",
                BenchMedian(settled));
    parts.Print();
    PrintFigure(kFigureBuddyList, BenchMedian(wall), "ms", "an empty page's load to first paint", BenchMedian(floor));
    return 0;
}
