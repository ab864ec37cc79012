// Compiled-script images from hostile bytes. Each is loaded against the script server, so it binds
// Kalvent's exports and the host's natives as the program's scripts do; an accepted image runs its
// "main" (or its first function) under a step budget. The records and objects a run makes through
// Kalvent are freed after it, so memory stays flat from one input to the next.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "foundation/script/CRunner.h"
#include "foundation/script/CRunnerImpl.h"
#include "foundation/script/KalventLink.h"
#include "foundation/script/ScriptEnvironment.h"
#include "foundation/script/ScriptServer.h"
#include "testing/FuzzSupport.h"

namespace {

// Enough for every loop of the seeds; a runaway image stops within milliseconds.
constexpr uint64_t kStepLimit = 200000;

std::vector<Kalvent::Handle> g_records;
std::vector<Kalvent::Handle> g_objects;

const Kalvent::Api& Exports()
{
    return *KalventLink::Get();
}

Kalvent::Handle KALVENT_CALL CreateObjTracked(const char* className)
{
    Kalvent::Handle h = Exports().CreateObj(className);
    if (h)
        g_objects.push_back(h);
    return h;
}

Kalvent::Handle KALVENT_CALL CreateKeyValTracked()
{
    Kalvent::Handle h = Exports().CreateKeyVal();
    if (h)
        g_records.push_back(h);
    return h;
}

// Kalvent's exports, with the two that make things noted for FreeWhatTheRunMade.
const Kalvent::Api* TrackedExports()
{
    static Kalvent::Api api = [] {
        Kalvent::Api a = Exports();
        a.CreateObj = CreateObjTracked;
        a.CreateKeyVal = CreateKeyValTracked;
        return a;
    }();
    return &api;
}

// A handle the script already deleted resolves to nothing, and handles are not reused, so each
// delete is safe whatever the run did.
void FreeWhatTheRunMade()
{
    for (Kalvent::Handle h : g_records)
        Exports().DeleteKeyVal(h);
    for (Kalvent::Handle h : g_objects)
        Exports().DeleteObj(0, h);  // the server keeps itself (ScriptServer::DeleteObj)
    g_records.clear();
    g_objects.clear();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // Every refused image is logged to standard output: millions of lines that only slow the run.
    felbix_fuzz::QuietStdout();
    // Made once and kept, as the program's framework keeps its server (uncounted, deleted by its
    // owner).
    auto* server = new ScriptServer(TrackedExports());
    server->Init();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > UINT32_MAX)
        return 0;
    {
        CRunner runner(data, unsigned(size), ScriptEnvironment::Current());
        CRunnerImpl& impl = runner.Impl();
        impl.SetStepLimit(kStepLimit);
        if (impl.IsLoaded()) {
            const char* name = "main";
            if (impl.FindFunction(name) < 0 && !impl.Functions().empty())
                name = impl.Functions().front().name.c_str();
            runner.Run(name);
        }
    }
    FreeWhatTheRunMade();
    return 0;
}
