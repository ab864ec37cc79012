// Codec throughput and command dispatch; MD5 beside OpenSSL's.
#include "bench/FigureReporter.h"
#include "common/native/crypto.h"
#include "foundation/core/CBase64.h"
#include "foundation/core/CBlowFish.h"
#include "foundation/core/CMD5.h"
#include "foundation/core/CmdDispatcher.h"
#include "testing/BenchFigure.h"
#include "testing/BenchRounds.h"
#include "testing/BenchWords.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

// Byte i is (131 * i + 7) mod 256: 7, 138, 13 and so on. As 131 is odd, each run of 256 bytes
// holds every value once, and the pattern then repeats. Having no random part, it gives both MD5
// benchmarks the same input.
std::string Payload(size_t n)
{
    std::string s(n, '\0');
    for (size_t i = 0; i < n; ++i)
        s[i] = char(i * 131 + 7);
    return s;
}

void BM_MD5(benchmark::State& state)
{
    const std::string in = Payload(size_t(state.range(0)));
    // The digest object and the output string are reused over the iterations, as the context is on
    // the OpenSSL side.
    PublicLib::CMD5 md5;
    std::string out;
    for (auto _ : state) {
        md5.Digest(out, in);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * state.range(0));
}
// 64 << 10 is 65536, and main looks this run up as "BM_MD5/65536"; with another size here the
// lookup gives 0 and no figure is printed. The repetitions supply the samples for the median.
BENCHMARK(BM_MD5)->Arg(64)->Arg(64 << 10)->Repetitions(BenchRounds(5));

