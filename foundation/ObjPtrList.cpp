#include "foundation/ObjPtrList.h"

#include "foundation/ObjBase.h"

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
