// The instant-messaging half of what the two-pet session asks, answered over the IM manager. The
// shell derives from it for its own half when it creates the session.
#pragma once

#include <string>

#include "visit/MulticatHost.h"

class im_manager_t;

class IMMulticatHost : public MulticatHost {
public:
    explicit IMMulticatHost(im_manager_t& im) : im_(im) {}

    void SendBoxMsg(const std::string& address, const char* command, const std::string& body) override;
    void FireVisitEvent(const char* event) override;
    std::string GetVisitState() override;
    PetInfo* GetMyInfo() override;
    void PublishMyInfo() override;

protected:
    ~IMMulticatHost() = default;

private:
    im_manager_t& im_;
};
