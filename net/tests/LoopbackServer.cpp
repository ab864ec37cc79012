/*
 * Looks a listener's port up by name in the fixture's port list.
 */
#include "net/tests/LoopbackServer.h"

#include "testing/FixturePorts.h"

namespace loopback {

int Port(const std::string& name)
{
    return FixturePort("net_gameserver.ports", name);
}

}  // namespace loopback
