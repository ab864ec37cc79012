/*
 * Scans once for the separator and cuts a token at each; "a;;b" gives "a", "" and "b". The caller
 * gets a copy of tokens_.
 */
#include "foundation/core/CTokenizer.h"

namespace PublicLib {

std::vector<std::string> CTokenizer::Split(const std::string& text, char separator)
{
    tokens_.clear();
    size_t start = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == separator) {
            tokens_.emplace_back(text, start, i - start);
            start = i + 1;
        }
    }
    if (start < text.size())
        tokens_.emplace_back(text, start, std::string::npos);
    return tokens_;
}

}  // namespace PublicLib
