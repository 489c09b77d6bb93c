// Accidentals, enharmonic spelling, added intervals and played pitches on
// a laid-out score, run through the command router as a menu choice is.

#include "app/CAlert.h"
#include "app/ProgramGlobals.h"
#include "audio/CMidi.h"
#include "commands/CommandRouter.h"
#include "commands/OpenScores.h"
#include "items/CChord.h"
#include "items/CGuitarFrame.h"
#include "items/CSlur.h"
#include "items/CTie.h"
#include "model/items/CItemArray.h"
#include "model/items/CTrack.h"
#include "model/items/CArray.h"
#include "model/items/CTrkBar.h"
#include "model/score/CScore.h"
#include "model/score/CScoreTask.h"
#include "model/score/UndoCommands.h"
#include "notation/CRawNote.h"
#include "notation/DragState.h"
#include "music/PitchTables.h"
#include "prefs/TPrefs.h"
#include "support/RawItems.h"
#include "support/TaskFixture.h"
#include "tasks/core/CSelect.h"
#include "tasks/edit/CAddTieTask.h"
#include "tasks/edit/CNewPitchTask.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
    constexpr int PQ = QUARTER_NOTE_INDEX;
    constexpr int SHARP_KEY = 0x5017;       // the tool box's sharp (kind 1)
    constexpr int NATURAL_KEY = 0x5019;     // the tool box's natural (kind 3)
    constexpr int DELETE_ACCIDENTAL = 0x3402;
    constexpr int SECOND_ABOVE = 0x2527;
    constexpr int THIRD_ABOVE = 0x2526;
    constexpr int OCTAVE_ABOVE = 0x2521;
    constexpr int ENHARMONIC = 0x2581;
    constexpr int FRAME_SPELLING = 0x2585;  // the guitar frame's menu

    // Puts a record on the first beat of measure 0 of track 0.
    void PutSymbol (CScore& score, RawItems::TBytes& bytes)
    {
        CTrkBar& trkBar = *score.GetTrkBar (0, 0);
        trkBar.LinkChain();
        if (trkBar.InsertItem (RawItems::Item (bytes), false) == nullptr)
            throw std::runtime_error ("no room");
    }

    // The live records of one type in measure 0 of track 0.
    template <typename TRecord>
    std::vector<TRecord*> SymbolsOf (CScore& score, TItemType type)
    {
        std::vector<TRecord*> found;
        for (CBarItem* item : score.GetTrkBar (0, 0)->GetItems()->GetLiveRecords())
            if (item->m_type == type)
                found.push_back (static_cast<TRecord*> (item));
        return found;
    }

    // The note of voice v at a clock of track 0.
    CRawNote& PitchNoteAt (CScore& score, int bar, int clock, int voice = 0)
    {
        auto* note = static_cast<CRawNote*> (TaskFixture::HeadAt (score, 0, bar, clock, voice));
        if (note == nullptr)
            throw std::runtime_error ("no note there");
        return *note;
    }

    // A head as the accidental cases read it.
    struct THeadSeen
    {
        int pitch, kind;
        bool locked, shown;
        friend bool operator== (const THeadSeen&, const THeadSeen&) = default;
        friend void PrintTo (const THeadSeen& h, std::ostream* os)
        {
            *os << "{pitch " << h.pitch << ", kind " << h.kind << ", locked " << h.locked << ", shown " << h.shown << "}";
        }
    };

    // The pitches of a note's heads, in part order.
    std::vector<int> HeadPitchesOf (const CRawNote& note)
    {
        std::vector<int> pitches;
        for (int n = 0; n < note.m_numParts; ++n)
            pitches.push_back (note.GetPart (n)->m_pitch);
        return pitches;
    }

    // A chord played on a MIDI keyboard into the program's input queue:
    // every key down, then every key up.
    void PlayChord (const std::vector<int>& pitches)
    {
        for (const int pitch : pitches)
            gMidiInQueue->AddMessage (juce::MidiMessage::noteOn (1, pitch, static_cast<juce::uint8> (90)));
        for (const int pitch : pitches)
            gMidiInQueue->AddMessage (juce::MidiMessage::noteOff (1, pitch, static_cast<juce::uint8> (0)));
    }

    // A command of the Notes menu or the tool box, as chosen by the user.
    void Choose (int id, int parameter = 0)
    {
        DoCommand (gOpenScores, id, parameter);
    }

    class PitchEditTasksTest : public TaskFixture::TTaskTest
    {
    };
}

