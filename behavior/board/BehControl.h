// How the behaviour server and its behaviours reach their host, which keeps the pets on the
// desktop: which actor a pet is, where it stands, the tables the behaviours read, and whether a
// behaviour may be queued. Inspectors (the two-pet session) are asked before a behaviour is
// queued and told when one has finished; the host does not own them.
#pragma once

#include <vector>

class Behavior;
class BehaviorQueue;
class Evt2Emotion;
class TalkScriptDb;
class WordTable;

class BehControl {
public:
    class BehInspector {
    public:
        // With `added` true: may the behaviour be queued? An inspector that refuses destroys the
        // behaviour itself. With `added` false: the behaviour has finished; the answer is ignored.
        virtual bool OnBehavior(Behavior* behavior, bool added) = 0;

    protected:
        ~BehInspector() = default;
    };

    // Presence states of instant messaging (0 start, 1 live, ... 7 end).
    virtual void OnPresenceChanged(int oldState, int newState, int message) = 0;
    // The host's actor number of the pet; -1 when it is not on the desktop.
    virtual int GetActorOfPet(int petId) = 0;
    // Asks the inspectors in order; false at the first that refuses (later ones are not asked).
    virtual bool OnAddBeh(Behavior* behavior);
    // Tells every inspector in order.
    virtual void OnBehFinished(Behavior* behavior);
    // The graphics server's scene row of the actor; 0 when none.
    virtual int GetActorRow(int actor) = 0;
    // Forget the avatars and start again with one empty avatar.
    virtual bool ResetAvatars() = 0;
    virtual void ClearAvatars() = 0;
    // Registers the inspector once.
    virtual void AddInspector(BehInspector* inspector);
    virtual void RemoveInspector(BehInspector* inspector);
    virtual Evt2Emotion* GetEventTable() = 0;
    virtual TalkScriptDb* GetTalkDb() = 0;
    virtual WordTable* GetWordTable() = 0;
    // Non-player pets that talk scripts call in (ids 100 to 999): bring one onto the desktop, and
    // take them all off again when a behaviour that called them finishes. Nothing by default.
    virtual void LoadNpc(int npcId);
    virtual void RemoveAllNpcs();
    // The behaviour server over this host hands it its queue when it starts and takes it back when
    // it goes. Nothing by default.
    virtual void AttachQueue(BehaviorQueue* queue);
    virtual void DetachQueue(BehaviorQueue* queue);

protected:
    // The host is never deleted through this interface.
    ~BehControl() = default;

private:
    std::vector<BehInspector*> inspectors_;
};
