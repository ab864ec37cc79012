/*
 * Forwards the session's instant-messaging requests to the IM manager, held by reference, so the
 * manager has to outlive this object.
 */
#include "visit/IMMulticatHost.h"

#include "im/im_manager_t.h"

void IMMulticatHost::SendBoxMsg(const std::string& address, const char* command, const std::string& body)
{
    im_.SendBoxMsg(address, command, body);
}

void IMMulticatHost::FireVisitEvent(const char* event)
{
    // A null event name is dropped and never reaches the manager.
    if (event != nullptr)
        im_.FireVisitEvent(event);
}

std::string IMMulticatHost::GetVisitState()
{
    return im_.GetVisitState();
}

PetInfo* IMMulticatHost::GetMyInfo()
{
    return im_.GetMyInfo();
}

void IMMulticatHost::PublishMyInfo()
{
    im_.PublishMyInfo();
}
