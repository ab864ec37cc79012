// "update.cfg" beside the program: key=value lines written by the installer and the updater. The
// program takes the account dispatcher's address and port from it, and creates the updater's
// "dir" folder at start; every other value is the updater's own.
#pragma once

#include <string>
#include <utility>
#include <vector>

// The deployment's account dispatcher when "update.cfg" names none, and its default port.
extern const char kDefaultAccountServer[];
extern const char kDefaultAccountPort[];

struct AccountServerSetting {
    std::string address = kDefaultAccountServer;
    std::string port = kDefaultAccountPort;
};

// The whole file split at tabs and line feeds: pieces beginning with "svr_ip=" or "svr_port="
// give the value after the first '=', stripped of white space; the last one wins.
void ReadAccountServer(const std::string& bytes, AccountServerSetting& setting);

// The key=value pairs of the start-up reading: line by line (at most 2,047 characters each) up to
// the first empty line; lines without '=' are skipped.
std::vector<std::pair<std::string, std::string>> ReadUpdaterLines(const std::string& bytes);

// The folders that the "dir" values ask for: stripped of blanks, tabs and line ends, and only
// paths with a drive (containing ':').
std::vector<std::string> UpdaterFoldersToCreate(const std::string& bytes);
