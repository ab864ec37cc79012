// An action model: a compiled script (its logic and generation functions) with fuzzy models,
// which the start-up script "ActionModel.bin" creates and hands to the behaviour server. Every tick
// the server asks each model for its score; the best model above 0 generates a behaviour.
#pragma once

#include "foundation/core/ObjBase.h"

class Behavior;
class ScriptVal;

class ActionModel : public ObjBase {
public:
    // A new model for the scripts' "ActionModel" objects; null while action models are not built.
    static ActionModel* Create();

    ~ActionModel() override = default;

    // The model's wish to act now; 0 or less is none.
    virtual int Score() = 0;
    // A new behaviour with its talk script loaded (the caller owns it), or null.
    virtual Behavior* Generate() = 0;
    // Evaluates the named fuzzy model over the model's variables; false when it is missing.
    virtual bool RunLogic(const char* fuzzyModel) = 0;
    // The compiled script the model's functions are taken from.
    virtual void SetScript(const char* name) = 0;
    // The behaviour being generated and its talk variables; null outside Generate.
    virtual Behavior* GetBehavior() = 0;
    virtual ScriptVal* GetTalkScriptVal() = 0;
};
