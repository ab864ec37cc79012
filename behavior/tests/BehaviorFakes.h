// Recording stand-ins for what behaviours play through: the graphics stage with its clips, the
// drawable builder and the host of the pets on the desktop, all writing to one log, and a fixture
// with a data folder, a talk-script database and a live behaviour server.
#pragma once

#include <deque>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "behavior/Behavior.h"
#include "behavior/BehaviorServer.h"
#include "behavior/board/BehControl.h"
#include "behavior/talkdb/TalkScriptDb.h"
#include "data/TlkImgWriter.h"
#include "data/ZipBuilder.h"
#include "foundation/data/DataMgrServer.h"
#include "foundation/data/SystemValues.h"
#include "foundation/data/tests/DataMgrFixture.h"
#include "foundation/script/ScriptServer.h"
#include "gfx/stage/BehStage.h"
#include "testing/gtest.h"

namespace beh_test {

using Log = std::vector<std::string>;

// Matches a whole entry only, never part of one: "play a row 1" is not found in a log that holds
// just "play a row 10".
inline bool Contains(const Log& log, const std::string& line)
{
    for (const std::string& entry : log)
        if (entry == line)
            return true;
    return false;
}

// A clip whose state moves only when told to: it begins at kWaiting, Start makes it kReady,
// RecordingStage::PlayClip makes it kPlaying and RecordingStage::FinishPlaying makes it kFinished.
// It writes to a log it does not own, even from its destructor, so the log must outlive every
// clip.
class FakeClip : public BehClip {
public:
    FakeClip(Log& log, int id) : log_(log), id_(id) {}
    ~FakeClip() override { log_.push_back("delete " + name_); }

    int GetState() const override { return state_; }
    void SetState(int state) override { state_ = state; }
    void Start() override
    {
        log_.push_back("start " + name_);
        // Ready at once, with no loading in between, because PlayClip turns down a clip in any
        // other state.
        state_ = kReady;
    }
    void SetStartPercent(int percent) override { percent_ = percent; }
    int GetStartPercent() const override { return percent_; }
    void ComputeDuration() override {}
    float GetDuration() const override { return 1.0f; }
    void SetName(const std::string& name) override { name_ = name; }
    Scene* AddScene2D(float, const std::string& description) override
    {
        // The text from the last dot on decides the kind, case included: "walk.drw" gives k3D and
        // "a.b.ui" gives kBubble, while a name without a dot or with another ending gives k2D.
        const size_t dot = description.rfind('.');
        const std::string ext = dot == std::string::npos ? "" : description.substr(dot);
        const int kind = ext == ".drw" ? k3D : ext == ".ui" ? kBubble : ext == ".ef" ? kEffect : k2D;
        scenes_.push_back({description, kind});
        log_.push_back("scene " + description);
        // The result is the address of a SceneRecord posing as a Scene. It serves as a non-null
        // token to pass along and must never be dereferenced as a Scene.
        return reinterpret_cast<Scene*>(&scenes_.back());
    }
    bool HasSceneOfKind(int kind) const override
    {
        for (const SceneRecord& scene : scenes_)
            if (scene.kind == kind)
                return true;
        return false;
    }
    void RemoveScenesOfKind(int kind) override
    {
        // erase returns the entry after the removed one, so the iterator steps forward only when
        // nothing was erased; end() is read anew each round because erasing changes it.
        for (auto it = scenes_.begin(); it != scenes_.end();)
            it = it->kind == kind ? scenes_.erase(it) : it + 1;
    }
    // One flag stands for the whole clip: scenes added later count as flagged too, and a clip
    // without scenes still reports the last value set. The log line is written for true and false
    // alike.
    void SetScenesFlag(bool flag) override
    {
        flagged_ = flag;
        log_.push_back("finish clips " + name_);
    }
    bool AllScenesFlagged() const override { return flagged_; }
    std::string GetAnswer() const override { return answer; }
    void AddEffect(const SceneEffect& effect) override { log_.push_back("effect " + effect.name); }

    const std::string& Name() const { return name_; }
    std::string answer;

private:
    struct SceneRecord {
        std::string description;
        int kind;
    };
    Log& log_;
    int id_;
    std::string name_;
    int state_ = kWaiting;
    int percent_ = 100;
    bool flagged_ = false;
    // A deque, because push_back leaves its existing elements where they are, so the tokens
    // AddScene2D gave out stay valid as scenes are added. Removing scenes may invalidate them.
    std::deque<SceneRecord> scenes_;
};

class RecordingStage : public BehStage {
public:
    explicit RecordingStage(Log& log) : log_(log) {}

