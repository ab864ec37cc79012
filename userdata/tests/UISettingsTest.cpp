/*
 * Checks the settings kept in each account's uisetting.ini, first without a usable path or file,
 * then by writing and reading a real one. The getters have to tell two cases apart: no path at all
 * gives -1 or false, while a path whose file does not exist yet gives the defaults.
 */
#include "userdata/UISettings.h"

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "testing/TempFolder.h"
#include "testing/gtest.h"

TEST(UISettings, DefaultsWithoutFileAndEmptyResultsWithoutRoot)
{
    UserDataPlaces none;
    none.accountName = "alice";
    UISettings without(none);
    EXPECT_EQ(without.GetUISettingPath(), "");
    EXPECT_EQ(without.GetSendMsgKey(), -1);
    EXPECT_FALSE(without.IsFloatToolEnabled());
    // The sevens show that a failed call leaves the array as it was. The same array is used again
    // below, where the successful call has to overwrite them with zeros.
    int actions[5] = {7, 7, 7, 7, 7};
    EXPECT_FALSE(without.GetShortcutActions(actions));
    EXPECT_EQ(actions[0], 7);

    TempFolder temp;
    UserDataPlaces places;
    places.dataRoot = temp.Path() + "felbix\\";
    places.accountName = "alice";
    UISettings settings(places);
    EXPECT_EQ(settings.GetUISettingPath(), temp.Path() + "felbix\\alice\\uisetting.ini");
    EXPECT_EQ(settings.GetSendMsgKey(), 1);
    EXPECT_FALSE(settings.IsFloatToolEnabled());
    ASSERT_TRUE(settings.GetShortcutActions(actions));
    for (int a : actions)
        EXPECT_EQ(a, 0);

    // An account name that is no folder name has no settings file.
    places.accountName = "..\\x";
    EXPECT_EQ(UISettings(places).GetSendMsgKey(), -1);
}

TEST(UISettings, ValuesRoundTripThroughTheFile)
{
    TempFolder temp;
    UserDataPlaces places;
    places.dataRoot = temp.Path() + "felbix\\";
    places.accountName = "bobby";
    UISettings settings(places);
    settings.SetFloatToolEnabled(true);
    settings.SetSendMsgKey(0);
    EXPECT_TRUE(settings.IsFloatToolEnabled());
    EXPECT_EQ(settings.GetSendMsgKey(), 0);
    settings.SetFloatToolEnabled(false);
    settings.SetSendMsgKey(2);
    EXPECT_FALSE(settings.IsFloatToolEnabled());
    EXPECT_EQ(settings.GetSendMsgKey(), 2);

    // Reads the raw text, because a getter and a setter that agreed on a wrong section or key
    // would still pass the checks above. The values set last, 0 and 2, must be the ones on disk.
    std::ifstream in(temp.Native("felbix\\bobby\\uisetting.ini"));
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_NE(text.str().find("[floattool]"), std::string::npos);
    EXPECT_NE(text.str().find("enable=0"), std::string::npos);
    EXPECT_NE(text.str().find("sendmsgkey=2"), std::string::npos);

    // Shortcut actions chosen in the settings window.
    temp.WriteFile("felbix\\bobby\\uisetting.ini", "[shortcut]\r\naction0=3\r\naction2=12\r\naction4=-1\r\n");
    // The same settings object has to see the file rewritten behind its back. The file has no
    // action1 or action3, so these two read as 0, and the negative value comes back as stored.
    int actions[5] = {};
    ASSERT_TRUE(settings.GetShortcutActions(actions));
    EXPECT_EQ(actions[0], 3);
    EXPECT_EQ(actions[1], 0);
    EXPECT_EQ(actions[2], 12);
    EXPECT_EQ(actions[3], 0);
    EXPECT_EQ(actions[4], -1);

    // Slot 0 goes from 3 back to 0 and slot 4 from -1 to 2, so a zero has to replace the stored
    // value too.
    const int chosen[5] = {0, 4, 0, 9, 2};
    settings.SetShortcutActions(chosen);
    ASSERT_TRUE(settings.GetShortcutActions(actions));
    EXPECT_EQ(std::vector<int>(actions, actions + 5), std::vector<int>(chosen, chosen + 5));
}
