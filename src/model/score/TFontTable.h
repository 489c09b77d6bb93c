#pragma once

#include "model/items/CStdArray.h"
#include "render/TFontStorage.h"

#include <span>

class CBinStream;

// The error value a font table throws: its storage could not be had, or a
// file promised a negative number of entries.
enum class EFontTableError
{
    kNoStorage = 0
};

// A score's font table: the font ids an older binary score file used and the
// names they stood for, in file order (MapFontName translates through it).
using TFontTable = CStdArray<TFontStorage, EFontTableError>;

// The table as MapFontName takes it.
std::span<const TFontStorage> FontTableEntries (const TFontTable& table);

// Reads the "FNTS" chunk of the current binary score format: a 16-bit count,
// then per entry a 16-bit id and a 32-byte name. An empty chunk gives an
// empty table; entries the chunk lacks are cleared; a negative count throws.
void ReadFontTableChunk (TFontTable& table, CBinStream& stream);

// The same for the old Mac score format, which has two bytes before the
// count and a 32-bit value after it.
void ReadMacFontTableChunk (TFontTable& table, CBinStream& stream);
