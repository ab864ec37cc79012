/*
 * Stores rendered frames in a cache archive and gives them back in order or by index. Writing
 * needs SetHeader before Open, then WriteFrame for each frame and Close. Opening for reading
 * checks the header and remembers where the entry lies; ReadNextFrame then inflates through a
 * stream of its own, while ReadFrame needs a spill, created or shared after Open, which takes in
 * the frames it passes. Both streams first compare the header with the bytes kept from Open, so a
 * file replaced meanwhile by one with another header is refused.
 */
#include "gfx/cache/GfxBuffer.h"

#include <cstring>
#include <iterator>
#include <vector>

#include "foundation/sys/SysFiles.h"

namespace {

void PutU32(unsigned char* out, uint32_t value)
{
    // Shifts make the byte order the same on any machine: 1920 (0x780) is stored as 80 07 00 00.
    out[0] = static_cast<unsigned char>(value);
    out[1] = static_cast<unsigned char>(value >> 8);
    out[2] = static_cast<unsigned char>(value >> 16);
    out[3] = static_cast<unsigned char>(value >> 24);
}

uint32_t GetU32(const unsigned char* in)
{
    // The casts come before the shifts because an unsigned char is promoted to int, where a top
    // byte of 0x80 or more shifted by 24 would not fit.
    return uint32_t(in[0]) | uint32_t(in[1]) << 8 | uint32_t(in[2]) << 16 | uint32_t(in[3]) << 24;
}

bool SidesFit(const GfxBufferHeader& header)
{
    // This limits a frame to 4096 × 4096 × 4 = 67,108,864 bytes, which also fits the int that
    // WriteFrame passes on.
    return header.width > 0 && header.height > 0 && header.width <= GfxBuffer::kMaxSide &&
           header.height <= GfxBuffer::kMaxSide;
}

}  // namespace

std::shared_ptr<GfxFrameSpill> GfxFrameSpill::Create(const std::string& path, uint64_t frameSize)
{
    const std::string native = NativeFilePath(path);
    if (native.empty() || frameSize == 0)
        return nullptr;
    std::FILE* file = std::fopen(native.c_str(), "w+b");
    if (!file)
        return nullptr;
    // The constructor is private, so std::make_shared could not call it.
    return std::shared_ptr<GfxFrameSpill>(new GfxFrameSpill(file, path, frameSize));
}

GfxFrameSpill::~GfxFrameSpill()
{
    // Closed first, because Windows does not normally delete a file that is still open.
    std::fclose(file_);
    ForceDeleteFile(path_);
}

bool GfxFrameSpill::Read(uint32_t index, void* pixels)
{
    // The seek is also what C requires when a "w+b" stream changes from writing to reading.
    if (index >= count_ || std::fseek(file_, static_cast<long>(uint64_t(index) * frameSize_), SEEK_SET) != 0)
        return false;
    return std::fread(pixels, 1, frameSize_, file_) == frameSize_;
}

bool GfxFrameSpill::Append(const void* pixels)
{
    // At the frame's own place: a write cut short earlier leaves nothing in the way.
    if (std::fseek(file_, static_cast<long>(uint64_t(count_) * frameSize_), SEEK_SET) != 0 ||
        std::fwrite(pixels, 1, frameSize_, file_) != frameSize_)
        return false;
    // Counted after the full write, so Read refuses a frame that was cut short.
    ++count_;
    return true;
}

namespace {

// Opens the entry at its first frame, when it still starts with the header its readers read (the
// file may have been rendered anew since).
bool OpenAtFirstFrame(ZipEntryStream& stream, const ZipEntryData& entry, const unsigned char* header, size_t headerSize)
{
    unsigned char bytes[64];
    return headerSize <= sizeof bytes && stream.Open(entry) && stream.Read(bytes, headerSize) &&
           std::memcmp(bytes, header, headerSize) == 0;
}

}  // namespace

