/*
 * Reads or writes a zip archive through minizip, one entry at a time. Open fills unz_ for reading
 * or zip_ for writing, and the public methods test the handle they need. To read, an entry is made
 * current by name, by position or by walking, and OpenCurrent then opens it, plain or through a
 * ZipCryptEntry; ReadSome chooses between the two by whether crypt_ is set. Moving to another
 * entry closes the open one first. To write, NewEntry has to succeed before Write has an entry to
 * fill.
 */
#include "foundation/data/ArchiveZip.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "common/native/minizip.h"
#include "foundation/core/Log.h"
#include "foundation/sys/SysFiles.h"
#include "foundation/data/ZipCrypto.h"

ArchiveZip::ArchiveZip() = default;

ArchiveZip::~ArchiveZip()
{
    Close();
}

void ArchiveZip::CloseEntry()
{
    // Dropped before the entry is closed, because its reader callback pulls bytes from that open
    // entry.
    crypt_.reset();
    if (entryOpen_ && unz_)
        unzCloseCurrentFile(unz_);
    entryOpen_ = false;
}

bool ArchiveZip::Close()
{
    CloseEntry();
    if (unz_) {
        unzClose(unz_);
        unz_ = nullptr;
    }
    if (zip_) {
        // zipClose also finishes an entry that is still being written, so no zipCloseFileInZip is
        // needed before it.
        zipClose(zip_, nullptr);
        zip_ = nullptr;
        writingEntry_ = false;
    }
    return true;
}

bool ArchiveZip::Open(const char* name, bool readMode, int)
{
    std::string path = BeginOpen(name, readMode);
    if (path.empty())
        return false;
    if (readMode)
        unz_ = unzOpen(path.c_str());
    else
        zip_ = zipOpen(path.c_str(), APPEND_STATUS_CREATE);
    return unz_ != nullptr || zip_ != nullptr;
}

int ArchiveZip::Tell()
{
    if (!unz_)
        return 0;
    // An encrypted entry is open in raw mode, where unztell would count the encrypted bytes and
    // not the decoded ones.
    if (crypt_)
        return static_cast<int>(crypt_->Produced());
    return static_cast<int>(unztell(unz_));
}

void ArchiveZip::Seek(int offset, int origin)
{
    if (unz_ && origin == 0) {
        CloseEntry();
        // This only makes the entry current. It stays closed, so reads fail until OpenEntry or
        // OpenEntryAt opens one.
        unzSetOffset(unz_, static_cast<uLong>(offset));
    }
}

bool ArchiveZip::OpenEntry(const char* name, const char* password)
{
    return LocateEntry(name) && OpenCurrent(password);
}

bool ArchiveZip::LocateEntry(const char* name)
{
    if (!unz_ || !name)
        return false;
    // Closed before the search, so no entry is open after a miss either.
    CloseEntry();
    // Case sensitivity 2: compare without case.
    if (unzLocateFile(unz_, name, 2) != UNZ_OK) {
        // Entries keep '/' between folders; pages name pictures with Windows' '\'.
        std::string slashed(name);
        // Without a backslash the second search would only repeat the first. With one, "pic\a.bmp"
        // is tried again as "pic/a.bmp".
        if (slashed.find('\\') == std::string::npos)
            return false;
        for (char& c : slashed)
            if (c == '\\')
                c = '/';
        if (unzLocateFile(unz_, slashed.c_str(), 2) != UNZ_OK)
            return false;
    }
    return true;
}

bool ArchiveZip::GetEntryData(uint64_t* offset, int* method)
{
    if (!unz_ || !offset || !method)
        return false;
    CloseEntry();
    // Raw: minizip only checks the local header and finds where the data starts.
    int level = 0;
    if (unzOpenCurrentFile2(unz_, method, &level, 1) != UNZ_OK)
        return false;
    *offset = unzGetCurrentFileZStreamPos64(unz_);
    unzCloseCurrentFile(unz_);
    // The local header precedes the data, so a real start is never 0; minizip returns 0 when it
    // has no position to give.
    return *offset != 0;
}

bool ArchiveZip::OpenEntryAt(const ZipEntryPos& pos, const char* password)
{
    if (!unz_)
        return false;
    CloseEntry();
    unz_file_pos raw;
    raw.pos_in_zip_directory = pos.dirOffset;
    raw.num_of_file = pos.fileNumber;
    if (unzGoToFilePos(unz_, &raw) != UNZ_OK)
        return false;
    return OpenCurrent(password);
}

bool ArchiveZip::GetEntryPos(ZipEntryPos* pos)
{
    unz_file_pos raw;
    if (!unz_ || !pos || unzGetFilePos(unz_, &raw) != UNZ_OK)
        return false;
    pos->dirOffset = static_cast<uint32_t>(raw.pos_in_zip_directory);
    pos->fileNumber = static_cast<uint32_t>(raw.num_of_file);
    return true;
}