    std::unique_ptr<BehClip> NewClip() override { return std::make_unique<FakeClip>(log_, ++clips_); }
    // The cast is unchecked, so only clips that came from NewClip may be passed.
    bool PlayClip(BehClip* clip, int row) override
    {
        auto* fake = static_cast<FakeClip*>(clip);
        // Logged before the check, so a refused attempt shows in the log as well; a test tells the
        // two apart by the clip's state or by the list of playing clips.
        log_.push_back("play " + fake->Name() + " row " + std::to_string(row));
        if (refusePlay || clip->GetState() != BehClip::kReady)
            return false;
        clip->SetState(BehClip::kPlaying);
        playing.push_back(fake);
        return true;
    }
    void StopRow(int row) override { log_.push_back("stop row " + std::to_string(row)); }
    // Has to run before a playing clip is deleted, since FinishPlaying writes to each clip still
    // listed. A clip that is not listed changes nothing.
    void ForgetClip(BehClip* clip) override
    {
        for (auto it = playing.begin(); it != playing.end();)
            it = *it == clip ? playing.erase(it) : it + 1;
    }
    void HideRowExtras(int row) override { log_.push_back("hide extras " + std::to_string(row)); }
    void AddGlobalEffect(const SceneEffect& effect) override
    {
        log_.push_back("global effect " + effect.name + " slot " + std::to_string(effect.slot));
    }
    bool PlayGlobalClip(int index) override
    {
        log_.push_back("play global " + std::to_string(index));
        return true;
    }
    void FinishGlobalClip() override { log_.push_back("global finished"); }

    // The clips playing now end, as the graphics server's update would end them.
    void FinishPlaying()
    {
        for (FakeClip* clip : playing)
            clip->SetState(BehClip::kFinished);
        // Emptied so that a second call does not touch clips that have ended and may be gone by
        // then.
        playing.clear();
    }

    // Borrowed pointers in the order the clips began to play; whoever called NewClip owns the
    // clips.
    std::vector<FakeClip*> playing;
    bool refusePlay = false;

private:
    Log& log_;
    int clips_ = 0;
};

// Postures by action name; a posture action is named "<from>to<to>".
class FakeBuilder : public BehaviorServer::GfxObjHelper {
public:
    explicit FakeBuilder(Log& log) : log_(log) {}

    bool BuildActorClip(BehClip*, const ActorCtx& start, Scene*, int actor, const std::string& action,
                        const std::map<std::string, std::string>& params, const std::string&, ActorCtx& end) override
    {
        log_.push_back("build " + action + " actor " + std::to_string(actor) + " from " +
                       std::to_string(start.posture) + "/" + std::to_string(start.rotation));
        end.actor = actor;
        // The end posture follows from the action alone and the start is only logged: "0to2" ends
        // in posture 2 whatever the start was. The rotation is not carried over either; without a
        // "rotate" parameter it ends at 0.
        end.posture = GetActionPosture(actor, action);
        auto rotate = params.find("rotate");
        end.rotation = rotate == params.end() ? 0 : std::atoi(rotate->second.c_str());
        return true;
    }
    void BuildBubble(Scene*, int actor, const std::string& command, const std::vector<std::string>& params) override
    {
        // For command "say", actor 1 and the parameters "hi" and "5" the line reads "bubble say
        // actor 1 [hi] [5]".
        std::string line = "bubble " + command + " actor " + std::to_string(actor);
        for (const std::string& param : params)
            line += " [" + param + "]";
        log_.push_back(line);
    }
    void GetClipFileName(std::string& out, const ActorCtx&, int, const std::string& action,
                         const std::map<std::string, std::string>&, const std::string&) override
    {
        // The ".drw" ending is what makes FakeClip::AddScene2D record the scene as k3D.
        out = action + ".drw";
    }
    void GetPostureActionName(std::string& out, int, int from, int to) override
    {
        out = std::to_string(from) + "to" + std::to_string(to);
    }
    int GetActionPosture(int, const std::string& action) override
    {
        const size_t to = action.find("to");
        // Text after the first "to" is read as the target posture, so "1to2" gives 2, and the map
        // is not asked. A name that ends in "to" goes on to the map, where an unlisted action
        // counts as posture 0.
        if (to != std::string::npos && to + 2 < action.size())
            return std::atoi(action.c_str() + to + 2);
        auto found = postures.find(action);
        return found == postures.end() ? 0 : found->second;
    }
    int GetTransitionStart(int posture) override { return posture; }
    int GetTransitionEnd(int posture) override { return posture; }
    void GetEmotionName(std::string& out, int) override { out.clear(); }

    std::map<std::string, int> postures;

private:
    Log& log_;
};

// The spare pet 0 (actor 0), pets 1001 (actor 1) and 1002 (actor 2) on the desktop; rows are the
// actor numbers.
class FakeHost : public BehControl {
public:
    explicit FakeHost(Log& log) : log_(log) {}

