// A 200-line talk script: a comment line, a header and a chain of 66 commands (a "say" with an actor
// action and variable references, each opening the block of the next), closed by 66 braces.
// Lexing it, lexing and compiling it, and stepping it from the first command to the end.
#include "behavior/CInterpreter.h"
#include "behavior/CLex.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

constexpr int kCommands = 66;

std::string MakeScript()
{
    std::string text = "// a long chat\r\n@name param=chat param=regexp=null\r\n";
    for (int i = 0; i < kCommands; ++i) {
        text += "#say param=actor=" + std::to_string(i % 2) + " param=action=talk,rotate=" + std::to_string(i) +
                " param=text=Hello <%name>, line " + std::to_string(i) + " <%mood=calm>\r\n{\r\n";
    }
    for (int i = 0; i < kCommands; ++i)
        text += "}\r\n";
    return text;
}

// Does as little as a host can, so that the times are the interpreter's own. A variable reference
// resolves to its own name, and commands are counted to show that the script really ran.
class NullHost : public FsmScript::CFI {
public:
    void OnSceneEffect(const FsmScript::ActorAction&) override {}
    void OnCommand(const std::string&, const std::vector<std::string>& parameters, int, const FsmScript::ActorAction*,
                   const FsmScript::ActorAction*) override
    {
        benchmark::DoNotOptimize(parameters.data());
        ++commands;
    }
    std::string ResolveText(const FsmScript::VarRef& reference) override { return reference.name; }

    int commands = 0;
};

// Owns the four lists that Compile fills through pointers. A fresh one is used for each
// compilation, so no results from an earlier pass mix in.
struct Compiled {
    std::vector<FsmScript::ActorAction> actions;
    std::vector<FsmScript::VarRef> refs;
    std::vector<std::string> names;
    std::vector<int> actors;

    bool Compile(FsmScript::CInterpreter& interpreter)
    {
        return interpreter.Compile("chat", &actions, &refs, &names, &actors);
    }
};

void BM_TalkScriptLex(benchmark::State& state)
{
    const std::string text = MakeScript();
    for (auto _ : state) {
        // The lexer is built inside the loop, so its construction from the text is timed together
        // with selecting the script.
        FsmScript::CLex lex(text);
        benchmark::DoNotOptimize(lex.SelectScript("chat"));
    }
    // Two heading lines and three lines per command: 66 * 3 + 2 = 200.
    state.SetLabel(std::to_string(kCommands * 3 + 2) + " lines");
}
BENCHMARK(BM_TalkScriptLex)->Unit(benchmark::kMicrosecond);

void BM_TalkScriptLexAndCompile(benchmark::State& state)
{
    const std::string text = MakeScript();
    for (auto _ : state) {
        FsmScript::CLex lex(text);
        NullHost host;
        FsmScript::CInterpreter interpreter(&lex, &host);
        Compiled out;
        // Every say line carries one action, so a full compilation yields exactly 66 of them;
        // fewer would mean that part of the script was not timed.
        if (!out.Compile(interpreter) || out.actions.size() != kCommands)
            state.SkipWithError("not compiled");
    }
}
BENCHMARK(BM_TalkScriptLexAndCompile)->Unit(benchmark::kMicrosecond);

void BM_TalkScriptStepToEnd(benchmark::State& state)
{
    const std::string text = MakeScript();
    for (auto _ : state) {
        // Stepping uses up the interpreter's progress through the script, so each pass needs a
        // newly compiled one. That preparation is kept off the clock, and only the Step calls are
        // timed.
        state.PauseTiming();
        FsmScript::CLex lex(text);
        NullHost host;
        FsmScript::CInterpreter interpreter(&lex, &host);
        Compiled out;
        out.Compile(interpreter);
        state.ResumeTiming();
        // Step returns true once the script has ended, which is what stops the loop.
        while (!interpreter.Step("")) {
        }
        // The host is new in each pass, so its counter must be exactly 66 here, not a running
        // total.
        if (host.commands != kCommands)
            state.SkipWithError("did not run every command");
    }
}
BENCHMARK(BM_TalkScriptStepToEnd)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