// Opens the entry that minizip has as current; callers have already checked unz_ and closed the
// former entry. An encrypted entry also needs the check byte that tells a wrong password early: a
// crc of 0x12345678 gives 0x12, while with flag bit 3 set a dosDate of 0x5A3B6C20 gives 0x6C.
bool ArchiveZip::OpenCurrent(const char* password)
{
    unz_file_info info;
    char name[1024];
    if (unzGetCurrentFileInfo(unz_, &info, name, sizeof name, nullptr, 0, nullptr, 0) != UNZ_OK)
        return false;
    // minizip adds no terminator when the name fills the buffer, so a name of 1024 bytes or more
    // is cut to 1023 here.
    name[sizeof name - 1] = 0;
    bool encrypted = (info.flag & 1) != 0;
    if (!encrypted) {
        entryOpen_ = unzOpenCurrentFile(unz_) == UNZ_OK;
        return entryOpen_;
    }
    if (!password || !*password) {
        Log(LogLevel::kInfo, LogTag::kCpp, ConsoleColor::kDefault,
            "zip entry %s is encrypted and no password was given\n", name);
        return false;
    }
    int method = 0;
    int level = 0;
    // Raw mode: minizip passes the entry's bytes on undecoded, and ZipCryptEntry does the decoding
    // from the method found here.
    if (unzOpenCurrentFile2(unz_, &method, &level, 1) != UNZ_OK)
        return false;
    // Set before Begin, so that CloseEntry on the failure path below really closes the minizip
    // entry.
    entryOpen_ = true;
    // With a data descriptor the writer could not know the CRC in advance: the check byte is then
    // the high byte of the DOS time.
    uint8_t check = (info.flag & 8) ? static_cast<uint8_t>(info.dosDate >> 8) : static_cast<uint8_t>(info.crc >> 24);
    auto crypt = std::make_unique<ZipCryptEntry>();
    void* handle = unz_;
    auto status = crypt->Begin(
        password, method, static_cast<uint32_t>(info.compressed_size), static_cast<uint32_t>(info.crc), check,
        [handle](void* buffer, unsigned count) { return unzReadCurrentFile(handle, buffer, count); });
    if (status != ZipCryptEntry::Status::kOk) {
        Log(LogLevel::kInfo, LogTag::kCpp, ConsoleColor::kDefault, "zip entry %s: %s\n", name,
            status == ZipCryptEntry::Status::kBadPassword   ? "wrong archive password"
            : status == ZipCryptEntry::Status::kUnsupported ? "unsupported compression method"
                                                            : "corrupt encrypted data");
        CloseEntry();
        return false;
    }
    // Stored only after Begin succeeded, so ReadSome never meets a decoder that failed to start.
    crypt_ = std::move(crypt);
    return true;
}

int ArchiveZip::ReadSome(void* buffer, int count)
{
    if (!unz_ || !entryOpen_ || count < 0)
        return -1;
    if (crypt_)
        return crypt_->Read(buffer, count);
    return unzReadCurrentFile(unz_, buffer, static_cast<unsigned>(count));
}

bool ArchiveZip::Read(void* buffer, int count)
{
    if (count < 0)
        return false;
    auto* out = static_cast<unsigned char*>(buffer);
    int done = 0;
    while (done < count) {
        int n = ReadSome(out + done, count - done);
        // Both the end of the entry and an error stop the loop. With 60 bytes left and a count of
        // 100, 60 are copied, the next call gives 0 and the result is false; those 60 are used up.
        // A count of 0 succeeds even with no entry open.
        if (n <= 0)
            return false;
        done += n;
    }
    return true;
}

bool ArchiveZip::NewEntry(const char* name)
{
    if (!zip_ || !name)
        return false;
    // Closing the previous entry makes minizip complete its CRC and sizes.
    if (writingEntry_)
        zipCloseFileInZip(zip_);
    writingEntry_ = zipOpenNewFileInZip(zip_, name, nullptr, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED, 6) == ZIP_OK;
    return writingEntry_;
}

bool ArchiveZip::Write(const void* buffer, int count)
{
    if (!zip_ || count < 0)
        return false;
    // With no entry open minizip returns an error, so a Write before NewEntry fails.
    return zipWriteInFileInZip(zip_, buffer, static_cast<unsigned>(count)) == ZIP_OK;
}

// Starts a walk that NextEntry continues until it returns false. Entries become current without
// being opened: GetEntryInfo, GetEntryPos and Size work on them, while ReadSome returns -1.
bool ArchiveZip::FirstEntry()
{
    if (!unz_)
        return false;
    CloseEntry();
    return unzGoToFirstFile(unz_) == UNZ_OK;
}

bool ArchiveZip::NextEntry()
{
    if (!unz_)
        return false;
    CloseEntry();
    return unzGoToNextFile(unz_) == UNZ_OK;
}

bool ArchiveZip::GetEntryInfo(ZipEntryInfo* info)
{
    if (!unz_ || !info)
        return false;
    unz_file_info raw;
    char name[1024];
    if (unzGetCurrentFileInfo(unz_, &raw, name, sizeof name, nullptr, 0, nullptr, 0) != UNZ_OK)
        return false;
    name[sizeof name - 1] = 0;
    info->uncompressedSize = static_cast<uint32_t>(raw.uncompressed_size);
    info->compressedSize = static_cast<uint32_t>(raw.compressed_size);
    info->crc = static_cast<uint32_t>(raw.crc);
    info->flag = static_cast<uint32_t>(raw.flag);
    std::memcpy(info->name, name, sizeof name);
    return true;
}

int ArchiveZip::Size()
{
    ZipEntryInfo info;
    if (!GetEntryInfo(&info))
        return 0;
    // The result is an int, so a size of 0x80000000 or more is given as 0, the same as an
    // unreadable entry.
    return info.uncompressedSize > 0x7FFFFFFFu ? 0 : static_cast<int>(info.uncompressedSize);
}
