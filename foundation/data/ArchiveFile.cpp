/*
 * Wraps one C stdio file handle, which Open sets and Close or the destructor releases. Without an
 * open file the calls fail or return 0. Seek and Size work only when reading or in append mode;
 * after a plain write open they do nothing.
 */
#include "foundation/data/ArchiveFile.h"

#include "foundation/sys/SysFiles.h"

ArchiveFile::~ArchiveFile()
{
    Close();
}

bool ArchiveFile::Close()
{
    if (!file_)
        return false;
    std::fclose(file_);
    file_ = nullptr;
    return true;
}

bool ArchiveFile::Open(const char* name, bool readMode, int append)
{
    std::string path = BeginOpen(name, readMode);
    append_ = false;
    if (path.empty())
        return false;
    if (readMode) {
        file_ = std::fopen(path.c_str(), "rb");
    } else if (append == 1) {
        // This mode needs an existing file and keeps its contents, but starts at offset 0, so
        // callers must Seek before adding at the end. "wb" empties the file.
        file_ = std::fopen(path.c_str(), "r+b");
        append_ = file_ != nullptr;
    } else {
        file_ = std::fopen(path.c_str(), "wb");
    }
    return file_ != nullptr;
}

void ArchiveFile::Seek(int offset, int origin)
{
    if (!file_ || !(read || append_))
        return;
    if (origin == 0)
        std::fseek(file_, offset, SEEK_SET);
    else if (origin == 1)
        std::fseek(file_, offset, SEEK_CUR);
}

bool ArchiveFile::Read(void* buffer, int count)
{
    if (!file_ || count < 0)
        return false;
    return std::fread(buffer, 1, static_cast<size_t>(count), file_) == static_cast<size_t>(count);
}

int ArchiveFile::ReadSome(void* buffer, int count)
{
    if (!file_ || count <= 0)
        return 0;
    return static_cast<int>(std::fread(buffer, 1, static_cast<size_t>(count), file_));
}

bool ArchiveFile::Write(const void* buffer, int count)
{
    if (!file_ || count < 0)
        return false;
    return std::fwrite(buffer, 1, static_cast<size_t>(count), file_) == static_cast<size_t>(count);
}

int ArchiveFile::Size()
{
    if (!file_ || !(read || append_))
        return 0;
    // The position is saved and put back, so asking for the size does not disturb reading.
    long here = std::ftell(file_);
    std::fseek(file_, 0, SEEK_END);
    long size = std::ftell(file_);
    std::fseek(file_, here, SEEK_SET);
    return size < 0 || size > 0x7FFFFFFF ? 0 : static_cast<int>(size);
}
