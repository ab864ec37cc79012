// Lets talk scripts react to what the user does on the computer. "process.txt" lists programs by
// executable name; every check (at most once per 2 s) the watcher keeps one value per listed
// program in the pet board's values while the program runs ("anytime") or has the foreground
// window ("active"), and the recycle bin's size in whole megabytes as "garbage". It raises no
// events: conditions and texts read the values. What it learns of this machine stays here: the
// values are never written into a behaviour sent to a buddy (IsPrivateValue).
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

class ResourceMgr;

class ScriptVal;

class DesktopWatcher {
public:
    // What the watcher reads of the machine. Names are process executables' base names; only
    // the names are read.
    class Desktop {
    public:
        // Milliseconds of the multimedia timer.
        virtual uint32_t TimeGetTime() = 0;
        // The program of the foreground window; empty when there is none or its name cannot be read.
        virtual std::string GetForegroundProcessName() = 0;
        // One name per running process (empty where it cannot be read); false when the processes
        // cannot be listed.
        virtual bool ListProcessNames(std::vector<std::string>& names) = 0;
        // The bytes in the recycle bins of all drives; false when they cannot be queried.
        virtual bool QueryRecycleBinBytes(uint64_t& bytes) = 0;

    protected:
        ~Desktop() = default;
    };

    struct WatchItem {
        std::string programName;  // lower case
        std::string valueName;
        std::string kind;  // "anytime" or "active"; any other never matches
    };

    static constexpr uint32_t kCheckPeriodMs = 2000;

    // Over this machine (natively a machine without processes or recycle bin).
    DesktopWatcher();
    explicit DesktopWatcher(Desktop* desktop);
    ~DesktopWatcher();
    DesktopWatcher(const DesktopWatcher&) = delete;
    DesktopWatcher& operator=(const DesktopWatcher&) = delete;

    // Reads "process.txt" through the data manager's resources; without them (or it) the watcher
    // watches only the recycle bin.
    void Load(ResourceMgr* resources);
    // The items of a "process.txt" text.
    void LoadText(const std::string& text);
    // Checks foreground, running programs and recycle bin into the board's values when 2 s
    // passed since the last check.
    void Tick(ScriptVal& values);

    uint32_t GetRecycleBinSize() const { return recycleBinSize_; }
    const std::map<std::string, WatchItem>& GetItems() const { return items_; }

    // The lower-cased base name of a path or file name.
    static std::string BaseName(const std::string& path);
    // True for a board value the watcher writes ("garbage" and the loaded watcher's value names).
    static bool IsPrivateValue(const std::string& name);

private:
    const WatchItem* Find(const std::string& programName, const char* kind) const;
    void CheckForeground(ScriptVal& values);
    void CheckRunning(ScriptVal& values);
    void CheckRecycleBin(ScriptVal& values);

    Desktop* desktop_;
    uint32_t lastCheck_ = 0;
    std::map<std::string, WatchItem> items_;
    std::set<const WatchItem*> running_;
    const WatchItem* foreground_ = nullptr;
    uint32_t recycleBinSize_ = 0;
};

// This machine as the watcher sees it (DesktopWatcherWin.cpp; natively DesktopWatcherPosix.cpp).
DesktopWatcher::Desktop& ThisMachineDesktop();
