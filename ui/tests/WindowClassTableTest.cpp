// The table of HTML window classes: pages, close buttons and what follows a close.
#include <set>
#include <string>

#include "testing/gtest.h"
#include "ui/WindowClassTable.h"

namespace {

// Each row pins the page, the close button action and what follows a close for one class, so a
// changed table entry fails under that class's name.
TEST(WindowClassTable, ClassesAreFoundByExactName)
{
    const struct {
        const char* name;
        const char* page;
        CloseButtonAction close;
        AfterClose after;
    } cases[] = {
        {"CHtmlAbout", "about.htm", CloseButtonAction::kDefault, AfterClose::kDeleted},
        {"CHtmlDetail", "RegAccount2.htm", CloseButtonAction::kNone, AfterClose::kOwn},
        {"CHtmlRegAccount", "regaccount.htm", CloseButtonAction::kOwn, AfterClose::kDeleted},
        {"CHtmlUrl", "", CloseButtonAction::kAfterTwoLoads, AfterClose::kKept},
        {"CWinHtml", "", CloseButtonAction::kAfterTwoLoads, AfterClose::kDeleted},
        {"CHtmlMenu", "", CloseButtonAction::kDefault, AfterClose::kKept},
        {"CHtmlPetStatus", "petstatu.htm", CloseButtonAction::kDefault, AfterClose::kKept},
    };
    for (const auto& c : cases) {
        const WindowClassInfo* info = FindWindowClass(c.name);
        // ASSERT rather than EXPECT: the lines below dereference info, so a missing class has to
        // end the test here.
        ASSERT_NE(info, nullptr) << c.name;
        EXPECT_STREQ(info->page, c.page) << c.name;
        EXPECT_EQ(info->closeButton, c.close) << c.name;
        EXPECT_EQ(info->afterClose, c.after) << c.name;
    }
    // The match takes case and whole length into account: a lower-cased name and the bare prefix
    // "CHtml" both find nothing, and so do an empty name and a null pointer.
    EXPECT_EQ(FindWindowClass("chtmlabout"), nullptr);
    EXPECT_EQ(FindWindowClass("CHtml"), nullptr);
    EXPECT_EQ(FindWindowClass(""), nullptr);
    EXPECT_EQ(FindWindowClass(nullptr), nullptr);
}

TEST(WindowClassTable, EveryClassNameAndFixedPageIsUnique)
{
    int32_t count = 0;
    const WindowClassInfo* all = WindowClasses(&count);
    std::set<std::string> names, pages;
    for (int32_t i = 0; i < count; ++i) {
        EXPECT_TRUE(names.insert(all[i].name).second) << all[i].name;
        // Comparing addresses shows that the lookup hands out the table's own entry, not an equal
        // one elsewhere.
        EXPECT_EQ(FindWindowClass(all[i].name), &all[i]);
        // Classes such as CHtmlUrl and CWinHtml both have an empty page, so only non-empty pages
        // have to be unique.
        if (all[i].page[0] != 0) {
            EXPECT_TRUE(pages.insert(all[i].page).second) << all[i].page;
        }
    }
}

}  // namespace
