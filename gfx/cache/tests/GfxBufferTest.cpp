#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "testing/gtest.h"

#include "data/ZipBuilder.h"
#include "foundation/data/ArchiveZip.h"
#include "foundation/sys/SysFiles.h"
#include "gfx/cache/GfxBuffer.h"
#include "testing/TempFolder.h"

namespace {

// Frame i is filled with bytes that name the frame and the position in it.
std::vector<uint8_t> MarkedFrame(uint32_t index, uint64_t size)
{
    std::vector<uint8_t> frame(size);
    for (uint64_t i = 0; i < size; ++i)
        frame[i] = static_cast<uint8_t>(index * 31 + i % 251);
    return frame;
}

GfxBufferHeader MakeHeader(uint32_t crc, uint32_t width, uint32_t height, uint32_t frames)
{
    GfxBufferHeader header;
    header.crc = crc;
    header.width = width;
    header.height = height;
    header.frames = frames;
    header.fps = 8;
    return header;
}

// Frame i holds MarkedFrame(i + shift): another shift gives a file of other frames.
bool WriteCache(const std::string& path, const GfxBufferHeader& header, uint32_t shift = 0)
{
    GfxBuffer cache;
    cache.SetHeader(header);
    if (!cache.Open(path, false, 0))
        return false;
    const uint64_t size = uint64_t(header.width) * header.height * 4;
    for (uint32_t i = 0; i < header.frames; ++i)
        if (!cache.WriteFrame(MarkedFrame(i + shift, size).data(), size))
            return false;
    return cache.Close();
}

std::string U32(uint32_t value)
{
    std::string bytes(4, '\0');
    for (int i = 0; i < 4; ++i)
        bytes[i] = static_cast<char>(value >> (8 * i));
    return bytes;
}

// An entry of the header's five values and `bodyBytes` bytes after them.
std::string RawEntry(uint32_t crc, uint32_t width, uint32_t height, uint32_t frames, size_t bodyBytes)
{
    return U32(crc) + U32(width) + U32(height) + U32(frames) + U32(8) + std::string(bodyBytes, '\x5a');
}

TEST(GfxBufferTest, SeventeenFramesAt192HaveTheExactEntryAndReadBackInOrder)
{
    TempFolder folder;
    const std::string path = folder.Path() + "12345.dat";
    const GfxBufferHeader header = MakeHeader(0xC0FFEEu, 192, 192, 17);
    ASSERT_TRUE(WriteCache(path, header));

    // One entry, named like the file, holding the header and every frame.
    ArchiveZip zip;
    ASSERT_TRUE(zip.Open(path.c_str(), true, 0));
    ASSERT_TRUE(zip.FirstEntry());
    ZipEntryInfo info;
    ASSERT_TRUE(zip.GetEntryInfo(&info));
    EXPECT_STREQ("12345.dat", info.name);
    EXPECT_EQ(20u + 17u * 192u * 192u * 4u, info.uncompressedSize);
    EXPECT_FALSE(zip.NextEntry());
    zip.Close();

    GfxBuffer cache;
    ASSERT_TRUE(cache.Open(path, true, 0xC0FFEEu));
    EXPECT_TRUE(cache.IsValid());
    EXPECT_EQ(192u, cache.Header().width);
    EXPECT_EQ(17u, cache.Header().frames);
    EXPECT_EQ(8u, cache.Header().fps);
    std::vector<uint8_t> frame(cache.FrameSize());
    for (uint32_t i = 0; i < 17; ++i) {
        ASSERT_TRUE(cache.ReadNextFrame(frame.data(), frame.size())) << i;
        EXPECT_EQ(MarkedFrame(i, frame.size()), frame) << i;
    }
    EXPECT_FALSE(cache.ReadNextFrame(frame.data(), frame.size()));
}

TEST(GfxBufferTest, OnlyAFileOfTheExpectedContentAndExactSizeOpens)
{
    TempFolder folder;
    const uint32_t w = 4, h = 3, frames = 5;
    const size_t frameBytes = w * h * 4;
    struct Case {
        const char* what;
        std::string entry;      // the bytes of the entry named like the file
        const char* entryName;  // null: named like the file
        uint32_t expectedCrc;
        bool opens;
    } cases[] = {
        {"exact", RawEntry(77, w, h, frames, frames * frameBytes), nullptr, 77, true},
        {"any content when no CRC is expected", RawEntry(77, w, h, frames, frames * frameBytes), nullptr, 0, true},
        {"other content", RawEntry(78, w, h, frames, frames * frameBytes), nullptr, 77, false},
        {"one byte more", RawEntry(77, w, h, frames, frames * frameBytes + 1), nullptr, 77, false},
        {"one byte less", RawEntry(77, w, h, frames, frames * frameBytes - 1), nullptr, 77, false},
        {"a frame short (stopped render)", RawEntry(77, w, h, frames, (frames - 1) * frameBytes), nullptr, 77, false},
        {"header cut", RawEntry(77, w, h, frames, 0).substr(0, 12), nullptr, 77, false},
        {"no frames", RawEntry(77, w, h, 0, 0), nullptr, 77, true},
        {"width 0", RawEntry(77, 0, h, frames, 0), nullptr, 77, false},
        {"side past the limit", RawEntry(77, 5000, 1, 0, 0), nullptr, 77, false},
        // w × h × frames × 4 wraps around 2^32 to 0: only a 64-bit size comparison refuses it.
        {"size that wraps in 32 bits", RawEntry(77, 4096, 4096, 256, 0), nullptr, 77, false},
        {"entry of another name", RawEntry(77, w, h, frames, frames * frameBytes), "other.dat", 77, false},
    };
    for (const Case& c : cases) {
        const std::string path = folder.Path() + "9.dat";
        ASSERT_TRUE(ZipBuilder().Add(c.entryName ? c.entryName : "9.dat", c.entry).Save(folder.Native("9.dat")))
            << c.what;
        GfxBuffer cache;
        EXPECT_EQ(c.opens, cache.Open(path, true, c.expectedCrc)) << c.what;
        EXPECT_EQ(c.opens, cache.IsValid()) << c.what;
    }
}

TEST(GfxBufferTest, MissingDamagedOrCutFilesAreRefused)
{
    TempFolder folder;
    const std::string path = folder.Path() + "7.dat";
    GfxBuffer cache;
    EXPECT_FALSE(cache.Open(path, true, 0));

    folder.WriteFile("7.dat", "not a zip archive at all");
    EXPECT_FALSE(cache.Open(path, true, 0));

    ASSERT_TRUE(WriteCache(path, MakeHeader(5, 8, 8, 3)));
    ASSERT_TRUE(cache.Open(path, true, 5));
    cache.Close();
    // Cut off the end of the file: the archive's directory is gone.
    std::FILE* file = std::fopen(folder.Native("7.dat").c_str(), "rb");
    ASSERT_NE(nullptr, file);
    std::string bytes;
    char buffer[4096];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0)
        bytes.append(buffer, n);
    std::fclose(file);
    folder.WriteFile("7.dat", bytes.substr(0, bytes.size() - 30));
    EXPECT_FALSE(cache.Open(path, true, 5));
}

