/*
 * Turns the bytes of the archive's index into file and script entries, then answers lookups and
 * condition-driven picks over them. A bounds-checked reader decodes one file record at a time, and
 * a record that fails part-way is dropped together with the rest of the image. Afterwards a list
 * of pointers into the entries is sorted by name, which the binary search of FindFile relies on.
 * Pick walks the entries in image order, judges a file's condition before those of its scripts,
 * and draws one of the scripts that hold with std::rand.
 */
#include "behavior/talkdb/TalkScriptDb.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "behavior/conditions/ConditionEvaluator.h"
#include "behavior/conditions/ScriptValOP.h"
#include "foundation/core/ConsoleColor.h"
#include "foundation/core/Log.h"
#include "foundation/data/ResourceMgr.h"

namespace {

constexpr uint32_t kMaxTextLength = 0x8000;
// The smallest records: two empty strings and a count; two empty strings, offset and length.
constexpr size_t kMinFileRecord = 2 + 2 + 4;
constexpr size_t kMinScriptRecord = 2 + 2 + 4 + 4;

// Reads little-endian fields and refuses to read past the end.
class ImageReader {
public:
    // Takes no ownership, so the bytes have to outlive the reader. pos_ never exceeds size_, which
    // keeps size_ - pos_ from wrapping below zero in the checks below.
    ImageReader(const unsigned char* data, size_t size) : data_(data), size_(size) {}

    bool U16(uint32_t& out)
    {
        if (size_ - pos_ < 2)
            return false;
        out = static_cast<uint32_t>(data_[pos_]) | static_cast<uint32_t>(data_[pos_ + 1]) << 8;
        pos_ += 2;
        return true;
    }
    bool U32(uint32_t& out)
    {
        if (size_ - pos_ < 4)
            return false;
        // Each byte is widened to uint32_t before shifting, since a byte of 0x80 or more shifted
        // by 24 would not fit a signed int.
        out = static_cast<uint32_t>(data_[pos_]) | static_cast<uint32_t>(data_[pos_ + 1]) << 8 |
              static_cast<uint32_t>(data_[pos_ + 2]) << 16 | static_cast<uint32_t>(data_[pos_ + 3]) << 24;
        pos_ += 4;
        return true;
    }
    bool Text(std::string& out)
    {
        uint32_t length = 0;
        // The length is compared with the bytes left after its own two: 10 00 followed by three
        // bytes asks for 16 and fails.
        if (!U16(length) || length >= kMaxTextLength || size_ - pos_ < length)
            return false;
        out.assign(reinterpret_cast<const char*>(data_ + pos_), length);
        pos_ += length;
        return true;
    }
    size_t Left() const { return size_ - pos_; }

private:
    const unsigned char* data_;
    size_t size_;
    size_t pos_ = 0;
};

// Changes A to Z only and leaves the other bytes alone, whatever the locale.
void LowerAscii(std::string& text)
{
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
}

// Fills `file` from one record and returns false at the first field that does not fit. `fileIndex`
// is the position the file will take in files_, stamped on each script so that Pick can get from a
// script back to its file.
bool ReadFileRecord(ImageReader& in, int fileIndex, TlkFileEntry& file)
{
    uint32_t count = 0;
    if (!in.Text(file.name) || !in.Text(file.condition) || !in.U32(count))
        return false;
    LowerAscii(file.name);
    // A count the data cannot hold must not reserve memory for it.
    file.scripts.reserve(std::min<size_t>(count, in.Left() / kMinScriptRecord));
    for (uint32_t i = 0; i < count; ++i) {
        TlkScriptEntry script;
        script.fileIndex = fileIndex;
        if (!in.Text(script.name) || !in.Text(script.condition) || !in.U32(script.offset) || !in.U32(script.length))
            return false;
        file.scripts.push_back(std::move(script));
    }
    // The name index holds pointers into `scripts`, so it is built after the last push_back, which
    // could have moved the elements.
    file.IndexScripts();
    return true;
}

}  // namespace

void TalkScriptDb::BuildDB()
{
    int size = 0;
    std::unique_ptr<unsigned char[]> image(ReadArchiveEntry("emofiles.zip", "tlk.img", &size));
    if (!image) {
        files_.clear();
        fileIndex_.clear();
        Log(LogLevel::kError, LogTag::kCfg, ConsoleColor::kBrightRed, "tlk.img cant be found in emofiles.zip\n");
        return;
    }
    // Load logs damage itself, so its result is not needed here.
    Load(image.get(), static_cast<size_t>(size));
}

bool TalkScriptDb::Load(const unsigned char* data, size_t size)
{
    // The old entries go before the new image is looked at, so pointers to them dangle even when
    // this load fails.
    files_.clear();
    fileIndex_.clear();
    // Null data becomes an image of size 0, whose file count already cannot be read.
    ImageReader in(data, data ? size : 0);
    uint32_t count = 0;
    bool complete = in.U32(count);
    if (complete) {
        // With 80 bytes left, at most 10 files are reserved, whatever the count claims.
        files_.reserve(std::min<size_t>(count, in.Left() / kMinFileRecord));
        for (uint32_t i = 0; i < count; ++i) {
            TlkFileEntry file;
            if (!ReadFileRecord(in, static_cast<int>(files_.size()), file)) {
                complete = false;
                break;
            }
            // Moving keeps the heap block of `scripts`, so the file's name index still points at
            // the right elements.
            files_.push_back(std::move(file));
        }
    }
    if (!complete) {
        Log(LogLevel::kError, LogTag::kCfg, ConsoleColor::kBrightRed, "tlk.img is damaged; %i complete files kept\n",
            static_cast<int>(files_.size()));
    }
    for (TlkFileEntry& file : files_)
        fileIndex_.push_back(&file);
    // Stable, so files of one name keep image order and lower_bound lands on the first listed.
    std::stable_sort(fileIndex_.begin(), fileIndex_.end(),
                     [](const TlkFileEntry* a, const TlkFileEntry* b) { return a->name < b->name; });
    return complete;
}

