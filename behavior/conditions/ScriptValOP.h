// The value context of ordinary talk scripts: what a condition's names mean while the talk-script
// database picks a script for one behaviour. Names resolve, in order, to the behaviour's local
// variables (set by the action model's script), to "counter" (how often the script being judged
// was played: the context variable named by the script key), and to the event board's values.
#pragma once

#include <string>

#include "behavior/conditions/COp.h"
#include "foundation/script/ScriptVal.h"

class ScriptValOP : public RegExp::CInnerOp, public RegExp::CLookUp {
public:
    ScriptValOP();
    ~ScriptValOP() override;
    ScriptValOP(const ScriptValOP&) = delete;
    ScriptValOP& operator=(const ScriptValOP&) = delete;

    int GetVar(const std::string& name) override;
    bool LookUp(const std::string& name, variant_t* out) override;

    // The file name followed directly by the script name of the script being judged.
    void SetScriptKey(const std::string& key) { scriptKey_ = key; }
    const std::string& GetScriptKey() const { return scriptKey_; }
    int GetLastCounter() const { return lastCounter_; }
    ScriptVal& GetLocalVars() { return localVars_; }

    // Where the values outside the behaviour live: the pet's event board and the behaviour
    // server's context variables (the play counters). Their owner keeps them alive while set;
    // null reads as empty.
    void SetBoardValues(const ScriptVal* board) { board_ = board; }
    void SetContextVars(const ScriptVal* contextVars) { contextVars_ = contextVars; }

private:
    bool LocalInt(const std::string& name, int& out) const;
    int Counter();

    std::string scriptKey_;
    int lastCounter_ = 0;
    ScriptVal localVars_;
    const ScriptVal* board_ = nullptr;
    const ScriptVal* contextVars_ = nullptr;
};
