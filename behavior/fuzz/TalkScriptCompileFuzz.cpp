// A talk script from the data archives compiled and stepped. The input's first line (up to LF) is
// the script's name and the rest its text. Compiling either succeeds, answers false, or raises one
// of the grammar's messages; a compiled script is stepped with a few answers until it finishes or
// the step budget ends, and a script standing in its end state or a leaf runs nothing more. A
// command hands the host only an action compiling registered, with its actor; values substituted
// while running (here hostile ones) never become an actor, an action or an effect.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "behavior/CInterpreter.h"
#include "behavior/CLex.h"
#include "testing/FuzzSupport.h"

namespace {

const char kHostile[] = "hostile";
const int kHostileActor = -77777;

class Host : public FsmScript::CFI {
public:
    void OnSceneEffect(const FsmScript::ActorAction& effect) override
    {
        CheckKeyed(effect);
        ++calls;
    }
    void OnCommand(const std::string&, const std::vector<std::string>& parameters, int actor,
                   const FsmScript::ActorAction* action, const FsmScript::ActorAction* effect) override
    {
        felbix_fuzz::Check(actor != kHostileActor || scriptHasHostile);
        // No parameter is made up: a bare number (as an action id would be) stands in the script.
        for (const std::string& parameter : parameters) {
            if (!parameter.empty() && parameter.find_first_not_of("0123456789") == std::string::npos)
                felbix_fuzz::Check(script->find("param=" + parameter) != std::string::npos);
        }
        if (action) {
            CheckKeyed(*action);
            felbix_fuzz::Check(action->actionId >= 0 && static_cast<size_t>(action->actionId) < actions->size());
            const FsmScript::ActorAction& compiled = (*actions)[static_cast<size_t>(action->actionId)];
            felbix_fuzz::Check(action->actor == actor && compiled.actor == actor);
            if (compiled.name.find('<') == std::string::npos)
                felbix_fuzz::Check(action->name == compiled.name && action->params.size() == compiled.params.size());
        }
        if (effect)
            CheckKeyed(*effect);
        ++calls;
    }
    // Values that themselves hold references, markup and keyed parameters.
    std::string ResolveText(const FsmScript::VarRef& reference) override
    {
        return "<" + reference.name + "><a>,action=hostile,actor=-77777 effect=hostile,hostile=1";
    }
    bool IsOutsideText(const FsmScript::VarRef& reference) override { return reference.plain; }

    void CheckKeyed(const FsmScript::ActorAction& keyed) const
    {
        if (scriptHasHostile)
            return;
        felbix_fuzz::Check(keyed.name.find(kHostile) == std::string::npos ||
                           keyed.name.find('<') != std::string::npos || keyed.name.find("&lt;") != std::string::npos);
        felbix_fuzz::Check(keyed.params.count(kHostile) == 0);
    }

    int calls = 0;
    const std::vector<FsmScript::ActorAction>* actions = nullptr;
    bool scriptHasHostile = false;
    const std::string* script = nullptr;
};

bool KnownError(const char* message)
{
    for (const char* known :
         {"not a function!", "not match '{'.", "cannot match '}'.", "not match '}'.", "nested too deep."}) {
        if (message && std::strcmp(message, known) == 0)
            return true;
    }
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // Scene errors are listed on standard output; libFuzzer uses standard error.
    felbix_fuzz::QuietStdout();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string input(reinterpret_cast<const char*>(data), size);
    const size_t split = input.find('\n');
    const std::string name = split == std::string::npos ? std::string() : input.substr(0, split);
    const std::string text = split == std::string::npos ? input : input.substr(split + 1);

    FsmScript::CLex lex(text);
    Host host;
    FsmScript::CInterpreter interpreter(&lex, &host);
    std::vector<FsmScript::ActorAction> actions;
    std::vector<FsmScript::VarRef> refs;
    std::vector<std::string> names;
    std::vector<int> actors;
    host.actions = &actions;
    host.script = &text;
    host.scriptHasHostile = input.find(kHostile) != std::string::npos || input.find("77777") != std::string::npos;
    try {
        if (!interpreter.Compile(name, &actions, &refs, &names, &actors))
            return 0;
    } catch (const char* message) {
        felbix_fuzz::Check(KnownError(message));
        return 0;
    }
    felbix_fuzz::Check(names.size() == actors.size());
    for (size_t i = 0; i < actions.size(); ++i)
        felbix_fuzz::Check(actions[i].actionId == static_cast<int>(i) && !actions[i].name.empty());

    const char* const answers[] = {"", "Yes", "No", "1", "<a>", "x,action=hostile,actor=-77777 effect=hostile"};
    bool finished = false;
    for (int step = 0; step < 64 && !finished; ++step)
        finished = interpreter.Step(answers[step % 6],
                                    step % 2 ? FsmScript::TextOrigin::Outside : FsmScript::TextOrigin::Program);
    // Standing in the end state or a leaf, it has nothing left to run.
    const int state = interpreter.GetCurrentState();
    if (state == FsmScript::CInterpreter::kEndState || interpreter.GetLeaves().count(state)) {
        const int calls = host.calls;
        felbix_fuzz::Check(interpreter.Step("") && interpreter.Step("Yes") && host.calls == calls);
    }
    return 0;
}