bool GfxFrameSpill::AddFromEntry(const ZipEntryData& entry, const unsigned char* header, size_t headerSize,
                                 uint32_t frames, uint32_t index, void* pixels)
{
    // A failed entry stays failed, but the frames spilled before it failed can still be fetched
    // with Read.
    if (sourceFailed_ || index >= frames)
        return false;
    if (!source_) {
        // Opened once for the frames still to come; frames spilled already are passed over.
        source_ = std::make_unique<ZipEntryStream>();
        bool ok = OpenAtFirstFrame(*source_, entry, header, headerSize);
        // Deflate data can be read forwards only: if LetEntryGo came after 3 frames, those 3 are
        // inflated again, with pixels as scratch space.
        for (uint32_t i = 0; ok && i < count_; ++i)
            ok = source_->Read(pixels, frameSize_);
        if (!ok) {
            source_.reset();
            sourceFailed_ = true;
            return false;
        }
    }
    while (count_ <= index) {
        // With 3 frames spilled and index 5, frames 3, 4 and 5 pass through pixels and the last
        // stays there. When Append fails, the stream is already past that frame, so going on would
        // store later frames under wrong indexes.
        if (!source_->Read(pixels, frameSize_) || !Append(pixels)) {
            source_.reset();
            sourceFailed_ = true;
            return false;
        }
    }
    if (count_ >= frames)
        source_.reset();
    return true;
}

std::shared_ptr<GfxFrameSpill> GfxFrameSpills::Find(const std::string& key)
{
    for (auto it = spills_.begin(); it != spills_.end(); ++it) {
        if (it->first == key) {
            // The node is moved without a copy. The former front is now second, so its entry
            // stream may have to go.
            spills_.splice(spills_.begin(), spills_, it);
            LetUnreadEntriesGo();
            return spills_.front().second;
        }
    }
    return nullptr;
}

void GfxFrameSpills::Keep(const std::string& key, std::shared_ptr<GfxFrameSpill> spill)
{
    if (key.empty() || !spill)
        return;
    for (auto it = spills_.begin(); it != spills_.end(); ++it) {
        if (it->first == key) {
            spills_.erase(it);
            break;
        }
    }
    spills_.emplace_front(key, std::move(spill));
    // A spill dropped here lives on while a reader still holds it.
    while (spills_.size() > kKept)
        spills_.pop_back();
    LetUnreadEntriesGo();
}

void GfxFrameSpills::LetUnreadEntriesGo()
{
    if (spills_.empty())
        return;
    // Held by this list alone: no scene plays it now.
    for (auto it = std::next(spills_.begin()); it != spills_.end(); ++it)
        if (it->second.use_count() == 1)
            it->second->LetEntryGo();
}

GfxBuffer::~GfxBuffer()
{
    Close();
}

uint64_t GfxBuffer::FrameSize() const
{
    return uint64_t(header_.width) * header_.height * 4;
}

uint64_t GfxBuffer::EntrySize(const GfxBufferHeader& header)
{
    // The product is 64-bit from its first factor: 100 frames of 640 × 480 give 20 + 122,880,000
    // bytes. Callers test SidesFit first, which keeps it below 2^59 for any frame count.
    return kHeaderSize + uint64_t(header.frames) * header.width * header.height * 4;
}