    void OnPresenceChanged(int, int, int) override {}
    int GetActorOfPet(int petId) override
    {
        // An unknown pet gives -1, because 0 is a valid actor, that of the spare pet.
        auto found = pets.find(petId);
        return found == pets.end() ? -1 : found->second;
    }
    // With `refuse` set the behaviour is deleted here, so the caller must not touch it after that
    // false. Its name is logged first, while it still exists.
    bool OnAddBeh(Behavior* behavior) override
    {
        if (!refuse)
            return BehControl::OnAddBeh(behavior);
        log_.push_back("refused " + behavior->GetName());
        delete behavior;
        return false;
    }
    void OnBehFinished(Behavior* behavior) override
    {
        // The name is read before the base class gets the behaviour, so the line does not depend
        // on what happens to it there.
        log_.push_back("finished " + behavior->GetName());
        BehControl::OnBehFinished(behavior);
    }
    int GetActorRow(int actor) override { return actor; }
    bool ResetAvatars() override { return true; }
    void ClearAvatars() override {}
    Evt2Emotion* GetEventTable() override { return nullptr; }
    TalkScriptDb* GetTalkDb() override { return &db; }
    WordTable* GetWordTable() override { return nullptr; }
    void LoadNpc(int id) override { log_.push_back("load npc " + std::to_string(id)); }
    void RemoveAllNpcs() override { log_.push_back("remove npcs"); }

    std::map<int, int> pets{{0, 0}, {1001, 1}, {1002, 2}};
    bool refuse = false;
    TalkScriptDb db;

private:
    Log& log_;
};

// A data folder with "tlk.zip" and the index of its talk files, the system values of a user
// folder, and a started behaviour server over the fakes.
class ServerFixture : public ::testing::Test {
protected:
    ServerFixture() : stage(log), builder(log), host(log) {}

    void SetUp() override { data.Start(); }
    void TearDown() override
    {
        // The server is null in a test that never started one. It goes before the script machine
        // shuts down, because its surroundings point to that machine.
        if (server) {
            server->Clear();
            server.reset();
        }
        script.Shutdown();
    }

    // Writes the talk files into "tlk.zip" and indexes them into the host's database.
    void AddTalkFiles(std::vector<TlkFileSpec> files)
    {
        // Archive and index are built from this call's files alone, so files that belong together
        // go into one call. A failed ASSERT here leaves only this helper; the test runs on unless
        // it checks for fatal failures.
        ZipBuilder zip;
        TlkImgWriter index;
        for (TlkFileSpec& file : files) {
            zip.Add(file.name, TlkImgWriter::TalkText(file), ZipBuilder::kDeflated,
                    DataMgrServer::kDefaultArchivePassword);
            index.Add(file);
        }
        ASSERT_TRUE(zip.Save(data.Data("tlk.zip")));
        const std::string image = index.Image();
        ASSERT_TRUE(host.db.Load(reinterpret_cast<const unsigned char*>(image.data()), image.size()));
    }

    void StartServer() { StartServer(Surroundings()); }
    void StartServer(const BehaviorSurroundings& with)
    {
        // The system values are filled in before the server is created and initialised.
        FillSystemValues(script.GetSysValues(), data.dir.Path() + "app\\", data.dir.Path(), "user");
        server = std::make_unique<BehaviorServer>(&builder, &host, with);
        ASSERT_TRUE(server->Init());
        // The same pairs of actor and pet as in FakeHost::pets; a change to one needs the other
        // changed too.
        server->GetDashboard()->SetActorId(1, 1001);
        server->GetDashboard()->SetActorId(2, 1002);
    }

    // A behaviour compiled from a script text; null (and a failure) when it does not compile.
    Behavior* Compiled(const std::string& name, const std::string& body, int priority)
    {
        // The caller owns the behaviour returned. A failed compile is reported without ending the
        // test, so the caller has to expect null.
        auto* behavior = new Behavior(BehaviorServer::kBehaviorActorSlots);
        behavior->SetPriority(priority);
        if (!behavior->CompileText("@name param=" + name + "\r\n" + body, name, false)) {
            delete behavior;
            ADD_FAILURE() << "does not compile: " << name;
            return nullptr;
        }
        return behavior;
    }

    // The fixture's data manager, script machine and recording stage.
    BehaviorSurroundings Surroundings() { return {data.data.get(), &script, &stage, nullptr}; }

    void Tick(int times = 1)
    {
        // Updates run back to back and no clock is moved here; a test that depends on time sets
        // its clock before the call.
        for (int i = 0; i < times; ++i)
            server->Update();
    }

    // Declared first, so it is built before the stage, builder and host that keep references to
    // it, and destroyed after them. For the same reason `server` stands last: it uses the members
    // above it.
    Log log;
    DataMgrFixture data;
    ScriptServer script;
    RecordingStage stage;
    FakeBuilder builder;
    FakeHost host;
    std::unique_ptr<BehaviorServer> server;
};

}  // namespace beh_test
