// The behaviour context variables ("Context.dat" in the user's folder): the emotion tallies and
// "emotion", the play counters of talk scripts and whatever scripts store. The file is a gzip
// stream holding the record's persistence form.
#pragma once

#include <string>

#include "foundation/script/ScriptVal.h"

class VariableMgr : public ScriptVal {
public:
    // Keeps the path and reads the file; a missing or damaged file leaves the store empty.
    void Load(const std::string& path);
    // Writes the store whole at the kept path; skipped when the file cannot be opened.
    void Save();
    const std::string& GetPath() const { return path_; }

private:
    std::string path_;
};
