#include "model/items/KeySigFields.h"

#include "model/items/ItemFieldOffsets.h"
#include "music/FlagBits.h"
#include "music/PitchSpelling.h"

// The stored key, a signed byte.
int GetKeySigKey (const CBarItem& item)
{
    return static_cast<std::int8_t> (item.GetRecordByte (KeySigField::VALUE));
}

// The key whose accidentals the signature cancels.
int GetKeySigPrevKey (const CBarItem& item)
{
    return static_cast<std::int8_t> (item.GetRecordByte (KeySigField::PREV_KEY));
}

// The key a transposing track's signature stands for at concert pitch.
int GetKeySigConcertKey (const CBarItem& item)
{
    return static_cast<std::int8_t> (item.GetRecordByte (KeySigField::CONCERT_KEY));
}

// Stores the key as a signed byte.
void SetKeySigKey (CBarItem& item, int key)
{
    item.SetRecordByte (KeySigField::VALUE, static_cast<std::int8_t> (key));
}

// Stores the key in force before the change.
void SetKeySigPrevKey (CBarItem& item, int key)
{
    item.SetRecordByte (KeySigField::PREV_KEY, static_cast<std::int8_t> (key));
}

// Tests one bit of the flag byte.
bool KeySigHasFlag (const CBarItem& item, std::uint8_t bit)
{
    return (item.GetRecordByte (KeySigField::FLAGS) & bit) != 0;
}

// Sets or clears one bit of the flag byte.
void SetKeySigFlag (CBarItem& item, std::uint8_t bit, bool on)
{
    std::uint8_t flags = item.GetRecordByte (KeySigField::FLAGS);
    SetBits (flags, bit, on);
    item.SetRecordByte (KeySigField::FLAGS, flags);
}

// Bits 3-4 of the flag byte.
int GetKeySigCancelType (const CBarItem& item)
{
    return (item.GetRecordByte (KeySigField::FLAGS) & KeySigField::CANCEL_MASK) >> KeySigField::CANCEL_SHIFT;
}

// The atonal byte, set or not.
bool IsKeySigAtonal (const CBarItem& item)
{
    return item.GetRecordByte (KeySigField::ATONAL) != 0;
}

// Stores the clef byte.
void SetKeySigClef (CBarItem& item, int clef)
{
    item.SetRecordByte (KeySigField::CLEF, clef);
}

// Stores the width byte.
void SetKeySigNumSpaces (CBarItem& item, int spaces)
{
    item.SetRecordByte (KeySigField::NUM_SPACES, spaces);
}

// The count the pitch spelling gives for the record's keys, cancel type and atonal byte.
int GetKeySigNumSymbols (const CBarItem& item)
{
    return KeySigSymbolCount (GetKeySigKey (item), GetKeySigPrevKey (item), GetKeySigCancelType (item), IsKeySigAtonal (item));
}
