#pragma once

// A laid-out score for the tests of edit tasks, and the check that a task
// is undone and redone exactly.
//
// Build makes tracks x measures of 4/4 in C major (treble clef), enters the
// notes as the note tool does (by pitch: naturals only, a chord head joins
// the note at its clock) and lays the score out; the score becomes gScore
// and gMainScore. Select marks notes and heads selected the way the
// selection does, for tasks that walk the selection.

#include <gtest/gtest.h>
#include <juce_core/juce_core.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class CScore;
struct CBarItem;
struct CDynamic;
struct CTrkBar;

namespace TaskFixture
{
    // One note (or rest) to enter: track, measure, clock, value index
    // (QUARTER_NOTE_INDEX ...) and a natural MIDI pitch.
    struct TNote
    {
        int track = 0;
        int bar = 0;
        int clock = 0;
        int value = 0;
        int pitch = 71;
        bool chord = false;     // a head added to the note at the clock
        bool rest = false;
        bool grace = false;     // a grace note before the note at the clock
        int voice = 0;
    };

    // The staff position (treble clef, C major) of a natural pitch.
    int StaffPosOfPitch (int pitch);

    // Tracks x measures with the notes, laid out; gScore and gMainScore
    // point at the score.
    void Build (CScore& score, int tracks, int bars, const std::vector<TNote>& notes);

    // The live note or rest of a voice at a clock of a track-bar, or null.
    CBarItem* HeadAt (CScore& score, int track, int bar, int clock, int voice = 0);

    // Selects the note or rest (every head) of a voice at a clock through
    // the score's selection, as a click does.
    void Select (CScore& score, int track, int bar, int clock, int voice = 0);

    // The score's state as bytes: the native file text, and every
    // track-bar's and measure's record (owned and linking pointers left out)
    // with its item buffer.
    struct TState
    {
        juce::String fileText;
        std::vector<std::vector<std::uint8_t>> trkBars;
        std::vector<std::vector<std::uint8_t>> bars;

        bool operator== (const TState&) const = default;
    };
    TState Capture (CScore& score);

    // Where two states first differ, for a failure message ("" when equal).
    std::string Describe (const TState& expected, const TState& actual);

    // Runs an edit (which must file one task on the main score), then Undo
    // and Redo, and checks that Undo gives back the state before it and Redo
    // the state after it, byte for byte. Answers the state after the edit.
    TState ExpectUndoRedoExact (CScore& score, const std::function<void()>& edit);

    // The state with no item, head or whole track-bar selected (the score itself is left
    // as it was).
    TState CaptureUnselected (CScore& score);

    // ExpectUndoRedoExact with the selection left out of every state, for
    // edits that deselect what they worked on (their undo gives the state
    // back with nothing selected) or that undo and redo deselect.
    TState ExpectUndoRedoExactUnselected (CScore& score, const std::function<void()>& edit);

    // A part score shown for the length of a scope: it becomes the main
    // score's first part and gScore (gMainScore stays the main score), and
    // an undo of the main score leaves it shown rather than building the
    // part again; the link goes and the main score is shown again at the end.
    class TShownPart
    {
    public:
        TShownPart (CScore& main, CScore& part);
        ~TShownPart();
        TShownPart (const TShownPart&) = delete;
        TShownPart& operator= (const TShownPart&) = delete;

    private:
        CScore& m_main;
        CScore& m_part;
        // The program's re-showing of a part after an undo of the main
        // score, set aside while the test's own part is shown.
        void (*m_showPart) (CScore& score, int part) = nullptr;
    };

    // A centred dynamic (index 5) inserted at a slot of a track-bar with
    // its top the given view units below the staff's middle line: clear of
    // notes above it, in the way of notes that reach down to it. False when
    // it found no room.
    bool InsertDynamicBelow (CTrkBar& trkBar, int slot, int belowMiddle);
    // The track-bar's first live dynamic; throws when it has none.
    CDynamic& FirstDynamic (CTrkBar& trkBar);

    // The base of the edit-task tests: the program's globals reset and the
    // alerts recorded before each test; after it gScore and gMainScore
    // cleared and the globals reset again.
    class TTaskTest : public ::testing::Test
    {
    protected:
        void SetUp() override;
        void TearDown() override;
    };
}
