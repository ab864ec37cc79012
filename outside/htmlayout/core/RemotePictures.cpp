/*
 * Decides which picture addresses need a fetch and keeps the references waiting for each. Ask
 * returns true when the caller has to start one, and Ended hands the references back once it is
 * over. Between resets an address is taken on at most once, and no more than max_ are.
 */
#include "outside/htmlayout/core/RemotePictures.h"

#include <algorithm>

namespace hl {

bool RemotePictures::Ask(const std::string& address, const std::string& reference, bool room)
{
    Asked& asked = asked_[address];
    if (asked.asked) {
        if (asked.onItsWay && asked.taken &&
            std::find(asked.references.begin(), asked.references.end(), reference) == asked.references.end())
            asked.references.push_back(reference);
        return false;
    }
    // Marked before the limit is checked, so an address refused for want of room stays refused
    // until a reset.
    asked.asked = true;
    if (started_ >= max_ || !room)
        return false;
    ++started_;
    asked.taken = true;
    asked.references.push_back(reference);
    // A fetch left running by an earlier page serves this ask too; it still counts towards max_.
    if (asked.onItsWay)
        return false;
    asked.onItsWay = true;
    return true;
}

std::vector<std::string> RemotePictures::Ended(const std::string& address)
{
    auto it = asked_.find(address);
    if (it == asked_.end() || !it->second.onItsWay)
        return {};
    Asked& asked = it->second;
    asked.onItsWay = false;
    std::vector<std::string> references;
    if (asked.taken)
        references = std::move(asked.references);
    asked.references.clear();
    // A fetch of an earlier page's that this page has not asked for: an ask after this starts afresh.
    if (!asked.asked)
        asked_.erase(it);
    return references;
}

void RemotePictures::Clear()
{
    asked_.clear();
    started_ = 0;
}

void RemotePictures::NewPage()
{
    for (auto it = asked_.begin(); it != asked_.end();) {
        if (!it->second.onItsWay) {
            it = asked_.erase(it);
            continue;
        }
        it->second.asked = false;
        it->second.taken = false;
        it->second.references.clear();
        ++it;
    }
    started_ = 0;
}

}  // namespace hl
