/*
 * Supplies the chat windows with names, settings, colours and a stored window position, and
 * carries their messages out. Identity and visit data are read from the IM server at each call, so
 * nothing goes stale here. Names are converted from GBK to UTF-16 for display, and typed text from
 * UTF-16 to UTF-8 for sending. Drawing goes through ui_, commands through the dispatcher of the
 * running MainServer, and both are tested for null first.
 */
#include "app/ChatDialogProgram.h"

#include <vector>

#include "app/DesktopFace.h"
#include "app/MainServer.h"
#include "app/Neighbours.h"
#include "app/UserIdFromJid.h"
#include "userdata/UISettings.h"
#include "foundation/core/CmdDispatcher.h"
#include "foundation/core/CmdObject.h"
#include "foundation/data/SystemValues.h"
#include "foundation/script/ScriptValInt.h"
#include "foundation/sys/RegistryValue.h"
#include "foundation/sys/SysUtil.h"
#include "petrec/PetInfo.h"
#include "im/IMFace.h"
#include "ui/WTLUIServer.h"

namespace {

// Calls the system twice, first for the length and then for the text. A failed conversion gives
// length 0 and so an empty string.
std::u16string FromCodePage(const std::string& text, UINT codePage)
{
    if (text.empty())
        return std::u16string();
    int n = MultiByteToWideChar(codePage, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    // The extra element keeps the vector from being empty, so data() is valid even for length 0.
    std::vector<WCHAR> wide(static_cast<size_t>(n > 0 ? n : 0) + 1, 0);
    if (n > 0)
        MultiByteToWideChar(codePage, 0, text.data(), static_cast<int>(text.size()), wide.data(), n);
    // Windows wide characters are 16 bits, the same width as char16_t. The length is passed
    // explicitly, so embedded zeros survive.
    return std::u16string(reinterpret_cast<const char16_t*>(wide.data()), static_cast<size_t>(n > 0 ? n : 0));
}

// Names in the program are GBK.
std::u16string Gbk(const std::string& text)
{
    return FromCodePage(text, 936);
}

std::string Utf8(const std::u16string& text)
{
    const auto* wide = reinterpret_cast<const WCHAR*>(text.data());
    int n = WideCharToMultiByte(CP_UTF8, 0, wide, static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<size_t>(n > 0 ? n : 0), '\0');
    if (n > 0)
        WideCharToMultiByte(CP_UTF8, 0, wide, static_cast<int>(text.size()), &out[0], n, nullptr, nullptr);
    return out;
}

const char kPlacementPath[] = "Software\\felbix\\chat";

}  // namespace

bool ChatDialogProgram::IsLoggedIn()
{
    return Neighbours::IM().IsLoggedIn();
}

// Zero stands for having no own record.
int ChatDialogProgram::OwnUserId()
{
    const PetInfo* own = Neighbours::IM().OwnRecord();
    return own != nullptr ? UserIdFromJid(own->jid) : 0;
}

std::u16string ChatDialogProgram::OwnName()
{
    const PetInfo* own = Neighbours::IM().OwnRecord();
    if (own == nullptr)
        return std::u16string();
    // An empty nick falls back to the full jid.
    return Gbk(own->OwnerNick().empty() ? own->jid : own->OwnerNick());
}

// Both names stay untouched when the buddy is unknown. Without a pet, the jid "1234@host" gives
// the title "1234"; a jid without "@" is used whole, because substr then takes everything.
bool ChatDialogProgram::Buddy(int userId, std::u16string& lineName, std::u16string& titleName)
{
    PetInfo buddy;
    if (!Neighbours::IM().FindBuddyRecord(userId, &buddy))
        return false;
    lineName = Gbk(buddy.OwnerNick().empty() ? buddy.jid : buddy.OwnerNick());
    // A buddy without a pet is named by its account; one with a pet by its nick, even an empty one.
    titleName = Gbk(buddy.PetName().empty() ? buddy.jid.substr(0, buddy.jid.find('@')) : buddy.OwnerNick());
    return true;
}

// With no partner record, returns false and leaves the outputs as they were.
bool ChatDialogProgram::Partner(int& userId, std::u16string& nick)
{
    PetInfo partner;
    if (!Neighbours::IM().PartnerRecord(&partner))
        return false;
    userId = UserIdFromJid(partner.jid);
    nick = Gbk(partner.OwnerNick());
    return true;
}

std::string ChatDialogProgram::VisitState()
{
    return Neighbours::IM().GetVisitState();
}

// Chat travels as UTF-8, as it arrives.
bool ChatDialogProgram::SendChat(int userId, const std::string& address, const std::u16string& text)
{
    return Neighbours::IM().SendChat(userId, Utf8(text), address);
}

// Builds the settings anew at each call, so a key changed meanwhile is picked up. Parts that are
// not available yet keep their default in places.
int ChatDialogProgram::SendMsgKey()
{
    UserDataPlaces places;
    places.programFolder = GetExeDir();
    // The settings window writes the key into the account's folder under the data root.
    if (ScriptValInt* values = Neighbours::Desktop().SystemValues())
        places.dataRoot = values->GetString(kSysRootFolder, "");
    if (const PetInfo* own = Neighbours::IM().OwnRecord())
        places.accountName = own->jid.substr(0, own->jid.find('@'));
    return UISettings(places).GetSendMsgKey();
}

void ChatDialogProgram::DispatchCommand(const char* name, int type, const int* param10)
{
    MainServer* server = MainServer::Instance();
    CmdDispatcher* dispatcher = server != nullptr ? server->GetFramework().GetCmdDispatcher() : nullptr;
    if (dispatcher == nullptr)
        return;
    // Created only once a dispatcher is known to exist, so the early return leaves no object
    // behind.
    auto* command = new CmdObject(name, type);
    // Slot 10 is filled only when the caller passes a value; a null pointer leaves it unset, which
    // differs from passing 0.
    if (param10 != nullptr)
        command->SetInt(10, *param10);
    dispatcher->OnCmd(command);
}

// White stands in until there is a UI server.
COLORREF ChatDialogProgram::Colour(int index)
{
    return ui_ != nullptr ? ui_->GetColor(index) : RGB(255, 255, 255);
}

void ChatDialogProgram::DrawIcon(HDC dc, const RECT* rect, int image, bool grey)
{
    if (ui_ != nullptr)
        ui_->DrawIcon(dc, rect, image, grey);
}

// The caller may use the placement only on true: the output is already overwritten when the size
// test fails.
bool ChatDialogProgram::ReadPlacement(WINDOWPLACEMENT& placement)
{
    RegUtil::registry_binary<WINDOWPLACEMENT> value(kPlacementPath, HKEY_LOCAL_MACHINE);
    if (!value.Exists())
        return false;
    placement = value.Read();
    // Windows requires the structure's own size in this field, so the stored value is not relied
    // on.
    placement.length = sizeof(placement);
    // Rejects an empty or inverted rectangle: left 100 and right 100 would give a window without
    // width.
    return placement.rcNormalPosition.right > placement.rcNormalPosition.left &&
           placement.rcNormalPosition.bottom > placement.rcNormalPosition.top;
}
