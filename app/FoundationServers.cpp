/*
 * Makes a new foundation server on each call and keeps no pointer to it; Program() returns one
 * shared maker, built on first use.
 */
#include "app/FoundationServers.h"

#include "foundation/core/SystemServer.h"
#include "foundation/data/DataMgrServer.h"
#include "foundation/script/ScriptServer.h"

FoundationServers& FoundationServers::Program()
{
    static FoundationServers program;
    return program;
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
