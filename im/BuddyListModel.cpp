/*
 * Pure decisions behind the buddy list's rows and menus, free of windows and of changing shared
 * state. The list copies the roster into a vector, has it sorted here, then asks for each buddy's
 * groups, tip, picture and class. A menu command comes back as a description of what to queue, and
 * the caller does the queueing. Presence 0 means offline throughout.
 */
#include "im/BuddyListModel.h"

#include <algorithm>
#include <cstring>

namespace BuddyList {

const char kNoGroup[] = "无分组";

namespace {

// Folds only the ASCII letters, so the result does not hang on the locale: 'D' (68) becomes 68 +
// 32 = 100, 'd'. The lengths are compared first, which keeps the index valid in both texts.
bool SameNoCase(const std::string& a, const char* b)
{
    const size_t n = std::strlen(b);
    if (a.size() != n)
        return false;
    for (size_t i = 0; i < n; ++i) {
        const unsigned char x = static_cast<unsigned char>(a[i]);
        const unsigned char y = static_cast<unsigned char>(b[i]);
        if ((x >= 'A' && x <= 'Z' ? x + 32 : x) != (y >= 'A' && y <= 'Z' ? y + 32 : y))
            return false;
    }
    return true;
}

struct SortCommand {
    const char* name;
    int kind;
};
constexpr SortCommand kSortCommands[] = {{"sortbypettype", kByPetType},
                                         {"sortbypetlevel", kByExp},
                                         {"sortbypetnick", kByPetName},
                                         {"sortbyusernick", kByNick}};

}  // namespace

// The sort is stable: buddies with equal keys keep the order they came in, so a caller filling the
// vector from the id-ordered roster map gets ties by ascending id. The comparisons must stay
// strict, since std::stable_sort needs a strict weak ordering.
void SortBuddies(std::vector<BuddyInfo>& buddies, int kind)
{
    // std::string compares bytes as unsigned values: GBK texts sort by their byte order.
    auto by = [&](auto key) {
        std::stable_sort(buddies.begin(), buddies.end(),
                         [&](const BuddyInfo& a, const BuddyInfo& b) { return key(a, b); });
    };
    switch (kind) {
    case kByPetType: by([](const BuddyInfo& a, const BuddyInfo& b) { return a.petType < b.petType; }); break;
    case kByExp: by([](const BuddyInfo& a, const BuddyInfo& b) { return a.experience < b.experience; }); break;
    case kByPetName: by([](const BuddyInfo& a, const BuddyInfo& b) { return a.PetName() < b.PetName(); }); break;
    case kByNick: by([](const BuddyInfo& a, const BuddyInfo& b) { return a.OwnerNick() < b.OwnerNick(); }); break;
    // Takes kByStatusText and any unknown kind. Descending order puts an empty status text last,
    // because an empty string is less than every other.
    default: by([](const BuddyInfo& a, const BuddyInfo& b) { return a.StatusText() > b.StatusText(); }); break;
    }
}

int SortKindOfCommand(const std::string& name)
{
    for (const SortCommand& command : kSortCommands)
        if (SameNoCase(name, command.name))
            return command.kind;
    return -1;
}

// Never returns an empty list: a buddy without groups would otherwise get no row at all. A buddy
// in two groups yields two rows.
std::vector<std::string> GroupsOf(const BuddyInfo& buddy)
{
    if (buddy.groups.empty())
        return {kNoGroup};
    return buddy.groups;
}

const char* StatusPicture(const BuddyInfo& buddy)
{
    if (buddy.presence == 0)
        return "images\\friendlist\\offlinestatus.png";
    struct Picture {
        const char* word;
        const char* file;
    };
    static const Picture kPictures[] = {{"游戏", "images\\friendlist\\game.png"},
                                        {"工作", "images\\friendlist\\job.png"},
                                        {"练习", "images\\friendlist\\train.png"},
                                        {"上课", "images\\friendlist\\study.png"}};
    const std::string& text = buddy.StatusText();
    // Table order decides, not the position in the text: a status holding both the first and the
    // last word gets game.png.
    for (const Picture& picture : kPictures) {
        // At character boundaries: a trail byte of GBK may equal a lead byte of the word.
        const std::string word = picture.word;
        // The bound is written as a sum because the sizes are unsigned: text.size() - word.size()
        // would wrap round for a text shorter than the word.
        for (size_t i = 0; i + word.size() <= text.size();) {
            if (text.compare(i, word.size(), word) == 0)
                return picture.file;
            // A byte from 0x81 up starts a two-byte character, so 0xD3 steps by 2 and 'a' by 1. A
            // lead byte that ends the text steps by 1.
            i += static_cast<unsigned char>(text[i]) >= 0x81 && i + 1 < text.size() ? 2 : 1;
        }
    }
    return "images\\friendlist\\normal.png";
}

const char* PetPictureClass(int petType)
{
    static const char* const kClasses[] = {"catboy", "catgirl", "dogboy", "doggirl", "cowboy", "cowgirl"};
    // The bound 6 is the table's length and must grow with it; -1 and 6 both give "catboy".
    return petType >= 0 && petType < 6 ? kClasses[petType] : "catboy";
}

std::string AccountOf(const std::string& jid)
{
    // Without an '@', find gives npos and substr returns the whole address.
    return jid.substr(0, jid.find('@'));
}

std::string RowTitle(const BuddyInfo& buddy)
{
    if (buddy.presence == 0)
        return "离线";
    // Nick "Ann", address "1234@host" and signature "hi" give "Ann (1234) - hi"; without a
    // signature the tip ends at the bracket.
    std::string title = buddy.OwnerNick() + " (" + AccountOf(buddy.jid) + ")";
    if (!buddy.Signature().empty())
        title += " - " + buddy.Signature();
    return title;
}

MenuAction ActionForMenuCommand(const std::string& command, int userId, const BuddyInfo* buddy)
{
    MenuAction action;
    // A row whose buddy left the roster since the last rebuild does nothing.
    if (userId == 0 || buddy == nullptr || command.empty())
        return action;
    struct Row {
        const char* word;
        int type;
    };
    static const Row kRows[] = {{"viewbuddystatus", 8}, {"dropin", 1}, {"give", 8}, {"chat", 1}, {"delfriend", 8}};
    for (const Row& row : kRows) {
        if (!SameNoCase(command, row.word))
            continue;
        // Chat needs an online buddy: for an offline one the action stays empty and nothing is
        // queued.
        if (SameNoCase(command, "chat") && buddy->presence == 0)
            return action;
        // The name is taken from the table, not from the page, so "GIVE" is queued as "give".
        action.command = QueuedCommand{row.word, row.type, userId};
        action.refreshAfterDelete = SameNoCase(command, "delfriend");
        return action;
    }
    return action;
}

}  // namespace BuddyList
