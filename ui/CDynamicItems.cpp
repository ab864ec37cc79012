/*
 * Searches, counts and clears a tree of menu entries in which each popup owns its children.
 * Lookups by command id share one depth-first search from the root popup that stops at the first
 * match, so a duplicate id hides the later entry. The kind field alone decides whether an entry is
 * cast to a popup and walked into, so it must agree with the entry's real class.
 */
#include "ui/CDynamicItems.h"

namespace {

CDynamicItems::CMenuItem* Find(const CDynamicItems::CPopMenuItem& popup, int commandId)
{
    for (const auto& child : popup.Children()) {
        if (child->id == commandId)
            return child.get();
        if (child->kind == CDynamicItems::CMenuItem::kPopup) {
            if (CDynamicItems::CMenuItem* found =
                    Find(static_cast<const CDynamicItems::CPopMenuItem&>(*child), commandId))
                return found;
        }
    }
    return nullptr;
}

int Count(const CDynamicItems::CPopMenuItem& popup)
{
    int count = 0;
    for (const auto& child : popup.Children()) {
        // A popup counts itself as well as its contents: a root holding one item and a popup of
        // two gives 4.
        ++count;
        if (child->kind == CDynamicItems::CMenuItem::kPopup)
            count += Count(static_cast<const CDynamicItems::CPopMenuItem&>(*child));
    }
    return count;
}

}  // namespace

void CDynamicItems::CPopMenuItem::Clear()
{
    for (auto& child : children_)
        child->Clear();
    children_.clear();
}

CDynamicItems::CMenuItem* CDynamicItems::CPopMenuItem::Add(std::unique_ptr<CMenuItem> item)
{
    // The returned pointer outlives later growth of the vector, which moves the unique_ptrs and
    // not the items.
    children_.push_back(std::move(item));
    return children_.back().get();
}

CDynamicItems::~CDynamicItems()
{
    root_.Clear();
    current_ = -1;
}

CDynamicItems::CMenuItem* CDynamicItems::FindById(int commandId) const
{
    return Find(root_, commandId);
}

std::string CDynamicItems::GetItemName(int commandId) const
{
    const CMenuItem* item = FindById(commandId);
    if (item != nullptr && !item->name.empty())
        return item->name;
    // Only real menu ids fall back: below 48000 the difference would reach the unnumbered
    // entries (id -1) and name a popup.
    if (commandId < kFirstCommandId)
        return std::string();
    // For 48005 without a name this tries id 5. A new entry is named "NONE", which is not empty
    // and so stops the fallback.
    const CMenuItem* base = FindById(commandId - kFirstCommandId);
    return base != nullptr ? base->name : std::string();
}

std::string CDynamicItems::GetItemCommand(int commandId) const
{
    const CMenuItem* item = FindById(commandId);
    return item != nullptr ? item->command : std::string();
}

int CDynamicItems::GetItemCount() const
{
    return Count(root_);
}