// One C quarter selected, a sequence of accidental commands: the head's
// pitch, kind, lock and shown bits after the last one; each command undone
// and redone exactly.
TEST_F (PitchEditTasksTest, AccidentalCases)
{
    struct TCase
    {
        const char* name;
        std::vector<int> commands;
        THeadSeen expected;
    };
    const std::vector<TCase> cases = {
        { "a sharp raises the head", { SHARP_KEY }, { 73, ACC_SHARP, false, true } },
        { "the sharp it shows again forces it visible", { SHARP_KEY, SHARP_KEY }, { 73, ACC_SHARP, true, true } },
        { "and a third time restores", { SHARP_KEY, SHARP_KEY, SHARP_KEY }, { 73, ACC_SHARP, false, true } },
        { "a natural on a plain head in C major is a forced natural", { NATURAL_KEY }, { 72, ACC_NATURAL, true, true } },
        { "Delete Accidental respells from the key", { SHARP_KEY, DELETE_ACCIDENTAL }, { 72, ACC_NONE, false, false } },
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE (c.name);
        ResetProgramGlobals();
        CScore score;
        TaskFixture::Build (score, 1, 1, { { 0, 0, 0, PQ, 72 }, { 0, 0, 480, PQ, 74 } });
        TaskFixture::Select (score, 0, 0, 0);
        for (const int id : c.commands)
            TaskFixture::ExpectUndoRedoExact (score, [&] { Choose (id); });
        const THeadPart& head = *PitchNoteAt (score, 0, 0).GetPart (0);
        EXPECT_EQ ((THeadSeen { head.m_pitch, head.GetAccidental(), head.IsLocked(), head.ShowsAccidental() }), c.expected);
        EXPECT_TRUE (PitchNoteAt (score, 0, 0).IsSelected());
        EXPECT_EQ (PitchNoteAt (score, 0, 480).GetPart (0)->m_pitch, 74);
        gScore = gMainScore = nullptr;
    }
}

// With Ctrl held a sharp on an F sharpens the later Fs of its voice in the
// measure, not the F of the other voice nor the earlier one.
TEST_F (PitchEditTasksTest, CtrlCarriesTheSharpAlongTheVoice)
{
    CScore score;
    TaskFixture::Build (score, 1, 1, { { 0, 0, 0, PQ, 65 }, { 0, 0, 480, PQ, 65 }, { 0, 0, 960, PQ, 65 }, { 0, 0, 1440, PQ, 65 },
                                      { 0, 0, 960, PQ, 65, false, false, false, 1 } });
    TaskFixture::Select (score, 0, 0, 480);
    gCtrlDown = true;
    TaskFixture::ExpectUndoRedoExact (score, [&] { Choose (SHARP_KEY); });
    EXPECT_EQ (PitchNoteAt (score, 0, 0).GetPart (0)->m_pitch, 65);
    EXPECT_EQ (PitchNoteAt (score, 0, 480).GetPart (0)->m_pitch, 66);
    EXPECT_EQ (PitchNoteAt (score, 0, 960).GetPart (0)->m_pitch, 66);
    EXPECT_EQ (PitchNoteAt (score, 0, 1440).GetPart (0)->m_pitch, 66);
    EXPECT_EQ (PitchNoteAt (score, 0, 960, 1).GetPart (0)->m_pitch, 65);
}