std::string ReadWhole(const std::string& nativePath)
{
    std::string bytes;
    std::FILE* file = std::fopen(nativePath.c_str(), "rb");
    if (!file)
        return bytes;
    char buffer[4096];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0)
        bytes.append(buffer, n);
    std::fclose(file);
    return bytes;
}

// Replaces every occurrence of `from` (which must occur `times` times) by `to`.
bool Patch(std::string& bytes, const std::string& from, const std::string& to, int times)
{
    int found = 0;
    for (size_t at = bytes.find(from); at != std::string::npos; at = bytes.find(from, at + 1)) {
        bytes.replace(at, to.size(), to);
        ++found;
    }
    return found == times;
}

// Frames come straight from the deflated data, with no CRC over them: a header and sizes that
// look right over damaged data must still give no frame from the damage on, only exact frames
// before it, through every way of reading.
TEST(GfxBufferTest, DamagedFrameDataIsNeverShown)
{
    TempFolder folder;
    const uint32_t w = 4, h = 3, frames = 6;
    const size_t frameBytes = w * h * 4;
    const std::string path = folder.Path() + "4.dat";
    struct Case {
        const char* what;
        bool opens;
        uint32_t goodFrames;
    } cases[] = {
        // The directory (both its records) claims the whole entry; the data end two frames early.
        {"data that end before the size the directory gives", true, frames - 2},
        // The first block's type is the one deflate has not defined.
        {"data whose first block is invalid", false, 0},
    };
    for (const Case& c : cases) {
        const bool cut = c.opens;
        const std::string entry = RawEntry(77, w, h, frames, (cut ? frames - 2 : frames) * frameBytes);
        ASSERT_TRUE(ZipBuilder().Add("4.dat", entry).Save(folder.Native("4.dat"))) << c.what;
        std::string bytes = ReadWhole(folder.Native("4.dat"));
        if (cut) {
            ASSERT_TRUE(Patch(bytes, U32(static_cast<uint32_t>(entry.size())),
                              U32(static_cast<uint32_t>(20 + frames * frameBytes)), 2))
                << c.what;
        } else {
            // Local header: 30 bytes and the name, then the data.
            bytes[30 + 5] = static_cast<char>(bytes[30 + 5] | 0x07);
        }
        folder.WriteFile("4.dat", bytes);

        GfxBuffer forwards, random;
        ASSERT_EQ(c.opens, forwards.Open(path, true, 77)) << c.what;
        ASSERT_EQ(c.opens, random.Open(path, true, 77)) << c.what;
        if (!c.opens)
            continue;
        ASSERT_TRUE(random.CreateSpillFile(folder.Path() + "spill.tmp")) << c.what;
        const std::vector<uint8_t> good(frameBytes, 0x5a);
        std::vector<uint8_t> frame(frameBytes);
        for (uint32_t i = 0; i < frames; ++i) {
            std::fill(frame.begin(), frame.end(), 0);
            EXPECT_EQ(i < c.goodFrames, forwards.ReadNextFrame(frame.data(), frameBytes)) << c.what << " " << i;
            if (i < c.goodFrames) {
                EXPECT_EQ(good, frame) << c.what << " " << i;
            }
        }
        // Asked for the last frame first, the spill passes the good frames and stops at the damage;
        // asked again it still fails, and the frames spilled before it still read exactly.
        EXPECT_FALSE(random.ReadFrame(frames - 1, frame.data(), frameBytes)) << c.what;
        EXPECT_FALSE(random.ReadFrame(frames - 1, frame.data(), frameBytes)) << c.what;
        EXPECT_FALSE(random.ReadFrame(c.goodFrames, frame.data(), frameBytes)) << c.what;
        EXPECT_EQ(c.goodFrames, random.Spill()->Count()) << c.what;
        for (uint32_t i = 0; i < c.goodFrames; ++i) {
            std::fill(frame.begin(), frame.end(), 0);
            ASSERT_TRUE(random.ReadFrame(i, frame.data(), frameBytes)) << c.what << " " << i;
            EXPECT_EQ(good, frame) << c.what << " " << i;
        }
    }
}

