// Makes chat accounts on the throw-away XMPP server of the sample set-up through its own control
// program: "prosodyctl --config FILE register NAME DOMAIN", run directly with its arguments (no
// shell reads them). The secret is not among the arguments, which every user of the machine can
// read while the program runs: the program asks for it twice on its standard input, and gets it
// there.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace gameserver {

class ChatAccounts {
public:
    // The server's configuration file and the domain its accounts live in; the control program
    // is looked up in PATH unless it names a path.
    ChatAccounts(std::string config, std::string domain, std::string program = "prosodyctl");

    // Makes (or renews) the account; false, with a line on standard error, when the program could
    // not be started, failed, or did not end within half a minute.
    bool Register(const std::string& name, const std::string& secret) const;
    // Makes (or renews) every account of the list, names with their secrets, several at a time
    // (each run of the control program starts an interpreter of its own); false when any one
    // could not be made, each with its line.
    bool RegisterAll(const std::vector<std::pair<std::string, std::string>>& accounts) const;

private:
    std::string config_, domain_, program_;
};

}  // namespace gameserver
