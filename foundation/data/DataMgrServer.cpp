/*
 * Sets up the shared data services and keeps the cache folder trimmed. Init reads the folders and
 * the cache limit from the system values, makes the folders, then prepares the archive index, the
 * resource manager, the cache and the updater. After that, repeated Tick calls start a trim thread
 * when one is due and join it once it has ended. Shutdown stops the updater, empties resources and
 * index, and ends a thread that is left. Other code reaches the object through g_dataMgr, which
 * the constructor sets.
 */
#include "foundation/data/DataMgrServer.h"

#include <chrono>
#include <cstdio>

#include "common/packet/ic_char_traits.h"
#include "foundation/core/Log.h"
#include "foundation/data/Resource.h"
#include "foundation/data/ResourceBin.h"
#include "foundation/script/ScriptValInt.h"
#include "foundation/sys/SysFiles.h"
#include "foundation/sys/SysPath.h"
#include "foundation/data/SystemValues.h"

namespace {

DataMgrServer* g_dataMgr = nullptr;

// Uses the steady clock, so a change of the system time does not distort the logged durations.
int ElapsedMs(std::chrono::steady_clock::time_point since)
{
    return static_cast<int>(
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - since).count());
}

void EnsureFolder(const std::string& path)
{
    if (!PathExists(path))
        CreateDir(path);
}

}  // namespace

const char* const DataMgrServer::kDefaultArchivePassword = "tavrix.org";

DataMgrServer::DataMgrServer(ScriptValInt* systemValues) : values_(systemValues)
{
    g_dataMgr = this;
}

DataMgrServer::~DataMgrServer()
{
    // If a manager built later has taken the pointer over, it stays as it is.
    if (g_dataMgr == this)
        g_dataMgr = nullptr;
    // The thread's body reads the cache manager: it ends before the members go.
    Stop();
}

DataMgrServer* DataMgrServer::Instance()
{
    return g_dataMgr;
}

std::string DataMgrServer::CurrentArchivePassword()
{
    return g_dataMgr ? g_dataMgr->password_ : std::string(kDefaultArchivePassword);
}

// Picks the kind by extension alone; the result is null for an extension not listed here.
Resource* DataMgrServer::CommResourceLoader::Create(const std::string& name)
{
    ic_string ext(GetExtFromPath(name).c_str());
    if (ext == ".bin")
        return new ResourceBin;
    if (ext == ".c" || ext == ".ml")
        return new ResourceCommFile;
    if (ext == ".htm" || ext == ".txt" || ext == ".tlk" || ext == ".emo")
        return new ResourceString;
    return nullptr;
}

bool DataMgrServer::Init()
{
    auto start = std::chrono::steady_clock::now();
    std::string root, user, cache, profile;
    // Without a system value table the limit stays 100 and the folder names stay empty.
    int limit = 100;
    if (values_) {
        dataFolder_ = values_->GetString(kSysDataFolder, "");
        limit = values_->GetInt(kSysCacheLimitMb, 100);
        root = values_->GetString(kSysRootFolder, "");
        user = values_->GetString(kSysUserFolder, "");
        cache = values_->GetString(kSysCacheFolder, "");
        profile = values_->GetString(kSysProfileFolder, "");
    }
    EnsureFolder(root);
    EnsureFolder(user);
    EnsureFolder(cache);
    EnsureFolder(profile);
    Log(LogLevel::kInfo, LogTag::kCpp, ConsoleColor::kDefault,
        "\n  DataMgrSvr Check and Create Necessary Dirs : %i ms\n", ElapsedMs(start));

    auto indexStart = std::chrono::steady_clock::now();
    index_.Init(dataFolder_, ".zip");
    Log(LogLevel::kInfo, LogTag::kCpp, ConsoleColor::kDefault, "  DataMgrSvr mZFS.Init : %i ms\n",
        ElapsedMs(indexStart));

    auto miscStart = std::chrono::steady_clock::now();
    resources_.Init(this);
    resources_.AddLoader(new CommResourceLoader);
    cache_.Init(cache, "*.dat", limit);
    updater_.Load(updaterLibrary_);
    updater_.CallInit();
    lastTrim_ = SysDateTime::Now();
    Log(LogLevel::kInfo, LogTag::kCpp, ConsoleColor::kDefault, "  DataMgrSvr misc : %i ms\n", ElapsedMs(miscStart));
    return true;
}

bool DataMgrServer::Shutdown()
{
    updater_.CallStop();
    resources_.Clear();
    index_.Clear();
    // The trim thread uses only cache_, so resources and index can be emptied while it still runs.
    if (HasThread())
        Stop();
    return true;
}

bool DataMgrServer::TrimDue(const SysTimeSpan& sinceLastTrim)
{
    // Whole minutes are compared: 30 min 59 s counts as 30 and is not due, 31 min is.
    return sinceLastTrim.GetTotalMinutes() > 30;
}

void DataMgrServer::Tick()
{
    if (HasThread()) {
        // A trim is still running; a later Tick looks again, so the calling thread does not wait
        // for it.
        if (IsThreadRunning())
            return;
        Stop();
        // The next interval counts from the Tick that noticed the end, not from the start of the
        // trim.
        lastTrim_ = SysDateTime::Now();
        return;
    }
    if (TrimDue(SysDateTime::Now() - lastTrim_))
        Start();
}

unsigned DataMgrServer::ThreadMain()
{
    // A stop requested before the thread gets here skips the trim.
    if (!StopRequested())
        cache_.Trim();
    return 0;
}