TEST(GfxBufferTest, AStoppedRenderLeavesACacheThatIsRefused)
{
    TempFolder folder;
    const std::string path = folder.Path() + "3.dat";
    GfxBuffer cache;
    cache.SetHeader(MakeHeader(9, 6, 6, 4));
    ASSERT_TRUE(cache.Open(path, false, 0));
    const uint64_t size = cache.FrameSize();
    ASSERT_TRUE(cache.WriteFrame(MarkedFrame(0, size).data(), size));
    ASSERT_TRUE(cache.WriteFrame(MarkedFrame(1, size).data(), size));
    EXPECT_FALSE(cache.Close()) << "two of four frames is not a finished cache";
    EXPECT_FALSE(cache.Open(path, true, 9));
    EXPECT_FALSE(cache.Open(path, true, 0));
}

TEST(GfxBufferTest, WriteFrameTakesExactlyOneFrameAndNoMoreThanTheHeaderSays)
{
    TempFolder folder;
    const std::string path = folder.Path() + "4.dat";
    GfxBuffer cache;
    cache.SetHeader(MakeHeader(1, 5, 5, 1));
    ASSERT_TRUE(cache.Open(path, false, 0));
    const uint64_t size = cache.FrameSize();
    const std::vector<uint8_t> frame = MarkedFrame(0, size);
    EXPECT_FALSE(cache.WriteFrame(frame.data(), size - 4)) << "one pixel too few";
    EXPECT_FALSE(cache.WriteFrame(frame.data(), size + 4));
    EXPECT_FALSE(cache.WriteFrame(nullptr, size));
    EXPECT_TRUE(cache.WriteFrame(frame.data(), size));
    EXPECT_FALSE(cache.WriteFrame(frame.data(), size)) << "past the header's frame count";
    EXPECT_TRUE(cache.Close());
    // The refused writes left nothing behind: the cache is exactly one frame.
    ASSERT_TRUE(cache.Open(path, true, 1));
    std::vector<uint8_t> back(size);
    ASSERT_TRUE(cache.ReadNextFrame(back.data(), size));
    EXPECT_EQ(frame, back);
    EXPECT_FALSE(cache.ReadNextFrame(back.data(), size - 4));
}

