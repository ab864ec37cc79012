// The ports a ctest fixture wrote into the tests' working folder, one "name port" line each.
#pragma once

#include <string>

// The port named `name` in `portsFile`; 0 when the file or the name is missing.
int FixturePort(const char* portsFile, const std::string& name);
