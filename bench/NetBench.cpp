// The game-server client: frames through one loopback connection, and parsing a role list.
#include "net/CNetManager.h"
#include "net/ProtocolIds.h"
#include "net/ReplyFields.h"
#include "net/RoleRecord.h"
#include "testing/gameserver/GameServer.h"
#include "testing/gameserver/GameWorld.h"
#include "testing/gameserver/ReplyScript.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <thread>

namespace {

// Request frames sent in batches that fit the outgoing ring; each comes back echoed.
void BM_LoopbackFrames(benchmark::State& state)
{
    const size_t batch = static_cast<size_t>(state.range(0));
    gameserver::GameServer server;
    gameserver::Scenario echo{"echo", "/map", {{-1, "echo", 0, ""}}};
    int port = server.Listen("echo", "/map", std::make_shared<gameserver::ScriptedHandler>(echo));
    server.Start(std::chrono::minutes(5));
    CNetManager net("net_mapserver");
    // Listen hands back 0 when there is no port to connect to, so either a missing port or a
    // refused connection ends the benchmark with an error instead of a time.
    if (!port || !net.Connect("127.0.0.1", port, "/map")) {
        state.SkipWithError("no loopback connection");
        return;
    }
    const std::string body(64, 'b');
    uint16_t type = 0;
    std::string reply;
    for (auto _ : state) {
        // The whole batch is sent before the first reply is read, so a large batch measures
        // throughput and a batch of 1 measures a single round trip.
        for (size_t i = 0; i < batch; ++i)
            net.Send(kReqHeartBeat, body);
        size_t received = 0;
        // Receive returns false while no frame is waiting; the short sleep then yields the
        // processor instead of spinning. With a batch of 1 that sleep can be a large part of the
        // measured time.
        while (received < batch) {
            if (net.Receive(type, reply))
                ++received;
            else
                std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * batch));
    net.Close();
    server.Stop();
    server.Wait();
}
// Wall time is used because the sleeps while waiting for echoes use no CPU time and would
// otherwise vanish from the result.
BENCHMARK(BM_LoopbackFrames)->Arg(1)->Arg(1000)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_ParseRoleList50(benchmark::State& state)
{
    std::string body = "0;500;20;3000;50";
    for (int i = 0; i < 50; ++i)
        body += ";" + gameserver::GameWorld::RoleWire(500 + i, 1 + i % 3, u8"宠物名字", 1000 * i);
    for (auto _ : state) {
        ReplyFieldList fields = SplitReply(body);
        RoleList roles;
        int32_t count = ReadDecimal(fields[4]);
        // Fields 0 to 4 are the header, the last of them the role count (50), so records start at
        // field 5. ParseRoleRecord has to move position on, as the loop never does.
        size_t position = 5;
        for (int32_t i = 0; i < count; ++i) {
            roles.emplace_back();
            if (!ParseRoleRecord(position, roles.back(), fields))
                break;
        }
        benchmark::DoNotOptimize(roles);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * body.size()));
}
BENCHMARK(BM_ParseRoleList50);

}  // namespace
BENCHMARK_MAIN();
