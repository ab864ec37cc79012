/*
 * Turns a line-based text script into scenarios and plays one back as a server's side of a
 * conversation. ParseScript files each step under the latest scenario header; ScriptedHandler then
 * walks its scenario's steps for each request and acts on the connection. It keeps no position
 * between requests, so the same request type gets the same steps again.
 */
#include "testing/gameserver/ReplyScript.h"

#include "net/ProtocolIds.h"

#include <cstdlib>
#include <sstream>

namespace gameserver {

namespace {

// Each token is one byte in hex: "0 1f" appends the bytes 0 and 31. No tokens at all is accepted
// and leaves the output empty.
bool ParseHex(std::istringstream& in, std::string& out)
{
    std::string token;
    while (in >> token) {
        char* end = nullptr;
        long value = std::strtol(token.c_str(), &end, 16);
        if (*end || value < 0 || value > 255)
            return false;
        out += static_cast<char>(value);
    }
    return true;
}

}  // namespace

// Scenarios are appended, not cleared first; after a false return the vector still holds
// everything read before the bad line.
bool ParseScript(const std::string& text, std::vector<Scenario>& scenarios, std::string& error)
{
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
        ++number;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty() || line[0] == '#')
            continue;
        std::istringstream in(line);
        if (line[0] == '[') {
            std::string word, name, route;
            in >> word >> name >> route;
            if (word != "[scenario" || name.empty()) {
                error = "line " + std::to_string(number) + ": bad scenario header";
                return false;
            }
            if (!route.empty() && route.back() == ']')
                route.pop_back();
            // Without a route the bracket sticks to the name: "[scenario a]" reads as "a]" and
            // gets the default route.
            if (!name.empty() && name.back() == ']')
                name.pop_back();
            scenarios.push_back({name, route.empty() ? "/accountDispatcher" : route, {}});
            continue;
        }
        if (scenarios.empty()) {
            error = "line " + std::to_string(number) + ": step before any scenario";
            return false;
        }
        ScriptStep step;
        std::string request;
        in >> request >> step.command;
        // -1 lies outside uint16_t, so the wildcard cannot collide with a real request type.
        step.request = request == "*" ? -1 : std::atoi(request.c_str());
        bool ok = true;
        if (step.command == "reply") {
            ok = static_cast<bool>(in >> step.number);
            std::string rest;
            std::getline(in, rest);
            // Only the separating space goes; further spaces belong to the body, which may also be
            // empty.
            if (!rest.empty() && rest[0] == ' ')
                rest.erase(0, 1);
            step.bytes = rest;
        } else if (step.command == "raw") {
            ok = ParseHex(in, step.bytes);
        } else if (step.command == "sleep") {
            ok = static_cast<bool>(in >> step.number);
        } else if (step.command != "close" && step.command != "echo") {
            ok = false;
        }
        if (!ok) {
            error = "line " + std::to_string(number) + ": cannot read \"" + line + "\"";
            return false;
        }
        scenarios.back().steps.push_back(step);
    }
    return true;
}

void ScriptedHandler::OnRequest(Connection& connection, uint16_t type, const std::string& body)
{
    // Every matching step runs in script order, wildcards included, until the connection is
    // closed.
    for (const ScriptStep& step : scenario_.steps) {
        if (step.request != -1 && step.request != type)
            continue;
        if (connection.Closed())
            return;
        if (step.command == "reply")
            connection.WriteReply(static_cast<uint16_t>(step.number), step.bytes);
        else if (step.command == "raw")
            connection.Write(step.bytes);
        else if (step.command == "sleep")
            connection.Pause(step.number);
        else if (step.command == "close")
            connection.Close();
        else if (step.command == "echo")
            connection.WriteReply(ReplyIdOf(type), body);
    }
}

}  // namespace gameserver
