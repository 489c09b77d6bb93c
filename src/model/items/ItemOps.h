#pragma once

// The per-class operation table that the dispatched item operations use, and
// the template that fills a row of it for one item class.

#include "model/items/CBarItem.h"

#include <type_traits>

// One row of the class table: a pointer for every dispatched operation.
struct TItemOps
{
#define STAVERLY_SCORE_OP_POINTER(Ret, Name, Params, Args, Qual) \
    Ret (*Name) (STAVERLY_PREPEND (Qual CScoreItem& self, Params));
#define STAVERLY_BAR_OP_POINTER(Ret, Name, Params, Args, Qual) \
    Ret (*Name) (STAVERLY_PREPEND (Qual CBarItem& self, Params));
    STAVERLY_SCORE_ITEM_OPS (STAVERLY_SCORE_OP_POINTER)
    STAVERLY_BAR_ITEM_OPS (STAVERLY_BAR_OP_POINTER)
#undef STAVERLY_SCORE_OP_POINTER
#undef STAVERLY_BAR_OP_POINTER
    // The class name, for tests and messages ("CBarItem", "CScoreItem", ...).
    const char* className;
};

// The row of a class C: every operation calls C::Ops::Name, which is the
// class's own static member of that name or the nearest one it inherits.
template <class C>
constexpr TItemOps MakeItemOps (const char* className)
{
    TItemOps ops {};
#define STAVERLY_BIND_SCORE_OP(Ret, Name, Params, Args, Qual)                                  \
    ops.Name = [] (STAVERLY_PREPEND (Qual CScoreItem& item_, Params)) -> Ret                   \
    { return C::Ops::Name (STAVERLY_PREPEND (static_cast<Qual C&> (item_), Args)); };
    STAVERLY_SCORE_ITEM_OPS (STAVERLY_BIND_SCORE_OP)
#undef STAVERLY_BIND_SCORE_OP

    // Classes outside the bar items never reach the bar-item operations;
    // their row holds the bar-item defaults so that it has no holes.
    using TBarClass = std::conditional_t<std::is_base_of_v<CBarItem, C>, C, CBarItem>;
#define STAVERLY_BIND_BAR_OP(Ret, Name, Params, Args, Qual)                                    \
    ops.Name = [] (STAVERLY_PREPEND (Qual CBarItem& item_, Params)) -> Ret                     \
    { return TBarClass::Ops::Name (STAVERLY_PREPEND (static_cast<Qual TBarClass&> (item_), Args)); };
    STAVERLY_BAR_ITEM_OPS (STAVERLY_BIND_BAR_OP)
#undef STAVERLY_BIND_BAR_OP

    ops.className = className;
    return ops;
}

// Defines the dispatcher of one listed operation as a member of Class: it
// looks the record's type code up in the class table and calls that row.
#define STAVERLY_DEFINE_ITEM_DISPATCHER(Class, Ret, Name, Params, Args, Qual) \
    Ret Class::Name Params Qual                                                 \
    {                                                                           \
        return GetItemOps (m_type).Name (STAVERLY_PREPEND (*this, Args));       \
    }

// The row of a type code: the code's own class when it is in the class list,
// else the base of its family (CBarItem for bar items, CArrayItem for
// structure records, CScoreItem for unknown codes). Until the item classes'
// install (InstallItemClasses, items/ItemClassTable) has run, every code
// answers with the base of its family.
const TItemOps& GetItemOps (TItemType code);

// Puts a class's row in the table for a type code; the item classes'
// install does it for every code of the class list (items/ItemClassList.h).
void SetItemOps (TItemType code, const TItemOps& ops);
