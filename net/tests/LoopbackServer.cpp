#include "net/tests/LoopbackServer.h"

#include <cstdio>
#include <cstring>

namespace loopback {

int Port(const std::string& name)
{
    // Written by the fixture into the tests' working folder.
    std::FILE* file = std::fopen("net_gameserver.ports", "rb");
    if (!file)
        return 0;
    char line[256];
    int port = 0;
    while (std::fgets(line, sizeof line, file)) {
        char found[200];
        int value = 0;
        if (std::sscanf(line, "%199s %d", found, &value) == 2 && name == found) {
            port = value;
            break;
        }
    }
    std::fclose(file);
    return port;
}

}  // namespace loopback
