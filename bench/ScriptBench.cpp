// The script machine against Lua 5.4 on the same loop: the sum of 1..N, five simple instructions
// per step (compare, branch, add, increment, jump), N = 2,000,000, so 10 million instructions.
#include "bench/FigureReporter.h"
#include "common/native/lua.h"
#include "foundation/script/CRunner.h"
#include "foundation/script/CRunnerImpl.h"
#include "foundation/script/ScriptEnvironment.h"
#include "testing/BenchFigure.h"
#include "testing/BenchRounds.h"
#include "testing/BenchWords.h"
#include "testing/scriptasm/ScriptAsm.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

namespace {

// Must equal the 2000000 written out in kSumScript, since the check of the result and the item
// counts use this constant. The sum is 2,000,001,000,000, whose low 32 bits are 2,841,207,360.
constexpr int64_t kSteps = 2000000;

// The first two instructions set i to 1 and s to 0, so each run of main starts afresh whatever the
// slots held before.
const char* const kSumScript = R"(
slot i G
slot n G = 2000000
slot s G
slot c G
slot one G = 1
func main
  mov one i
  sub i i s
loop:
  le i n c
  jf c done
  iadd s i
  inc i
  jmp loop
done:
  result s
  ret
)";

void BM_ScriptMachineSum(benchmark::State& state)
{
    static Kalvent::HandleTable table;
    ScriptAsm::Image image = ScriptAsm::Assemble(kSumScript);
    CRunner runner(image.bytes.data(), unsigned(image.bytes.size()), ScriptEnvironment{&table, nullptr});
    for (auto _ : state) {
        runner.Run("main");
        benchmark::DoNotOptimize(runner.Impl().Result().Raw32());
    }
    // 1 + 2 + ... + N, modulo 2^32.
    if (runner.Impl().Result().Raw32() != uint32_t(uint64_t(kSteps) * (kSteps + 1) / 2))
        state.SkipWithError("wrong sum");
    // Only the five instructions of a loop step are counted; the setup and the last, failing
    // comparison are left out as negligible beside 10 million.
    state.SetItemsProcessed(state.iterations() * kSteps * 5);
}
BENCHMARK(BM_ScriptMachineSum)->Unit(benchmark::kMillisecond)->Repetitions(BenchRounds(5));

void BM_Lua54Sum(benchmark::State& state)
{
    lua_State* L = luaL_newstate();
    luaL_openlibs(L);
    // The chunk returns a function that keeps n as an upvalue. Compiling it happens once, before
    // the timed loop, so only the summing is measured.
    const std::string chunk =
        "local n = " + std::to_string(kSteps) +
        "\nreturn function() local s, i = 0, 1 while i <= n do s = s + i i = i + 1 end return s end";
    if (luaL_dostring(L, chunk.c_str()) != LUA_OK) {
        // The message lives on the Lua stack, so it has to be passed on before the state is
        // closed.
        state.SkipWithError(lua_tostring(L, -1));
        lua_close(L);
        return;
    }
    int sum = lua_gettop(L);
    for (auto _ : state) {
        // lua_call removes the function it calls, so a copy is pushed each time and the original
        // stays at index sum. Popping the result brings the stack back to the same height for the
        // next pass.
        lua_pushvalue(L, sum);
        lua_call(L, 0, 1);
        benchmark::DoNotOptimize(lua_tointeger(L, -1));
        lua_pop(L, 1);
    }
    // Counts the same five items per step as the script machine, so that the two rates compare
    // loop steps and not each machine's own instruction count.
    state.SetItemsProcessed(state.iterations() * kSteps * 5);
    lua_close(L);
}
BENCHMARK(BM_Lua54Sum)->Unit(benchmark::kMillisecond)->Repetitions(BenchRounds(5));

}  // namespace

int main(int argc, char** argv)
{
    FigureReporter reporter;
    if (!RunBenchmarks(argc, argv, reporter))
        return 1;
    // Anchored on Lua 5.4 running the same loop: the interpreter a host would embed instead.
    const double ours = reporter.CpuSeconds("BM_ScriptMachineSum");
    const double lua = reporter.CpuSeconds("BM_Lua54Sum");
    // Times are in seconds, so 1e3 turns them into milliseconds. Nothing is printed unless both
    // benchmarks gave a time.
    if (ours > 0 && lua > 0)
        PrintFigure(kFigureScriptLoop, ours * 1e3, "ms", "Lua 5.4", lua * 1e3);
    benchmark::Shutdown();
    return 0;
}
