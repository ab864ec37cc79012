/*
 * Passes the instant-messaging requests of a visit straight on to the IM manager and hands its
 * answers back unchanged.
 */
#include "visit/IMMulticatLinks.h"

#include "im/im_manager_t.h"

void IMMulticatLinks::SendBoxMsg(const std::string& address, const char* command, const std::string& body)
{
    im_.SendBoxMsg(address, command, body);
}

void IMMulticatLinks::FireVisitEvent(const char* event)
{
    // A null event name ends here without reaching the manager.
    if (event != nullptr)
        im_.FireVisitEvent(event);
}

std::string IMMulticatLinks::GetVisitState()
{
    return im_.GetVisitState();
}

PetInfo* IMMulticatLinks::GetMyInfo()
{
    return im_.GetMyInfo();
}

void IMMulticatLinks::PublishMyInfo()
{
    im_.PublishMyInfo();
}
