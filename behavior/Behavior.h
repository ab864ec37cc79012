// One talk script played by the pets. It is compiled from talk-script text into the interpreter's
// state machine, prepares one clip per actor action of the script, waits in the behaviour
// server's queue and, while it plays, steps its interpreter and carries out each command: speech
// bubbles and prompts, board commands, actor animations and scene effects. It is the
// interpreter's host (FsmScript::CFI). A behaviour can be written out for a buddy's client and
// rebuilt there, where it reads its texts from the board that travelled with it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "behavior/ActorCtxMgr.h"
#include "behavior/CFI.h"
#include "behavior/conditions/ScriptValOP.h"
#include "foundation/core/ObjBase.h"
#include "foundation/sys/BitMask.h"

class Archive;
class BehClip;
class DashBoardBase;
class DashBoardNet;
struct TlkScriptEntry;
class TlkFileEntry;

namespace FsmScript {
class CLex;
class CInterpreter;
}  // namespace FsmScript

class Behavior : public ObjBase, public FsmScript::CFI, public ActorCtxMgr {
public:
    enum State : int { kQueued = 0, kPreparing = 1, kReady = 2, kPlaying = 3, kFinished = 4 };
    // Flag bits.
    enum Flag : uint32_t {
        kWidget = 0,     // a window's widget script: never sent to a buddy
        kForced = 1,     // queued without the trivial test, the limit or the host's veto
        kKeepScene = 2,  // actors keep their rotation; NPCs stay when it finishes (transitions)
    };

    struct ActionClip {
        ActorCtx start;
        ActorCtx end;
        int depth = 0;
        int actionId = 0;
        int actor = 0;
        BehClip* clip = nullptr;
    };

    explicit Behavior(int actorSlots);
    // Prints "[TLK] Behavior destroyed : <name>" and stops.
    ~Behavior() override;
    Behavior(const Behavior&) = delete;
    Behavior& operator=(const Behavior&) = delete;

    int GetState() const { return state_; }
    void SetState(int state) { state_ = state; }
    int GetChannel() const { return channel_; }
    void SetChannel(int channel) { channel_ = channel; }
    int GetPriority() const { return priority_; }
    void SetPriority(int priority) { priority_ = priority; }
    int GetAddType() const { return addType_; }
    void SetAddType(int addType) { addType_ = addType; }
    bool IsLocal() const { return local_; }
    void SetLocal(bool local) { local_ = local; }
    bool TestFlag(Flag flag) const { return flags_.Test(flag); }
    bool GetFlag(Flag flag) const { return flags_.Test(flag); }
    void SetFlag(Flag flag, bool on = true) { flags_.Set(flag, on); }
    bool IsFinished() const { return finished_; }

    // The board the behaviour reads: its received board, else the server's.
    DashBoardBase* GetBoard();
    ScriptValOP* GetVarStore() { return &talkVars_; }
    // The name, followed by "!" for a received behaviour.
    std::string GetDisplayName() const;
    const std::string& GetName() const { return name_; }
    const TlkScriptEntry* GetScriptEntry() const { return entry_; }
    const std::string& GetScriptText() const { return scriptText_; }

    // A script of the host's talk-script database, read from "tlk.zip" and compiled.
    bool Load(const TlkScriptEntry& entry);
    // Load again from the kept entry; false without one.
    virtual bool Reload();
    bool CompileText(const std::string& text, const std::string& name, bool keepScene);
    // The script `script` of the talk file `file` in the data archive `archive`; false when the
    // database does not list it, the archive cannot be read or the script does not compile.
    bool LoadNamed(const std::string& archive, const std::string& file, const std::string& script);

    // Reset for the queue: Queued, not finished, no current clip, nothing to wait for.
    virtual void OnAdd();
    // One step per tick.
    void Update();
    // Lets go of everything the behaviour shows.
    virtual void Stop();
    // Ends the clips' scenes early (a more important event or behaviour interrupts).
    void FinishClips();

    // Whether it may be sent to a buddy: no widget, only "say" and "scene", no actor 0.
    bool CheckNetable() const;
    bool UsesActor(int actor) const;
    bool UsesOnlyNpcActors() const;
    // One entry per command of the script: the actor it names.
    const std::vector<int>& GetActors() const { return actorList_; }
    // The names of the commands the script runs, as compiled.
    const std::vector<std::string>& GetCommandNames() const { return commandNames_; }
    const std::vector<ActionClip>& GetActionClips() const { return actionClips_; }
    bool OwnsClip(const BehClip* clip) const;

    // The buddy transfer form: talk file, script name, the board of resolved references and
    // actors, priority, add type. Reading rebuilds the names, the received board, priority and add
    // type (the receiver then calls Reload); false when the form is short or damaged.
    bool SerializeForNet(Archive& archive);
    // Writes the form with `suffix` appended to the script name (0: none).
    bool SaveForNet(Archive& archive, char suffix);

    // The interpreter's host.
    void OnSceneEffect(const FsmScript::ActorAction& effect) override;
    void OnCommand(const std::string& name, const std::vector<std::string>& parameters, int actor,
                   const FsmScript::ActorAction* action, const FsmScript::ActorAction* effect) override;
    std::string ResolveText(const FsmScript::VarRef& reference) override;
    bool IsOutsideText(const FsmScript::VarRef& reference) override;
    FsmScript::SceneStage* Scenes() override;

protected:
    std::string name_;
    // One entry per command of the script: the actor it names.
    std::vector<int> actorList_;

private:
    bool LoadFrom(const char* archive, const TlkFileEntry& file, const TlkScriptEntry& entry);
    bool Compile();
    bool PrepareActor(const FsmScript::ActorAction& action);
    // The host's actor of a script's actor number (an NPC id stays); negative when it has none.
    // An NPC the server's board does not know is brought onto the desktop first.
    int MapActor(int actor);
    void Step(const std::string& message);
    void UpdatePreparing();
    void UpdatePlaying();
    void ClearClips();
    const ActionClip* FindActionClip(int actionId) const;
    bool WriteNetForm(Archive& archive, char suffix);

    fund::BitMask flags_;
    std::unique_ptr<DashBoardNet> netBoard_;
    bool finished_ = false;
    // The talk file's name of a received behaviour whose script the database lacks.
    std::string netFile_;
    std::string netScript_;
    const TlkScriptEntry* entry_ = nullptr;
    std::string scriptText_;
    std::vector<std::unique_ptr<BehClip>> clips_;
    std::vector<BehClip*> waitList_;
    // Clips this behaviour started preparing; one that falls back to waiting is given up.
    std::vector<BehClip*> started_;
    BehClip* current_ = nullptr;
    BehClip* next_ = nullptr;
    int64_t currentStart_ = 0;
    std::string pendingInput_;
    int state_ = kQueued;
    std::unique_ptr<FsmScript::CLex> lexer_;
    std::unique_ptr<FsmScript::CInterpreter> interpreter_;
    std::vector<FsmScript::VarRef> varRefs_;
    std::vector<std::string> commandNames_;
    std::vector<ActionClip> actionClips_;
    ScriptValOP talkVars_;
    int channel_ = 1;
    int priority_ = 0;
    int addType_ = 0;
    bool local_ = true;
};
