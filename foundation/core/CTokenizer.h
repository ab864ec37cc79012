// Cuts a reply body or a list field into its fields at one separator. Inner empty fields stay;
// an empty last field is dropped ("a;" gives one token, "a;;" two).
#pragma once

#include <string>
#include <vector>

namespace PublicLib {

class CTokenizer {
public:
    CTokenizer() = default;
    virtual ~CTokenizer() = default;

    // The tokens of the text; they also stay in the object until the next split.
    std::vector<std::string> Split(const std::string& text, char separator);

private:
    std::vector<std::string> tokens_;
};

}  // namespace PublicLib
