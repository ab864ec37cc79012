#include "gfx/cache/GfxBuffer.h"

#include <vector>

#include "foundation/sys/SysFiles.h"

namespace {

void PutU32(unsigned char* out, uint32_t value)
{
    out[0] = static_cast<unsigned char>(value);
    out[1] = static_cast<unsigned char>(value >> 8);
    out[2] = static_cast<unsigned char>(value >> 16);
    out[3] = static_cast<unsigned char>(value >> 24);
}

uint32_t GetU32(const unsigned char* in)
{
    return uint32_t(in[0]) | uint32_t(in[1]) << 8 | uint32_t(in[2]) << 16 | uint32_t(in[3]) << 24;
}

bool SidesFit(const GfxBufferHeader& header)
{
    return header.width > 0 && header.height > 0 && header.width <= GfxBuffer::kMaxSide &&
           header.height <= GfxBuffer::kMaxSide;
}

}  // namespace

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
    return kHeaderSize + uint64_t(header.frames) * header.width * header.height * 4;
}

std::string GfxBuffer::EntryName(const std::string& path)
{
    const size_t slash = path.find_last_of("\\/");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool GfxBuffer::Open(const std::string& path, bool forReading, uint32_t expectedCrc)
{
    Close();
    return forReading ? OpenForReading(path, expectedCrc) : OpenForWriting(path);
}

bool GfxBuffer::OpenForReading(const std::string& path, uint32_t expectedCrc)
{
    const std::string entry = EntryName(path);
    if (entry.empty() || !zip_.Open(path.c_str(), true, 0))
        return false;
    open_ = true;
    ZipEntryInfo info;
    unsigned char bytes[kHeaderSize];
    if (!zip_.OpenEntry(entry.c_str(), nullptr) || !zip_.GetEntryInfo(&info) || !zip_.Read(bytes, kHeaderSize)) {
        Close();
        return false;
    }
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
    header_ = header;
    valid_ = true;
    framesRead_ = 0;
    return true;
}

bool GfxBuffer::OpenForWriting(const std::string& path)
{
    const std::string entry = EntryName(path);
    // A zip entry without the large-file extension holds at most 4 GB.
    if (entry.empty() || !SidesFit(header_) || EntrySize(header_) > 0xFFFFFFFFull)
        return false;
    if (!zip_.Open(path.c_str(), false, 0))
        return false;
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
    if (!zip_.Read(pixels, static_cast<int>(size)))
        return false;
    ++framesRead_;
    return true;
}

bool GfxBuffer::CreateSpillFile(const std::string& path)
{
    CloseSpill();
    const std::string native = NativeFilePath(path);
    if (native.empty())
        return false;
    spill_ = std::fopen(native.c_str(), "w+b");
    if (!spill_)
        return false;
    spillPath_ = path;
    spilled_ = 0;
    return true;
}

bool GfxBuffer::ReadFrame(uint32_t index, void* pixels, uint64_t size)
{
    if (!valid_ || !pixels || size != FrameSize() || !spill_ || index >= header_.frames)
        return false;
    const long frameBytes = static_cast<long>(size);
    if (index < spilled_) {
        if (std::fseek(spill_, static_cast<long>(index) * frameBytes, SEEK_SET) != 0)
            return false;
        return std::fread(pixels, 1, size, spill_) == size;
    }
    // The spill file holds exactly the frames read from the entry, in order; once the entry was
    // read past them some other way the frames between are lost to random access.
    if (framesRead_ != spilled_)
        return false;
    if (std::fseek(spill_, 0, SEEK_END) != 0)
        return false;
    while (spilled_ <= index) {
        if (!ReadNextFrame(pixels, size))
            return false;
        if (std::fwrite(pixels, 1, size, spill_) != size)
            return false;
        ++spilled_;
    }
    return true;
}

void GfxBuffer::CloseSpill()
{
    if (spill_) {
        std::fclose(spill_);
        spill_ = nullptr;
        ForceDeleteFile(spillPath_);
    }
    spillPath_.clear();
    spilled_ = 0;
}

bool GfxBuffer::Close()
{
    const bool complete = !writing_ || (!writeFailed_ && framesWritten_ == header_.frames);
    if (open_)
        zip_.Close();
    open_ = false;
    writing_ = false;
    writeFailed_ = false;
    valid_ = false;
    framesRead_ = 0;
    framesWritten_ = 0;
    CloseSpill();
    return complete;
}
