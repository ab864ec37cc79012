/*
 * Streams a gzip file through zlib: Open keeps the gzFile in the untyped file_, Read and Write
 * hand it on, and a null file_ means closed, in which case they fail.
 */
#include "foundation/data/ArchiveGZip.h"

#include "common/native/zlib.h"
#include "foundation/sys/SysFiles.h"

ArchiveGZip::~ArchiveGZip()
{
    Close();
}

bool ArchiveGZip::Close()
{
    if (!file_)
        return false;
    int rc = gzclose(static_cast<gzFile>(file_));
    // Cleared so that a second Close, such as the destructor's, returns false instead of closing
    // the handle again.
    file_ = nullptr;
    return rc == Z_OK;
}

bool ArchiveGZip::Open(const char* name, bool readMode, int)
{
    std::string path = BeginOpen(name, readMode);
    if (path.empty())
        return false;
    file_ = gzopen(path.c_str(), readMode ? "rb" : "wb6");
    return file_ != nullptr;
}

bool ArchiveGZip::Read(void* buffer, int count)
{
    if (!file_ || count < 0)
        return false;
    // gzread gives fewer bytes at the end of the data and -1 on error; neither equals `count`.
    return gzread(static_cast<gzFile>(file_), buffer, static_cast<unsigned>(count)) == count;
}

bool ArchiveGZip::Write(const void* buffer, int count)
{
    if (!file_ || count <= 0)
        return false;
    return gzwrite(static_cast<gzFile>(file_), buffer, static_cast<unsigned>(count)) > 0;
}
