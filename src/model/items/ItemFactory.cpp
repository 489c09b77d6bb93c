#include "model/items/ItemFactory.h"

#include "model/score/CArrayItem.h"
#include "model/items/ItemOps.h"

#include <array>

namespace
{
    // The class table as the model alone knows it: the family's base for
    // every code. The item classes' install (InstallItemClasses, items/)
    // puts the classes of the class list over it at start-up.
    constexpr std::array<TItemOps, 256> BuildClassTable()
    {
        std::array<TItemOps, 256> table {};
        const TItemOps plain = MakeItemOps<CScoreItem> ("CScoreItem");
        const TItemOps element = MakeItemOps<CArrayItem> ("CArrayItem");
        const TItemOps barItem = MakeItemOps<CBarItem> ("CBarItem");

        for (int code = 0; code < 256; ++code)
        {
            switch (GetItemTypeInfo (static_cast<TItemType> (code)).family)
            {
                case TItemFamily::NONE:      table[static_cast<std::size_t> (code)] = plain; break;
                case TItemFamily::STRUCTURE: table[static_cast<std::size_t> (code)] = element; break;
                case TItemFamily::BAR_ITEM:  table[static_cast<std::size_t> (code)] = barItem; break;
            }
        }
        return table;
    }

    constinit std::array<TItemOps, 256> CLASS_TABLE = BuildClassTable();

    // The code that a legacy jumper (11) becomes, by its subtype byte.
    TItemType JumperCode (std::uint8_t subtype)
    {
        if (subtype == 9 || subtype == 10)
            return ENDING_OBJ;
        return subtype == 8 ? JUMPER_OBJ : TEXTJUMPER_OBJ;
    }

    // The code that a legacy graphic (32) becomes, by its subtype byte.
    TItemType GraphicCode (std::uint8_t subtype)
    {
        return subtype <= 4 ? static_cast<TItemType> (ItemTypeCode (GR_RECT_OBJ) + subtype) : GRAPHIC_OBJ;
    }
}

// The class table row of a type code.
const TItemOps& GetItemOps (TItemType code)
{
    return CLASS_TABLE[static_cast<std::size_t> (code)];
}

// A class's row for one code, written by the item classes' install.
void SetItemOps (TItemType code, const TItemOps& ops)
{
    CLASS_TABLE[static_cast<std::size_t> (code)] = ops;
}

// Gives a record its class again from a type code.
CScoreItem* ReviveItem (TItemType code, CScoreItem* record)
{
    const int length = record->m_length;
    // The subtype byte of the legacy codes is the one bar items use for the colour.
    const std::uint8_t subtype = record->GetRecordByte (18);

    TItemType newCode = code;
    if (code == OLD_JUMPER_OBJ)
        newCode = JumperCode (subtype);
    else if (code == OLD_GRAPHIC_OBJ)
        newCode = GraphicCode (subtype);

    record->m_classSlot = 0;
    record->SetType (newCode);

    if (GetItemTypeInfo (newCode).family == TItemFamily::NONE)
    {
        // Not a class of ours: walkers skip it and the next purge drops it.
        if (length > 13)
            record->GetBytes()[13] |= 0x02;
    }
    else
    {
        record->ReviveFields();
    }

    record->SetLength (length);
    return record;
}

// The default record length of the item's type code.
int GetItemLength (const CScoreItem& item)
{
    switch (item.m_type)
    {
        case OLD_JUMPER_OBJ:
        {
            const auto kind = item.GetRecordByte (20);
            if (kind == 9 || kind == 10)
                return 114;
            return kind == 8 ? 30 : 86;
        }
        case OLD_GRAPHIC_OBJ:
        case GRAPHIC_OBJ:
            return GetGraphicLength (item.GetRecordByte (20));
        default:
            return GetItemTypeInfo (item.m_type).length;
    }
}
