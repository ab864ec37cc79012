// Conditions of talk scripts: 10,000 evaluations of typical conditions over board values, and a
// pick over an index of 50 files of 20 scripts each, with its per-script log lines (sent to
// /dev/null) and, for comparison, the same walk over the conditions without logging.
#include "behavior/conditions/ConditionEvaluator.h"
#include "behavior/conditions/ScriptValOP.h"
#include "behavior/talkdb/TalkScriptDb.h"
#include "data/TlkImgWriter.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

const char* const kConditions[] = {
    "counter < 3 && mood == \"calm\"",
    "hour >= 6 && hour < 12",
    "level > 5 || coins > 1000.5",
    "(level + 2) * 3 >= 20 && !sleepy",
    "mood != \"angry\" && counter == 0",
    "temp > 1.4 && temp < 1.6",
    "WordIsLearned(\"hello\") || level / 2 == 3",
    "hour >= 22 || hour < 6",
};
constexpr int kConditionCount = sizeof kConditions / sizeof kConditions[0];

struct Board {
    ScriptVal values;
    ScriptVal contextVars;
    ScriptValOP context;
    Board()
    {
        // At hour 9 the morning test holds and the night test fails; level 6 gives (6 + 2) * 3 =
        // 24, which passes >= 20, and 6 / 2 == 3. No value is set for counter.
        values.SetInt("hour", 9);
        values.SetInt("level", 6);
        values.SetString("mood", "calm");
        values.SetFloat("temp", 1.5f);
        values.SetFloat("coins", 12.0f);
        values.SetInt("sleepy", 0);
        // Receives addresses of this object's own members, which are declared before context and
        // so outlive it.
        context.SetBoardValues(&values);
        context.SetContextVars(&contextVars);
        context.GetLocalVars().SetInt("wish", 2);
    }
};

void BM_Evaluate10000Conditions(benchmark::State& state)
{
    Board board;
    ConditionEvaluator evaluator;
    evaluator.fileName = "bench.tlk";
    for (auto _ : state) {
        int met = 0;
        // Cycles through the eight conditions, 1,250 evaluations of each.
        for (int i = 0; i < 10000; ++i) {
            int result = 0;
            // A condition is met only when the evaluation succeeds and gives a positive number.
            if (evaluator.EvaluateExpression(kConditions[i % kConditionCount], &result, &board.context,
                                             ConditionEvaluator::kTalkContext) &&
                result > 0)
                ++met;
        }
        // Keeps the compiler from dropping the loop, whose result is otherwise unused.
        benchmark::DoNotOptimize(met);
    }
    state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_Evaluate10000Conditions)->Unit(benchmark::kMillisecond);

// 50 files, every other one whose condition holds, of 20 scripts each.
TalkScriptDb& Database()
{
    // Shared by both pick benchmarks and built on first use, so the two walk the same index.
    static TalkScriptDb db;
    static bool built = false;
    if (!built) {
        TlkImgWriter writer;
        for (int f = 0; f < 50; ++f) {
            TlkFileSpec file;
            file.name = "file" + std::to_string(f) + ".tlk";
            file.condition = f % 2 ? "hour >= 6 && hour < 12" : "hour >= 22";
            // Every fifth script, 4 of 20, has the condition null; the other 16 take theirs by s %
            // 8, so script 8 has the same one as script 0.
            for (int s = 0; s < 20; ++s)
                file.scripts.push_back({"script" + std::to_string(s),
                                        s % 5 == 4 ? "null" : kConditions[s % kConditionCount],
                                        "#say param=actor=1 param=text=hi\r\n"});
            TlkImgWriter::TalkText(file);
            writer.Add(file);
        }
        const std::string image = writer.Image();
        built = db.Load(reinterpret_cast<const unsigned char*>(image.data()), image.size());
    }
    return db;
}

// Standard output goes to /dev/null while the object lives (the benchmark's own report is
// printed afterwards).
class QuietStdout {
public:
    QuietStdout()
    {
        // Text already buffered must reach the real output before descriptor 1 is swapped.
        std::fflush(stdout);
        saved_ = dup(1);
        int null = open("/dev/null", O_WRONLY);
        dup2(null, 1);
        // Descriptor 1 now keeps /dev/null open, so this second one is no longer needed.
        close(null);
    }
    ~QuietStdout()
    {
        // Flushed while descriptor 1 still leads to /dev/null; otherwise buffered log lines would
        // appear on the restored output.
        std::fflush(stdout);
        dup2(saved_, 1);
        close(saved_);
    }

private:
    int saved_;
};

void BM_PickWithLog(benchmark::State& state)
{
    TalkScriptDb& db = Database();
    Board board;
    // Created after the database is built and destroyed on return, which brings standard output
    // back for the report.
    QuietStdout quiet;
    for (auto _ : state)
        benchmark::DoNotOptimize(db.Pick(&board.context));
}
BENCHMARK(BM_PickWithLog)->Unit(benchmark::kMicrosecond);

// What Pick evaluates, without its log lines.
void BM_PickWalkWithoutLog(benchmark::State& state)
{
    TalkScriptDb& db = Database();
    Board board;
    ConditionEvaluator evaluator;
    for (auto _ : state) {
        std::vector<TlkScriptEntry*> candidates;
        // At hour 9 the 25 odd-numbered files hold, so one pass evaluates 50 file conditions and
        // 25 × 16 = 400 script conditions, and takes 25 × 4 = 100 null scripts without evaluating
        // them.
        for (int f = 0; f < db.GetFileCount(); ++f) {
            TlkFileEntry* file = db.GetFile(f);
            int result = 0;
            if (!evaluator.EvaluateExpression(file->condition.c_str(), &result, &board.context,
                                              ConditionEvaluator::kTalkContext) ||
                result <= 0)
                continue;
            for (TlkScriptEntry& script : file->scripts) {
                // Set before the script's condition is evaluated; the key joins file and script
                // name, as in file1.tlkscript0.
                board.context.SetScriptKey(file->name + script.name);
                if (script.condition == "null") {
                    candidates.push_back(&script);
                    continue;
                }
                // Cleared so that the file's result, positive at this point, cannot count for the
                // script.
                result = 0;
                if (evaluator.EvaluateExpression(script.condition.c_str(), &result, &board.context,
                                                 ConditionEvaluator::kTalkContext) &&
                    result > 0)
                    candidates.push_back(&script);
            }
        }
        benchmark::DoNotOptimize(candidates.data());
    }
}
BENCHMARK(BM_PickWalkWithoutLog)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
