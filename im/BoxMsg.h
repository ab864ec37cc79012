// The program messages clients send each other over IM: a command name ("DROPIN.REQ", "PK.FIGHT",
// ...) and a payload, carried as the element "BOXMSG" whose attribute "ID" is the command and whose
// text is the Base64 of the payload.
#pragma once

#include <string>
#include <vector>

// Every command the client knows, by the part that handles it.
enum class BoxCommand {
    Unknown,
    PetInfo,             // "PETINFO": asks for the pet record; empty payload
    PetInfoReply,        // "PETINFO.REP": the own record (EncodePetInfo)
    AddBuddyRequest,     // "ADDBUDDY.REQ"
    AddBuddyOk,          // "ADDBUDDY.REPOK"
    AddBuddyReachLimit,  // "ADDBUDDY.REACHLIMIT"
    AddBuddyNo,          // "ADDBUDDY.REPNO": never sent; ignored
    DropInRequest,       // "DROPIN.REQ": the guest's record
    DropInOk,            // "DROPIN.REPOK": the host's record
    DropInNo,            // "DROPIN.REPNO"
    DropInLeave,         // "DROPIN.LEAVE"
    DropInInfo,          // "DROPIN.INFO": the sender's changed record
    DropInBehavior,      // "DROPIN.BEH": a serialised behaviour for the two-pet session
    DropInTalkAboutYou,  // "DROPIN.TBU"
    Ping,                // "PING": the guest, every 50 s of a visit
    Pong,                // "PONG": the host's answer
    Pk,                  // "PK.*": the fight messages of the two-pet sessions
};

struct BoxCommandInfo {
    const char* name;
    BoxCommand command;
    // Whether the command's payload is a pet record.
    bool carriesPetInfo;
};

// The catalogue, the fight messages last ("PK.REQ" ... "PK.PKFAILED").
const std::vector<BoxCommandInfo>& BoxCommands();
// The command of a whole name; any "PK." name of the catalogue is Pk.
BoxCommand LookupBoxCommand(const std::string& name);
// The name split at '.', empty parts dropped.
std::vector<std::string> SplitBoxCommand(const std::string& name);

// A command name as a peer may send it: 1 to 64 characters of letters, digits, '.' and '_'.
bool IsValidBoxCommandName(const std::string& name);
