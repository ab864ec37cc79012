// The list through which servers hold reference-counted objects. The list takes no reference of
// its own when an object is added: the caller hands over the reference it added. Clear gives every
// reference back; destroying the list gives none back.
#pragma once

#include <cstddef>
#include <list>

class ObjBase;

class ObjPtrList {
public:
    using const_iterator = std::list<ObjBase*>::const_iterator;

    ObjPtrList() = default;
    ObjPtrList(const ObjPtrList&) = delete;
    ObjPtrList& operator=(const ObjPtrList&) = delete;
    virtual ~ObjPtrList() = default;

    void Add(ObjBase* object) { objects_.push_back(object); }
    // Takes the first entry holding this very object out of the list without releasing it;
    // false when the object is not listed.
    bool Remove(ObjBase* object);
    // Releases every listed object in list order (deleting those whose count drops to 0) and
    // empties the list.
    void Clear();

    const_iterator begin() const { return objects_.begin(); }
    const_iterator end() const { return objects_.end(); }
    size_t size() const { return objects_.size(); }
    bool empty() const { return objects_.empty(); }

private:
    std::list<ObjBase*> objects_;
};
