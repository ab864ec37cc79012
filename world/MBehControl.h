// The host of the pets on the desktop and of their behaviour: it keeps the avatars (the own pet,
// a visiting buddy's pet, the NPCs that talk scripts call in, and the spare avatar that stands in
// before anybody logs in), maps pet ids to actor numbers and actor numbers to graphics rows,
// decides whether a new behaviour may be queued and hands the behaviour engine the world's tables.
//
// Actors and rows: the own pet is actor 1 in row 1, the visiting buddy's pet actor 2 in row 2, an
// NPC its own id (100 to 999) in rows 3 and up, the spare avatar actor 0, row 0, pet id 0.
//
// The behaviour server over this host hands it its queue; the shell, IM and graphics are reached
// through the installed Host. Everything runs on the UI thread.
#pragma once

#include <string>

#include "behavior/board/BehControl.h"
#include "world/Avatar.h"

class AvatarHost;
class BehaviorQueue;
class DashBoardBase;
class WorldMgr;

class MBehControl : public BehControl {
public:
    // What the host asks of the shell, instant messaging and the graphics server. The world
    // includes none of them: the shell installs its answer while the framework runs; without one
    // the host behaves as before start-up (no dashboard, no commands, no partner).
    class Host {
    public:
        // The framework has started every server.
        virtual bool IsFrameworkInitialized() = 0;
        virtual void UpdateDashboard(bool force) = 0;
        // Raises the UI event of that name.
        virtual void FireUIEvent(const char* name) = 0;
        // Dispatches a channel command (type 4) of that name at once.
        virtual void DispatchChannelCommand(const char* name) = 0;
        // Refreshes the own pet record and tells the buddies when it changed.
        virtual void PublishMyInfo() = 0;
        // Whether a roster buddy has that user id.
        virtual bool IsRosterBuddy(int userId) = 0;
        // Operation 0 puts the user id on the IM hub's online watch list, 1 takes it off.
        virtual void WatchBuddy(int userId, int operation) = 0;
        // The IM address of the current visit partner; empty when there is none.
        virtual std::string VisitPartnerAddress() = 0;
        // Hides every viewer of the graphics row except its main one.
        virtual void HideRowExtras(int row) = 0;

    protected:
        ~Host() = default;
    };

    // How many behaviours may wait in the queue: received ones are held to it too.
    static constexpr int kQueueLimit = 10;

    // The avatars it makes reach their records, the user's role and package through the sources
    // (null: avatars without records); the caller keeps both alive while the host lives.
    MBehControl(WorldMgr& world, AvatarHost* sources);
    virtual ~MBehControl();
    MBehControl(const MBehControl&) = delete;
    MBehControl& operator=(const MBehControl&) = delete;

    // Null: no shell (nothing is dispatched, the framework counts as not started).
    void SetHost(Host* host) { host_ = host; }

    // --- BehControl ---
    void OnPresenceChanged(int oldState, int newState, int message) override;
    int GetActorOfPet(int petId) override;
    // The veto before a behaviour that is not forced is queued. Whoever refuses destroys it.
    bool OnAddBeh(Behavior* behavior) override;
    int GetActorRow(int actor) override;
    bool ResetAvatars() override;
    void ClearAvatars() override;
    Evt2Emotion* GetEventTable() override;
    TalkScriptDb* GetTalkDb() override;
    WordTable* GetWordTable() override;
    void AttachQueue(BehaviorQueue* queue) override { queue_ = queue; }
    void DetachQueue(BehaviorQueue* queue) override;
    // The pet board of the behaviour server over this host; null without one.
    DashBoardBase* PetBoard();

    WorldMgr& GetWorld() { return world_; }
    // The sources the avatars are made with; null without them.
    AvatarHost* GetAvatarHost() { return sources_; }

    // --- The avatars --- Pointers stay valid until the next avatar is added or removed.
    Avatars& GetAvatars() { return avatars_; }
    Avatar* FindAvatar(int petId);
    // The avatar with actor number 1, null when none.
    Avatar* GetOwnAvatar();
    // The pet id of the avatar with actor number 2, 0 when none.
    int GetBuddyPetId();
    // The pet id of the first avatar shown in the row, 0 when none.
    int GetIdInRow(int row);
    // The pet type of that avatar's record, 0 when there is none.
    int GetPetTypeOf(int petId);
    // Avatars whose pet id is neither 0 nor an NPC id.
    int CountPlayerPets();

    // The user's own pet (actor 1, row 1).
    void SetOwnPet(int petId);
    // A buddy's pet arrives for a visit (actor 2, row 2), and leaves.
    void OnBuddyConnect(int petId);
    void OnBuddyDisconnect(int petId);
    // NPCs 100 to 999; other ids do nothing.
    void LoadNpc(int npcId) override;
    void RemoveNpc(int npcId);
    void RemoveAllNpcs() override;
    // A behaviour rebuilt from a buddy's message, from the IM address `sender`: compiled again
    // from the local talk scripts and queued, forced, at the back. Refused (and destroyed) unless
    // the sender is the current visit partner, the queue holds fewer than kQueueLimit behaviours
    // and it compiles. True when it was handed to the queue.
    bool AddReceivedBehavior(Behavior* behavior, const std::string& sender);
    // Hides every viewer of the row except the main one.
    void ResetActorRow(int row);

private:
    int OwnLevelFromRole();

    WorldMgr& world_;
    AvatarHost* sources_;
    Host* host_ = nullptr;
    BehaviorQueue* queue_ = nullptr;
    Avatars avatars_;
};
