// The ports of the loopback game server that the test fixture started ("name port" lines).
#pragma once

#include <string>

namespace loopback {

constexpr const char* kHost = "127.0.0.1";

// The port of a listener ("world-account", "world-map", "refused" or a scenario name); 0 when the
// server did not report it.
int Port(const std::string& name);

}  // namespace loopback
