/*
 * ReadEntry clears the output before any test, so a failure to find the archive leaves no old
 * bytes behind; Load here never sets index_.
 */
#include "gfx/models/Model.h"

#include "foundation/data/ZipFileSystem.h"

bool Model::Load(const std::string&, const std::string&, ZipFileSystem*)
{
    return false;
}

bool Model::ReadEntry(const std::string& name, std::vector<unsigned char>& out) const
{
    out.clear();
    if (!index_ || name.empty())
        return false;
    const std::string archive = index_->FindArchive(name);
    if (archive.empty())
        return false;
    return ReadWholeEntry(archive, name, nullptr, out, index_);
}