// A head tied across the barline: the tied head takes the sharp too, and
// the tie stores the new pitch.
TEST_F (PitchEditTasksTest, TiedHeadsTakeTheAccidental)
{
    CScore score;
    TaskFixture::Build (score, 1, 2, { { 0, 0, 1440, PQ, 72 }, { 0, 1, 0, PQ, 72 } });
    TaskFixture::Select (score, 0, 0, 1440);
    TaskFixture::Select (score, 0, 1, 0);
    auto* tie = new CAddTieTask;
    tie->CommandTask (&score, "Add Tie", CAddTieTask::CMD_TIE, 0);
    score.DoTask (tie);
    for (int b = 0; b < 2; ++b)
        for (CBarItem* item : score.GetTrkBar (0, b)->GetItems()->GetLiveRecords())
            item->DeSelect();
    TaskFixture::Select (score, 0, 0, 1440);

    TaskFixture::ExpectUndoRedoExact (score, [&] { Choose (SHARP_KEY); });
    EXPECT_EQ (PitchNoteAt (score, 0, 1440).GetPart (0)->m_pitch, 73);
    EXPECT_EQ (PitchNoteAt (score, 1, 0).GetPart (0)->m_pitch, 73);
    EXPECT_EQ (PitchNoteAt (score, 1, 0).GetPart (0)->GetAccidental(), ACC_SHARP);
    int ties = 0;
    for (CBarItem* item : score.GetTrkBar (0, 0)->GetItems()->GetLiveRecords())
        if (item->m_type == TIE_OBJ)
        {
            ++ties;
            EXPECT_EQ (static_cast<CTie*> (item)->GetPitch(), 73);
        }
    EXPECT_EQ (ties, 1);
}

// "2nd Above" stacks on the top head when no head is selected, on the
// highest selected head otherwise; the MIDI range folds by pitch class.
TEST_F (PitchEditTasksTest, IntervalsAbove)
{
    {
        CScore score;
        TaskFixture::Build (score, 1, 1, { { 0, 0, 0, PQ, 67 }, { 0, 0, 0, PQ, 72, true } });
        TaskFixture::Select (score, 0, 0, 0);
        CRawNote& chord = PitchNoteAt (score, 0, 0);
        for (int n = 0; n < chord.m_numParts; ++n)
            chord.GetPart (n)->SetSelected (false);
        TaskFixture::ExpectUndoRedoExact (score, [&] { Choose (SECOND_ABOVE); });
        std::vector<int> pitches = HeadPitchesOf (PitchNoteAt (score, 0, 0));
        std::sort (pitches.begin(), pitches.end());
        EXPECT_EQ (pitches, (std::vector<int> { 67, 72, 74 }));
        gScore = gMainScore = nullptr;
    }
    {
        ResetProgramGlobals();
        CScore score;
        TaskFixture::Build (score, 1, 1, { { 0, 0, 0, PQ, 60 }, { 0, 0, 0, PQ, 64, true }, { 0, 0, 0, PQ, 71, true } });
        TaskFixture::Select (score, 0, 0, 0);
        CRawNote& chord = PitchNoteAt (score, 0, 0);
        for (int n = 0; n < chord.m_numParts; ++n)
            chord.GetPart (n)->SetSelected (chord.GetPart (n)->m_pitch != 71);
        TaskFixture::ExpectUndoRedoExact (score, [&] { Choose (THIRD_ABOVE); });
        std::vector<int> pitches = HeadPitchesOf (PitchNoteAt (score, 0, 0));
        std::sort (pitches.begin(), pitches.end());
        EXPECT_EQ (pitches, (std::vector<int> { 60, 64, 67, 71 }));
        gScore = gMainScore = nullptr;
    }
    {
        ResetProgramGlobals();
        CScore score;
        TaskFixture::Build (score, 1, 1, { { 0, 0, 0, PQ, 120 } });
        TaskFixture::Select (score, 0, 0, 0);
        TaskFixture::ExpectUndoRedoExact (score, [&] { Choose (OCTAVE_ABOVE); });
        TaskFixture::ExpectUndoRedoExact (score, [&] { Choose (OCTAVE_ABOVE); });
        const std::vector<int> pitches = HeadPitchesOf (PitchNoteAt (score, 0, 0));
        ASSERT_EQ (pitches.size(), 3u);
        for (const int pitch : pitches)
        {
            EXPECT_GE (pitch, 116);
            EXPECT_LE (pitch, 127);
            EXPECT_EQ (pitch % 12, 0);
        }
    }
}

