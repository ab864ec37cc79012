// The pictures a remote page asks for while they are fetched: each address is fetched once,
// however often and under however many references the page asks for it, and a page has no more
// addresses fetched than its bound. A fetch is never started twice for one address while it is
// on its way, not even for the next page.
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
    // An address whose fetch for an earlier page is still on its way is taken over by this page
    // (counted as its first ask, within the bound and `room`) and not started again.
    bool Ask(const std::string& address, const std::string& reference, bool room);
    // The address's fetch ended: the references of this page that asked for it while it was on
    // its way, each once. Empty for an address that was not on its way for this page (its bytes
    // are then nothing of this page's).
    std::vector<std::string> Ended(const std::string& address);
    // A new page, the fetches of the last one cancelled: nothing asked, nothing counted.
    void Clear();
    // A new page while fetches of the last one are still on their way: nothing asked, nothing
    // counted, but those fetches are remembered until they end, so that the page that asks for
    // one of them waits for it rather than starting another.
    void NewPage();

private:
    struct Asked {
        bool onItsWay = false;  // a fetch started (for this page or an earlier one) and not ended
        bool asked = false;     // this page asked for it
        bool taken = false;     // within this page's bound: its references hear of the end
        std::vector<std::string> references;
    };
    size_t max_;
    size_t started_ = 0;
    std::map<std::string, Asked> asked_;
};

}  // namespace hl
