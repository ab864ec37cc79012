// A fuzzy model (".fcl", the Fuzzy Control Language) of the data archives, loaded once by the
// resource manager and evaluated by the action models: its inputs are set by name, its single
// output read back. One evaluation context of the fuzzy-logic kit per resource.
#pragma once

#include <map>
#include <string>

#include "foundation/data/Resource.h"

class CFuzzyModel : public Resource {
public:
    CFuzzyModel() = default;
    // Frees the kit's model when there is one.
    ~CFuzzyModel() override;
    CFuzzyModel(const CFuzzyModel&) = delete;
    CFuzzyModel& operator=(const CFuzzyModel&) = delete;

    // Reads the entry `name` of the zip archive and loads it into a new model of the kit; false
    // when the name is empty, the entry cannot be read or its text does not parse.
    bool Load(const std::string& name, const std::string& archivePath, ZipFileSystem* index) override;

    // Sets the input of that name (an unknown name is ignored).
    void SetInput(const std::string& name, float value);
    // The output for the inputs set; not a number when nothing fired and the model has no default.
    float GetOutput();
    int InputCount() const { return static_cast<int>(inputs_.size()); }
    // Null when no input has that index.
    const char* InputName(int index) const;
    const char* OutputName() const { return outputName_.c_str(); }

private:
    int model_ = -1;
    int child_ = -1;
    std::string outputName_;
    std::map<std::string, int> inputs_;
};
