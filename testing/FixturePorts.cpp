/*
 * Looks a port number up in a small text file, opened afresh on each call, with 0 standing for
 * anything that cannot be read.
 */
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
        // Both fields must parse: "world 4000" counts, "world" alone is skipped. The 199 leaves
        // room for the terminator.
        if (std::sscanf(line, "%199s %d", found, &value) == 2 && name == found) {
            port = value;
            break;
        }
    }
    std::fclose(file);
    return port;
}

int ProsodyPort(const char* folder)
{
    std::FILE* file = std::fopen((std::string(folder) + "/port").c_str(), "rb");
    if (!file)
        return 0;
    int port = 0;
    if (std::fscanf(file, "%d", &port) != 1)
        port = 0;
    std::fclose(file);
    return port;
}
