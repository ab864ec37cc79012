// A talk script from the data archives compiled and stepped. The input's first line (up to LF) is
// the script's name and the rest its text. Compiling either succeeds, answers false, or raises one
// of the grammar's messages; a compiled script is stepped with a few answers until it finishes or
// the step budget ends, and a script standing in its end state or a leaf runs nothing more.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "behavior/CInterpreter.h"
#include "behavior/CLex.h"
#include "testing/FuzzSupport.h"

namespace {

class Host : public FsmScript::CFI {
public:
    void OnSceneEffect(const FsmScript::ActorAction&) override { ++calls; }
    void OnCommand(const std::string&, const std::vector<std::string>&, int, const FsmScript::ActorAction*,
                   const FsmScript::ActorAction*) override
    {
        ++calls;
    }
    // Values that themselves hold references and markup.
    std::string ResolveText(const FsmScript::VarRef& reference) override { return "<" + reference.name + "><a>"; }
    bool IsOutsideText(const FsmScript::VarRef& reference) override { return reference.plain; }

    int calls = 0;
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

    const char* const answers[] = {"", "Yes", "No", "1", "<a>"};
    bool finished = false;
    for (int step = 0; step < 64 && !finished; ++step)
        finished = interpreter.Step(answers[step % 5],
                                    step % 2 ? FsmScript::TextOrigin::Outside : FsmScript::TextOrigin::Program);
    // Standing in the end state or a leaf, it has nothing left to run.
    const int state = interpreter.GetCurrentState();
    if (state == FsmScript::CInterpreter::kEndState || interpreter.GetLeaves().count(state)) {
        const int calls = host.calls;
        felbix_fuzz::Check(interpreter.Step("") && interpreter.Step("Yes") && host.calls == calls);
    }
    return 0;
}
