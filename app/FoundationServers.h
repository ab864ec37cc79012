// The foundation's servers as the framework makes them at start-up: the program's own, or a test's
// recording ones, which the test hands to the framework it makes.
#pragma once

class DataMgrServer;
class ScriptServer;
class ScriptValInt;
class SystemServer;

class FoundationServers {
public:
    virtual ~FoundationServers() = default;

    // The program's makers (plain new).
    static FoundationServers& Program();

    virtual SystemServer* NewSystemServer();
    virtual ScriptServer* NewScriptServer();
    virtual DataMgrServer* NewDataMgrServer(ScriptValInt* values);
};
