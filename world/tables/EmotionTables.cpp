/*
 * Turns the bytes of the emotion image and the text of the mesh, clip and item tables into rows.
 * Binary input goes through a reader that checks what is left before it takes a value; text is cut
 * into lines and words, with numbers read by TableInt. ParseEmoImage has to fill the image before
 * ParseEmotions runs, because the rows take their meshes from it. The clip and item-mesh readers
 * share one section splitter and differ in how they read a line. Unusable input is dropped or ends
 * the reading, and no status is returned.
 */
#include "world/tables/EmotionTables.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "foundation/core/ConsoleColor.h"
#include "foundation/core/Log.h"
#include "foundation/core/TextSplit.h"
#include "world/tables/TableNumbers.h"

namespace {

// A reader over bytes that never goes past their end.
class ByteReader {
public:
    // Null data counts as size 0, so the first read fails without touching the pointer.
    ByteReader(const unsigned char* data, size_t size) : data_(data), size_(data ? size : 0) {}

    bool U16(uint32_t& out)
    {
        // at_ never passes size_, so the subtraction can't wrap. Comparing the bytes left, instead
        // of adding to at_, also can't overflow.
        if (size_ - at_ < 2)
            return false;
        out = uint32_t(data_[at_]) | (uint32_t(data_[at_ + 1]) << 8);
        at_ += 2;
        return true;
    }
    bool U32(uint32_t& out)
    {
        if (size_ - at_ < 4)
            return false;
        out = uint32_t(data_[at_]) | (uint32_t(data_[at_ + 1]) << 8) | (uint32_t(data_[at_ + 2]) << 16) |
              (uint32_t(data_[at_ + 3]) << 24);
        at_ += 4;
        return true;
    }
    bool Text(std::string& out)
    {
        uint32_t length = 0;
        // A length beyond the rest fails after its own two bytes were consumed, so a caller has to
        // stop at the first false and not retry.
        if (!U16(length) || size_ - at_ < length)
            return false;
        out.assign(reinterpret_cast<const char*>(data_ + at_), length);
        at_ += length;
        return true;
    }

private:
    const unsigned char* data_;
    size_t size_;
    size_t at_ = 0;
};

// Red takes the lowest byte and blue the third; 255, 0, 0 gives 0x0000FF. The masks keep a part
// from spilling into its neighbours: -1 counts as 255.
uint32_t Rgb(int32_t red, int32_t green, int32_t blue)
{
    return (uint32_t(red) & 0xFF) | ((uint32_t(green) & 0xFF) << 8) | ((uint32_t(blue) & 0xFF) << 16);
}

// The sections of a clip or item-mesh file: the text cut at every "model", each piece with at
// least two lines, its first line the model id.
template <typename Body>
void ForEachModelSection(const std::string& text, Body body)
{
    std::vector<std::string> sections;
    // The cut falls wherever these letters stand, even inside a longer word, so a name containing
    // them also starts a new section.
    SplitString(sections, text, "model", true);
    for (const std::string& section : sections) {
        std::vector<std::string> lines;
        if (SplitString(lines, section, "\r\n", true) < 2)
            continue;
        const int32_t model = TableInt(lines[0]);
        for (size_t i = 1; i < lines.size(); ++i)
            body(model, lines[i]);
    }
}

}  // namespace

int EmotionIdOf(const std::string& name)
{
    // The position in this list is the id, so the order must stay as it is.
    static const char* const kNames[] = {"sad", "smile", "angry", "mild", "boring"};
    for (int i = 0; i < 5; ++i)
        if (name == kNames[i])
            return i;
    return -1;
}

std::string LowerAsciiGbk(const std::string& text)
{
    std::string out = text;
    for (size_t i = 0; i < out.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(out[i]);
        // A lead byte at the very end is harmless: the extra step only takes i past the size and
        // the loop ends.
        if (c >= 0x81 && c <= 0xFE) {
            ++i;  // a double-byte character: its second byte may look like a letter
            continue;
        }
        if (c >= 'A' && c <= 'Z')
            out[i] = static_cast<char>(c - 'A' + 'a');
    }
    return out;
}

