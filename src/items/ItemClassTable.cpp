#include "items/ItemClassTable.h"

#include "items/ItemClassList.h"
#include "model/items/ItemOps.h"

namespace
{
    // The classes of the class list over the family bases the model's table
    // starts with.
    void InstallClassRows()
    {
#define STAVERLY_INSTALL_CLASS(code, Class) \
        SetItemOps (code, MakeItemOps<Class> (#Class));
        STAVERLY_ITEM_CLASSES (STAVERLY_INSTALL_CLASS)
#undef STAVERLY_INSTALL_CLASS
    }
}

// The rows never change once written, so a call after the first (each reset
// of the program's globals installs the links again) writes nothing while
// other threads may be dispatching.
void InstallItemClasses()
{
    static const bool installed = (InstallClassRows(), true);
    (void) installed;
}
