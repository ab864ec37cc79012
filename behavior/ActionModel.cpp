/*
 * Scores a script-driven model and, on request, builds a behaviour from it. Score runs the logic
 * function with the model as its argument and reads back what that left in "BehPoss"; RunLogic
 * turns the model's variables into a further one through a fuzzy model. Generate runs the play
 * function on a fresh behaviour, picks a talk script by the talk variables, counts it and loads
 * it. Score takes the script through the model's own cache, while Generate gets and releases it at
 * the data manager each time.
 */
#include "behavior/ActionModel.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>

#include "behavior/Behavior.h"
#include "behavior/BehaviorServer.h"
#include "behavior/CFuzzyModel.h"
#include "behavior/board/BehControl.h"
#include "behavior/talkdb/TalkScriptDb.h"
#include "foundation/core/ConsoleColor.h"
#include "foundation/core/Log.h"
#include "foundation/data/ResourceBin.h"
#include "foundation/script/ScriptServer.h"

namespace {

// The resource from the model's cache, else from the data manager's resources: the cache keeps
// a reference of its own and the data manager's is given back.
Resource* Cached(ResourceMgr& cache, ResourceMgr* resources, const char* name)
{
    if (!name || !*name)
        return nullptr;
    if (Resource* found = cache.Find(name))
        return found;
    Resource* resource = resources ? resources->Get(name) : nullptr;
    if (!resource)
        return nullptr;
    // Add comes before Release so that the resource has a holder throughout.
    cache.Add(resource);
    resources->Release(resource);
    return resource;
}

}  // namespace

ActionModel::ActionModel(Clock clock, const BehaviorSurroundings& with) : clock_(std::move(clock)), with_(with)
{
    // Until the first generation, "BehInterval" counts from the model's creation.
    lastGenerated_ = Now();
}

ActionModel::~ActionModel()
{
    DropBehavior();
    cache_.Clear();
}

ActionModel* ActionModel::Create(Clock clock, const BehaviorSurroundings& with)
{
    return new ActionModel(std::move(clock), with);
}

SysDateTime ActionModel::Now() const
{
    return clock_ ? clock_() : SysDateTime::Now();
}

void ActionModel::SetScript(const char* name)
{
    script_ = name ? name : "";
}

Behavior* ActionModel::GetBehavior()
{
    return behavior_;
}

ScriptVal* ActionModel::GetTalkScriptVal()
{
    return talkVars_;
}

void ActionModel::DropBehavior()
{
    // talkVars_ points into the behaviour's own variable store, so it must not outlive the
    // behaviour.
    talkVars_ = nullptr;
    delete behavior_;
    behavior_ = nullptr;
}

ResourceBin* ActionModel::CachedScript()
{
    // A resource of another type under this name gives null, though it stays in the cache.
    return dynamic_cast<ResourceBin*>(Cached(cache_, with_.Resources(), script_.c_str()));
}

CFuzzyModel* ActionModel::CachedFuzzyModel(const char* name)
{
    return dynamic_cast<CFuzzyModel*>(Cached(cache_, with_.Resources(), name));
}

int ActionModel::Score()
{
    if (script_.empty())
        return 0;
    const int64_t seconds = (Now() - lastGenerated_).GetTotalSeconds();
    // Clamped because the 64-bit count may not fit an int; a clock set back gives a negative
    // interval.
    SetInt("BehInterval", static_cast<int>(std::max<int64_t>(std::min<int64_t>(seconds, INT32_MAX), INT32_MIN)));
    // Cleared on each call, so a logic function that sets nothing scores 0 and not the previous
    // result.
    SetInt("BehPoss", 0);
    if (playFunction_.empty() || logicFunction_.empty())
        return 0;
    ResourceBin* bin = CachedScript();
    ScriptServer* scripts = with_.script;
    if (!bin || !bin->GetRunner() || !scripts)
        return 0;
    scripts->CallScript(bin->GetRunner(), logicFunction_.c_str(), this);
    return GetInt("BehPoss", 0);
}