// "Enharmonic" respells a sharp as the flat of the letter above; the pitch
// stays.
TEST_F (PitchEditTasksTest, EnharmonicKeepsThePitch)
{
    CScore score;
    TaskFixture::Build (score, 1, 1, { { 0, 0, 0, PQ, 72 } });
    TaskFixture::Select (score, 0, 0, 0);
    Choose (SHARP_KEY);
    const int sPos = PitchNoteAt (score, 0, 0).GetPart (0)->m_sPos;
    TaskFixture::ExpectUndoRedoExact (score, [&] { Choose (ENHARMONIC); });
    const THeadPart& head = *PitchNoteAt (score, 0, 0).GetPart (0);
    EXPECT_EQ (head.m_pitch, 73);
    EXPECT_EQ (head.GetAccidental(), ACC_FLAT);
    EXPECT_EQ (head.m_sPos, sPos + 1);
}

// "Enharmonic" gives a chord symbol its next name and steps both spellings
// of a guitar frame; the frame's own command steps only the roots of the
// frames (two spellings for a black key, three for a white one) and leaves
// chord symbols and the bass spellings alone.
TEST_F (PitchEditTasksTest, ChordSymbolsAndFramesRespelled)
{
    CScore score;
    TaskFixture::Build (score, 1, 1, { { 0, 0, 0, PQ, 72 } });
    RawItems::TBytes chordBytes = RawItems::Record (CHORD_OBJ, CChord::RECORD_LENGTH, 0, 100);
    auto& symbol = reinterpret_cast<CChord&> (chordBytes[0]);
    symbol.m_rootStep = 0;
    symbol.SetRootAccidental (CChord::SHARP);
    symbol.m_bassStep = CChord::NO_BASS;
    symbol.m_velocity = 90;
    PutSymbol (score, chordBytes);
    for (const int root : { 1, 2 })
    {
        RawItems::TBytes frameBytes = RawItems::Record (GUITARFRAME_OBJ, CGuitarFrame::RECORD_LENGTH, 0, 100);
        auto& frame = reinterpret_cast<CGuitarFrame&> (frameBytes[0]);
        frame.InitNew();
        frame.m_root = frame.m_bass = static_cast<std::uint8_t> (root);
        PutSymbol (score, frameBytes);
    }
    for (CBarItem* item : score.GetTrkBar (0, 0)->GetItems()->GetLiveRecords())
        if (item->m_type == CHORD_OBJ || item->m_type == GUITARFRAME_OBJ)
            CSelect::Of (score).AddItem (item, CSelect::ALL_PARTS, score.GetTrkBar (0, 0), false);

    // Root and bass columns of the C sharp frame, then of the D frame.
    const auto columns = [&] {
        std::vector<int> seen (4);
        for (const CGuitarFrame* frame : SymbolsOf<CGuitarFrame> (score, GUITARFRAME_OBJ))
        {
            const std::size_t at = frame->m_root == 1 ? 0 : 2;
            seen[at] = frame->m_enharmonic;
            seen[at + 1] = frame->m_bassEnharmonic;
        }
        return seen;
    };
    const auto chordName = [&] {
        const CChord& chord = *SymbolsOf<CChord> (score, CHORD_OBJ).at (0);
        return std::vector<int> { chord.GetRootStep(), chord.GetRootAccidental() };
    };

    TaskFixture::ExpectUndoRedoExact (score, [&] { Choose (ENHARMONIC); });
    EXPECT_EQ (chordName(), (std::vector<int> { 1, CChord::FLAT }));
    EXPECT_EQ (columns(), (std::vector<int> { 1, 1, 1, 1 }));
    EXPECT_EQ (PitchNoteAt (score, 0, 0).GetPart (0)->m_pitch, 72);

    TaskFixture::ExpectUndoRedoExact (score, [&] { Choose (FRAME_SPELLING); });
    EXPECT_EQ (columns(), (std::vector<int> { 0, 1, 2, 1 }));
    TaskFixture::ExpectUndoRedoExact (score, [&] { Choose (FRAME_SPELLING); });
    EXPECT_EQ (columns(), (std::vector<int> { 1, 1, 0, 1 }));
    EXPECT_EQ (chordName(), (std::vector<int> { 1, CChord::FLAT }));
}

