// The data manager: makes the per-user folders, indexes the data archives, shares resources
// through its resource manager, starts the optional updater and trims the frame cache on a
// background thread about every 31 minutes: the tick makes the thread when a trim is due and joins
// it once it ended (an idle thread costs Wine about a megabyte of resident memory). That thread
// touches nothing but the cache folder; everything else here runs on the UI thread.
#pragma once

#include <string>

#include "foundation/sys/CThreadImpl.h"
#include "foundation/data/FileCacheMgr.h"
#include "foundation/data/ResourceLoader.h"
#include "foundation/data/ResourceMgr.h"
#include "foundation/core/ServerBase.h"
#include "foundation/sys/SysDateTime.h"
#include "foundation/data/Updater.h"
#include "foundation/data/ZipFileSystem.h"

class ScriptValInt;

class DataMgrServer : public ServerBase, public CThreadImpl<DataMgrServer> {
public:
    // The loader of the common kinds, chosen by the name's extension.
    class CommResourceLoader : public ResourceLoader {
    public:
        Resource* Create(const std::string& name) override;
    };

    static const char* const kDefaultArchivePassword;

    // Reads its folders and limit from the system value table, which outlives it.
    explicit DataMgrServer(ScriptValInt* systemValues);
    ~DataMgrServer() override;

    // The single data manager, or null.
    static DataMgrServer* Instance();
    // The password of the current data manager, the default without one.
    static std::string CurrentArchivePassword();

    bool Init() override;
    bool Shutdown() override;
    // Joins a trim thread that ended; makes one when a trim is due.
    void Tick() override;

    ResourceMgr* GetResourceMgr() { return &resources_; }
    ZipFileSystem* GetArchiveIndex() { return &index_; }
    FileCacheMgr* GetFileCacheMgr() { return &cache_; }
    const std::string& GetDataFolder() const { return dataFolder_; }
    void GetArchivePassword(std::string& out) const { out = password_; }
    // The setting; never printed.
    void SetArchivePassword(const std::string& password) { password_ = password; }
    // The updater's library, "Dravin.dll" unless set before Init.
    void SetUpdaterLibrary(const std::string& library) { updaterLibrary_ = library; }
    const Updater& GetUpdater() const { return updater_; }

    // The trim thread's body: one trim.
    unsigned ThreadMain();
    // A trim is due once more than 30 whole minutes have passed since the last one.
    static bool TrimDue(const SysTimeSpan& sinceLastTrim);
    // When the last trim ended; the start counts as one.
    void SetLastTrim(const SysDateTime& when) { lastTrim_ = when; }

private:
    ScriptValInt* values_;
    FileCacheMgr cache_;
    ZipFileSystem index_;
    ResourceMgr resources_;
    std::string dataFolder_;
    Updater updater_;
    std::string updaterLibrary_ = "Dravin.dll";
    std::string password_ = kDefaultArchivePassword;
    SysDateTime lastTrim_;
};
