#include "app/FoundationServers.h"

#include "foundation/core/SystemServer.h"
#include "foundation/data/DataMgrServer.h"
#include "foundation/script/ScriptServer.h"

namespace {
FoundationServers* gInstalled = nullptr;
}

FoundationServers& FoundationServers::Current()
{
    static FoundationServers program;
    return gInstalled != nullptr ? *gInstalled : program;
}

void FoundationServers::Install(FoundationServers* makers)
{
    gInstalled = makers;
}

SystemServer* FoundationServers::NewSystemServer()
{
    return new SystemServer();
}
ScriptServer* FoundationServers::NewScriptServer()
{
    return new ScriptServer();
}
DataMgrServer* FoundationServers::NewDataMgrServer(ScriptValInt* values)
{
    return new DataMgrServer(values);
}
