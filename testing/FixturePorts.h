// The ports the ctest fixtures wrote: the game server's "name port" lines in the tests' working
// folder, the XMPP server's one number in its folder.
#pragma once

#include <string>

// The port named `name` in `portsFile`; 0 when the file or the name is missing.
int FixturePort(const char* portsFile, const std::string& name);

// The port the throw-away XMPP server of `folder` listens on; 0 when it did not write one.
int ProsodyPort(const char* folder);
