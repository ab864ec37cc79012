// The game windows' view on the items the logged-in user owns: lists the package entries by
// category and item type, counts an item, and removes one piece after the server confirmed its
// use. The entries are the package list of the user's role record (OwnRole of the AvatarHost the
// view is made with; copies share it); the view edits that list in place and keeps two lists of
// copies for its callers. UI thread only.
//
// The list is looked up again on every access once GetItems has bound the view, so a logout or a
// user switch never leaves it reading the previous user's list.
#pragma once

#include <vector>

#include "net/RoleRecord.h"

class AvatarHost;

class CPackage {
public:
    // Without sources (null) the package is always empty.
    explicit CPackage(AvatarHost* sources) : sources_(sources) {}
    CPackage(const CPackage&) = default;
    CPackage& operator=(const CPackage&) = default;
    virtual ~CPackage();

    // Rebinds to the current user's list and returns the entries of the category (-1 every entry)
    // and sub-kind; valid until the next call. Without a logged-in user the list is empty and the
    // view unbound.
    const std::vector<PackageItem>& GetItems(int category, int subKind);
    // Copies of the entries whose item has that type, in list order; valid until the next call.
    const std::vector<PackageItem>& GetItemsOfType(int type);
    // A copy of the entry with that key; false when there is none.
    bool GetItem(int key, PackageItem& out);
    // The pieces owned of the item: counts of a stackable (or unknown) item, entries of another.
    int CountItem(int itemId);
    // Removes one piece of the entry with that key; items of type 13 are never consumed.
    void ConsumeItem(int key);
    // The position of the entry with that key; false when there is none.
    bool FindEntry(int key, int& index);
    // Overwrites the entry with the same key; nothing when absent.
    void UpdateEntry(const PackageItem& entry);
    // Erases the entry with that key; nothing when absent.
    void RemoveEntry(int key);

    // Forgets the bound list: the next GetItems binds again.
    void Unbind() { bound_ = false; }

private:
    // The current user's list while bound; null when unbound or nobody is logged in.
    std::vector<PackageItem>* List();
    void AppendType(int type, int subKind, bool bySubKind);

    AvatarHost* sources_;
    bool bound_ = false;
    std::vector<PackageItem> result_;
    std::vector<PackageItem> typeList_;
};
