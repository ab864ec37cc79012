/*
 * Reads one zip entry in two steps: Locate uses ArchiveZip once to learn where the data lie, and
 * Open later goes straight to that offset with plain file calls. Read then delivers the bytes in
 * order, copying stored data and inflating deflated data that Fill brings in. Two counts keep it
 * within the entry: remaining_ for compressed bytes still in the file, produced_ against size_ for
 * output. A failed Read sets failed_, which lasts until Close or a new Open.
 */
#include "foundation/data/ZipEntryStream.h"

#include <algorithm>

#include "foundation/data/ArchiveZip.h"
#include "foundation/sys/SysFiles.h"

namespace {

constexpr unsigned kInputSize = 16384;

}  // namespace

ZipEntryStream::~ZipEntryStream()
{
    Close();
}

// Both outputs are written after the last check has passed, so a false return leaves them as they
// were.
bool ZipEntryStream::Locate(const std::string& path, const char* name, ZipEntryData* data, ZipEntryInfo* info)
{
    ArchiveZip zip;
    ZipEntryInfo found;
    uint64_t offset = 0;
    int method = 0;
    // Bit 0 of the zip flags marks an encrypted entry.
    if (!data || !zip.Open(path.c_str(), true, 0) || !zip.LocateEntry(name) || !zip.GetEntryInfo(&found) ||
        (found.flag & 1) != 0 || !zip.GetEntryData(&offset, &method) || (method != 0 && method != Z_DEFLATED))
        return false;
    data->path = path;
    data->offset = offset;
    data->compressedSize = found.compressedSize;
    data->size = found.uncompressedSize;
    data->method = method;
    if (info)
        *info = found;
    return true;
}

bool ZipEntryStream::Open(const ZipEntryData& data)
{
    Close();
    const std::string native = NativeFilePath(data.path);
    // fseek takes a long, which has 32 bits on some platforms, so larger offsets are refused
    // rather than cut.
    if (native.empty() || data.offset > 0x7FFFFFFFu)
        return false;
    file_ = std::fopen(native.c_str(), "rb");
    if (!file_)
        return false;
    if (std::fseek(file_, static_cast<long>(data.offset), SEEK_SET) != 0) {
        Close();
        return false;
    }
    method_ = data.method;
    size_ = data.size;
    remaining_ = data.compressedSize;
    produced_ = 0;
    failed_ = false;
    if (method_ == Z_DEFLATED) {
        stream_ = z_stream{};
        // Negative window bits select raw deflate: zip entries have no zlib header or trailer.
        if (inflateInit2(&stream_, -MAX_WBITS) != Z_OK) {
            Close();
            return false;
        }
        // Set once zlib's state exists, because Close calls inflateEnd on the strength of it.
        inflating_ = true;
        input_.reset(new unsigned char[kInputSize]);
    }
    return true;
}

bool ZipEntryStream::Fill()
{
    if (remaining_ == 0)
        return false;
    // Capped so that bytes after the entry stay out of zlib: 20000 compressed bytes arrive as
    // 16384, then 3616.
    const size_t want = static_cast<size_t>(std::min<uint64_t>(remaining_, kInputSize));
    const size_t got = std::fread(input_.get(), 1, want, file_);
    if (got == 0)
        return false;
    remaining_ -= got;
    stream_.next_in = input_.get();
    stream_.avail_in = static_cast<uInt>(got);
    return true;
}

bool ZipEntryStream::Read(void* buffer, uint64_t count)
{
    // produced_ stays at or below size_, so the subtraction cannot wrap.
    if (!file_ || failed_ || !buffer || count > size_ - produced_) {
        failed_ = true;
        return false;
    }
    auto* out = static_cast<unsigned char*>(buffer);
    if (method_ != Z_DEFLATED) {
        if (std::fread(out, 1, static_cast<size_t>(count), file_) != count) {
            failed_ = true;
            return false;
        }
        produced_ += count;
        return true;
    }
    uint64_t done = 0;
    while (done < count) {
        // Fill overwrites input_, so it must wait until zlib has used up what is there.
        if (stream_.avail_in == 0 && !Fill()) {
            failed_ = true;
            return false;
        }
        // avail_out is narrower than the 64-bit count, hence pieces of at most 1 GiB.
        const uint64_t piece = std::min<uint64_t>(count - done, 0x40000000u);
        stream_.next_out = out + done;
        stream_.avail_out = static_cast<uInt>(piece);
        const int rc = inflate(&stream_, Z_NO_FLUSH);
        done += piece - stream_.avail_out;
        // The data ending before the bytes asked for is as damaged as data zlib refuses.
        if (rc != Z_OK && !(rc == Z_STREAM_END && done == count) && !(rc == Z_BUF_ERROR && stream_.avail_in == 0)) {
            failed_ = true;
            return false;
        }
    }
    produced_ += count;
    return true;
}

// Also the reset that Open starts from; a second call finds nothing left to release.
void ZipEntryStream::Close()
{
    if (inflating_)
        inflateEnd(&stream_);
    inflating_ = false;
    input_.reset();
    if (file_)
        std::fclose(file_);
    file_ = nullptr;
    produced_ = 0;
    remaining_ = 0;
    size_ = 0;
    failed_ = false;
}
