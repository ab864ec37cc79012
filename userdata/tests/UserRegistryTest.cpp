/*
 * Checks the automatic login and automatic start values under HKEY_LOCAL_MACHINE by setting them
 * and reading them back. The tests share these values with each other through the registry, so
 * each one starts and ends by removing both.
 */
#include "userdata/UserRegistry.h"

#include <windows.h>

#include <string>

#include "foundation/sys/RegistryValue.h"
#include "testing/gtest.h"

namespace {

// Runs inside the test's own Wine prefix; the values are removed before and after.
class UserRegistryTest : public ::testing::Test {
protected:
    // Removing beforehand matters as well, because a run that was cut short never reaches its
    // TearDown.
    void SetUp() override { Remove(); }
    void TearDown() override { Remove(); }

    static void Remove()
    {
        RegUtil::registry_string<std::string>(UserRegistry::kAutoLoginPath, HKEY_LOCAL_MACHINE).Remove();
        RegUtil::registry_string<std::string>(UserRegistry::kAutoRunPath, HKEY_LOCAL_MACHINE).Remove();
    }

    // Reads the value directly instead of through UserRegistry, so that the exact stored command
    // can be compared.
    static std::string RunValue()
    {
        return RegUtil::registry_string<std::string>(UserRegistry::kAutoRunPath, HKEY_LOCAL_MACHINE).Read();
    }
};

}  // namespace

TEST_F(UserRegistryTest, AutoLoginUser)
{
    UserDataPlaces places;
    places.accountName = "alice";
    UserRegistry registry(places);
    std::string user = "x";
    registry.GetAutoLoginUser(user);
    EXPECT_EQ(user, "");

    // This call stores the name it is given, while SetAutoLogin(true) below stores the account
    // name from places, so "alice" replaces "bob".
    registry.SetAutoLoginUser("bob");
    registry.GetAutoLoginUser(user);
    EXPECT_EQ(user, "bob");

    registry.SetAutoLogin(true);
    registry.GetAutoLoginUser(user);
    EXPECT_EQ(user, "alice");

    // Off writes an empty value rather than removing it.
    registry.SetAutoLogin(false);
    registry.GetAutoLoginUser(user);
    EXPECT_EQ(user, "");
    EXPECT_TRUE(RegUtil::registry_string<std::string>(UserRegistry::kAutoLoginPath, HKEY_LOCAL_MACHINE).Exists());
}

TEST_F(UserRegistryTest, AutoRunNamesTheLauncherInTheProgramFolder)
{
    // With or without a closing backslash on the program folder, exactly one stands before
    // start.exe.
    const std::pair<const char*, const char*> cases[] = {
        {"C:\\Program Files\\felbix\\", "C:\\Program Files\\felbix\\start.exe"},
        {"C:\\Program Files\\felbix", "C:\\Program Files\\felbix\\start.exe"},
    };
    for (const auto& c : cases) {
        UserDataPlaces places;
        places.programFolder = c.first;
        UserRegistry registry(places);
        // In the second round this also shows that switching off in the first left nothing
        // enabled.
        EXPECT_FALSE(registry.IsAutoRunEnabled());
        registry.SetAutoRun(true);
        EXPECT_TRUE(registry.IsAutoRunEnabled());
        EXPECT_EQ(RunValue(), c.second);
        registry.SetAutoRun(false);
        EXPECT_FALSE(registry.IsAutoRunEnabled());
    }
    // Without a program folder there is no launcher to start.
    UserRegistry none{UserDataPlaces()};
    none.SetAutoRun(true);
    EXPECT_FALSE(none.IsAutoRunEnabled());
}
