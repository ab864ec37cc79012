// Zip archives from hostile bytes, along the data manager's road: the input is written as the one
// archive of a data folder this target made under /tmp, the archive index scans it, every indexed
// entry is opened at its position (encrypted ones with the archive password) and read, and entries
// are loaded by name through the resource manager and its common loader (texts, raw bytes,
// compiled scripts). Entries, bytes per entry and resource loads are bounded.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <sanitizer/common_interface_defs.h>
#include <unistd.h>

#include "foundation/data/ArchiveZip.h"
#include "foundation/data/DataMgrServer.h"
#include "foundation/data/Resource.h"
#include "foundation/data/ResourceMgr.h"
#include "foundation/data/ZipFileSystem.h"
#include "testing/FuzzSupport.h"

namespace {

constexpr size_t kMaxEntries = 64;
constexpr int kMaxEntryBytes = 1 << 20;
constexpr size_t kMaxResourceLoads = 8;

std::string g_folder;  // ends in '/'
std::string g_archive;

void RemoveFolder()
{
    unlink(g_archive.c_str());
    rmdir(g_folder.c_str());
}

// The data manager only as the resource manager's owner and the holder of the archive password;
// it is never started, so it has no thread, folders or updater.
DataMgrServer& Data()
{
    static DataMgrServer* data = new DataMgrServer(nullptr);
    return *data;
}

void ReadEntry(ArchiveZip& zip, const ZipEntryPos& pos, const std::string& password)
{
    if (!zip.OpenEntryAt(pos, password.c_str()))
        return;
    zip.Size();
    std::vector<unsigned char> buffer(16384);
    int total = 0;
    while (total < kMaxEntryBytes) {
        int n = zip.ReadSome(buffer.data(), static_cast<int>(buffer.size()));
        if (n <= 0)
            break;
        total += n;
        zip.Tell();
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // The loaders log every refused archive and entry to standard output: millions of lines.
    felbix_fuzz::QuietStdout();
    char folder[] = "/tmp/felbix-fuzz-zip-XXXXXX";
    if (!mkdtemp(folder)) {
        std::perror("mkdtemp");
        std::abort();
    }
    g_folder = std::string(folder) + "/";
    g_archive = g_folder + "data.zip";
    std::atexit(RemoveFolder);
    // A sanitizer's report ends the process without the exit handlers.
    __sanitizer_set_death_callback(RemoveFolder);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FILE* f = std::fopen(g_archive.c_str(), "wb");
    if (!f)
        std::abort();
    if (size && std::fwrite(data, 1, size, f) != size)
        std::abort();
    std::fclose(f);

    ZipFileSystem& index = *Data().GetArchiveIndex();
    index.Init(g_folder, ".zip");
    std::string password;
    Data().GetArchivePassword(password);
    std::vector<std::string> names;
    for (const ArchiveIndex& record : index.GetIndex()) {
        const std::string path = index.GetDataFolder() + record.fileName;
        ArchiveZip zip;
        if (!zip.Open(path.c_str(), true, 0))
            continue;
        for (size_t i = 0; i < record.entries.size() && i < kMaxEntries; ++i) {
            ReadEntry(zip, record.positions[i], password);
            names.push_back(record.entries[i]);
        }
        // By name, as a search through the archive's directory.
        if (!names.empty() && zip.OpenEntry(names.back().c_str(), password.c_str())) {
            std::vector<unsigned char> buffer(4096);
            zip.Read(buffer.data(), static_cast<int>(std::min<size_t>(buffer.size(), unsigned(zip.Size()))));
        }
    }

    ResourceMgr resources;
    resources.Init(&Data());
    resources.AddLoader(new DataMgrServer::CommResourceLoader);
    for (size_t i = 0; i < names.size() && i < kMaxResourceLoads; ++i) {
        if (Resource* r = resources.Get(names[i].c_str()))
            resources.Release(r);
        const std::string archive = index.FindArchive(names[i]);
        if (Resource* file = archive.empty() ? nullptr : resources.LoadFile(archive.c_str(), names[i].c_str()))
            resources.Release(file);
    }
    resources.Clear();
    index.Clear();
    unlink(g_archive.c_str());
    return 0;
}
