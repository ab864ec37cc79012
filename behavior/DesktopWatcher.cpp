/*
 * Mirrors the state of listed programs and the recycle bin into a set of board values. LoadText
 * fills items_ and restarts the check timer; Tick then runs the three checks at most once per
 * period. The foreground and running checks remember the matching items from the last check and
 * write only on a change. They remember them as pointers into items_, so an item must not be
 * erased while foreground_ or running_ may hold it.
 */
#include "behavior/DesktopWatcher.h"

#include <cstdio>

#include "foundation/core/Log.h"
#include "foundation/data/Resource.h"
#include "foundation/data/ResourceMgr.h"
#include "foundation/script/ScriptVal.h"

namespace {

// The watcher whose value names are private; the program has one.
const DesktopWatcher* g_loaded = nullptr;

// Changes only ASCII letters; other bytes pass through, whatever the locale.
std::string Lower(const std::string& text)
{
    std::string out = text;
    for (char& c : out)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return out;
}

bool SameIgnoringCase(const std::string& a, const std::string& b)
{
    return Lower(a) == Lower(b);
}

std::vector<std::string> SplitPieces(const std::string& line)
{
    std::vector<std::string> pieces;
    std::string piece;
    for (char c : line) {
        if (c == ' ' || c == ';' || c == '\t') {
            if (!piece.empty())
                pieces.push_back(piece);
            piece.clear();
        } else {
            piece += c;
        }
    }
    if (!piece.empty())
        pieces.push_back(piece);
    return pieces;
}

}  // namespace

DesktopWatcher::DesktopWatcher() : DesktopWatcher(&ThisMachineDesktop()) {}

DesktopWatcher::DesktopWatcher(Desktop* desktop) : desktop_(desktop) {}

DesktopWatcher::~DesktopWatcher()
{
    // Another watcher may have loaded since, so the pointer is cleared only if it is still this
    // one.
    if (g_loaded == this)
        g_loaded = nullptr;
}

void DesktopWatcher::Load(ResourceMgr* resources)
{
    Resource* resource = resources ? resources->Get("process.txt") : nullptr;
    if (!resource)
        return;
    if (auto* text = dynamic_cast<ResourceString*>(resource))
        LoadText(text->GetText());
    // Released only after parsing, because LoadText reads the resource's own string.
    resources->Release(resource);
}

void DesktopWatcher::LoadText(const std::string& text)
{
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find_first_of("\r\n", start);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(start, end - start);
        start = end + 1;
        // A single slash anywhere starts a comment, so no field can contain one.
        const size_t comment = line.find('/');
        if (comment != std::string::npos)
            line.resize(comment);
        const std::vector<std::string> pieces = SplitPieces(line);
        // "Calc.exe; calcOn; active" gives three pieces and is kept as "calc.exe". The empty line
        // between CR and LF gives none and is skipped.
        if (pieces.size() != 3)
            continue;
        const std::string program = Lower(pieces[0]);
        // Keyed by program, so a later line for the same program replaces the earlier one, and a
        // program has one kind only.
        WatchItem& item = items_[program];
        item.programName = program;
        item.valueName = pieces[1];
        item.kind = pieces[2];
        // Such an item is still stored: no check matches it, but its value name counts as private.
        if (item.kind != "anytime" && item.kind != "active")
            Log(LogLevel::kInfo, LogTag::kCpp, ConsoleColor::kDefault,
                "watched warning : specified item has unknown type <%s, %s>\n", program.c_str(), item.kind.c_str());
    }
    lastCheck_ = desktop_->TimeGetTime();
    foreground_ = nullptr;
    running_.clear();
    recycleBinSize_ = 0;
    g_loaded = this;
}

void DesktopWatcher::Tick(ScriptVal& values)
{
    const uint32_t now = desktop_->TimeGetTime();
    // Unsigned subtraction stays right when the timer wraps. After a check at 10000, 11999 is too
    // early and 12000 runs the next.
    if (now - lastCheck_ < kCheckPeriodMs)
        return;
    lastCheck_ = now;
    CheckForeground(values);
    CheckRunning(values);
    CheckRecycleBin(values);
}

const DesktopWatcher::WatchItem* DesktopWatcher::Find(const std::string& programName, const char* kind) const
{
    if (programName.empty())
        return nullptr;
    auto found = items_.find(Lower(programName));
    return found != items_.end() && found->second.kind == kind ? &found->second : nullptr;
}

void DesktopWatcher::CheckForeground(ScriptVal& values)
{
    const WatchItem* current = Find(desktop_->GetForegroundProcessName(), "active");
    if (current == foreground_)
        return;
    // The old value is removed before the new one is set, so if both programs share a value name
    // it ends up set.
    if (foreground_)
        values.Remove(ic_string(foreground_->valueName.c_str()));
    if (current)
        values.SetInt(current->valueName.c_str(), 1);
    foreground_ = current;
}

void DesktopWatcher::CheckRunning(ScriptVal& values)
{
    std::vector<std::string> names;
    // When the listing fails, the values and the remembered set stay as they are, so programs do
    // not appear to have ended.
    if (!desktop_->ListProcessNames(names))
        return;
    std::set<const WatchItem*> before;
    // With A and B running before and A, A, C listed now, the first A leaves "before", the second
    // is skipped, C is set, and B, left over, is removed below.
    before.swap(running_);
    for (const std::string& name : names) {
        const WatchItem* item = Find(name, "anytime");
        if (!item || running_.count(item))
            continue;
        running_.insert(item);
        if (!before.count(item))
            values.SetInt(item->valueName.c_str(), 1);
        else
            before.erase(item);
    }
    for (const WatchItem* ended : before)
        values.Remove(ic_string(ended->valueName.c_str()));
}

void DesktopWatcher::CheckRecycleBin(ScriptVal& values)
{
    uint64_t bytes = 0;
    // The division rounds down, so 1572864 bytes give 1 and anything under 1048576 gives 0, as
    // does a failed query.
    recycleBinSize_ = desktop_->QueryRecycleBinBytes(bytes) ? static_cast<uint32_t>(bytes / 1048576) : 0;
    values.SetULong(ic_string("garbage"), recycleBinSize_);
}

std::string DesktopWatcher::BaseName(const std::string& path)
{
    // Either slash ends the folder part: "C:\Apps\Calc.EXE" gives "calc.exe", and a path ending in
    // a slash gives an empty name.
    const size_t slash = path.find_last_of("\\/");
    return Lower(slash == std::string::npos ? path : path.substr(slash + 1));
}

bool DesktopWatcher::IsPrivateValue(const std::string& name)
{
    if (SameIgnoringCase(name, "garbage"))
        return true;
    // Before any list is loaded, "garbage" is the only private name.
    if (!g_loaded)
        return false;
    for (const auto& entry : g_loaded->items_)
        if (SameIgnoringCase(entry.second.valueName, name))
            return true;
    return false;
}
