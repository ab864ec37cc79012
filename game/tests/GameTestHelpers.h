// What the game windows' tests share beside the recording shell: the replies heard on the
// dispatcher, the loop that polls the game client and the thread's messages, and reading a page's
// elements back as text.
#pragma once

#include <windows.h>

#include <cstddef>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "foundation/core/TextConv.h"
#include "foundation/data/CTextRes.h"
#include "game/tests/GameShellFake.h"
#include "net/CBusinessInterface.h"
#include "net/ProtocolDispatcher.h"
#include "outside/htmlayout/DomElement.h"
#include "testing/WaitFor.h"
#include "testing/gtest.h"
#include "ui/HtmlWindowSupport.h"
#include "ui/tests/HtmlWindowFixture.h"
#include "world/tables/ItemTables.h"

namespace game_test {

#ifdef FELBIX_ITEM_TABLE
// The sample item table, as the program reads it (GBK texts).
inline std::map<int, ItemInfo> SampleItems()
{
    std::ifstream in(FELBIX_ITEM_TABLE, std::ios::binary);
    const std::string utf8((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string gbk;
    Utf8ToAnsi(utf8.c_str(), gbk);
    std::map<int, ItemInfo> items;
    ParseItemTable(gbk, items);
    return items;
}
#endif

// Every reply, left for the receivers registered after it.
class ReplyLog : public ProtocolDispatcher::ProtocolHandle {
public:
    bool OnProtocol(int replyId, int result) override
    {
        heard.emplace_back(replyId, result);
        return false;
    }
    size_t Count(int replyId) const
    {
        size_t n = 0;
        for (const auto& reply : heard)
            n += reply.first == replyId;
        return n;
    }
    bool Heard(int replyId) const { return Count(replyId) > 0; }
    bool Heard(int replyId, int result) const
    {
        for (const auto& reply : heard)
            if (reply.first == replyId && reply.second == result)
                return true;
        return false;
    }
    std::vector<std::pair<int, int>> heard;
};

// The text of a table of the data folder's config.zip as the program reads it (the packer wrote it
// in GBK and protected it); empty when it cannot be read.
inline std::string PackedTableText(const char* entry)
{
    try {
        CTextRes table("config.zip", entry);
        std::string text = table.GetText();
        table.Release();
        return text;
    } catch (const char*) {
        return std::string();
    }
}

// One turn of the loop: the game client's sockets, then the thread's messages.
inline void PumpClient(GameShellFake& shell)
{
    shell.client->Poll();
    ui_test::Pump();
}

// Turns the loop until done (true) or the polling helper gives up (false).
inline bool UntilClient(GameShellFake& shell, const std::function<bool()>& done)
{
    return felbix_test::WaitUntil(done, [&shell] { PumpClient(shell); });
}

// The first element with that id on the page, in document order; null when none.
// The account logged in with its pet selected, as pet selection leaves it; replies is a log
// registered before the client's replies come.
inline void SelectPetOf(GameShellFake& shell, const ReplyLog& replies, const char* account, const char* password,
                        int roleId)
{
    shell.ConnectGameServer();
    shell.client->Login(account, password, "felbix-test", 1);
    ASSERT_TRUE(UntilClient(shell, [&] { return replies.Count(kRepLogin) > 0; }));
    ASSERT_TRUE(shell.client->GetRoles());
    ASSERT_TRUE(UntilClient(shell, [&] { return replies.Count(kRepGetRoles) > 0; }));
    ASSERT_TRUE(shell.client->SelectRole(roleId));
    ASSERT_TRUE(UntilClient(shell, [&] { return shell.client->selectedRole != nullptr; }));
}

inline HELEMENT FirstById(HWND page, const char* id)
{
    HELEMENT root = nullptr;
    HTMLayoutGetRootElement(page, &root);
    std::vector<HELEMENT> found;
    CollectElementsById(found, root, id);
    return found.empty() ? nullptr : found[0];
}

// The element's text; "<missing>" without an element, so a lost element reads plainly in a failure.
inline std::string TextOf(HELEMENT e)
{
    if (!e)
        return "<missing>";
    std::string out;
    WideToAnsi(htmlayout::dom::element(e).text().c_str(), out);
    return out;
}

// The attribute's value; empty without the element or the attribute.
inline std::string AttributeOf(HELEMENT e, const char* name)
{
    const wchar_t* value = e ? htmlayout::dom::element(e).get_attribute(name) : nullptr;
    std::string out;
    if (value)
        WideToAnsi(reinterpret_cast<const char16_t*>(value), out);
    return out;
}

}  // namespace game_test
