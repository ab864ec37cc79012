// "update.cfg" from hostile bytes, through the three readers the program uses at start and at
// login. No value may carry the separators it was cut at; a folder to create always names a drive.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "app/UpdateCfg.h"
#include "testing/FuzzSupport.h"

using felbix_fuzz::Check;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string bytes(reinterpret_cast<const char*>(data), size);

    AccountServerSetting setting;
    ReadAccountServer(bytes, setting);
    Check(setting.address.find_first_of("\t\n") == std::string::npos);
    Check(setting.port.find_first_of("\t\n") == std::string::npos);

    for (const auto& pair : ReadUpdaterLines(bytes)) {
        Check(pair.first.find_first_of("=\n") == std::string::npos);
        Check(pair.second.find('\n') == std::string::npos);
        Check(pair.first.size() + pair.second.size() < 2047);
    }
    for (const std::string& folder : UpdaterFoldersToCreate(bytes)) {
        Check(folder.find(':') != std::string::npos);
        Check(folder.find_first_of(" \t\r\n\v\f") != 0 && folder.find_last_of(" \t\r\n\v\f") != folder.size() - 1);
    }
    return 0;
}
