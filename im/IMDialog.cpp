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

void IMDialog::Close()
{
    if (IMServer* hub = IMServer::Instance())
        hub->CloseDialog(this);
}

std::string IMDialog::LineName(const IMMsg& message, const std::string& knownName, const std::string& systemName)
{
    if (!knownName.empty())
        return knownName;
    const std::string sender = message.GetSenderAddress();
    return sender.empty() ? systemName : sender;
}