TEST(GfxBufferTest, WritingRefusesHeadersTheFormatCannotHold)
{
    TempFolder folder;
    const GfxBufferHeader headers[] = {MakeHeader(1, 0, 5, 1), MakeHeader(1, 5, 0, 1), MakeHeader(1, 4097, 1, 1),
                                       // 4096 × 4096 × 4 × 64 bytes is 4 GB: past a zip entry.
                                       MakeHeader(1, 4096, 4096, 64)};
    for (const GfxBufferHeader& header : headers) {
        GfxBuffer cache;
        cache.SetHeader(header);
        EXPECT_FALSE(cache.Open(folder.Path() + "5.dat", false, 0)) << header.width << "x" << header.height;
    }
}

TEST(GfxBufferTest, RandomAccessSpillsWhatItPassesAndGoesBackThroughTheSpillFile)
{
    TempFolder folder;
    const std::string path = folder.Path() + "6.dat";
    ASSERT_TRUE(WriteCache(path, MakeHeader(2, 16, 8, 9)));
    GfxBuffer cache;
    ASSERT_TRUE(cache.Open(path, true, 2));
    const uint64_t size = cache.FrameSize();
    std::vector<uint8_t> frame(size);
    EXPECT_FALSE(cache.ReadFrame(0, frame.data(), size)) << "no spill file yet";

    const std::string spill = folder.Path() + "spill.tmp";
    ASSERT_TRUE(cache.CreateSpillFile(spill));
    ASSERT_TRUE(cache.ReadFrame(5, frame.data(), size));
    EXPECT_EQ(MarkedFrame(5, size), frame);
    ASSERT_TRUE(cache.ReadFrame(2, frame.data(), size));
    EXPECT_EQ(MarkedFrame(2, size), frame);
    // The entry was not rewound: it is still past frame 5, so frame 6 comes next from it.
    ASSERT_TRUE(cache.ReadFrame(6, frame.data(), size));
    EXPECT_EQ(MarkedFrame(6, size), frame);
    ASSERT_TRUE(cache.ReadFrame(0, frame.data(), size));
    EXPECT_EQ(MarkedFrame(0, size), frame);
    ASSERT_TRUE(cache.ReadFrame(8, frame.data(), size));
    EXPECT_EQ(MarkedFrame(8, size), frame);

    EXPECT_FALSE(cache.ReadFrame(9, frame.data(), size)) << "past the last frame";
    EXPECT_FALSE(cache.ReadFrame(1, nullptr, size));
    EXPECT_FALSE(cache.ReadFrame(1, frame.data(), size - 1));

    EXPECT_TRUE(PathExists(spill));
    cache.Close();
    EXPECT_FALSE(PathExists(spill)) << "the spill file goes with the cache";
}

