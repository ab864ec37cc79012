// The dynamic owner-drawn menus: items listed by menu name, with command ids from 48000 up.
#pragma once

#include <string>
#include <vector>

class CDynamicItems {
public:
    enum { kFirstCommandId = 48000 };

    struct MenuItem {
        std::string text;
        std::string command;
        std::string value;
    };
    typedef std::vector<MenuItem> ItemList;

    // The owner of the menus answers for the item lists and the enabled states.
    class MenuInfoProvider {
    public:
        virtual void GetMenuItems(const std::string& menuName, ItemList& items) = 0;
        virtual bool IsMenuItemEnabled(int commandId, const std::string& name) = 0;

    protected:
        ~MenuInfoProvider() = default;
    };

    explicit CDynamicItems(MenuInfoProvider* provider) : provider_(provider) {}

    // Name and command text of a dynamic item; empty for an unknown id.
    std::string GetItemName(int commandId) const;
    std::string GetItemCommand(int commandId) const;
    int GetItemCount() const;

protected:
    MenuInfoProvider* provider_;
};

class CLightMenu : public CDynamicItems {
public:
    explicit CLightMenu(MenuInfoProvider* provider) : CDynamicItems(provider) {}
    void Destroy() {}
};
