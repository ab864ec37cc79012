// The program's own desktop calls, made for real under Wine: the user data they delete and the
// show/hide hot key.
#include <windows.h>

#include <string>

#include "app/ChatDialogProgram.h"
#include "app/ProgramDesktop.h"
#include "app/UIHelper.h"
#include "app/resource.h"
#include "app/tests/ShellFakes.h"
#include "foundation/data/SystemValues.h"
#include "foundation/script/ScriptServer.h"
#include "foundation/sys/SysFiles.h"
#include "petrec/PetInfo.h"
#include "testing/TempFolder.h"
#include "testing/gtest.h"

namespace {

// The program's own desktop calls delete in the data root that the configuration set.
TEST(ProgramDesktopTest, ReloginAndClearBufferReachTheConfiguredDataRoot)
{
    TempFolder temp;
    const std::string root = temp.Path() + "felbix\\";
    CreateDir(root);
    CreateDir(root + "alice");
    temp.WriteFile("felbix\\user.dat", "data");
    temp.WriteFile("felbix\\accounts.dat", "data");
    temp.WriteFile("felbix\\alice\\profile.dat", "data");
    // The framework's table as the configuration filled it.
    struct Configured : ProgramDesktop {
        ScriptValInt* values = nullptr;
        ScriptValInt* SystemValues() override { return values; }
    };
    Configured program;
    ScriptServer script(nullptr);
    script.GetSysValues().SetString(kSysRootFolder, root);
    program.values = &script.GetSysValues();

    program.SwitchToPlaceholderUser();
    EXPECT_FALSE(PathExists(root + "user.dat"));
    EXPECT_TRUE(PathExists(root + "accounts.dat"));

    program.ClearAllUserData();
    EXPECT_FALSE(PathExists(root + "accounts.dat"));
    EXPECT_FALSE(PathExists(root + "alice\\profile.dat"));
}

// The chat dialog sends with the key the settings window wrote into the account's folder under
// the configured data root.
TEST(ChatDialogProgramTest, SendKeyComesFromTheAccountsSettingsFile)
{
    TempFolder temp;
    const std::string root = temp.Path() + "felbix\\";
    CreateDir(root);
    CreateDir(root + "alice");
    temp.WriteFile("felbix\\alice\\uisetting.ini", "[chat]\r\nsendmsgkey=0\r\n");
    ShellLog log;
    Installed<FakeIM> im{log};
    im.hasSession = true;
    im.own.jid = "alice@localhost";
    ScriptServer script(nullptr);
    Installed<FakeDesktop> desktop{log};
    desktop.values = &script.GetSysValues();
    EXPECT_EQ(ChatDialogProgram(nullptr).SendMsgKey(), -1) << "no data root: no settings file";
    script.GetSysValues().SetString(kSysRootFolder, root);
    EXPECT_EQ(ChatDialogProgram(nullptr).SendMsgKey(), 0);
}

// The chat dialog's title names a buddy with a pet by its nick, even an empty one, and one
// without a pet by its account; the chat lines name it by its nick or its address.
TEST(ChatDialogProgramTest, ABuddyIsNamedByItsNickOrItsAccount)
{
    struct Case {
        const char* what;
        const char* nick;
        const char* petName;
        const char16_t* title;
        const char16_t* line;
    };
    const Case cases[] = {
        {"a pet's owner", "阿朋", "豆豆", u"阿朋", u"阿朋"},
        {"a pet's owner without a nick", "", "豆豆", u"", u"pal@localhost"},
        {"neither pet nor nick", "", "", u"pal", u"pal@localhost"},
        {"a nick without a pet", "阿朋", "", u"pal", u"阿朋"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ShellLog log;
        Installed<FakeIM> im{log};
        PetInfo buddy = MakeRecord("pal@localhost", 1);
        buddy.cardTexts[0] = c.petName;
        buddy.cardTexts[1] = c.nick;
        im.roster[7] = buddy;
        std::u16string line, title;
        ASSERT_TRUE(ChatDialogProgram(nullptr).Buddy(7, line, title));
        EXPECT_EQ(title, c.title);
        EXPECT_EQ(line, c.line);
    }
}

TEST(ProgramDesktopTest, StringTableTextsByIdNeverWrapPastSixteenBits)
{
    ProgramDesktop program;
    EXPECT_EQ("Felbix在线", program.LoadString(IDS_TRAY_TIP));
    // An id beyond 16 bits names no text; it must not wrap round to the tray tip.
    EXPECT_EQ("", program.LoadString(0x10000 + IDS_TRAY_TIP));
    EXPECT_EQ("", program.LoadString(-1));
}

TEST(UIHelperHotkey, ShowHotkeyRegistersAndUnregistersOnTheWindow)
{
    HWND window = CreateWindowExA(0, "STATIC", "", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(nullptr, window);
    EXPECT_TRUE(UIHelper::RegisterShowHotkey(window, true));
    EXPECT_TRUE(UIHelper::RegisterShowHotkey(window, true)) << "registering again replaces the key";
    EXPECT_TRUE(UIHelper::RegisterShowHotkey(window, false));
    EXPECT_FALSE(UIHelper::RegisterShowHotkey(window, false));
    DestroyWindow(window);
}

}  // namespace