Behavior* ActionModel::Generate()
{
    DropBehavior();
    behavior_ = new Behavior(BehaviorServer::kBehaviorActorSlots);

    ResourceMgr* resources = with_.Resources();
    auto* bin = resources ? dynamic_cast<ResourceBin*>(resources->Get(script_.c_str())) : nullptr;
    ScriptServer* scripts = with_.script;
    if (!bin || !scripts) {
        if (resources && bin)
            resources->Release(bin);
        DropBehavior();
        return nullptr;
    }
    // GetBehavior and GetTalkScriptVal answer with these objects while the play function runs, so
    // both are set before the call.
    talkVars_ = &behavior_->GetVarStore()->GetLocalVars();
    const bool played = bin->GetRunner() && scripts->CallScript(bin->GetRunner(), playFunction_.c_str(), this);
    resources->Release(bin);
    if (!played) {
        DropBehavior();
        return nullptr;
    }
    // The interval restarts once the play function has run, even if no talk script is found or
    // loaded afterwards.
    lastGenerated_ = Now();
    behavior_->SetPriority(talkVars_->GetInt("evtprio", 0));
    behavior_->SetAddType(talkVars_->GetInt("evtaddtype", 0));

    // Each null carries on down this chain, so an entry implies a server and a database; the code
    // after the check below uses both without testing them again.
    BehaviorServer* server = BehaviorServer::Instance();
    BehControl* host = server ? server->GetBehControl() : nullptr;
    TalkScriptDb* db = host ? host->GetTalkDb() : nullptr;
    TlkScriptEntry* entry = db ? db->Pick(behavior_->GetVarStore(), server->GetConditionWords()) : nullptr;
    talkVars_ = nullptr;
    const TlkFileEntry* file = entry ? db->GetFile(entry->fileIndex) : nullptr;
    if (!entry || !file) {
        DropBehavior();
        return nullptr;
    }

    // The play counter the scripts' conditions read as "counter".
    VariableMgr* counters = server->GetCtxVar();
    // The names are joined without a separator: file "greet" and entry "hi" count under "greethi".
    // The count rises before Load, so a script that fails to load is counted too.
    const std::string key = file->name + entry->name;
    counters->SetInt(key.c_str(), counters->GetInt(key.c_str(), 0) + 1);
    counters->Save();

    // Ownership leaves the member here; otherwise the next DropBehavior would delete a behaviour
    // the caller already owns.
    Behavior* behavior = behavior_;
    behavior_ = nullptr;
    if (!behavior->Load(*entry)) {
        delete behavior;
        return nullptr;
    }
    return behavior;
}

bool ActionModel::RunLogic(const char* fuzzyModel)
{
    CFuzzyModel* model = CachedFuzzyModel(fuzzyModel);
    if (!model)
        return false;
    // Inputs are read as integers, and a variable the model does not have counts as 0.
    for (int i = 0; i < model->InputCount(); ++i) {
        const char* name = model->InputName(i);
        if (name)
            model->SetInput(name, static_cast<float>(GetInt(name, 0)));
    }
    const float output = model->GetOutput();
    // Nothing fired and the model names no default: there is no value to store.
    if (std::isnan(output)) {
        Log(LogLevel::kWarning, LogTag::kTlk, ConsoleColor::kBrightYellow, "fuzzy model %s gives no output\n",
            fuzzyModel);
        return false;
    }
    // Converting a float outside int's range is undefined, hence the limits. The lowest int is
    // exact as a float, but the highest would round up to 2^31, so the upper test uses >= on that
    // value. An output of 3e9 stores 2147483647, and -2.7 stores -2.
    constexpr float kLow = static_cast<float>(std::numeric_limits<int>::min());
    constexpr float kHigh = 2147483648.0f;  // 2^31, the first value beyond int
    const int value = output <= kLow    ? std::numeric_limits<int>::min()
                      : output >= kHigh ? std::numeric_limits<int>::max()
                                        : static_cast<int>(output);
    SetInt(model->OutputName(), value);
    return true;
}
