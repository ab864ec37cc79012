#include "testing/FixturePorts.h"

#include <cstdio>

int FixturePort(const char* portsFile, const std::string& name)
{
    std::FILE* file = std::fopen(portsFile, "rb");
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
