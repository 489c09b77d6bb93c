#pragma once

// "Notes to Tablature" (Notes menu, 9666; named "Tablature Settings"): the
// selected notes of the current track are copied onto the tablature track
// directly below it, each head placed on a string as a fret number. Without
// a tablature track there the task offers to make one (six lines). The
// "Tablature Settings" dialog sets the strings' pitches, a floating or
// fixed hand position, the finger span, the capo and whether stems and
// beams show. A head no string can play is reported once per head; "No"
// restores the score and files nothing, "Yes" leaves the head as it was.

#include "tasks/core/CCruise.h"

struct CRawNote;

#include <cstdint>
#include <vector>


// The settings kept while the program runs: "Finger span" (3-31), "Show
// stems and beams", "Include Glissandos, slurs, and ties".
extern std::int32_t gTabFingerSpan;
extern bool gTabShowStems;
extern bool gTabIncludeSpanners;

// The three settings back to their start values.
void ResetTablatureSettings();

class CTablatureTask : public CCruise
{
public:
    static constexpr int COMMAND = 0x25C2;
    static constexpr int MAX_STRINGS = 8;
    static constexpr int NO_STRING_POS = 0x7fff;
    static constexpr int DEFAULT_TUNING = 15;
    // The frets a fret-number head can show (its 6-bit head type from 32).
    static constexpr int MAX_HEAD_FRET = 31;
    // The frets the first look at a note allows.
    static constexpr int CHECK_FRET_LIMIT = 26;
    static constexpr int SIX_LINES = 0x7E0;
    static constexpr int FOUR_LINES = 0x3C0;
    static constexpr int TAB_CLEF = 13;
    static constexpr int TAB_STAFF_SIZE = 30;

    // The lists of copied spanners start empty.
    CTablatureTask();
    // The lists are released, the last one first.
    ~CTablatureTask() override;

    // The tablature track below (or the offer to make one), its strings,
    // the fret window, then the dialog.
    bool PrepareTask() override;
    // Makes the tablature track when asked, stores capo and tuning in it,
    // then walks the selection.
    void DoIt() override;
    // The fret window per measure (floating), the walk, then rests and
    // beams of the tablature measure.
    void CruiseTrkBar() override;
    // One selected note copied onto the tablature track as fret numbers.
    void DoItem() override;

    // The string for a sounding pitch among those not used yet (-1 none):
    // the fret must reach the capo and the position (and stay below
    // fretLimit when it is above 0); the lowest fret above the capo wins,
    // a string nearer the last one used breaking ties.
    int ChooseString (int pitch, const bool used[MAX_STRINGS], int fretLimit) const;
    // The fret window of the selected notes from a measure to the last
    // selected one: the lowest position the hand may take.
    void ComputeFretWindow (int fromBar);
    // A row of the tuning table chosen (the dialog's "Instrument" list): its
    // index, string count and open pitches; nothing outside 0-28.
    void SelectTuning (int index);

    // The dialog's values.
    bool m_create = false;
    bool m_floating = false;
    std::int32_t m_openPitch[MAX_STRINGS] = {};
    std::int32_t m_minPitch = 0;
    std::int32_t m_maxPitch = 0;
    std::int32_t m_position = 0;
    std::int32_t m_maxPosition = 0;
    std::int32_t m_numStrings = 6;
    std::int32_t m_capo = 0;
    std::int32_t m_tuningIndex = DEFAULT_TUNING;
    std::int8_t m_stringPos[MAX_STRINGS] = {};

private:
    // A copied spanner waiting for its destination track-bar: the measure,
    // and the note slot and head it starts at (and, for a glissando, the
    // old staff position of its end) so that the converted heads can move
    // its ends.
    struct TPending
    {
        std::vector<std::uint8_t> record;
        int bar = 0;
        int slot = 0;
        int head = 0;
        int oldEndPos = 0;
    };

    // The spanners of a note and its heads copied into the pending lists
    // ("Include Glissandos, slurs, and ties"); the copy's bits of those it
    // lacks are cleared.
    void CollectSpanners (CRawNote& source, CRawNote& copy);
    // The pending spanners put into their track-bars, fitted and deselected.
    void InsertPendingSpanners();

    // The tablature track below the current one made, its sound and
    // strings set, and the current track's strings too.
    void CreateTablatureTrack();
    // Whether the track below the current one is a tablature track.
    bool HasTablatureBelow() const;

    std::vector<TPending> m_slurs;
    std::vector<TPending> m_glissandi;
    std::vector<TPending> m_ties;
    bool m_lookUp = false;
    int m_lastStringPos = NO_STRING_POS;
    int m_sourceTrack = 0;
    std::uint8_t m_voicesMet[MAX_STRINGS] = {};
};
