#include "support/ReferenceScore.h"

#include "files/BuildNewScore.h"
#include "items/CTie.h"
#include "model/items/CItemArray.h"
#include "model/items/CTrack.h"
#include "model/items/CTrkBar.h"
#include "notation/CTrkBarKeys.h"
#include "model/items/ItemTypes.h"
#include "model/score/CBar.h"
#include "model/score/CLine.h"
#include "model/score/CScore.h"
#include "notation/CClef.h"
#include "notation/CNote.h"
#include "notation/CRawNote.h"
#include "music/PitchTables.h"
#include "prefs/TPrefs.h"
#include "support/NoteToolEntry.h"
#include "notation/TToolState.h"

#include <stdexcept>
#include <string>
#include <vector>

namespace
{
    // The clef row of gClefTable of the bass track.
    constexpr int REFERENCE_BASS_CLEF = 1;
    // The new-score dialog's index of G major (one sharp).
    constexpr int REFERENCE_G_MAJOR_DIALOG_INDEX = 9;
    // The track's staff flag that draws the bar numbers.
    constexpr std::uint8_t REFERENCE_DRAW_BAR_NUMBERS = 0x10;
    // The legato technique's slot (slur follows it), flags and duration in
    // percent as the track reader fills them in.
    constexpr int REFERENCE_LEGATO = 4;
    constexpr int REFERENCE_LEGATO_FLAGS = 2;
    constexpr int REFERENCE_LEGATO_DURATION = 99;

    // One entry of the note tool.
    using TEntry = NoteToolEntry::TClick;

    // Stops the build: a reference score that could not be made must not
    // be compared or written.
    [[noreturn]] void Refuse (const std::string& what)
    {
        throw std::runtime_error ("reference score: " + what);
    }

    using NoteToolEntry::HeadAtClock;

    // Enters one note or rest as a click of the note tool on the head (or
    // the empty place) at its clock does; the build stops when the entry is
    // refused or not where it was asked for.
    void EnterChecked (CScore& score, int track, int bar, const TEntry& entry)
    {
        if (! NoteToolEntry::Enter (score, track, bar, entry))
            Refuse ("entry refused in track " + std::to_string (track) + ", measure " + std::to_string (bar));
        const CBarItem* placed = HeadAtClock (*score.GetTrkBar (track, bar), entry.clock);
        if (placed == nullptr || (entry.chord && static_cast<const CRawNote*> (placed)->m_numParts < 2))
            Refuse ("entry misplaced in track " + std::to_string (track) + ", measure " + std::to_string (bar));
    }

    // Enters a measure's notes in order.
    void EnterBar (CScore& score, int track, int bar, const std::vector<TEntry>& entries)
    {
        for (const TEntry& entry : entries)
            EnterChecked (score, track, bar, entry);
    }

    // The track plays in a clef from its start: the track's clef and its
    // staff in every system.
    void SetOpeningClef (CScore& score, int track, int clef)
    {
        score.GetTrack (track)->m_clef = static_cast<std::uint8_t> (clef);
        for (int line = 0; line < score.GetNumLines(); ++line)
            score.GetLine (line)->SetStaffClef (track, clef);
    }

    // Puts a clef at the start of a measure of a track, as dropping a clef
    // from the palette does: the notes from there on keep their pitches.
    void InsertClef (CScore& score, int track, int bar, int clefIndex)
    {
        CTrkBar& trkBar = *score.GetTrkBar (track, bar);
        trkBar.LinkChain();
        CClef clef {};
        clef.m_type = CLEF_OBJ;
        clef.m_length = CClef::RECORD_LENGTH;
        clef.m_index = static_cast<std::uint8_t> (clefIndex);
        int before = 0;
        int key = 0;
        CTrkBarKeys (trkBar).GetClefAndKey (0, 0, before, key, nullptr);
        if (trkBar.InsertItem (clef, false) == nullptr)
            Refuse ("clef not inserted");
        trkBar.LinkChain();
        CTrkBarKeys (trkBar).ApplyClefChange (0, 0, before);
        trkBar.RecalcClocks (nullptr, nullptr);
        trkBar.UpdateMarkedItems (0);
        CTrkBarKeys (trkBar).RedoAccidentals();
    }

