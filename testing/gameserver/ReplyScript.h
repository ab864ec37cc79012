// Scripted answers for tests: named scenarios, each a list of steps run for a request id ('*' for
// any). Steps: "reply <id> <body>" (the rest of the line is the body), "raw <hex bytes>",
// "sleep <ms>", "close", "echo" (answers with the request's body under its reply id, ReplyIdOf in
// net/ProtocolIds.h: the request id plus 256).
//
//   [scenario split /accountDispatcher]
//   6 raw 41 42 7c 01
//   6 sleep 20
//   6 raw 06 00 01 30
#pragma once

#include "testing/gameserver/GameServer.h"

#include <map>
#include <string>
#include <vector>

namespace gameserver {

struct ScriptStep {
    int request;          // -1 matches every request
    std::string command;  // reply, raw, sleep, close, echo
    uint32_t number = 0;  // reply id or milliseconds
    std::string bytes;    // reply body or raw bytes
};

struct Scenario {
    std::string name;
    std::string route;
    std::vector<ScriptStep> steps;
};

// Parses a script; false with a message for a line it cannot read.
bool ParseScript(const std::string& text, std::vector<Scenario>& scenarios, std::string& error);

class ScriptedHandler : public RequestHandler {
public:
    explicit ScriptedHandler(Scenario scenario) : scenario_(std::move(scenario)) {}
    void OnRequest(Connection& connection, uint16_t type, const std::string& body) override;

private:
    Scenario scenario_;
};

}  // namespace gameserver