// The same digests through libcrypto, one context reused as a caller of it would.
void BM_OpenSSLMD5(benchmark::State& state)
{
    const std::string in = Payload(size_t(state.range(0)));
    // Fetched once ahead of the loop, so that looking up the algorithm isn't charged to each
    // digest.
    EVP_MD* md = EVP_MD_fetch(nullptr, "MD5", nullptr);
    EVP_MD_CTX* ctx = EVP_MD_CTX_new();
    unsigned char out[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    for (auto _ : state) {
        // Starting again with the same context resets it, so each iteration is a complete digest
        // of its own.
        EVP_DigestInit_ex(ctx, md, nullptr);
        EVP_DigestUpdate(ctx, in.data(), in.size());
        EVP_DigestFinal_ex(ctx, out, &length);
        benchmark::DoNotOptimize(out);
    }
    // Both must give the same digest, or the race compares different work.
    std::string ours;
    PublicLib::CMD5().Digest(ours, in);
    // Checked after the loop, outside the timing, on the digest the last iteration left in out. A
    // mismatch marks the run as failed; the reporter leaves failed runs out, so they never reach
    // the median.
    if (length != 16 || ours != std::string(reinterpret_cast<const char*>(out), length))
        state.SkipWithError("digests differ");
    EVP_MD_CTX_free(ctx);
    EVP_MD_free(md);
    state.SetBytesProcessed(int64_t(state.iterations()) * state.range(0));
}
BENCHMARK(BM_OpenSSLMD5)->Arg(64)->Arg(64 << 10)->Repetitions(BenchRounds(5));

void BM_Base64Encode(benchmark::State& state)
{
    const std::string in = Payload(size_t(state.range(0)));
    PublicLib::CBase64 b64;
    std::string out;
    for (auto _ : state) {
        b64.Encode(out, in);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * state.range(0));
}
BENCHMARK(BM_Base64Encode)->Arg(64 << 10);

void BM_Base64Decode(benchmark::State& state)
{
    PublicLib::CBase64 b64;
    std::string text;
    // The text is encoded once here, so the loop times decoding alone.
    b64.Encode(text, Payload(size_t(state.range(0))));
    std::string out;
    for (auto _ : state) {
        b64.Decode(out, text);
        benchmark::DoNotOptimize(out.data());
    }
    // Counts the decoded bytes, not the longer Base64 text, so that the rate compares directly
    // with the encoder's.
    state.SetBytesProcessed(int64_t(state.iterations()) * state.range(0));
}
BENCHMARK(BM_Base64Decode)->Arg(64 << 10);

void BM_BlowFishEncrypt(benchmark::State& state)
{
    const std::string in = Payload(size_t(state.range(0)));
    PublicLib::CBlowFish bf;
    // The key is set once before the loop; the key schedule has a benchmark of its own below.
    bf.SetKey("session-key");
    std::string out;
    for (auto _ : state) {
        bf.Encrypt(out, in);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * state.range(0));
}
BENCHMARK(BM_BlowFishEncrypt)->Arg(64 << 10);

void BM_BlowFishDecrypt(benchmark::State& state)
{
    PublicLib::CBlowFish bf;
    bf.SetKey("session-key");
    std::string cipher, out;
    // The same object makes the cipher text, so the key matches and every pass decrypts the same
    // input.
    bf.Encrypt(cipher, Payload(size_t(state.range(0))));
    for (auto _ : state) {
        bf.Decrypt(out, cipher);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * state.range(0));
}
BENCHMARK(BM_BlowFishDecrypt)->Arg(64 << 10);

// The key schedule runs once per map login: 521 block encipherments.
void BM_BlowFishSetKey(benchmark::State& state)
{
    PublicLib::CBlowFish bf;
    for (auto _ : state) {
        bf.SetKey("session-key");
        // SetKey leaves no result here to hand to DoNotOptimize, so this makes the compiler treat
        // the written key state as used.
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_BlowFishSetKey);

class Accept : public CmdDispatcher::CmdHandle {
public:
    bool OnCmd(CmdObject*) override { return true; }
    bool Notify(const char*, int) override { return true; }
};

// Returning false passes the command on to the next handler, so each of these adds one more
// virtual call per command.
class Decline : public CmdDispatcher::CmdHandle {
public:
    bool OnCmd(CmdObject*) override { return false; }
    bool Notify(const char*, int) override { return false; }
};

// One tick draining 100,000 queued commands past three declining handlers to the fourth;
// creating the commands is outside the timing.
void BM_DispatchQueued(benchmark::State& state)
{
    constexpr int kCommands = 100000;
    Decline d1, d2, d3;
    Accept accept;
    CmdDispatcher dispatcher;
    dispatcher.AddHandler(&d1);
    dispatcher.AddHandler(&d2);
    dispatcher.AddHandler(&d3);
    // Added last, so that a command is declined three times before it is taken; added earlier it
    // would shorten the path being measured.
    dispatcher.AddHandler(&accept);
    for (auto _ : state) {
        // The queue is refilled in every iteration because Tick drains it; without this only the
        // first pass would have work to do.
        state.PauseTiming();
        for (int i = 0; i < kCommands; ++i)
            dispatcher.PostCmd(new CmdObject("buy", kCmdUI));
        state.ResumeTiming();
        dispatcher.Tick();
    }
    // An item is one command, not one handler call.
    state.SetItemsProcessed(int64_t(state.iterations()) * kCommands);
}
BENCHMARK(BM_DispatchQueued)->Unit(benchmark::kMillisecond);

}  // namespace

// The reporter collects CPU times while the benchmarks run, so the figure can only be worked out
// afterwards. An unknown option ends the program with 1 before anything has run.
int main(int argc, char** argv)
{
    FigureReporter reporter;
    if (!RunBenchmarks(argc, argv, reporter))
        return 1;
    // Anchored on OpenSSL's MD5 of the same 64 KB: the peer users would otherwise link.
    const double ours = reporter.CpuSeconds("BM_MD5/65536");
    const double openssl = reporter.CpuSeconds("BM_OpenSSLMD5/65536");
    // A time is 0 when the command line left that benchmark out or all its runs failed; the test
    // then drops the figure and avoids dividing by zero. Rates are in millions of bytes: 0.0001 s
    // per pass gives 65536 / 0.0001 / 1e6 = 655.36 MB/s.
    if (ours > 0 && openssl > 0)
        PrintFigure(kFigureMd5, 65536 / ours / 1e6, "MB/s", "OpenSSL MD5", 65536 / openssl / 1e6);
    benchmark::Shutdown();
    return 0;
}
