// An action model: a compiled script (its logic and generation functions) with fuzzy models,
// which the start-up script "ActionModel.bin" creates and hands to the behaviour server. Every tick
// the server asks each model for its score; the best model above 0 generates a behaviour.
//
// The model is a variable record: its own variables ("BehInterval", "BehPoss", the fuzzy models'
// inputs and outputs, whatever its scripts keep) are what its scripts see, which receive the
// model itself as their argument.
#pragma once

#include <functional>
#include <string>

#include "behavior/BehaviorSurroundings.h"
#include "foundation/data/ResourceMgr.h"
#include "foundation/script/ScriptVal.h"
#include "foundation/sys/SysDateTime.h"

class Behavior;
class CFuzzyModel;
class ResourceBin;

class ActionModel : public ScriptVal {
public:
    // The clock gives the local time (SysDateTime::Now unless given).
    using Clock = std::function<SysDateTime()>;

    // The scripts and fuzzy models come from the data manager given and run on the script machine
    // given; a model without them scores 0 and generates nothing.
    explicit ActionModel(Clock clock = Clock(), const BehaviorSurroundings& with = BehaviorSurroundings());
    // Destroys a behaviour still held and lets go of the cached script and fuzzy models.
    ~ActionModel() override;
    ActionModel(const ActionModel&) = delete;
    ActionModel& operator=(const ActionModel&) = delete;

    // A new model for the scripts' "ActionModel" objects.
    static ActionModel* Create(Clock clock, const BehaviorSurroundings& with);

    // The model's wish to act now ("BehPoss" after the logic function ran); 0 or less is none.
    // Sets "BehInterval" to the whole seconds since the last generation first.
    virtual int Score();
    // A new behaviour with its talk script loaded (the caller owns it), or null: the generation
    // function fills its talk variables, the talk-script database picks the script by them.
    virtual Behavior* Generate();
    // Evaluates the named fuzzy model over the model's variables and stores its output, truncated
    // to an integer, in the variable named like the output; false, with the variables unchanged,
    // when the model is missing, does not parse or gives no output.
    virtual bool RunLogic(const char* fuzzyModel);
    // The compiled script the model's functions are taken from.
    virtual void SetScript(const char* name);
    // The behaviour being generated and its talk variables; null outside Generate.
    virtual Behavior* GetBehavior();
    virtual ScriptVal* GetTalkScriptVal();

    const std::string& GetScript() const { return script_; }
    const SysDateTime& GetLastGenerated() const { return lastGenerated_; }

private:
    SysDateTime Now() const;
    // The compiled script from the model's cache, else from the data manager (then cached).
    ResourceBin* CachedScript();
    CFuzzyModel* CachedFuzzyModel(const char* name);
    void DropBehavior();

    Clock clock_;
    BehaviorSurroundings with_;
    std::string script_;
    std::string playFunction_ = "Play";
    std::string logicFunction_ = "Run";
    Behavior* behavior_ = nullptr;
    ScriptVal* talkVars_ = nullptr;
    SysDateTime lastGenerated_;
    ResourceMgr cache_;
};
