// The pictures a remote page asks for while they are fetched: each address is fetched once,
// however often and under however many references the page asks for it, and a page has no more
// addresses fetched than its bound.
#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <vector>

namespace hl {

class RemotePictures {
public:
    static constexpr size_t kMaxPictures = 64;

    explicit RemotePictures(size_t maxPictures = kMaxPictures) : max_(maxPictures) {}

    // The page asks for `reference`, which resolves to `address`. True when the address's fetch is
    // to start now: its first ask, within the bound, and `room` (the page's bytes allow another
    // fetch). An address asked before is never fetched again for this page; one refused stays so.
    bool Ask(const std::string& address, const std::string& reference, bool room);
    // The address's fetch ended: the references that asked for it while it was on its way, each
    // once. Empty for an address that was not on its way.
    std::vector<std::string> Ended(const std::string& address);
    // A new page: nothing asked, nothing counted.
    void Clear();

private:
    struct Asked {
        bool fetching = false;
        std::vector<std::string> references;
    };
    size_t max_;
    size_t started_ = 0;
    std::map<std::string, Asked> asked_;
};

}  // namespace hl
