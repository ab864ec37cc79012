#include "outside/htmlayout/core/RemotePictures.h"

#include <algorithm>

namespace hl {

bool RemotePictures::Ask(const std::string& address, const std::string& reference, bool room)
{
    auto [it, first] = asked_.try_emplace(address);
    Asked& asked = it->second;
    if (!first) {
        if (asked.fetching &&
            std::find(asked.references.begin(), asked.references.end(), reference) == asked.references.end())
            asked.references.push_back(reference);
        return false;
    }
    if (started_ >= max_ || !room)
        return false;
    ++started_;
    asked.fetching = true;
    asked.references.push_back(reference);
    return true;
}

std::vector<std::string> RemotePictures::Ended(const std::string& address)
{
    auto it = asked_.find(address);
    if (it == asked_.end() || !it->second.fetching)
        return {};
    it->second.fetching = false;
    return std::move(it->second.references);
}

void RemotePictures::Clear()
{
    asked_.clear();
    started_ = 0;
}

}  // namespace hl
