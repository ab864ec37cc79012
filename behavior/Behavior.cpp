/*
 * Turns talk-script text into an interpreter and prepared clips, then drives both tick by tick.
 * The load functions all end in Compile; after it the state moves through SetState from outside
 * and Update from inside. While playing, UpdatePlaying steps the interpreter, which calls back
 * into OnCommand to start a clip, and that clip's progress or answer decides when the next step
 * comes. clips_ owns the clips, while the other lists, current_ and next_ hold plain pointers to
 * them, so ClearClips empties them together.
 */
#include "behavior/Behavior.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "behavior/ActionEffect.h"
#include "behavior/BehaviorServer.h"
#include "behavior/CInterpreter.h"
#include "behavior/CLex.h"
#include "behavior/DesktopWatcher.h"
#include "behavior/board/BehControl.h"
#include "behavior/board/DashBoardNet.h"
#include "behavior/talkdb/TalkScriptDb.h"
#include "behavior/talkdb/TlkFileEntry.h"
#include "behavior/talkdb/TlkScriptEntry.h"
#include "foundation/core/ConsoleColor.h"
#include "foundation/sys/Archive.h"
#include "foundation/core/Log.h"
#include "foundation/data/CTextRes.h"
#include "gfx/stage/BehStage.h"

namespace {

bool IsNpc(int actor)
{
    return actor >= DashBoardBase::kFirstNpcActor && actor <= DashBoardBase::kLastNpcActor;
}

// The steady clock does not jump when the system time is changed. It counts whole seconds, so a
// clip of duration 4 advances in steps of 25 percent.
int64_t NowSeconds()
{
    using namespace std::chrono;
    return duration_cast<seconds>(steady_clock::now().time_since_epoch()).count();
}

BehControl* Host()
{
    BehaviorServer* server = BehaviorServer::Instance();
    return server ? server->GetBehControl() : nullptr;
}

TalkScriptDb* TalkDb()
{
    BehControl* host = Host();
    return host ? host->GetTalkDb() : nullptr;
}

// The live server's graphics stage; inert without a server.
BehStage& Stage()
{
    BehaviorServer* server = BehaviorServer::Instance();
    return server ? server->Stage() : BehStage::Inert();
}

BehaviorServer::GfxObjHelper* Builder()
{
    BehaviorServer* server = BehaviorServer::Instance();
    return server ? server->GetGfxObjHelper() : nullptr;
}

std::string Trim(const std::string& text)
{
    const char* blanks = " \t\r\n";
    const size_t first = text.find_first_not_of(blanks);
    if (first == std::string::npos)
        return std::string();
    // Both positions are inclusive, hence the + 1: in " ab " the first is 1 and the last is 2,
    // which gives a length of 2.
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

// The pieces of a reference name split at '=', trimmed, empty ones dropped.
std::vector<std::string> SplitReference(const std::string& name)
{
    std::vector<std::string> pieces;
    size_t start = 0;
    // At the end of the text, end is the size and start becomes size + 1, which stops the loop.
    // "mood=happy" gives two pieces, "mood=" gives one.
    while (start <= name.size()) {
        size_t end = name.find('=', start);
        if (end == std::string::npos)
            end = name.size();
        std::string piece = Trim(name.substr(start, end - start));
        if (!piece.empty())
            pieces.push_back(piece);
        start = end + 1;
    }
    return pieces;
}

}  // namespace

Behavior::Behavior(int actorSlots) : ActorCtxMgr(actorSlots), flags_(0, 31)
{
    // The board and context are bound once, at construction. A behaviour made before the server
    // exists does not get them later.
    if (BehaviorServer* server = BehaviorServer::Instance()) {
        talkVars_.SetBoardValues(&server->GetDashboard()->GetVars());
        talkVars_.SetContextVars(server->GetCtxVar());
    }
}

Behavior::~Behavior()
{
    {
        Log(LogLevel::kInfo, LogTag::kTlk, ConsoleColor::kGreen, "Behavior destroyed : %s\n", name_.c_str());
    }
    Behavior::Stop();
}

// A received board hides the server's until Stop drops it. The result is null when there is
// neither.
DashBoardBase* Behavior::GetBoard()
{
    if (netBoard_)
        return netBoard_.get();
    BehaviorServer* server = BehaviorServer::Instance();
    return server ? server->GetDashboard() : nullptr;
}

std::string Behavior::GetDisplayName() const
{
    return local_ ? name_ : name_ + "!";
}

bool Behavior::Load(const TlkScriptEntry& entry)
{
    TalkScriptDb* db = TalkDb();
    const TlkFileEntry* file = db ? db->GetFile(entry.fileIndex) : nullptr;
    return file && LoadFrom("tlk.zip", *file, entry);
}

// The kept entry is a plain pointer into the talk-script database, so that entry has to outlive
// its use here. Text compiled through CompileText has no entry and cannot be reloaded.
bool Behavior::Reload()
{
    return entry_ && Load(*entry_);
}

bool Behavior::LoadNamed(const std::string& archive, const std::string& file, const std::string& script)
{
    TalkScriptDb* db = TalkDb();
    // Only the letters A to Z of the file name are lowered for the lookup; the script name is
    // passed on as given.
    std::string lower = file;
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    const TlkFileEntry* fileEntry = db ? db->FindFile(lower.c_str()) : nullptr;
    const TlkScriptEntry* entry = fileEntry ? fileEntry->FindScript(script.c_str()) : nullptr;
    if (!entry) {
        Log(LogLevel::kError, LogTag::kTlk, ConsoleColor::kBrightRed, "named script not found : %s, %s\n", file.c_str(),
            script.c_str());
        return false;
    }
    return LoadFrom(archive.c_str(), *fileEntry, *entry);
}

bool Behavior::LoadFrom(const char* archive, const TlkFileEntry& file, const TlkScriptEntry& entry)
{
    std::string body;
    try {
        // Talk files are kept encrypted; the text resource knows the archive's password.
        CTextRes text(archive, file.name.c_str());
        const bool inside = entry.TextIn(text.GetText(), body);
        text.Release();
        if (!inside)
            return false;
    } catch (const char*) {
        return false;
    }
    // The entry's name and condition are put back as a header line before the body. Name "hello"
    // with condition "widget==3" gives "@name param=hello param=regexp=widget==3". Nothing of the
    // behaviour has changed up to here, so a failed read leaves the earlier script in place.
    scriptText_ = "@name param=" + entry.name + " param=regexp=" + entry.condition + "\r\n" + body;
    // Set before Compile, which passes the entry's name to the interpreter.
    entry_ = &entry;
    name_ = file.name + entry.name;
    return Compile();
}

bool Behavior::CompileText(const std::string& text, const std::string& name, bool keepScene)
{
    // The flag has to be set before compiling, because PrepareActor reads it to choose the
    // starting rotation.
    SetFlag(kKeepScene, keepScene);
    scriptText_ = text;
    name_ = name;
    entry_ = nullptr;
    return Compile();
}

bool Behavior::Compile()
{
    // The interpreter holds a pointer to the lexer, so it goes before the lexer is replaced. The
    // results of an earlier compile are cleared too, which lets Reload run on a behaviour that was
    // already loaded.
    interpreter_.reset();
    ClearClips();
    lexer_ = std::make_unique<FsmScript::CLex>(scriptText_);
    interpreter_ = std::make_unique<FsmScript::CInterpreter>(lexer_.get(), this);
    varRefs_.clear();
    Reset();
    actionClips_.clear();
    actorList_.clear();
    commandNames_.clear();
    std::vector<FsmScript::ActorAction> actions;
    bool compiled = false;
    try {
        compiled =
            interpreter_->Compile(entry_ ? entry_->name : name_, &actions, &varRefs_, &commandNames_, &actorList_);
    } catch (...) {
        compiled = false;
    }
    if (!compiled)
        return false;
    // The order matters: each action looks among those prepared before it for the pose to start
    // from. One action that cannot be prepared fails the whole load.
    for (const FsmScript::ActorAction& action : actions)
        if (!PrepareActor(action))
            return false;
    return true;
}

int Behavior::MapActor(int actor)
{
    BehaviorServer* server = BehaviorServer::Instance();
    BehControl* host = Host();
    // An NPC number is returned unchanged even if loading it brought nothing. Other numbers go
    // through two steps: the board turns the script's actor into a pet id, and the host turns that
    // into its own actor.
    if (IsNpc(actor)) {
        if (server && host && !server->GetDashboard()->FindActor(actor))
            host->LoadNpc(actor);
        return actor;
    }
    DashBoardBase* board = GetBoard();
    if (!board || !host)
        return -1;
    return host->GetActorOfPet(board->GetActorId(actor));
}

bool Behavior::PrepareActor(const FsmScript::ActorAction& action)
{
    BehaviorServer* server = BehaviorServer::Instance();
    BehaviorServer::GfxObjHelper* builder = Builder();
    const int mapped = MapActor(action.actor);
    if (mapped < 0 || !server || !builder)
        return false;

    std::unique_ptr<BehClip> owned = Stage().NewClip();
    BehClip* clip = owned.get();
    ActorCtx start{mapped, 0, 0, clip, false};

    // The last match wins, so an action continues from the latest prepared clip of the same actor
    // at a smaller depth. With depths 0, 1, 1 both alternatives at depth 1 start from the end of
    // depth 0.
    const ActionClip* before = nullptr;
    for (const ActionClip& prepared : actionClips_)
        if (prepared.actor == mapped && prepared.depth < action.depth)
            before = &prepared;
    if (before) {
        start = before->end;
    } else {
        // The actor's first action has no clip to continue from. Its posture is derived from the
        // action itself, and its rotation comes from the server's current context for kKeepScene,
        // else from "rotate", else it stays 0.
        start.posture = builder->GetTransitionStart(builder->GetActionPosture(mapped, action.name));
        auto rotate = action.params.find("rotate");
        if (TestFlag(kKeepScene))
            start.rotation = server->GetCtx(mapped).rotation;
        else if (rotate != action.params.end())
            start.rotation = std::atoi(rotate->second.c_str());
        SetCtx(start);
    }

    std::string model;
    builder->GetEmotionName(model, GetBoard()->GetActorModel(action.actor));
    auto face = action.params.find("face");
    if (face != action.params.end())
        model = face->second;
    auto pre = action.params.find("pre");
    // "pre" is the percentage of the preceding clip after which this one may begin; UpdatePlaying
    // compares against it.
    if (pre != action.params.end())
        clip->SetStartPercent(std::atoi(pre->second.c_str()));

    std::string file;
    builder->GetClipFileName(file, start, mapped, action.name, action.params, model);
    clip->SetName(file);
    Scene* scene = clip->AddScene2D(0.0f, file);
    ActorCtx end = start;
    end.clip = clip;
    // A failed build does not fail the load. The end pose falls back to the start pose, so the
    // actor's next action still has a defined place to continue from.
    if (!builder->BuildActorClip(clip, start, scene, mapped, action.name, action.params, model, end))
        end = start;
    // start may have been copied from an earlier clip's end together with that clip's pointer, so
    // the pointer is set again after the fallback.
    end.clip = clip;

    // Moving the owner does not move the clip itself, so the plain pointer stored in the next line
    // stays valid.
    clips_.push_back(std::move(owned));
    actionClips_.push_back(ActionClip{start, end, action.depth, action.actionId, mapped, clip});
    return true;
}

// Only the playback bookkeeping is reset; the compiled script and its prepared clips are kept.
void Behavior::OnAdd()
{
    finished_ = false;
    state_ = kQueued;
    current_ = nullptr;
    next_ = nullptr;
    waitList_.clear();
}

// The other states stand still here. Going from ready to playing is up to the caller of SetState.
void Behavior::Update()
{
    if (state_ == kPreparing)
        UpdatePreparing();
    else if (state_ == kPlaying)
        UpdatePlaying();
}

void Behavior::UpdatePreparing()
{
    // Clips are prepared one at a time: nothing new is started while one is still preparing, and
    // each tick starts at most one. Three waiting clips therefore need at least three ticks before
    // the state becomes ready.
    for (const auto& clip : clips_)
        if (clip->GetState() == BehClip::kPreparing)
            return;
    for (const auto& owned : clips_) {
        BehClip* clip = owned.get();
        if (clip->GetState() != BehClip::kWaiting)
            continue;
        if (std::find(started_.begin(), started_.end(), clip) != started_.end()) {
            // A scene refused to prepare: starting again would refuse again, forever, and hold
            // every other behaviour back. The clip is given up; playing it is refused.
            Log(LogLevel::kWarning, LogTag::kTlk, ConsoleColor::kBrightYellow, "clip cannot be prepared : %s\n",
                name_.c_str());
            clip->SetState(BehClip::kFinished);
            continue;
        }
        started_.push_back(clip);
        clip->Start();
        return;
    }
    state_ = kReady;
}

void Behavior::Step(const std::string& message)
{
    if (!interpreter_)
        return;
    // The interpreter calls OnCommand during this step, so state_, current_ and next_ may differ
    // afterwards.
    finished_ = interpreter_->Step(message);
}

void Behavior::UpdatePlaying()
{
    if (!interpreter_) {
        state_ = kFinished;
        return;
    }
    if (!pendingInput_.empty()) {
        // Taken before the step: a command of this step may leave new input for the next tick.
        const std::string input = pendingInput_;
        pendingInput_.clear();
        Step(input);
        // A command that cannot be carried out ends the behaviour from within the step, so the
        // state is checked before going on.
        if (state_ == kFinished)
            return;
    }
    // Without a following clip, or with one that starts at 100 percent or later, the current clip
    // has to finish first. Its answer becomes the message of the step.
    if (current_ && (!next_ || next_->GetStartPercent() >= 100)) {
        if (current_->GetState() == BehClip::kFinished)
            Step(current_->GetAnswer());
    } else if (current_ && next_) {
        // The next clip overlaps the current one. With a duration of 8 and 5 seconds gone, 62.5
        // percent is played, so a next clip at 60 starts now and one at 70 waits. A duration of 0
        // counts as fully played.
        const float duration = current_->GetDuration();
        const float played =
            duration > 0.0f ? static_cast<float>(NowSeconds() - currentStart_) * 100.0f / duration : 100.0f;
        if (played <= static_cast<float>(next_->GetStartPercent()))
            return;
        Step(std::string());
    } else {
        // No clip has been played yet, so the script is stepped with an empty message on every
        // tick. This starts it and carries it through leading commands that the board handles.
        Step(std::string());
    }
    if (state_ == kFinished || !finished_)
        return;
    // The script may end while clips it started are still showing; the behaviour finishes when all
    // of them have.
    for (BehClip* clip : waitList_)
        if (clip->GetState() != BehClip::kFinished)
            return;
    state_ = kFinished;
}

void Behavior::OnCommand(const std::string& name, const std::vector<std::string>& parameters, int actor,
                         const FsmScript::ActorAction* action, const FsmScript::ActorAction* effect)
{
    BehaviorServer* server = BehaviorServer::Instance();
    BehControl* host = Host();
    const int mapped = MapActor(actor);
    // An actor that cannot be mapped ends the whole behaviour instead of skipping the command.
    if (mapped < 0 || !server || !host) {
        state_ = kFinished;
        return;
    }
    // These are substring tests, so any name containing "say", "choose" or "input" bypasses the
    // board and is shown as a clip.
    if (name.find("say") == std::string::npos && name.find("choose") == std::string::npos &&
        name.find("input") == std::string::npos) {
        const std::string result = pendingInput_;
        pendingInput_.clear();
        std::string out = result;
        DashBoardBase* board = GetBoard();
        // The board receives the pending input in out and may replace it with its result, which
        // UpdatePlaying feeds to the interpreter on the next tick. If the board does not take the
        // command, the input is gone and the command goes on to the clip code.
        if (board && board->ExecuteCommand(name, mapped, parameters, out)) {
            pendingInput_ = out;
            return;
        }
    }

    BehClip* clip = nullptr;
    const ActionClip* prepared = action ? FindActionClip(action->actionId) : nullptr;
    if (action) {
        if (prepared) {
            clip = prepared->clip;
            // The script has come back to an action it already played. The clip is made ready
            // again and loses its old bubbles, or they would show beside the new one.
            if (clip->GetState() == BehClip::kFinished) {
                clip->SetState(BehClip::kReady);
                clip->RemoveScenesOfKind(BehClip::kBubble);
            }
        }
    } else {
        // A command without an action needs text or an effect to show; with neither, the behaviour
        // ends.
        if (parameters.empty() && !effect) {
            state_ = kFinished;
            return;
        }
        std::unique_ptr<BehClip> owned = Stage().NewClip();
        // This clip holds just a bubble or an effect and was not part of the preparing phase, so
        // it is set ready by hand.
        owned->SetState(BehClip::kReady);
        clip = owned.get();
        clips_.push_back(std::move(owned));
    }
    if (!clip) {
        state_ = kFinished;
        return;
    }

    if (!parameters.empty()) {
        Scene* scene = clip->AddScene2D(0.0f, name + ".ui");
        if (BehaviorServer::GfxObjHelper* builder = Builder())
            builder->BuildBubble(scene, mapped, name, parameters);
    }
    if (effect)
        clip->AddEffect(EffectFromAction(*effect));
    // Computed after the bubble and effect are added, since UpdatePlaying measures progress
    // against this duration.
    clip->ComputeDuration();
    if (!Stage().PlayClip(clip, host->GetActorRow(mapped)))
        clip->SetState(BehClip::kFinished);
    // The end pose is published as soon as the clip starts. A behaviour compiled with kKeepScene
    // after this takes its rotation from it.
    if (prepared && clip->HasSceneOfKind(BehClip::k3D))
        server->SetCtx(prepared->end);
    waitList_.push_back(clip);
    current_ = clip;
    currentStart_ = NowSeconds();
    next_ = nullptr;
    // next_ is set only when all scenes of the clip are flagged; otherwise it stays null and the
    // clip has to finish first. Among several actions one level deeper, the first prepared one is
    // taken.
    if (action && clip->AllScenesFlagged()) {
        for (const ActionClip& candidate : actionClips_)
            if (candidate.depth == action->depth + 1) {
                next_ = candidate.clip;
                break;
            }
    }
}

void Behavior::OnSceneEffect(const FsmScript::ActorAction& effect)
{
    BehStage& stage = Stage();
    const SceneEffect scene = EffectFromAction(effect);
    // An effect with a slot outside 0 to 2 is not added, but the global clip is still played or,
    // if that is refused, finished.
    if (scene.slot >= 0 && scene.slot <= 2)
        stage.AddGlobalEffect(scene);
    if (!stage.PlayGlobalClip(0))
        stage.FinishGlobalClip();
}

// Sources are tried in a fixed order: the board's tag translation, the received texts, the
// script's own variables, the board's values, and last the default after '='. A reference
// "mood=happy" that nobody resolves gives "happy"; with one piece, or more than two, the default
// is empty.
std::string Behavior::ResolveText(const FsmScript::VarRef& reference)
{
    const std::vector<std::string> pieces = SplitReference(reference.name);
    if (pieces.empty())
        return std::string();
    const std::string fallback = pieces.size() == 2 ? pieces[1] : std::string();
    const std::string textForm = reference.TextForm();
    DashBoardBase* board = GetBoard();
    std::string out;
    if (board && board->TranslateTag(textForm, out) && !out.empty())
        return out;
    // The key is the reference's full text form, the same one WriteNetForm stores the text under.
    if (!local_ && netBoard_ && netBoard_->FindText(textForm, out))
        return out;
    if (local_ && !reference.plain) {
        // The script's own variables are asked first, so they hide board values of the same name.
        if (DashBoardBase::ValueText(talkVars_.GetLocalVars(), pieces[0], out))
            return out;
        if (board && DashBoardBase::ValueText(board->GetVars(), pieces[0], out))
            return out;
    }
    if (local_ && reference.plain && pieces.size() == 2 && board)
        return board->TranslateText(pieces[0], pieces[1]);
    return fallback;
}

// The answer does not depend on the reference: on a received behaviour it holds for all of them.
bool Behavior::IsOutsideText(const FsmScript::VarRef&)
{
    return netBoard_ && netBoard_->IsReceived();
}

FsmScript::SceneStage* Behavior::Scenes()
{
    BehaviorServer* server = BehaviorServer::Instance();
    return server ? server->Surroundings().scenes : nullptr;
}

// Only the scenes are flagged. The clips and the behaviour's state stay as they are, so
// UpdatePlaying still waits for the clips to report that they finished.
void Behavior::FinishClips()
{
    for (const auto& clip : clips_)
        clip->SetScenesFlag(true);
}

void Behavior::ClearClips()
{
    waitList_.clear();
    started_.clear();
    current_ = nullptr;
    next_ = nullptr;
    // The stage has to forget each clip before clips_ destroys it, or it would keep pointers to
    // freed clips.
    BehStage& stage = Stage();
    for (const auto& clip : clips_)
        stage.ForgetClip(clip.get());
    clips_.clear();
    actionClips_.clear();
}

void Behavior::Stop()
{
    ClearClips();
    // The interpreter goes before the lexer it points to. The entry and script text are kept, so
    // Reload works after a stop; an Update while playing just finishes the behaviour.
    interpreter_.reset();
    lexer_.reset();
    netBoard_.reset();
}

bool Behavior::CheckNetable() const
{
    if (TestFlag(kWidget))
        return false;
    for (const std::string& command : commandNames_)
        if (command != "say" && command != "scene")
            return false;
    return std::find(actorList_.begin(), actorList_.end(), 0) == actorList_.end();
}

bool Behavior::UsesActor(int actor) const
{
    // This compares mapped host actors, and only those with a prepared clip. The actor list used
    // by CheckNetable and UsesOnlyNpcActors holds the script's own numbers instead.
    for (const ActionClip& clip : actionClips_)
        if (clip.actor == actor)
            return true;
    return false;
}

bool Behavior::UsesOnlyNpcActors() const
{
    // Actor 0 is passed over, and a script without commands also gives true.
    for (int actor : actorList_)
        if (actor != 0 && !IsNpc(actor))
            return false;
    return true;
}

bool Behavior::OwnsClip(const BehClip* clip) const
{
    for (const auto& owned : clips_)
        if (owned.get() == clip)
            return true;
    return false;
}

const Behavior::ActionClip* Behavior::FindActionClip(int actionId) const
{
    // The returned pointer is valid only until actionClips_ is changed or cleared.
    for (const ActionClip& clip : actionClips_)
        if (clip.actionId == actionId)
            return &clip;
    return nullptr;
}

bool Behavior::SerializeForNet(Archive& archive)
{
    if (!archive.IsReading())
        return WriteNetForm(archive, 0);
    std::string fileName;
    std::string scriptName;
    // The fields must be read in the order WriteNetForm writes them. Members are set along the
    // way, so a form that breaks off leaves the behaviour partly changed.
    if (!ReadString(archive, fileName) || !ReadString(archive, scriptName))
        return false;
    // The names are kept so that the behaviour can be written out again even when the database has
    // no such script. A missing script does not fail the read, but Reload then returns false.
    netFile_ = fileName;
    netScript_ = scriptName;
    entry_ = nullptr;
    if (TalkScriptDb* db = TalkDb()) {
        if (TlkFileEntry* file = db->FindFile(fileName.c_str())) {
            entry_ = file->FindScript(scriptName.c_str());
            if (!entry_) {
                Log(LogLevel::kError, LogTag::kTlk, ConsoleColor::kBrightRed, "received behavior not found : %s, %s\n",
                    fileName.c_str(), scriptName.c_str());
            }
        }
    }
    BehaviorServer* server = BehaviorServer::Instance();
    netBoard_ = std::make_unique<DashBoardNet>(server);
    if (!netBoard_->Serialize(archive))
        return false;
    uint32_t priority = 0;
    uint32_t addType = 0;
    if (!ReadU32(archive, priority) || !ReadU32(archive, addType))
        return false;
    // The cast back restores negative values: -1 travels as 0xFFFFFFFF and arrives as -1.
    priority_ = static_cast<int32_t>(priority);
    addType_ = static_cast<int32_t>(addType);
    return true;
}

bool Behavior::SaveForNet(Archive& archive, char suffix)
{
    return WriteNetForm(archive, suffix);
}

bool Behavior::WriteNetForm(Archive& archive, char suffix)
{
    BehaviorServer* server = BehaviorServer::Instance();
    TalkScriptDb* db = TalkDb();
    const TlkFileEntry* file = entry_ && db ? db->GetFile(entry_->fileIndex) : nullptr;
    // Without a database entry, the names that came with a received behaviour are passed on.
    WriteString(archive, file ? file->name : netFile_);
    std::string scriptName = entry_ ? entry_->name : netScript_;
    // With suffix 'b' the script "greet" is sent as "greetb", and the receiver looks up that
    // longer name in its own database.
    if (suffix)
        scriptName += suffix;
    WriteString(archive, scriptName);
    DashBoardNet board(server);
    // References are resolved here, on the sending side, because the values behind them exist on
    // this machine. The receiver finds the finished texts in ResolveText.
    for (const FsmScript::VarRef& reference : varRefs_) {
        // What the desktop watcher learned of this machine stays on it: the buddy sees the
        // reference's default text instead.
        const std::vector<std::string> pieces = SplitReference(reference.name);
        const bool isPrivate = !pieces.empty() && DesktopWatcher::IsPrivateValue(pieces[0]);
        // A private "name=default" travels as "default"; without a default the text is empty.
        const std::string text = !isPrivate ? ResolveText(reference) : pieces.size() == 2 ? pieces[1] : std::string();
        board.GetVars().SetString(reference.TextForm().c_str(), text.c_str());
    }
    // The actors go along because the receiver's MapActor asks the received board for their ids.
    if (server)
        server->GetDashboard()->CopyActorsTo(board);
    board.Serialize(archive);
    WriteU32(archive, static_cast<uint32_t>(priority_));
    WriteU32(archive, static_cast<uint32_t>(addType_));
    return true;
}
