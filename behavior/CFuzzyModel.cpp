/*
 * Wraps one model of the ffll fuzzy-logic library together with one child, the context that holds
 * its input values. Load unpacks the archive entry into memory, hands it to the library as a
 * stream and keeps a table from input names to the library's indexes. SetInput and GetOutput work
 * on that model and child, so a successful Load has to come first.
 */
#include "behavior/CFuzzyModel.h"

#include <cmath>
#include <cstdio>
#include <vector>

#include "foundation/core/Log.h"
#include "outside/ffll/CMemFileStream.h"
#include "outside/ffll/FfllApi.h"

namespace {

// The kit's names in the program's narrow text. Model variables are identifiers (ASCII); any
// other character becomes '?'.
std::string Narrow(const char16_t* wide)
{
    // A null name gives an empty string.
    std::string out;
    for (; wide && *wide; ++wide)
        out += *wide < 0x80 ? static_cast<char>(*wide) : '?';
    return out;
}

}  // namespace

CFuzzyModel::~CFuzzyModel()
{
    if (model_ != -1)
        ffll_close_model(model_);
}

bool CFuzzyModel::Load(const std::string& name, const std::string& archivePath, ZipFileSystem* index)
{
    if (name.empty() || model_ != -1)
        return false;
    // A failure after this point leaves model_ set: the destructor frees it, and another Load on
    // this object returns false.
    model_ = ffll_new_model();
    if (model_ == -1)
        return false;
    std::vector<unsigned char> bytes;
    if (!ReadWholeEntry(archivePath, name, nullptr, bytes, index))
        return false;
    CMemFileStream stream(bytes.data(), static_cast<int>(bytes.size()));
    if (ffll_load_fcl_stream(model_, &stream) == -1) {
        Log(LogLevel::kInfo, LogTag::kCpp, ConsoleColor::kDefault, "fuzzy model %s does not load : %s\n", name.c_str(),
            ffll_last_error().c_str());
        return false;
    }
    child_ = ffll_new_child(model_);
    if (child_ == -1)
        return false;
    const int count = ffll_get_input_count(model_);
    for (int i = 0; i < count; ++i)
        inputs_[Narrow(ffll_get_input_name(model_, i))] = i;
    outputName_ = Narrow(ffll_get_output_name(model_));
    return true;
}

void CFuzzyModel::SetInput(const std::string& name, float value)
{
    auto found = inputs_.find(name);
    if (found != inputs_.end())
        ffll_set_value(model_, child_, found->second, value);
}

float CFuzzyModel::GetOutput()
{
    return static_cast<float>(ffll_get_output_value(model_, child_));
}

const char* CFuzzyModel::InputName(int index) const
{
    // The table is keyed by name, so an index is found by walking it. The pointer returned belongs
    // to the table's own key.
    for (const auto& input : inputs_)
        if (input.second == index)
            return input.first.c_str();
    return nullptr;
}
