// The program's HTML window classes: for each, its page in "ui.zip", what its close button does and
// what becomes of its object after the window closes. The classes consult it for their page; the
// shell opens windows by these names.
#pragma once

#include <cstdint>

enum class CloseButtonAction : int32_t {
    kDefault,        // close once the page completed loading
    kAfterTwoLoads,  // close only after the second document completion
    kNone,           // drawn and pressed, does nothing
    kOwn,            // the class's own action
};

enum class AfterClose : int32_t {
    kDeleted,  // the object deletes itself
    kKept,     // the object stays and can be created again
    kOwn,      // the class's own last steps
};

struct WindowClassInfo {
    const char* name;  // the class, as the shell names it ("CHtmlLogin" …)
    const char* page;  // its page; empty for a page given at creation or set per use
    CloseButtonAction closeButton;
    AfterClose afterClose;
};

// The entry of that class name (compared exactly), or null.
const WindowClassInfo* FindWindowClass(const char* name);
// All entries, `count` set to their number.
const WindowClassInfo* WindowClasses(int32_t* count);