// Chords played into the MIDI input queue: a three-note chord onto a single
// note gives it three heads; one note onto a chord leaves one head.
TEST_F (PitchEditTasksTest, PlayedPitchesReplaceTheHeads)
{
    CScore score;
    TaskFixture::Build (score, 1, 1, { { 0, 0, 0, PQ, 72 }, { 0, 0, 480, PQ, 60 }, { 0, 0, 480, PQ, 64, true }, { 0, 0, 480, PQ, 67, true } });
    TaskFixture::Select (score, 0, 0, 0);
    PlayChord ({ 60, 64, 67 });
    TaskFixture::ExpectUndoRedoExact (score, [&] { EXPECT_TRUE (RedoPitchesFromQueue (score)); });
    EXPECT_EQ (HeadPitchesOf (PitchNoteAt (score, 0, 0)), (std::vector<int> { 60, 64, 67 }));
    EXPECT_FALSE (RedoPitchesFromQueue (score));   // the queue is empty now

    for (CBarItem* item : score.GetTrkBar (0, 0)->GetItems()->GetLiveRecords())
        item->DeSelect();
    TaskFixture::Select (score, 0, 0, 480);
    PlayChord ({ 62 });
    TaskFixture::ExpectUndoRedoExact (score, [&] { EXPECT_TRUE (RedoPitchesFromQueue (score)); });
    EXPECT_EQ (HeadPitchesOf (PitchNoteAt (score, 0, 480)), (std::vector<int> { 62 }));
}

// After each played note the single selection moves on to the next note
// of the voice, across the barline too, so a run of played notes redoes a
// run of notes; with no note left it stays. (The task's own Undo and Redo
// are checked byte for byte above.)
TEST_F (PitchEditTasksTest, PlayedNotesWalkAlongTheVoice)
{
    CScore score;
    TaskFixture::Build (score, 1, 2, { { 0, 0, 1440, PQ, 60 }, { 0, 0, 1440, PQ, 62, false, false, false, 1 },
                                      { 0, 1, 0, PQ, 60 } });
    TaskFixture::Select (score, 0, 0, 1440);
    PlayChord ({ 65 });
    EXPECT_TRUE (RedoPitchesFromQueue (score));
    EXPECT_EQ (PitchNoteAt (score, 0, 1440).GetPart (0)->m_pitch, 65);
    EXPECT_FALSE (PitchNoteAt (score, 0, 1440).IsSelected());
    EXPECT_FALSE (PitchNoteAt (score, 0, 1440, 1).IsSelected());
    EXPECT_TRUE (PitchNoteAt (score, 1, 0).IsSelected());
    PlayChord ({ 67 });
    EXPECT_TRUE (RedoPitchesFromQueue (score));
    EXPECT_EQ (PitchNoteAt (score, 1, 0).GetPart (0)->m_pitch, 67);
    EXPECT_TRUE (PitchNoteAt (score, 1, 0).IsSelected());
    EXPECT_EQ (PitchNoteAt (score, 0, 1440, 1).GetPart (0)->m_pitch, 62);

    // The move is a selection change, not part of the edits: Undo takes
    // back the pitches only.
    UndoTask();
    UndoTask();
    EXPECT_EQ (PitchNoteAt (score, 1, 0).GetPart (0)->m_pitch, 60);
    EXPECT_EQ (PitchNoteAt (score, 0, 1440).GetPart (0)->m_pitch, 60);
}

