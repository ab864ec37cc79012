// A buddy's visit on the road, shared by the end-to-end test and the benchmark: once the pet is on
// the desktop, the buddy "pal" signs in from a second IM controller in the same process, becomes
// the program's buddy and drops in, as many times as asked, one visit after the other; one step
// per timer tick on the program's thread.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/Neighbours.h"
#include "behavior/BehaviorServer.h"
#include "behavior/board/DashBoardNet.h"
#include "foundation/data/ArchiveMem.h"
#include "gfx/server/GfxServer.h"
#include "gfx/server/SceneViewerBase.h"
#include "im/ImSessionHost.h"
#include "im/im_client_t.h"
#include "im/im_manager_t.h"
#include "im/multicat_t.h"
#include "im/tests/AcceptingHub.h"
#include "im/tests/RecordingSession.h"
#include "world/program/WorldProgram.h"

namespace road {

// Whether the row shows a 3D viewer with a rendered frame: a pet drawn on the desktop.
inline bool RowDrawsPet(int row)
{
    return DrawnPetViewer(row) != nullptr;
}

struct Visit {
    // The row of the visiting pet.
    static constexpr int kBuddyRow = 2;
    enum Step { kWaiting, kSignIn, kBuddies, kVisiting, kStaying, kLeaving, kDone } step = kWaiting;
    int imPort = 0;
    ImProcessData palData;
    // The visiting buddy's side takes the program's buddy request at once.
    AcceptingHub hub;
    std::unique_ptr<im_manager_t> pal;
    // The buddy's side of the two-pet session (owned by its visit client): what the program sent.
    RecordingSession* palSession = nullptr;
    DWORD start = 0;
    bool sessionStarted = false, worldHeldIt = false, sessionStopped = false;
    std::string failure;
    std::function<void()> onDone;
    // Called once the program's two-pet session started; the buddy then stays until Leave. Unset,
    // the buddy leaves at once.
    std::function<void()> onStaying;
    // Whether the buddy's client greets as the program does when it sets off: it sends the
    // greeting of the sample talk scripts, its own pet first, as soon as the visit was agreed.
    bool greets = false;
    // How many times the buddy drops in; the visits made so far.
    int visits = 1;
    int visitsMade = 0;
    // Per visit, the milliseconds from the program's session start to the buddy's pet drawn on the
    // desktop (its row, 2), while the buddy stays.
    DWORD agreedAt = 0;
    bool drawn = false;
    std::vector<DWORD> drawnMs;

    std::string OwnAddress() { return im_manager_t::Instance()->GetMyInfo()->jid; }

    void Begin()
    {
        start = GetTickCount();
        im_manager_t* program = im_manager_t::Instance();
        if (program == nullptr || program->GetTwoPetSession() == nullptr) {
            End("the IM sign-in made no two-pet session");
            return;
        }
        pal.reset(new im_manager_t(palData));
        pal->SetServer("127.0.0.1", imPort);
        pal->SetSessionHost(&hub);
        palSession = new RecordingSession;
        pal->SetTwoPetSession(palSession);
        pal->SetCredentials("pal", "pal123", false);
        if (!pal->Login(2, program->Realm(), 10)) {
            End("the buddy could not sign in");
            return;
        }
        step = kSignIn;
    }

    // The guest's greeting as its client sends it: the talk script's names, the guest's board
    // (actor 1 its own pet, actor 2 the host's), priority and add type of the "twopet" event.
    void Greet()
    {
        BehaviorServer* server = BehaviorServer::Instance();
        if (server == nullptr)
            return;
        DashBoardNet board(server);
        board.SetActorId(1, server->GetDashboard()->GetActorId(2));
        board.SetActorId(2, server->GetDashboard()->GetActorId(1));
        ArchiveMem archive;
        archive.Open(nullptr, false, 0);
        WriteString(archive, "twopet.tlk");
        WriteString(archive, "hello");
        board.Serialize(archive);
        WriteU32(archive, 10);
        WriteU32(archive, 1);
        pal->SendBoxMsg(OwnAddress(), "DROPIN.BEH",
                        std::string(reinterpret_cast<const char*>(archive.Data()), archive.Length()));
    }

    void Leave()
    {
        if (step != kStaying)
            return;
        start = GetTickCount();
        pal->FireVisitEvent("dropin.leave");
        step = kLeaving;
    }

    void End(const std::string& why)
    {
        failure = why;
        step = kDone;
        if (pal)
            pal->Logout();
        if (onDone)
            onDone();
    }

    void Tick()
    {
        if (step == kWaiting || step == kDone)
            return;
        pal->Poll();
        pal->Tick();
        im_manager_t* program = im_manager_t::Instance();
        multicat_t* session = program != nullptr ? program->GetTwoPetSession() : nullptr;
        if (session == nullptr) {
            End("the program's two-pet session went at step " + std::to_string(step));
            return;
        }
        // The stay lasts as long as its caller wants; every other step has a generous limit.
        if (step != kStaying && GetTickCount() - start > 120000) {
            End("the visit gave up at step " + std::to_string(step));
            return;
        }
        const std::string palAddress = pal->GetMyInfo()->jid;
        switch (step) {
        case kSignIn:
            if (pal->IsPresent() && program->IsPresent()) {
                program->RequestAddBuddy(palAddress);
                step = kBuddies;
            }
            return;
        case kBuddies: {
            const BuddyInfo* palSeen = program->FindBuddy(ImUserId(palAddress));
            const BuddyInfo* demoSeen = pal->FindBuddy(ImUserId(OwnAddress()));
            if (palSeen && demoSeen && palSeen->presence != 0 && demoSeen->presence != 0 &&
                program->GetVisitState() == "st_idle" && pal->GetVisitState() == "st_idle") {
                pal->SetPartnerJid(OwnAddress());
                pal->FireVisitEvent("dropin");
                step = kVisiting;
            }
            return;
        }
        case kVisiting:
            if (session->IsActive()) {
                sessionStarted = true;
                agreedAt = GetTickCount();
                drawn = false;
                ++visitsMade;
                auto* world = dynamic_cast<WorldProgram*>(&Neighbours::World());
                worldHeldIt = world != nullptr && world->GetTwoPetSession() == session;
                step = kStaying;
                if (greets)
                    Greet();
                if (onStaying)
                    onStaying();
                else
                    Leave();
            }
            return;
        case kStaying:
            if (!drawn && RowDrawsPet(kBuddyRow)) {
                drawn = true;
                drawnMs.push_back(GetTickCount() - agreedAt);
            }
            return;
        case kLeaving:
            if (!session->IsActive()) {
                sessionStopped = true;
                // The next visit starts as the first did, once both are idle again.
                if (visitsMade < visits) {
                    start = GetTickCount();
                    step = kBuddies;
                    return;
                }
                End("");
            }
            return;
        default: return;
        }
    }
};

}  // namespace road