    // The music of each track, measure by measure.
    void EnterMusic (CScore& score)
    {
        constexpr int W = WHOLE_NOTE_INDEX;
        constexpr int H = HALF_NOTE_INDEX;
        constexpr int Q = QUARTER_NOTE_INDEX;
        constexpr int E = EIGHTH_NOTE_INDEX;
        // { clock, value, staff position, dots, rest, chord }, measure by measure.
        const std::vector<std::vector<TEntry>> treble = {
            { { 0, Q, 0 }, { 480, Q, 2 }, { 960, E, 4 }, { 1200, E, 3 }, { 1440, E, 2 }, { 1680, E, 1 } },
            { { 0, Q, -1, 1 }, { 720, E, 0 }, { 960, Q, -2 }, { 960, Q, 2, 0, false, true }, { 1440, Q, 1 } },
            { { 0, H, 1 }, { 960, Q, 0, 0, true }, { 1440, Q, 3 } },
            { { 0, E, 0 }, { 240, E, 1 }, { 480, E, 2 }, { 720, E, 3 }, { 960, H, -1 } },
            { { 0, W, 0 } },
            { { 0, Q, 2 }, { 480, Q, 1 }, { 960, H, 0, 0, true } },
        };
        const std::vector<std::vector<TEntry>> bass = {
            { { 0, H, -2 }, { 960, H, 0 } },
            { { 0, W, -4 } },
            { { 0, Q, 0 }, { 480, Q, -1 }, { 960, Q, -2 }, { 1440, Q, -3 } },
            { { 0, H, 1 }, { 960, H, -1 } },
            { { 0, W, -2 } },
            { { 0, H, 0 }, { 960, H, -4 } },
        };
        const std::vector<std::vector<TEntry>> upper = {
            { { 0, Q, 2 }, { 480, Q, 1 }, { 960, Q, 0 }, { 1440, Q, -1 } },
            { { 0, H, -2 }, { 960, E, 0 }, { 1200, E, 1 }, { 1440, E, 2 }, { 1680, E, 3 } },
            { { 0, W, 0 } },
            { { 0, Q, 0 }, { 480, Q, 2 }, { 960, H, -2 } },
            { { 0, H, 1 }, { 960, H, 3 } },
            { { 0, W, 0 } },
        };
        const std::vector<std::vector<TEntry>>* tracks[ReferenceScore::NUM_TRACKS] = { &treble, &bass, &upper };
        for (int track = 0; track < ReferenceScore::NUM_TRACKS; ++track)
            for (int bar = 0; bar < ReferenceScore::NUM_BARS; ++bar)
                EnterBar (score, track, bar, (*tracks[track])[static_cast<std::size_t> (bar)]);
    }
}

// A new score from the dialog's choices, then the music, the tie, the key
// change and the clef change in the order a user makes them.
void ReferenceScore::Build (CScore& score)
{
    score.BuildStructure (NUM_TRACKS, NUM_BARS, 0);
    gScore = &score;
    NewScoreChoices choices;
    choices.title = "Reference Score";
    choices.composer = "The Staverly Tests";
    choices.meterKind = TMeter::KIND_4_4;
    choices.keyIndex = REFERENCE_G_MAJOR_DIALOG_INDEX;
    BuildNewScore (choices);
    SetOpeningClef (score, 1, REFERENCE_BASS_CLEF);
    // A new score comes from an opened template; the tracks get what every
    // opened score has from the load repairs: a track that draws the bar
    // numbers, and legato and slur techniques that shorten notes to 99 %.
    score.GetTrack (0)->m_staffFlags2 |= REFERENCE_DRAW_BAR_NUMBERS;
    for (int track = 0; track < NUM_TRACKS; ++track)
    {
        TPlayback* techniques = score.GetTrack (track)->m_expressionMap.m_entries;
        techniques[REFERENCE_LEGATO].m_flags = REFERENCE_LEGATO_FLAGS;
        techniques[REFERENCE_LEGATO].m_durValue = REFERENCE_LEGATO_DURATION;
        techniques[REFERENCE_LEGATO + 1] = techniques[REFERENCE_LEGATO];
    }
    // An opened score of several tracks keeps one part per track.
    score.RebuildParts();

    gPrefs.m_beam = true;
    EnterMusic (score);
    TieOverBarline (score, 0, 1, 1440);

    for (int track = 0; track < NUM_TRACKS; ++track)
    {
        CTrkBar& trkBar = *score.GetTrkBar (track, CHANGE_BAR);
        trkBar.LinkChain();
        if (! CTrkBarKeys (trkBar).AddKeySig (0, NUM_BARS - 1, CHANGED_KEY, false, true, false, 0, false, false, 0))
            Refuse ("key change refused");
    }
    InsertClef (score, 2, CHANGE_BAR, CHANGED_CLEF);

    score.RecalcBars();
    score.UpdateLayout();
    gScore = nullptr;
}

// Ties the note of voice 0 at a clock of a measure to the first note of
// the next measure with the tie code's own steps: the records the tie
// code makes for the note, inserted before it, the note relinked to
// them (tie-out marks, placement), the next note's tie-in mark.
void ReferenceScore::TieOverBarline (CScore& score, int track, int bar, int clock)
{
    CTrkBar& from = *score.GetTrkBar (track, bar);
    CTrkBar& to = *score.GetTrkBar (track, bar + 1);
    to.LinkChain();
    auto* next = static_cast<CRawNote*> (HeadAtClock (to, 0));
    from.LinkChain();
    auto* note = static_cast<CRawNote*> (HeadAtClock (from, clock));
    if (note == nullptr || next == nullptr || ! note->IsNote() || ! next->IsNote())
        Refuse ("no notes to tie");

    std::vector<std::uint8_t> ties;
    CTie::CreateTiesForNote (*note, false, next->m_slot, 1, ties, false);
    if (ties.size() != static_cast<std::size_t> (CTie::RECORD_LENGTH))
        Refuse ("one tie expected");
    if (from.InsertItem (*reinterpret_cast<CBarItem*> (ties.data()), false) == nullptr)
        Refuse ("tie not inserted");
    from.LinkChain();
    static_cast<CNote*> (HeadAtClock (from, clock))->RelinkTies();
    from.UpdateMarkedItems (0);

    to.LinkChain();
    static_cast<CRawNote*> (HeadAtClock (to, 0))->GetPart (0)->SetLinkBits (THeadPart::TIE_IN, true);
    CTrkBarKeys (to).RedoAccidentals();
}
