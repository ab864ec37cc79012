/*
 * Picks one talk script at random from those of a file whose conditions hold. Attach must find the
 * file entry before Pick has anything to choose from. Pick hands this object to the evaluator as
 * the context, and LookUp answers names from the manager's own variables first, then from the
 * board.
 */
#include "behavior/talkdb/CPkScriptMgr.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "behavior/conditions/BoardValues.h"
#include "behavior/conditions/ConditionEvaluator.h"
#include "behavior/conditions/variant_t.h"
#include "behavior/talkdb/TalkScriptDb.h"
#include "foundation/core/ConsoleColor.h"
#include "foundation/core/Log.h"

CPkScriptMgr::CPkScriptMgr(const std::string& fileName) : fileName_(fileName)
{
    for (char& c : fileName_) {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
}

CPkScriptMgr::~CPkScriptMgr() = default;

TlkFileEntry* CPkScriptMgr::Attach(const TalkScriptDb* db)
{
    file_ = db ? db->FindFile(fileName_.c_str()) : nullptr;
    return file_;
}

void CPkScriptMgr::SetVar(const std::string& name, const int& value)
{
    vars_[name] = value;
}

int CPkScriptMgr::GetVar(const std::string& name)
{
    // Reading an unknown name inserts it with 0, and from then on LookUp finds that 0 instead of a
    // board value of the same name.
    return vars_[name];
}

bool CPkScriptMgr::LookUp(const std::string& name, variant_t* out)
{
    if (name.empty())
        return false;
    auto it = vars_.find(name);
    if (it != vars_.end()) {
        *out = variant_t(static_cast<int32_t>(it->second));
        return true;
    }
    return LookUpBoardValue(board_, name, out);
}

TlkScriptEntry* CPkScriptMgr::Pick(char excludedLast)
{
    {
        Log(LogLevel::kInfo, LogTag::kTlkPk, ConsoleColor::kBrightCyan, "PkScript Vals, %s\n", fileName_.c_str());
    }
    {
        for (const auto& var : vars_)
            Log(LogLevel::kInfo, LogTag::kNone, ConsoleColor::kCyan, "        %s : %i\n", var.first.c_str(),
                var.second);
        Log(LogLevel::kInfo, LogTag::kNone, ConsoleColor::kCyan, "\n");
    }
    std::vector<TlkScriptEntry*> candidates;
    if (file_) {
        ConditionEvaluator evaluator;
        for (TlkScriptEntry& script : file_->scripts) {
            // The text "null" marks a script without a condition, which is always a candidate.
            if (script.condition == "null") {
                candidates.push_back(&script);
                continue;
            }
            int result = 0;
            // A condition that fails to evaluate drops the script, as does a result of zero or
            // below.
            if (evaluator.EvaluateExpression(script.condition.c_str(), &result, this, ConditionEvaluator::kPkContext) &&
                result > 0)
                candidates.push_back(&script);
        }
    }
    if (excludedLast != 0) {
        std::vector<TlkScriptEntry*> kept;
        for (TlkScriptEntry* script : candidates) {
            // With '2' excluded, "greet2" goes and "greet1" stays; unnamed scripts stay too. This
            // may empty the list.
            if (script->name.empty() || script->name.back() != excludedLast)
                kept.push_back(script);
        }
        candidates.swap(kept);
    }
    if (candidates.empty()) {
        Log(LogLevel::kError, LogTag::kTlkPk, ConsoleColor::kBrightRed, "\n\nwarning : no tlk picked\n\n");
        return nullptr;
    }
    // The empty check above keeps this remainder from dividing by zero. The result points into the
    // file's own script list.
    TlkScriptEntry* picked = candidates[static_cast<size_t>(std::rand()) % candidates.size()];
    Log(LogLevel::kInfo, LogTag::kTlkPk, ConsoleColor::kBrightMagenta, "\npicked : %s, %s\n\n", fileName_.c_str(),
        picked->name.c_str());
    return picked;
}
