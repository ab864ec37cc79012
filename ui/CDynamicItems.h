// The runtime menu model of the owner-drawn native menus: a tree of items under one root popup,
// with command ids from 48000 up. The owning window answers for the item lists and the enabled
// states through MenuInfoProvider.
#pragma once

#include <memory>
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

    // One entry of the tree: a plain item (kind 0) or a popup (kind 1).
    class CMenuItem {
    public:
        enum { kItem = 0, kPopup = 1 };
        explicit CMenuItem(int kind = kItem) : kind(kind) {}
        virtual ~CMenuItem() = default;
        CMenuItem(const CMenuItem&) = delete;
        CMenuItem& operator=(const CMenuItem&) = delete;
        // Forgets what the item holds below it (nothing for a plain item).
        virtual void Clear() {}

        int kind;
        std::string name = "NONE";
        int state = 0;
        int id = -1;
        std::string text = "NONE";
        std::string command = "NONE";
    };

    class CPopMenuItem : public CMenuItem {
    public:
        CPopMenuItem() : CMenuItem(kPopup) {}
        ~CPopMenuItem() override { Clear(); }
        // Clears and deletes every child, then empties the list.
        void Clear() override;
        // Takes the item; returns it for the caller to fill.
        CMenuItem* Add(std::unique_ptr<CMenuItem> item);
        const std::vector<std::unique_ptr<CMenuItem>>& Children() const { return children_; }

    private:
        std::vector<std::unique_ptr<CMenuItem>> children_;
    };

    explicit CDynamicItems(MenuInfoProvider* provider) : provider_(provider) {}
    ~CDynamicItems();
    CDynamicItems(const CDynamicItems&) = delete;
    CDynamicItems& operator=(const CDynamicItems&) = delete;

    CPopMenuItem& Root() { return root_; }
    // Depth first, children in order, into popups: the first item with that command id, or null.
    CMenuItem* FindById(int commandId) const;
    // The item's name; when that is empty, the name of the item of commandId - 48000; empty when
    // neither exists.
    std::string GetItemName(int commandId) const;
    // The item's command string; empty for an unknown id.
    std::string GetItemCommand(int commandId) const;
    // Every item below the root, popups included.
    int GetItemCount() const;

protected:
    MenuInfoProvider* provider_;
    CPopMenuItem root_;
    int current_ = -1;
};