// On a drum track a played key takes the line and head of its drum-map
// entry.
TEST_F (PitchEditTasksTest, PlayedDrumsFollowTheDrumMap)
{
    CScore score;
    TaskFixture::Build (score, 1, 1, { { 0, 0, 0, PQ, 60 } });
    CTrack& track = *score.GetTrack (0);
    track.m_trackType = CTrack::TYPE_DRUM;
    track.SetDrumPart (0, TDrumPart { 38, 6, 3, 0, 9 });
    track.SetDrumPart (1, TDrumPart { 42, 9, 9, 0, 9 });
    TaskFixture::Select (score, 0, 0, 0);
    PlayChord ({ 38, 42 });
    TaskFixture::ExpectUndoRedoExact (score, [&] { EXPECT_TRUE (RedoPitchesFromQueue (score)); });
    CRawNote& note = PitchNoteAt (score, 0, 0);
    ASSERT_EQ (note.m_numParts, 2);
    std::vector<std::vector<int>> heads;
    for (int n = 0; n < note.m_numParts; ++n)
        heads.push_back ({ note.GetPart (n)->m_pitch, note.GetPart (n)->m_sPos, note.GetPart (n)->GetHeadType() });
    std::sort (heads.begin(), heads.end());
    EXPECT_EQ (heads, (std::vector<std::vector<int>> { { 38, 3, 6 }, { 42, 9, 9 } }));
}

// "Sharps to Flats" respells only the sharp heads of a chord, not its
// natural; a tablature note keeps its spelling.
TEST_F (PitchEditTasksTest, SharpsToFlatsLeavesTheRestAlone)
{
    CScore score;
    TaskFixture::Build (score, 1, 1, { { 0, 0, 0, PQ, 72 }, { 0, 0, 0, PQ, 76, true }, { 0, 0, 480, PQ, 72 } });
    TaskFixture::Select (score, 0, 0, 0);
    TaskFixture::Select (score, 0, 0, 480);
    Choose (SHARP_KEY);     // C sharp and E sharp in the chord, C sharp at 480
    CRawNote& chord = PitchNoteAt (score, 0, 0);
    int natural = -1;
    for (int n = 0; n < chord.m_numParts; ++n)
        if (chord.GetPart (n)->m_pitch == 77)
        {
            chord.SpellHead (n, ACC_NATURAL, false, 0, 0);   // the E sharp becomes a forced E natural
            natural = n;
        }
    ASSERT_GE (natural, 0);
    const THeadPart kept = *chord.GetPart (natural);
    PitchNoteAt (score, 0, 480).SetNoteFlag (CRawNote::TABLATURE, true);

    TaskFixture::ExpectUndoRedoExact (score, [&] { Choose (0x2582); });
    bool flatMet = false;
    for (int n = 0; n < PitchNoteAt (score, 0, 0).m_numParts; ++n)
    {
        const THeadPart& head = *PitchNoteAt (score, 0, 0).GetPart (n);
        if (head.m_pitch == 73)
        {
            EXPECT_EQ (head.GetAccidental(), ACC_FLAT);
            flatMet = true;
        }
        else
        {
            EXPECT_EQ (head.m_pitch, kept.m_pitch);
            EXPECT_EQ (head.m_sPos, kept.m_sPos) << "the natural is not respelled";
        }
    }
    EXPECT_TRUE (flatMet);
    EXPECT_EQ (PitchNoteAt (score, 0, 480).GetPart (0)->GetAccidental(), ACC_SHARP);
}

namespace
{
    // A slur from the note at a clock of a measure (0 unless given) to the
    // note at a clock endBar measures on, fitted as the marked-item pass
    // fits it; the score is laid out again.
    void AddSlurAcross (CScore& score, int clock, int endBar, int endClock, int startBar = 0)
    {
        CTrkBar& trkBar = *score.GetTrkBar (0, startBar);
        const CBarItem& start = PitchNoteAt (score, startBar, clock);
        const CBarItem& end = PitchNoteAt (score, startBar + endBar, endClock);
        RawItems::TBytes bytes = RawItems::Spanner (SLUR_OBJ, CSlur::RECORD_LENGTH, clock, start.m_slot, endBar, end.m_slot, 0, 0, 0);
        CSlur& slur = reinterpret_cast<CSlur&> (RawItems::Item (bytes));
        slur.m_ctrlX0 = 256;
        slur.m_ctrlX1 = 768;
        trkBar.LinkChain();
        CBarItem* placed = trkBar.InsertItem (slur, false);
        if (placed == nullptr)
            throw std::runtime_error ("no room");
        CSlur::FitMarkedSlur (trkBar, *placed);
        score.RecalcBars();
        score.UpdateLayout();
        score.RelinkAll (false);
        score.SyncEmbeddedPage();
    }

