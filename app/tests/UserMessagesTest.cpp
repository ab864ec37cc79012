// Texts of "data\ERRORMSG.ini" (the packed sample beside the program, GBK) reach the message box;
// tips come from the data folder of the system value table.
#include <windows.h>

#include <string>
#include <vector>

#include "app/UserMessages.h"
#include "app/tests/ShellFakes.h"
#include "foundation/script/ScriptServer.h"
#include "foundation/script/ScriptValInt.h"
#include "foundation/data/SystemValues.h"
#include "testing/gtest.h"

namespace {

TEST(UserMessages, ErrorTextsReachTheMessageBoxInGBK)
{
    ShellLog log;
    Installed<FakeIM> im{log};
    EXPECT_EQ(ShowErrorMessage(""), 0);
    EXPECT_EQ(ShowErrorMessage(nullptr), 0);
    EXPECT_TRUE(im.messages.empty());

    EXPECT_EQ(ShowErrorMessage("IDS_ERROR_CANNOTSTART"), 21);
    ASSERT_EQ(im.messages.size(), 1u);
    // Narrow literals are GBK, as the packed file is.
    EXPECT_EQ(im.messages[0], "程序无法启动，请重新安装。");
    EXPECT_EQ(im.messages[0].size(), 26u);

    // A key that the file lacks still shows its (empty) box.
    EXPECT_EQ(ShowErrorMessage("IDS_NO_SUCH_KEY"), 15);
    ASSERT_EQ(im.messages.size(), 2u);
    EXPECT_EQ(im.messages[1], "");

    ShowMessageText("直接的文字");
    EXPECT_EQ(im.messages.back(), "直接的文字");
}

TEST(UserMessages, TipsComeFromTheDataFolderAndAreCut)
{
    EXPECT_EQ(GetTipText("IDS_TIP_WELCOME"), "欢迎回来！");
    EXPECT_EQ(GetTipText("IDS_NO_SUCH_TIP"), "");
    // The tips the program says have their texts in the sample, with their arguments' places.
    EXPECT_EQ(GetTipText("IDS_TIP_ADDEDASBUDDY"), "%s，%s 和你成为好友啦！");
    EXPECT_EQ(GetTipText("IDS_TIP_ADDBUDDYFAILED"), "好友已经有 %d 个了，加不了新的好友啦。");

    char temp[MAX_PATH] = {};
    GetTempPathA(sizeof(temp), temp);
    const std::string folder = std::string(temp) + "felbix-tips-test\\";
    CreateDirectoryA(folder.c_str(), nullptr);
    const std::string file = folder + "ERRORMSG.ini";
    const std::string longTip(300, 'x');
    ASSERT_TRUE(WritePrivateProfileStringA("TIPS", "LONG", longTip.c_str(), file.c_str()));
    {
        ScriptServer script(nullptr);
        script.GetSysValues().SetString(kSysDataFolder, folder);
        ShellLog log;
        Installed<FakeDesktop> desktop{log};
        desktop.values = &script.GetSysValues();
        EXPECT_EQ(GetTipText("LONG"), std::string(254, 'x'));
        EXPECT_EQ(GetTipText("IDS_TIP_WELCOME"), "");
    }
    DeleteFileA(file.c_str());
    RemoveDirectoryA(folder.c_str());
}

TEST(UserMessages, ThePetMessageGoesToThePetsBehaviour)
{
    ShellLog log;
    Installed<FakeBehavior> behavior{log};
    EXPECT_TRUE(ShowPetMessage("主人，你好！"));
    EXPECT_TRUE(ShowPetMessage(nullptr));
    EXPECT_EQ((std::vector<std::string>{"PetMessage 主人，你好！", "PetMessage "}), log.lines);
}

}  // namespace