TEST(GfxBufferTest, ReadersOfOneFileShareTheFramesAnyOfThemSpilled)
{
    TempFolder folder;
    const std::string path = folder.Path() + "7.dat";
    ASSERT_TRUE(WriteCache(path, MakeHeader(3, 8, 4, 8)));
    GfxBuffer first, second;
    ASSERT_TRUE(first.Open(path, true, 3));
    ASSERT_TRUE(second.Open(path, true, 3));
    EXPECT_EQ(first.SpillKey(), second.SpillKey());
    const uint64_t size = first.FrameSize();
    std::vector<uint8_t> frame(size);

    const std::string spill = folder.Path() + "shared.tmp";
    ASSERT_TRUE(first.CreateSpillFile(spill));
    ASSERT_TRUE(second.ShareSpill(first.Spill()));
    ASSERT_TRUE(first.ReadFrame(3, frame.data(), size));
    EXPECT_EQ(MarkedFrame(3, size), frame);
    EXPECT_EQ(first.Spill()->Count(), 4u);
    EXPECT_TRUE(first.Spill()->HoldsEntry()) << "frames are still to come";
    // The second reader takes what the first spilled, and the frames after from where the first
    // stopped in the entry.
    ASSERT_TRUE(second.ReadFrame(1, frame.data(), size));
    EXPECT_EQ(MarkedFrame(1, size), frame);
    ASSERT_TRUE(second.ReadFrame(5, frame.data(), size));
    EXPECT_EQ(MarkedFrame(5, size), frame);
    // And the first takes what the second spilled.
    for (uint32_t index : {5u, 6u, 0u, 7u, 4u}) {
        ASSERT_TRUE(first.ReadFrame(index, frame.data(), size)) << index;
        EXPECT_EQ(MarkedFrame(index, size), frame) << index;
    }
    EXPECT_EQ(first.Spill()->Count(), 8u);
    EXPECT_FALSE(first.Spill()->HoldsEntry()) << "every frame is in: the entry and zlib's state are let go";

    // The file stays while a reader holds it.
    first.Close();
    EXPECT_TRUE(PathExists(spill));
    ASSERT_TRUE(second.ReadFrame(6, frame.data(), size));
    EXPECT_EQ(MarkedFrame(6, size), frame);
    second.Close();
    EXPECT_FALSE(PathExists(spill));
}

TEST(GfxBufferTest, OnlyTheSameFramesShareASpill)
{
    TempFolder folder;
    const std::string path = folder.Path() + "8.dat";
    ASSERT_TRUE(WriteCache(path, MakeHeader(4, 8, 4, 3)));
    GfxBuffer cache;
    EXPECT_EQ(cache.SpillKey(), "") << "not open";
    ASSERT_TRUE(cache.Open(path, true, 4));
    const std::string before = cache.SpillKey();
    cache.Close();

    // The same name and content CRC over other frames (rendered again under other settings), or
    // over other sizes, is other frames.
    ASSERT_TRUE(WriteCache(path, MakeHeader(4, 8, 4, 3), 1));
    ASSERT_TRUE(cache.Open(path, true, 4));
    EXPECT_NE(cache.SpillKey(), before);
    cache.Close();
    ASSERT_TRUE(WriteCache(path, MakeHeader(4, 4, 8, 3)));
    ASSERT_TRUE(cache.Open(path, true, 4));
    EXPECT_NE(cache.SpillKey(), before);

    std::shared_ptr<GfxFrameSpill> other = GfxFrameSpill::Create(folder.Path() + "other.tmp", 8 * 4 * 4 * 2);
    ASSERT_TRUE(other);
    EXPECT_FALSE(cache.ShareSpill(other)) << "frames of another size";
    EXPECT_FALSE(cache.ShareSpill(nullptr));
}

