// What the buddy list shows, without windows: the order of the rows by sort kind, the groups a
// buddy's rows go into, the status picture and picture class of a row, the texts of its tip, and
// what a row's menu command asks of the shell.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "petrec/PetInfo.h"

namespace BuddyList {

// Sort kinds: pet type, experience, pet name, nick (ascending), status text (descending, the
// default: buddies with a status line, the online ones, come first).
enum SortKind { kByPetType = 0, kByExp = 1, kByPetName = 2, kByNick = 3, kByStatusText = 4 };
constexpr int kDefaultSort = kByStatusText;

// The group of buddies without a roster group.
extern const char kNoGroup[];

void SortBuddies(std::vector<BuddyInfo>& buddies, int kind);
// The sort kind of a menu item name ("sortbypettype" …, without case); -1 for another name.
int SortKindOfCommand(const std::string& name);
// The groups the buddy's rows go into, one row per group, the first roster group first.
std::vector<std::string> GroupsOf(const BuddyInfo& buddy);
// The page picture of the row's status (online: by the status text; offline: the offline one).
const char* StatusPicture(const BuddyInfo& buddy);
// The style class of a pet type's picture ("catboy" for an unknown type).
const char* PetPictureClass(int petType);
// The account part of an IM address: the text before '@'.
std::string AccountOf(const std::string& jid);
// The row's tip: "nick (account)" and " - signature" when there is one; "离线" offline.
std::string RowTitle(const BuddyInfo& buddy);

// A command the row's menu asks the shell for: its name, its type and parameter 10.
struct QueuedCommand {
    std::string name;
    int type = 0;
    int userId = 0;
};

// What a menu command on the buddy of that user id does: the command to queue (empty name when
// none) and whether the list is rebuilt afterwards because the buddy goes. `buddy` is the
// buddy's roster record, null when it left the roster.
struct MenuAction {
    QueuedCommand command;
    bool refreshAfterDelete = false;
};
MenuAction ActionForMenuCommand(const std::string& command, int userId, const BuddyInfo* buddy);

}  // namespace BuddyList
