#pragma once

// Reading and writing the fields of key-signature records by byte position
// (model/items/ItemFieldOffsets.h, KeySigField), for the measure and score
// code that lays out and copies key signatures among records of every
// class. Reads past a record's stored length give 0, writes there do nothing.

#include "model/items/CBarItem.h"

#include <cstdint>

// The key (0-15), the key it replaces and the key at concert pitch.
int GetKeySigKey (const CBarItem& item);
int GetKeySigPrevKey (const CBarItem& item);
int GetKeySigConcertKey (const CBarItem& item);
void SetKeySigKey (CBarItem& item, int key);
void SetKeySigPrevKey (CBarItem& item, int key);
// Whether one of the flag bits (KeySigField::DONT_SHOW ... COURTESY) is set; sets or clears one.
bool KeySigHasFlag (const CBarItem& item, std::uint8_t bit);
void SetKeySigFlag (CBarItem& item, std::uint8_t bit, bool on);
// The cancel type of the flag byte: 0 none, 1 all of the previous key, 2 those the change alters.
int GetKeySigCancelType (const CBarItem& item);
// Whether the measure has no key: no accidentals, no naturals.
bool IsKeySigAtonal (const CBarItem& item);
// The clef stored with the change, and the width in staff font sizes the layout gives it.
void SetKeySigClef (CBarItem& item, int clef);
void SetKeySigNumSpaces (CBarItem& item, int spaces);
// The symbols the signature draws, cancelling naturals included.
int GetKeySigNumSymbols (const CBarItem& item);
