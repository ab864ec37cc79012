/*
 * Holds the catalogue of message commands and the helpers that look up, split and check their
 * names. LookupBoxCommand searches the table BoxCommands returns, so a new row there is all a name
 * needs to be found. Looking up and splitting take any string; checking a peer's name is a
 * separate call.
 */
#include "im/BoxMsg.h"

const std::vector<BoxCommandInfo>& BoxCommands()
{
    static const std::vector<BoxCommandInfo> commands = {
        {"PETINFO", BoxCommand::PetInfo, false},
        {"PETINFO.REP", BoxCommand::PetInfoReply, true},
        {"ADDBUDDY.REQ", BoxCommand::AddBuddyRequest, false},
        {"ADDBUDDY.REPOK", BoxCommand::AddBuddyOk, false},
        {"ADDBUDDY.REACHLIMIT", BoxCommand::AddBuddyReachLimit, false},
        {"ADDBUDDY.REPNO", BoxCommand::AddBuddyNo, false},
        {"DROPIN.REQ", BoxCommand::DropInRequest, true},
        {"DROPIN.REPOK", BoxCommand::DropInOk, true},
        {"DROPIN.REPNO", BoxCommand::DropInNo, false},
        {"DROPIN.LEAVE", BoxCommand::DropInLeave, false},
        {"DROPIN.INFO", BoxCommand::DropInInfo, true},
        {"DROPIN.BEH", BoxCommand::DropInBehavior, false},
        {"DROPIN.TBU", BoxCommand::DropInTalkAboutYou, false},
        {"PING", BoxCommand::Ping, false},
        {"PONG", BoxCommand::Pong, false},
        {"PK.REQ", BoxCommand::Pk, false},
        {"PK.REPOK", BoxCommand::Pk, false},
        {"PK.REPNO", BoxCommand::Pk, false},
        {"PK.CHOOSE", BoxCommand::Pk, false},
        {"PK.CHOOSEOK", BoxCommand::Pk, false},
        {"PK.DEFENDER", BoxCommand::Pk, false},
        {"PK.FIGHT", BoxCommand::Pk, false},
        {"PK.TLKPLAYED", BoxCommand::Pk, false},
        {"PK.SHOWSCORE", BoxCommand::Pk, false},
        {"PK.END", BoxCommand::Pk, false},
        {"PK.PKFAILED", BoxCommand::Pk, false},
    };
    return commands;
}

BoxCommand LookupBoxCommand(const std::string& name)
{
    // The whole name must match, case included: "PK.FIGHT" gives Pk, while "ping" and "PK" give
    // Unknown.
    for (const BoxCommandInfo& info : BoxCommands())
        if (name == info.name)
            return info.command;
    return BoxCommand::Unknown;
}

std::vector<std::string> SplitBoxCommand(const std::string& name)
{
    std::vector<std::string> parts;
    size_t start = 0;
    // "PK.REQ" gives "PK", then start is 3; with no further dot the end, 6, stands in for one,
    // "REQ" is added and start 7 ends the loop.
    while (start <= name.size()) {
        size_t dot = name.find('.', start);
        if (dot == std::string::npos)
            dot = name.size();
        if (dot > start)
            parts.push_back(name.substr(start, dot - start));
        start = dot + 1;
    }
    return parts;
}

bool IsValidBoxCommandName(const std::string& name)
{
    if (name.empty() || name.size() > 64)
        return false;
    for (char c : name) {
        // Written out as ranges, so the result does not depend on the locale. Dots alone pass, so
        // a valid name can still split into no parts.
        const bool ok =
            (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' || c == '_';
        if (!ok)
            return false;
    }
    return true;
}
