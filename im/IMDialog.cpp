#include "im/IMDialog.h"

#include "im/IMMsg.h"
#include "im/IMServer.h"

bool IMDialog::Notify(IMMsg* message)
{
    ShowMessage(message);
    return false;
}

bool IMDialog::TakeMessage(IMMsg* message)
{
    return message != nullptr && message->GetKind() == kind && message->GetPeerId() == peerId;
}

bool IMDialog::ShowMessage(IMMsg*)
{
    return false;
}

void IMDialog::OnConnectionChanged(bool, const std::u16string&) {}

void IMDialog::Close()
{
    if (IMServer* hub = IMServer::Instance())
        hub->CloseDialog(this);
}

std::string IMDialog::LineName(const IMMsg& message, const std::string& knownName, const std::string& systemName)
{
    // Only a line from outside the roster carries its address: a user id (a checksum) that happens
    // to equal a buddy's must not lend the stranger the buddy's name.
    const std::string sender = message.GetSenderAddress();
    if (!sender.empty())
        return sender;
    return knownName.empty() ? systemName : knownName;
}
