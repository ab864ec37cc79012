#include "foundation/core/ObjPtrList.h"

#include "foundation/core/ObjBase.h"

void ObjPtrList::Clear()
{
    // Taken out first: an object deleted here may reach back into this list.
    std::list<ObjBase*> objects;
    objects.swap(objects_);
    for (ObjBase* object : objects) {
        if (object)
            object->Release();
    }
}

bool ObjPtrList::Remove(ObjBase* object)
{
    for (auto it = objects_.begin(); it != objects_.end(); ++it) {
        if (*it == object) {
            objects_.erase(it);
            return true;
        }
    }
    return false;
}