    // The measures of track 0 whose track-bar the last filed task saved.
    std::vector<int> SavedBarsOfLastTask (CScore& score)
    {
        std::vector<int> bars;
        const CScoreTask* task = score.GetUndoTask (score.GetUndoIndex() - 1);
        if (task == nullptr || task->GetSavedTracks() == nullptr || task->GetSavedTracks()->GetCount() == 0)
            return bars;
        CTrack& track = const_cast<CArray<CTrack>&> (*task->GetSavedTracks())[0];
        for (int b = 0; b < track.GetNumTrkBars(); ++b)
            if (track.GetTrkBar (b)->GetItems() != nullptr)
                bars.push_back (b);
        return bars;
    }
}

// A sharp on either end note of a slur over three measures saves every
// measure the slur reaches, so that its undo gives back all of them
// ("Space" off: with it the whole system is saved).
TEST_F (PitchEditTasksTest, AccidentalSavesTheMeasuresOfItsAttachedItems)
{
    for (const int selectedBar : { 0, 2 })
    {
        SCOPED_TRACE (selectedBar);
        gScore = gMainScore = nullptr;
        ResetProgramGlobals();
        gPrefs.m_space = false;
        CScore score;
        TaskFixture::Build (score, 1, 3, { { 0, 0, 1440, PQ, 72 }, { 0, 1, 0, HALF_NOTE_INDEX, 74 }, { 0, 2, 0, PQ, 76 } });
        AddSlurAcross (score, 1440, 2, 0);
        TaskFixture::Select (score, 0, selectedBar, selectedBar == 0 ? 1440 : 0);
        TaskFixture::ExpectUndoRedoExact (score, [&] { Choose (SHARP_KEY); });
        EXPECT_EQ (SavedBarsOfLastTask (score), (std::vector<int> { 0, 1, 2 }));
    }
    gScore = gMainScore = nullptr;
}

// "Octave Above" on a note under a slur marks the slur for re-layout, in
// the note's own measure and from the measure before, saving the slur's
// track-bar so that Undo and Redo give every byte back.
TEST_F (PitchEditTasksTest, IntervalRelaysTheSlursOverTheNote)
{
    struct TCase
    {
        const char* name;
        int slurBar, slurClock, barsOn, endClock;
        int noteBar, noteClock;
    };
    const TCase cases[] = {
        { "a slur of the note's measure", 0, 0, 0, 1440, 0, 480 },
        { "a slur from the measure before", 0, 960, 1, 960, 1, 0 },
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE (c.name);
        gScore = gMainScore = nullptr;
        ResetProgramGlobals();
        CScore score;
        std::vector<TaskFixture::TNote> notes;
        for (int b = 0; b < 2; ++b)
            for (int q = 0; q < 4; ++q)
                notes.push_back ({ 0, b, q * 480, PQ, 67 });
        TaskFixture::Build (score, 1, 2, notes);
        AddSlurAcross (score, c.slurClock, c.barsOn, c.endClock, c.slurBar);
        CBarItem* slur = SymbolsOf<CBarItem> (score, SLUR_OBJ).at (0);
        const std::vector<std::uint8_t> before (slur->GetBytes(), slur->GetBytes() + slur->m_length);
        ASSERT_FALSE (slur->NeedsUpdate());
        TaskFixture::Select (score, 0, c.noteBar, c.noteClock);
        TaskFixture::ExpectUndoRedoExact (score, [&] { Choose (OCTAVE_ABOVE); });
        slur = SymbolsOf<CBarItem> (score, SLUR_OBJ).at (0);
        const std::vector<std::uint8_t> after (slur->GetBytes(), slur->GetBytes() + slur->m_length);
        EXPECT_TRUE (slur->NeedsUpdate() || after != before) << "the slur was neither marked nor laid out again";
        EXPECT_EQ (PitchNoteAt (score, c.noteBar, c.noteClock).m_numParts, 2);
    }
    gScore = gMainScore = nullptr;
}
