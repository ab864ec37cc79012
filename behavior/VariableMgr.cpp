/*
 * Moves the variables between memory and a gzip file; the flag given to Open selects reading or
 * writing.
 */
#include "behavior/VariableMgr.h"

#include "foundation/data/ArchiveGZip.h"

void VariableMgr::Load(const std::string& path)
{
    // Kept even when the open below fails, so a later Save can still create the file.
    path_ = path;
    Clear();
    ArchiveGZip file;
    if (path_.empty() || !file.Open(path_.c_str(), true, 0))
        return;
    Serialize(file);
}

void VariableMgr::Save()
{
    ArchiveGZip file;
    if (path_.empty() || !file.Open(path_.c_str(), false, 0))
        return;
    Serialize(file);
    file.Close();
}
