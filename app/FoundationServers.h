// The foundation's servers as the framework makes them at start-up: the program's own, or a test's
// recording ones.
#pragma once

class DataMgrServer;
class ScriptServer;
class ScriptValInt;
class SystemServer;

class FoundationServers {
public:
    virtual ~FoundationServers() = default;

    // The program's makers (plain new), or the ones a test installed; null puts the program's back.
    static FoundationServers& Current();
    static void Install(FoundationServers* makers);

    virtual SystemServer* NewSystemServer();
    virtual ScriptServer* NewScriptServer();
    virtual DataMgrServer* NewDataMgrServer(ScriptValInt* values);
};
