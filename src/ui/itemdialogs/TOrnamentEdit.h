#pragma once

// What the trill and the mordent/turn dialogs edit: sixteen 32-bit words,
// the mark's playback record in the last eight. The mark edit's own record
// is turned into these words before the dialog runs and back after Done.

#include "model/items/TPlayback.h"

#include <cstdint>

struct TMarkEditRecord;

#pragma pack(push, 1)

struct TOrnamentEdit
{
    // The words, by their meaning in each dialog.
    enum
    {
        MARK_INDEX = 0,     // the mark's place on the note (kept)
        SCOPE = 1,          // 0 this mark, 1 the track's marks of its kind, 2 the score's
        INTERVAL = 2,       // trill: 0 diatonic, 1 half step, 2 whole step
        KIND = 2,           // mordent or turn: the picture chosen (0-1 mordent, 0-3 turn)
        RATE = 3,           // trill: 0 no trill, 1-4 eighths to sixty-fourths
        IS_MORDENT = 3,     // 1 a mordent, 0 a turn (read only)
        AUX_FIRST = 4,      // trill: 0 the trill starts on the auxiliary note, 1 on the main note
        CLOCKS = 5,         // trill: clocks of one trill note, 15-240
        LOWER = 5,          // mordent or turn: the lower form
        ACCELERATION = 6,   // trill: 0 none, 1 slow, 2 medium, 3 fast
        NO_PLAYBACK = 6,    // mordent or turn: 1 not played out
        NUM_WORDS = 8
    };

    std::int32_t m_words[NUM_WORDS];
    TPlayback m_playback;

    std::int32_t& operator[] (int word) { return m_words[word]; }
    std::int32_t operator[] (int word) const { return m_words[word]; }

    // The words of a trill or of a mordent or turn, from the mark edit's
    // record (the playback record, index and scope as well).
    static TOrnamentEdit OfTrill (const TMarkEditRecord& record);
    static TOrnamentEdit OfMordent (const TMarkEditRecord& record);
    // Back into the mark edit's record: the scope, the playback record and
    // the trill's or the mordent's settings.
    void WriteTrill (TMarkEditRecord& record) const;
    void WriteMordent (TMarkEditRecord& record) const;
};

#pragma pack(pop)

static_assert (sizeof (TOrnamentEdit) == 64);
static_assert (sizeof (TOrnamentEdit) == 16 * sizeof (std::int32_t));