void ParseEmoImage(const unsigned char* data, size_t size, EmoImage& image)
{
    ByteReader in(data, size);
    uint32_t sets = 0;
    if (!in.U32(sets))
        return;
    for (uint32_t s = 0; s < sets; ++s) {
        std::string name;
        uint32_t count = 0;
        // Each pass uses at least four bytes or returns, so a huge set count can't keep the loop
        // going beyond the data.
        if (!in.Text(name) || !in.U16(count))
            return;
        // No bytes are skipped here: the next set is read straight after this count.
        if (count > 32767)
            count = 0;
        // The set is created even when it has no entries, so a later lookup finds it and reports
        // nothing. Clearing makes a repeated name replace its entries instead of adding to them.
        std::vector<ClipFrame>& entries = image[name];
        entries.clear();
        for (uint32_t e = 0; e < count; ++e) {
            ClipFrame frame;
            uint32_t value = 0;
            if (!in.Text(frame.name) || !in.U32(value))
                return;  // the entries read completely stay
            frame.value = static_cast<int32_t>(value);
            entries.push_back(std::move(frame));
        }
    }
}

void ParseEmotions(const std::string& text, const EmoImage& image, std::vector<MeshSetRow>& rows)
{
    std::vector<std::string> lines;
    SplitByDelimiters(lines, text, "\r\n");
    StripLines(lines, '/');
    int32_t model = 0;
    for (const std::string& line : lines) {
        std::vector<std::string> pieces;
        const int n = SplitByDelimiters(pieces, line, " ;\t");
        if (n != 2 && n != 5) {
            Log(LogLevel::kError, LogTag::kCpp, ConsoleColor::kBrightRed, "emotions.txt, parsing error : %s\n",
                line.c_str());
            continue;
        }
        // Tested before a row is built, so a line of five pieces that starts with this word
        // switches the model too.
        if (pieces[0] == "model") {
            model = TableInt(pieces[1]);
            continue;
        }
        MeshSetRow row;
        row.name = pieces[0];
        row.model = model;
        row.key = EmotionIdOf(pieces[0]);
        // Names in the image keep their case, so one stored with an ASCII capital can't be
        // matched.
        const std::string set = LowerAsciiGbk(pieces[1]);
        auto found = image.find(set);
        // A missing set is only reported; the row is still added, with no meshes.
        if (found == image.end()) {
            Log(LogLevel::kError, LogTag::kCpp, ConsoleColor::kBrightRed, "cant find %s in emo.img\n", set.c_str());
        } else {
            for (const ClipFrame& entry : found->second) {
                ModelMeshInfo mesh;
                mesh.SetName(entry.name);
                mesh.colour = static_cast<uint32_t>(entry.value);
                row.meshes.push_back(mesh);
            }
        }
        if (n == 5) {
            row.text = pieces[2];
            row.valueA = TableInt(pieces[3]);
            row.valueB = TableInt(pieces[4]);
        }
        rows.push_back(std::move(row));
    }
}

void ParseEmotionClips(const std::string& text, std::vector<EmotionClip>& clips)
{
    clips.clear();
    ForEachModelSection(text, [&](int32_t model, const std::string& line) {
        // Without a '/', find gives npos and substr takes the whole line.
        const std::string body = line.substr(0, line.find('/'));
        if (body.empty())
            return;
        std::vector<std::string> pieces;
        const size_t n = static_cast<size_t>(SplitString(pieces, body, " ", true));
        // Name, mode and one name-value pair are the least, so every clip added has at least one
        // frame.
        if (n < 4)
            return;
        EmotionClip clip;
        clip.name = pieces[0];
        clip.model = model;
        clip.loop = pieces[1] == "loop";
        // A last word without a value is left out: with five words, only words 2 and 3 (counted
        // from 0) make a frame.
        for (size_t i = 2; i + 1 < n; i += 2)
            clip.frames.push_back({pieces[i], TableInt(pieces[i + 1])});
        clips.push_back(std::move(clip));
    });
}

void ParseItemMeshes(const std::string& text, std::vector<MeshSetRow>& rows)
{
    rows.clear();
    ForEachModelSection(text, [&](int32_t model, const std::string& line) {
        std::vector<std::string> pieces;
        const size_t n = static_cast<size_t>(SplitString(pieces, line, " ", true));
        if (n < 5)
            return;
        MeshSetRow row;
        row.name = pieces[0];
        row.key = TableInt(pieces[0]);
        row.model = model;
        // Groups start at words 1, 5, 9 and so on. Nine words give two meshes; with eight, 5 + 3
        // is not below 8, so the second group is dropped.
        for (size_t i = 1; i + 3 < n; i += 4) {
            ModelMeshInfo mesh;
            mesh.SetName(pieces[i]);
            mesh.colour = Rgb(TableInt(pieces[i + 1]), TableInt(pieces[i + 2]), TableInt(pieces[i + 3]));
            row.meshes.push_back(mesh);
        }
        rows.push_back(std::move(row));
    });
}
