/*
 * Carries out a talk script's "command" line, whose first argument names the action. Pet centre
 * words become dialog commands, posted only after a handler has agreed to take them, and
 * "acceptnewfriend" answers a waiting buddy request. Everything else, including a line for another
 * actor, is answered with false.
 */
#include "app/DBExecutorTLK.h"

#include "foundation/core/Log.h"
#include "foundation/core/WindowTypes.h"

#include <cstdio>

#include "app/CommandWords.h"
#include "app/Neighbours.h"
#include "im/IMFace.h"
#include "foundation/core/CmdDispatcher.h"
#include "foundation/core/CmdObject.h"
#include "foundation/core/ConsoleColor.h"

namespace {

// The pet centre's package tabs and shops, and the skill page.
const char* const kPetCentreWords[] = {
    "package",  "yigui",   "riyongpin", "touzhi",  "juben",   "wuchan",      "peifang",     "zhawu",
    "hospital", "grocery", "pkshop",    "toggery", "vipshop", "blackmarket", "skillassign",
};

constexpr int kOwnPet = 1;

// Compares exactly, unlike the command handlers: "Grocery" is not found here.
bool IsPetCentreWord(const std::string& word)
{
    for (const char* known : kPetCentreWords)
        if (word == known)
            return true;
    return false;
}

// Reads the first argument unasked, so the caller must have ruled out an empty list.
void PrintLine(const std::vector<std::string>& arguments)
{
    Log(LogLevel::kInfo, LogTag::kTlk, ConsoleColor::kBrightGreen, "executing cmd %s, %i parameters : \n",
        arguments[0].c_str(), static_cast<int>(arguments.size()));
    Log(LogLevel::kInfo, LogTag::kTlk, ConsoleColor::kBrightGreen, "%s", "");
    for (size_t i = 1; i < arguments.size(); ++i)
        Log(LogLevel::kInfo, LogTag::kNone, ConsoleColor::kBrightGreen, "%s ", arguments[i].c_str());
    Log(LogLevel::kInfo, LogTag::kNone, ConsoleColor::kBrightGreen, "\n");
}

}  // namespace

bool DBExecutorTLK::Execute(const std::string& word, int actor, const std::vector<std::string>& arguments, std::string&)
{
    if (word != "command" || actor != kOwnPet || arguments.empty())
        return false;
    PrintLine(arguments);
    const std::string& first = arguments[0];
    if (IsPetCentreWord(first)) {
        CmdDispatcher* dispatcher = CommandDispatcher();
        // A posted command brings back no answer, so the handlers are asked beforehand. The script
        // thus learns of a refusal, such as CmdHandleDialog's while there is no own avatar.
        if (dispatcher == nullptr || !dispatcher->NotifyHandlers(first.c_str(), kCmdDialog))
            return false;
        dispatcher->PostCmd(new CmdObject(first.c_str(), kCmdDialog));
        return true;
    }
    // The arguments "acceptnewfriend", "pet7", "ok" send ADDBUDDY.REPOK to pet7 at the own realm.
    // Any third argument other than exactly "ok" counts as a refusal and sends ADDBUDDY.REPNO.
    if (first == "acceptnewfriend" && arguments.size() == 3 && !arguments[1].empty() && !arguments[2].empty()) {
        const std::string address = arguments[1] + "@" + Neighbours::IM().Realm();
        // A script may only answer a request that this user really sent.
        if (!Neighbours::IM().HasPendingBuddyRequest(address))
            return false;
        Neighbours::IM().SendBoxMsg(address, arguments[2] == "ok" ? "ADDBUDDY.REPOK" : "ADDBUDDY.REPNO", std::string());
        return true;
    }
    return false;
}
