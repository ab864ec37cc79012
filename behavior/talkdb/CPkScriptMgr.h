// A picker bound to one ".tlk" file with integer variables of its own, which is also the value
// context of its file's conditions: names are its variables (case-sensitive), then the event
// board's values. Serves the PK fights and the UI widget scripts.
#pragma once

#include <map>
#include <string>

#include "behavior/conditions/COp.h"

class ScriptVal;
class TalkScriptDb;
class TlkFileEntry;
struct TlkScriptEntry;

class CPkScriptMgr : public RegExp::CInnerOp, public RegExp::CLookUp {
public:
    explicit CPkScriptMgr(const std::string& fileName);
    ~CPkScriptMgr() override;
    CPkScriptMgr(const CPkScriptMgr&) = delete;
    CPkScriptMgr& operator=(const CPkScriptMgr&) = delete;

    // Finds the file in the talk-script database (null: none, or no database); call again after
    // the database is rebuilt.
    TlkFileEntry* Attach(const TalkScriptDb* db);
    void SetVar(const std::string& name, const int& value);
    // A name not present is added with 0.
    int GetVar(const std::string& name) override;
    bool LookUp(const std::string& name, variant_t* out) override;
    // A script of the file whose condition holds, at random; with `excludedLast` not 0, scripts
    // whose name ends with that character are left out (a script without a name is kept). Null,
    // with a warning, when none is left.
    TlkScriptEntry* Pick(char excludedLast);

    // The event board whose values the conditions read after the variables; its owner keeps it
    // alive while set.
    void SetBoardValues(const ScriptVal* board) { board_ = board; }
    const std::string& GetFileName() const { return fileName_; }
    TlkFileEntry* GetFile() const { return file_; }

private:
    std::string fileName_;
    TlkFileEntry* file_ = nullptr;
    std::map<std::string, int> vars_;
    const ScriptVal* board_ = nullptr;
};