TEST(GfxBufferTest, TheMostRecentSpillsAreKeptAndTheRestDeleted)
{
    TempFolder folder;
    GfxFrameSpills spills;
    std::vector<std::string> paths;
    for (size_t i = 0; i <= GfxFrameSpills::kKept; ++i) {
        paths.push_back(folder.Path() + "spill" + std::to_string(i) + ".tmp");
        // Found once more just before the list is full, key0 is no longer the oldest...
        if (i == GfxFrameSpills::kKept) {
            ASSERT_TRUE(spills.Find("key0"));
        }
        spills.Keep("key" + std::to_string(i), GfxFrameSpill::Create(paths.back(), 16));
    }
    // ...so the one let go is key1, and its file with it.
    EXPECT_EQ(spills.Size(), GfxFrameSpills::kKept);
    EXPECT_FALSE(spills.Find("key1"));
    EXPECT_FALSE(PathExists(paths[1]));
    ASSERT_TRUE(spills.Find("key0"));
    EXPECT_TRUE(PathExists(paths[0]));

    // A spill still read is not deleted when the list lets it go.
    std::shared_ptr<GfxFrameSpill> held = spills.Find("key2");
    ASSERT_TRUE(held);
    const uint8_t bytes[16] = {1, 2, 3};
    ASSERT_TRUE(held->Append(bytes));
    spills.Clear();
    EXPECT_TRUE(PathExists(paths[2]));
    uint8_t back[16] = {};
    ASSERT_TRUE(held->Read(0, back));
    EXPECT_EQ(back[2], 3);
    EXPECT_FALSE(held->Read(1, back)) << "past what was spilled";
    held.reset();
    EXPECT_FALSE(PathExists(paths[2]));
    EXPECT_FALSE(PathExists(paths[0]));
}

// A clip played in part keeps its entry stream for the frames still to come while it is the
// most recent; once another is, the stream goes, and the frames still read exactly after it.
TEST(GfxBufferTest, OnlyTheMostRecentUnreadSpillKeepsItsEntry)
{
    TempFolder folder;
    GfxFrameSpills spills;
    std::vector<std::string> keys;
    std::shared_ptr<GfxFrameSpill> first;
    for (int i = 0; i < 2; ++i) {
        const std::string path = folder.Path() + std::to_string(i) + ".dat";
        ASSERT_TRUE(WriteCache(path, MakeHeader(3, 8, 4, 6), uint32_t(i) * 10));
        GfxBuffer cache;
        ASSERT_TRUE(cache.Open(path, true, 3));
        ASSERT_TRUE(cache.CreateSpillFile(folder.Path() + std::to_string(i) + ".tmp"));
        keys.push_back(cache.SpillKey());
        spills.Keep(keys.back(), cache.Spill());
        std::vector<uint8_t> frame(cache.FrameSize());
        ASSERT_TRUE(cache.ReadFrame(2, frame.data(), frame.size()));
        if (i == 0)
            first = spills.Find(keys[0]);
        EXPECT_TRUE(cache.Spill()->HoldsEntry()) << i;
    }
    // The first is held here, as by a scene still playing it: it kept its stream when the second
    // came.
    EXPECT_TRUE(first->HoldsEntry());
    GfxFrameSpill* firstSpill = first.get();
    first.reset();
    // Held by the list alone and no longer the most recent: it lets the stream go.
    GfxFrameSpill* secondSpill = spills.Find(keys[1]).get();
    EXPECT_FALSE(firstSpill->HoldsEntry());
    EXPECT_TRUE(secondSpill->HoldsEntry()) << "the most recent";

    // Read again, the first opens its entry anew and passes over what it spilled before; the
    // second, now unread and not the most recent, lets its stream go.
    GfxBuffer cache;
    ASSERT_TRUE(cache.Open(folder.Path() + "0.dat", true, 3));
    ASSERT_TRUE(cache.ShareSpill(spills.Find(keys[0])));
    EXPECT_FALSE(secondSpill->HoldsEntry());
    EXPECT_EQ(3u, cache.Spill()->Count());
    std::vector<uint8_t> frame(cache.FrameSize());
    for (uint32_t index : {4u, 1u, 5u, 3u}) {
        ASSERT_TRUE(cache.ReadFrame(index, frame.data(), frame.size())) << index;
        EXPECT_EQ(MarkedFrame(index, frame.size()), frame) << index;
    }
}

}  // namespace