TlkFileEntry* TalkScriptDb::FindFile(const char* name) const
{
    if (!name)
        return nullptr;
    const std::string key(name);
    auto it = std::lower_bound(fileIndex_.begin(), fileIndex_.end(), key,
                               [](const TlkFileEntry* entry, const std::string& k) { return entry->name < k; });
    return it != fileIndex_.end() && (*it)->name == key ? *it : nullptr;
}

TlkFileEntry* TalkScriptDb::GetFile(int index)
{
    if (index < 0 || index >= static_cast<int>(files_.size()))
        return nullptr;
    return &files_[static_cast<size_t>(index)];
}

TlkScriptEntry* TalkScriptDb::Pick(ScriptValOP* context, ConditionWords* words)
{
    if (!context)
        return nullptr;
    Log(LogLevel::kInfo, LogTag::kCpp, ConsoleColor::kBrightCyan, "ScriptValOP Vals (local vars) %i :\n",
        static_cast<int>(context->GetLocalVars().size()));
    Log(LogLevel::kInfo, LogTag::kNone, ConsoleColor::kCyan, "%s\n", context->GetLocalVars().Dump("        ").c_str());
    std::vector<TlkScriptEntry*> candidates;
    ConditionEvaluator evaluator;
    evaluator.words = words;
    for (TlkFileEntry& file : files_) {
        // An empty condition closes the file to this pick, including its scripts marked "null".
        if (file.condition.empty())
            continue;
        evaluator.fileName = file.name;
        evaluator.scriptName.clear();
        int result = 0;
        if (!evaluator.EvaluateExpression(file.condition.c_str(), &result, context, ConditionEvaluator::kTalkContext) ||
            result <= 0)
            continue;
        {
            Log(LogLevel::kInfo, LogTag::kTlk, ConsoleColor::kGreen, "@file : %s ", file.name.c_str());
        }
        {
            Log(LogLevel::kInfo, LogTag::kNone, ConsoleColor::kBrightCyan, "%s ", file.condition.c_str());
        }
        {
            Log(LogLevel::kInfo, LogTag::kNone, ConsoleColor::kGreen, "%s\n", evaluator.resultText);
        }
        for (TlkScriptEntry& script : file.scripts) {
            if (script.condition.empty())
                continue;
            // The key selects the script's own play counter: file "morning.tlk" and script "greet"
            // give "morning.tlkgreet". It must be set before the evaluation, and after Pick it
            // still names the last script reached.
            context->SetScriptKey(file.name + script.name);
            evaluator.fileName = file.name;
            evaluator.scriptName = script.name;
            if (script.condition == "null") {
                {
                    Log(LogLevel::kInfo, LogTag::kTlk, ConsoleColor::kBrightGreen, " eval : %s/%s ", file.name.c_str(),
                        script.name.c_str());
                }
                {
                    Log(LogLevel::kInfo, LogTag::kNone, ConsoleColor::kBrightCyan, "null ");
                }
                {
                    Log(LogLevel::kInfo, LogTag::kNone, ConsoleColor::kBrightGreen, "skipped\n");
                }
                // The log says skipped because nothing is evaluated, yet the script becomes a
                // candidate.
                candidates.push_back(&script);
                continue;
            }
            result = 0;
            if (!evaluator.EvaluateExpression(script.condition.c_str(), &result, context,
                                              ConditionEvaluator::kTalkContext))
                continue;
            // A result of 0 or less is logged but not added; a condition that could not be
            // evaluated has already been passed over.
            const bool added = result > 0;
            if (added)
                candidates.push_back(&script);
            const uint16_t outer = added ? ConsoleColor::kBrightGreen : ConsoleColor::kGreen;
            {
                Log(LogLevel::kInfo, LogTag::kTlk, outer, " eval : %s/%s ", file.name.c_str(), script.name.c_str());
            }
            {
                Log(LogLevel::kInfo, LogTag::kNone, ConsoleColor::kBrightCyan, "%s ", script.condition.c_str());
            }
            {
                Log(LogLevel::kInfo, LogTag::kNone, outer, "%s\n", evaluator.resultText);
            }
        }
        Log(LogLevel::kInfo, LogTag::kNone, ConsoleColor::kDefault, "\n");
    }
    if (candidates.empty()) {
        Log(LogLevel::kError, LogTag::kTlk, ConsoleColor::kBrightRed, "\nwarning : no tlk picked\n\n");
        return nullptr;
    }
    // The empty case has returned above, so the modulo never divides by zero.
    TlkScriptEntry* picked = candidates[static_cast<size_t>(std::rand()) % candidates.size()];
    const TlkFileEntry* file = GetFile(picked->fileIndex);
    Log(LogLevel::kInfo, LogTag::kTlk, ConsoleColor::kBrightMagenta, "picked : %s, %s, %s\n\n",
        file ? file->name.c_str() : "", picked->name.c_str(), picked->condition.c_str());
    return picked;
}
