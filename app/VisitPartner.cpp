/*
 * Looks up the visit partner's address and sends messages to it through the IM side. The address
 * is fetched anew for each message, so a changed partner takes effect at once.
 */
#include "app/VisitPartner.h"

#include "app/Neighbours.h"
#include "petrec/PetInfo.h"
#include "im/IMFace.h"

std::string PartnerAddress()
{
    PetInfo partner;
    return Neighbours::IM().PartnerRecord(&partner) ? partner.jid : std::string();
}

void SendToPartner(const char* id, const std::string& payload)
{
    const std::string partner = PartnerAddress();
    if (!partner.empty())
        Neighbours::IM().SendBoxMsg(partner, id, payload);
}