std::string GfxBuffer::EntryName(const std::string& path)
{
    const size_t slash = path.find_last_of("\\/");
    // A path ending in a slash gives an empty name, which both ways of opening refuse.
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool GfxBuffer::Open(const std::string& path, bool forReading, uint32_t expectedCrc)
{
    // Close leaves header_ alone, so the values from SetHeader are still there for OpenForWriting.
    Close();
    return forReading ? OpenForReading(path, expectedCrc) : OpenForWriting(path);
}

bool GfxBuffer::OpenForReading(const std::string& path, uint32_t expectedCrc)
{
    const std::string entry = EntryName(path);
    ZipEntryData data;
    ZipEntryInfo info;
    unsigned char bytes[kHeaderSize];
    // Only the header is inflated here; the frames come through streams opened when read.
    ZipEntryStream stream;
    if (entry.empty() || !ZipEntryStream::Locate(path, entry.c_str(), &data, &info) || !stream.Open(data) ||
        !stream.Read(bytes, kHeaderSize))
        return false;
    stream.Close();
    open_ = true;
    GfxBufferHeader header;
    header.crc = GetU32(bytes);
    header.width = GetU32(bytes + 4);
    header.height = GetU32(bytes + 8);
    header.frames = GetU32(bytes + 12);
    header.fps = GetU32(bytes + 16);
    // The directory's size must be that of exactly the header's frames; a side the format cannot
    // hold would make a frame no read can take.
    if ((expectedCrc != 0 && header.crc != expectedCrc) || !SidesFit(header) ||
        uint64_t(info.uncompressedSize) != EntrySize(header)) {
        Close();
        return false;
    }
    // Stored after all checks, so a refused file does not replace the header held before.
    header_ = header;
    valid_ = true;
    framesRead_ = 0;
    entry_ = data;
    std::memcpy(headerBytes_, bytes, kHeaderSize);
    entryCrc_ = info.crc;
    entrySize_ = info.uncompressedSize;
    path_ = path;
    return true;
}

bool GfxBuffer::OpenForWriting(const std::string& path)
{
    // At 1920 × 1080 a frame takes 8,294,400 bytes, so 517 frames stay within the limit and 518 do
    // not.
    const std::string entry = EntryName(path);
    // A zip entry without the large-file extension holds at most 4 GB.
    if (entry.empty() || !SidesFit(header_) || EntrySize(header_) > 0xFFFFFFFFull)
        return false;
    if (!zip_.Open(path.c_str(), false, 0))
        return false;
    // Set before the header is written, so that Close in the failure branch also closes the zip.
    open_ = true;
    writing_ = true;
    unsigned char bytes[kHeaderSize];
    PutU32(bytes, header_.crc);
    PutU32(bytes + 4, header_.width);
    PutU32(bytes + 8, header_.height);
    PutU32(bytes + 12, header_.frames);
    PutU32(bytes + 16, header_.fps);
    if (!zip_.NewEntry(entry.c_str()) || !zip_.Write(bytes, kHeaderSize)) {
        Close();
        return false;
    }
    framesWritten_ = 0;
    return true;
}

bool GfxBuffer::WriteFrame(const void* pixels, uint64_t size)
{
    if (!open_ || !writing_ || !pixels || size != FrameSize() || framesWritten_ >= header_.frames)
        return false;
    if (!zip_.Write(pixels, static_cast<int>(size))) {
        // Remembered so that Close returns false even if later writes bring the count up to the
        // header's.
        writeFailed_ = true;
        return false;
    }
    ++framesWritten_;
    return true;
}

bool GfxBuffer::ReadNextFrame(void* pixels, uint64_t size)
{
    if (!valid_ || !pixels || size != FrameSize() || framesRead_ >= header_.frames)
        return false;
    if (!next_) {
        next_ = std::make_unique<ZipEntryStream>();
        if (!OpenAtFirstFrame(*next_, entry_, headerBytes_, kHeaderSize)) {
            // Damaged for this reader: every later read fails at once.
            framesRead_ = header_.frames;
            next_.reset();
            return false;
        }
    }
    if (!next_->Read(pixels, size)) {
        framesRead_ = header_.frames;
        next_.reset();
        return false;
    }
    if (++framesRead_ == header_.frames)
        next_.reset();
    return true;
}

bool GfxBuffer::CreateSpillFile(const std::string& path)
{
    // The old spill goes first; if this cache is its last holder and the path is the same, its
    // destructor would otherwise delete the new file.
    CloseSpill();
    spill_ = GfxFrameSpill::Create(path, FrameSize());
    return spill_ != nullptr;
}

bool GfxBuffer::ShareSpill(std::shared_ptr<GfxFrameSpill> spill)
{
    // An equal frame size does not prove that the spill is of the same file; the caller has to
    // match SpillKey.
    if (!valid_ || !spill || spill->FrameSize() != FrameSize())
        return false;
    spill_ = std::move(spill);
    return true;
}

std::string GfxBuffer::SpillKey() const
{
    if (!valid_)
        return std::string();
    // The entry's CRC tells apart two renders with the same path and content CRC but different
    // pixels.
    return path_ + "|" + std::to_string(header_.crc) + "|" + std::to_string(entryCrc_) + "|" +
           std::to_string(entrySize_);
}

bool GfxBuffer::ReadFrame(uint32_t index, void* pixels, uint64_t size)
{
    if (!valid_ || !pixels || size != FrameSize() || !spill_ || spill_->FrameSize() != size || index >= header_.frames)
        return false;
    if (index < spill_->Count())
        return spill_->Read(index, pixels);
    return spill_->AddFromEntry(entry_, headerBytes_, kHeaderSize, header_.frames, index, pixels);
}

void GfxBuffer::CloseSpill()
{
    spill_.reset();
}

bool GfxBuffer::Close()
{
    // Worked out before the counters are reset below: 99 of 100 frames written gives false, while
    // a reader or a cache already closed gets true.
    const bool complete = !writing_ || (!writeFailed_ && framesWritten_ == header_.frames);
    if (open_ && writing_)
        zip_.Close();
    next_.reset();
    entry_ = ZipEntryData();
    open_ = false;
    writing_ = false;
    writeFailed_ = false;
    valid_ = false;
    framesRead_ = 0;
    framesWritten_ = 0;
    entryCrc_ = 0;
    entrySize_ = 0;
    path_.clear();
    CloseSpill();
    return complete;
}
