#include "model/items/HeadFields.h"

#include "model/items/ItemFieldOffsets.h"
#include "music/PitchSpelling.h"

namespace
{
    // The byte position of a field of head part n.
    int PartPosition (int part, int field)
    {
        return RhythmField::FIRST_PART + part * RhythmField::PART_SIZE + field;
    }
}

// Notes, raw notes and rests.
bool IsHeadRecord (const CBarItem& item)
{
    return item.IsRawHeadItem();
}

// Byte 22, bit 1.
bool IsGraceHead (const CBarItem& item)
{
    return IsHeadRecord (item) && (item.GetRecordByte (RhythmField::FLAGS) & 0x02) != 0;
}

// Value, dots and tuplet ratio; a tremolo beam halves it.
double GetHeadDuration (const CBarItem& item)
{
    const int value = item.GetRecordByte (RhythmField::VALUE);
    const int dots = item.GetRecordByte (RhythmField::FLAGS) >> 6;
    double duration = DottedDuration (value >> 4, dots, GetTupletTop (item), GetTupletBot (item));
    if ((value & 0x01) != 0)
        duration /= 2.0;
    return duration;
}

// Byte 20 of a head, byte 44 of a tuplet.
int GetTupletTop (const CBarItem& item)
{
    return item.GetRecordByte (item.IsTuplet() ? TieTypeField::TUPLET_TOP : RhythmField::TUPLET_TOP);
}

// Byte 21 of a head, byte 45 of a tuplet.
int GetTupletBot (const CBarItem& item)
{
    return item.GetRecordByte (item.IsTuplet() ? TieTypeField::TUPLET_BOT : RhythmField::TUPLET_BOT);
}

// Byte 27, limited to the parts that lie inside the record.
int GetNumHeadParts (const CBarItem& item)
{
    if (! item.IsNoteOrRawNote())
        return 0;
    const int stored = item.GetRecordByte (RhythmField::NUM_PARTS);
    const int room = (item.m_length - RhythmField::FIRST_PART) / RhythmField::PART_SIZE;
    return stored < room ? stored : (room > 0 ? room : 0);
}

// Stores byte 27.
void SetNumHeadParts (CBarItem& item, int count)
{
    item.SetRecordByte (RhythmField::NUM_PARTS, count);
}

// Bits 1-3 of byte 23.
int GetNumMarks (const CBarItem& item)
{
    return (item.GetRecordByte (RhythmField::VALUE) >> 1) & 0x07;
}

// Bits 5-7 of the part's byte 2.
int GetPartStaff (const CBarItem& item, int part)
{
    return item.GetRecordByte (PartPosition (part, RhythmField::PART_STAFF)) >> 5;
}

// The part's performed length.
int GetPartLength (const CBarItem& item, int part)
{
    return static_cast<std::uint16_t> (item.GetRecordInt16 (PartPosition (part, RhythmField::PART_LENGTH)));
}

// The part's start offset.
int GetPartOffset (const CBarItem& item, int part)
{
    return item.GetRecordInt16 (PartPosition (part, RhythmField::PART_OFFSET));
}

// Stores the part's start offset.
void SetPartOffset (CBarItem& item, int part, int offset)
{
    item.SetRecordInt16 (PartPosition (part, RhythmField::PART_OFFSET), offset);
}

// Clock plus the first part's offset for notes; the clock for rests.
int GetHeadStart (const CBarItem& item)
{
    if (GetNumHeadParts (item) > 0)
        return item.m_clock + GetPartOffset (item, 0);
    return item.m_clock;
}

// A part on the staff (notes), or the rest's own staff.
bool HeadIsOnStaff (const CBarItem& item, int staff)
{
    if (item.IsRest())
        return item.GetStaff() == staff;
    const int parts = GetNumHeadParts (item);
    for (int i = 0; i < parts; ++i)
        if (GetPartStaff (item, i) == staff)
            return true;
    return false;
}
