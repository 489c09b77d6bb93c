#pragma once

// The voices of a staff of a track-bar: where each voice lies on the staff,
// the stem directions that follow from the track's setting or from the
// voices' relative places, the vertical places of rests between two voices,
// the rests of secondary voices that only repeat the first voice's rests,
// and the voices in use.
//
// Staff positions are steps from the middle line (one per line or space,
// upwards positive). Voices 0-7; staves of the track 0-7.

#include "model/items/TItemSV.h"

#include <array>
#include <cstdint>
#include <functional>

struct CBarItem;
struct CTrkBar;

// The voice statistics of one staff.
struct TVoiceRanges
{
    // One voice: counted items, highest and lowest staff position, middle.
    struct TVoice
    {
        std::int32_t count = 0;
        std::int32_t highest = 0;
        std::int32_t lowest = 0;
        std::int32_t middle = 0;
    };

    std::int16_t numVoices = 0;   // voices with at least one counted item; at least 1
    TVoice voices[8];
};

class CTrkBarVoices
{
public:
    static constexpr int NUM_VOICES = 8;
    // Stem settings of a voice (the track's, or worked out here).
    static constexpr int STEM_AUTO = 0;
    static constexpr int STEM_UP = 1;
    static constexpr int STEM_DOWN = 2;

    explicit CTrkBarVoices (CTrkBar& trkBar) : m_trkBar (trkBar) {}

    // Fills the statistics of the notes (and rests, unless excluded) of a
    // staff and rewrites the track-bar's voiceUsed bytes; answers numVoices.
    int GetVoiceRanges (int staff, TVoiceRanges& out, bool restsExcluded);
    // Rewrites voiceUsed from the notes and rests of every staff; answers
    // the number of voices in use.
    int CountVoices();
    // Sets the stems of a staff's notes: from the track's per-voice setting
    // (fromTrack), or with two or more voices up for the highest voice and
    // down for the lowest; rests are placed again when a stem changed. The
    // beams, tuplets and the slurs over notes whose stem changed or that
    // carry the marked bit are redone, ties turned to their voice's side, and
    // the ties starting on the notes placed again.
    void SetStemDirections (int staff, bool fromTrack);
    // A stem setting per voice, chosen by the caller.
    using TVoiceStems = std::array<int, NUM_VOICES>;
    // The stem setting a caller fixed for one note; STEM_AUTO leaves the
    // note to its voice's setting.
    using TNoteStem = std::function<int (const CBarItem& note)>;
    // Sets the stems of a staff's notes as above, from the caller's setting
    // per voice, each note that noteStem fixes taking its own; the same
    // refits and ties follow, the rests placed by the settings.
    void SetStemDirections (int staff, const TVoiceStems& voices, const TNoteStem& noteStem);
    // Places a rest vertically clear of the other voice.
    void PositionRest (CBarItem& rest);
    // Places a rest by the caller's voice settings: above the other voice
    // when its voice is set up, below it when set down; by PositionRest
    // (rest) when its voice has no setting or no voice is set the other way.
    void PositionRest (CBarItem& rest, const TVoiceStems& stems);
    // Hides rests of voices 1-7 that stand where voice 0 already has a
    // head, and re-centres voice 0's rests that no other voice shares.
    void HideDuplicateRests (int staff);
    // Hides the rests of voices 1-7 of a staff that coincide with a note of
    // another voice (the note sounds over the rest's start) and places the
    // rests that stay shown again.
    void ResolveVoiceOverlaps (int staff);
    // Whether a voice other than the filter's is in use (voiceUsed).
    bool HasOtherVoice (TItemSV sv) const;
    // In the current track-bar (gCurTrkBar), lays out again every note of
    // the filter at or right of a slot.
    static void RefreshNotesFrom (TItemSV sv, int slot);
    // Beams the filter's notes of this track-bar from a clock to the end of
    // the measure.
    void AutoBeamFrom (TItemSV sv, int clock);

private:
    // The rest placed against the upper and the lower voice of the staff.
    void PlaceRest (CBarItem& rest, const TVoiceRanges& ranges, int upper, int lower);
    // The stems set from the settings, and what hangs on turned stems
    // redone; the rests placed by the settings (restsBySettings) or by the
    // voices' places.
    void TurnStems (int staff, const TVoiceStems& dir, const TNoteStem& noteStem, bool restsBySettings);

    CTrkBar& m_trkBar;
};
