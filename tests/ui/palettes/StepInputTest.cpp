// Step input: the letter keys' pitches in a key, the staff split of a
// played chord, the tool panel's timer entering the chord played on a MIDI
// keyboard (fed into the program's MIDI input queue) as one undo step, the
// note box's step-input and articulation buttons, the keyboard path, and
// the "Input Settings" pop-over writing the step preferences.

#include "app/ProgramGlobals.h"
#include "audio/CMidi.h"
#include "audio/CMidiInputCallback.h"
#include "audio/CQueue.h"
#include "commands/EditKeys.h"
#include "commands/StepEntry.h"
#include "model/items/CItemArray.h"
#include "model/items/CTrack.h"
#include "model/items/CTrkBar.h"
#include "model/score/CLine.h"
#include "model/score/CScore.h"
#include "model/score/CStaff.h"
#include "notation/CRawNote.h"
#include "notation/TToolState.h"
#include "prefs/TPrefs.h"
#include "render/CArtist.h"
#include "render/MarkMetrics.h"
#include "support/LoopUntil.h"
#include "support/TaskFixture.h"
#include "ui/palettes/CDrawMarkPane.h"
#include "ui/palettes/CInputPane.h"
#include "ui/palettes/CNoteTools.h"
#include "ui/palettes/CSymbolPanel.h"
#include "ui/palettes/CToolPanel.h"
#include "ui/palettes/StepInput.h"
#include "ui/palettes/ToolMenus.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// The letter's pitch class in the key, nearest to the typed pitch: down
// only when that is shorter, so a tritone goes up; the note box's sharp or
// flat moves it a semitone; the result stays within 0-127.
TEST (StepInputLetters, NearestPitchOfTheLetterInTheKey)
{
    struct TCase
    {
        const char* what;
        int step, key, current, accidental, expected;
    };

    constexpr int C = 0, F = 3, G = 4, B = 6;
    const TCase cases[] = {
        { "B below C", B, 0, 60, 0, 59 },
        { "F above C", F, 0, 60, 0, 65 },
        { "G below C", G, 0, 60, 0, 55 },
        { "F with the sharp", F, 0, 60, 1, 66 },
        { "F with the flat", F, 0, 60, 2, 64 },
        { "F sharp in G major, a tritone, goes up", F, 8, 60, 0, 66 },
        { "B flat in F major", B, 1, 60, 0, 58 },
        { "the same letter stays", C, 0, 60, 0, 60 },
        { "kept at 127", B, 0, 127, 0, 127 },
        { "kept at 0", C, 0, 0, 2, 0 },
    };

    for (const auto& c : cases)
        EXPECT_EQ (TypedLetterPitch (c.step, c.key, c.current, c.accidental), c.expected) << c.what;
}

// The chord is sorted from the top; a split needs "Record Both Hands" and a
// track of two or three staves. From the second note, a note more than an
// octave below the one before, or from the fourth note one at least five
// below, starts the lower staff; with neither the preference's split point
// stands.
TEST (StepInputSplit, ChordsSplitBetweenTheHands)
{
    struct TCase
    {
        const char* what;
        std::vector<int> played;
        bool split;
        int staves;
        std::vector<int> sorted;
        std::string staffs;
    };

    const TCase cases[] = {
        { "an octave and more", { 48, 64, 72, 67 }, true, 2, { 72, 67, 64, 48 }, "0001" },
        { "five below from the fourth note", { 76, 72, 71, 65 }, true, 2, { 76, 72, 71, 65 }, "0001" },
        { "five below at the second note is not enough", { 76, 71 }, true, 2, { 76, 71 }, "00" },
        { "no gap: the split point 60", { 64, 55, 60, 59 }, true, 2, { 64, 60, 59, 55 }, "0011" },
        { "three staves", { 72, 67, 64, 48 }, true, 3, { 72, 67, 64, 48 }, "0001" },
        { "one staff", { 72, 67, 64, 48 }, true, 1, { 72, 67, 64, 48 }, "0000" },
        { "split off", { 72, 67, 64, 48 }, false, 2, { 72, 67, 64, 48 }, "0000" },
        { "a drum track", { 72, 48 }, true, 4, { 72, 48 }, "00" },
    };

    for (const auto& c : cases)
    {
        TStepChord chord;
        for (const int pitch : c.played)
            chord.Add (pitch, 90, 1);
        SplitStepChord (chord, c.split, c.staves, 60);

        std::vector<int> sorted;
        std::string staffs;
        for (int i = 0; i < chord.count; ++i)
        {
            sorted.push_back (chord.heads[i].pitch);
            staffs += static_cast<char> ('0' + chord.heads[i].staff);
        }
        EXPECT_EQ (sorted, c.sorted) << c.what;
        EXPECT_EQ (staffs, c.staffs) << c.what;
    }
}

namespace
{
    // Step input on a laid-out score of one grand-staff track of two
    // measures, with the tool panel (its note box the palette's) and the
    // insert tool on the quarter note; the cursor at the start.
    class StepInputTest : public TaskFixture::TTaskTest
    {
    protected:
        void SetUp() override
        {
            TaskFixture::TTaskTest::SetUp();
            TaskFixture::Build (m_score, 1, 2, {});
            m_score.GetTrack (0)->m_trackType = 1;
            for (int l = 0; l < m_score.GetNumLines(); ++l)
                m_score.GetLine (l)->GetStaff (0)->SetStaffType (1);
            m_score.UpdateLayout();
            m_score.SetCurPosition (0, 0, 0, -1);
            m_score.GetContext().m_clock = 0;
            m_score.GetContext().m_hPos = 0;
            m_score.GetContext().m_voice = 0;

            m_panel = std::make_unique<CToolPanel>();
            m_panel->setSize (280, 600);
            gToolState.m_tool = TToolState::INSERT_TOOL;
            gToolState.m_tab = 0;
            gToolState.m_kind = 0;
            gToolState.m_code = QUARTER_CELL;
            gToolState.m_noteCell = QUARTER_CELL;
            gMidiInQueue->Clear();
        }

        void TearDown() override
        {
            m_panel.reset();
            gMidiInQueue->Clear();
            TaskFixture::TTaskTest::TearDown();
        }

        // Keys pressed together and let go, as the MIDI input thread hands
        // them over.
        static void Play (std::initializer_list<int> pitches)
        {
            for (const int pitch : pitches)
                OnMidiInput ({}, juce::MidiMessage::noteOn (1, pitch, static_cast<juce::uint8> (100)));
            for (const int pitch : pitches)
                OnMidiInput ({}, juce::MidiMessage::noteOff (1, pitch, static_cast<juce::uint8> (64)));
        }

        // The heads of the live note at a clock of a staff of measure 0, top down.
        std::vector<int> HeadsAt (int staff, int clock)
        {
            std::vector<int> pitches;
            for (CBarItem* item : m_score.GetTrkBar (0, 0)->GetItems()->GetLiveRecords())
                if (item->IsNote() && item->GetStaff() == staff && item->m_clock == clock)
                {
                    const auto& note = static_cast<const CRawNote&> (*item);
                    for (int n = 0; n < note.m_numParts; ++n)
                        pitches.push_back (note.GetPart (n)->m_pitch);
                }
            std::sort (pitches.rbegin(), pitches.rend());
            return pitches;
        }

        static constexpr int QUARTER_CELL = 3;
        CScore m_score;
        std::unique_ptr<CToolPanel> m_panel;
    };
}

// A chord played with "Record Both Hands" on the grand staff is entered by
// the panel's timer as one "Insert Note" step, the upper hand on the upper
// staff and 48 alone on the lower one; undo and redo give the file text and
// every record back exactly. The cursor moves a quarter on.
TEST_F (StepInputTest, PlayedChordIsEnteredAcrossTheHands)
{
    gStepInputOn = true;
    gPrefs.m_splitStaves = true;
    Play ({ 72, 67, 64, 48 });

    TaskFixture::ExpectUndoRedoExactUnselected (m_score, [this] { m_panel->PanelTick(); });

    EXPECT_EQ (HeadsAt (0, 0), (std::vector<int> { 72, 67, 64 }));
    EXPECT_EQ (HeadsAt (1, 0), (std::vector<int> { 48 }));
    EXPECT_EQ (m_score.GetUndoText(), "Undo Insert Note");
    EXPECT_EQ (gMidiInQueue->GetCount(), 0);
    EXPECT_EQ (static_cast<int> (m_score.GetContext().m_clock), 480);
}

// Without the split the chord goes to the cursor's staff; the timer polls on
// the note values and the double whole rest (code 9), not on the whole rest
// (code 10); nothing happens while playing; with step input off, or the
// selection tool, the notes played are dropped and nothing is entered.
TEST_F (StepInputTest, WhenTheTimerEnters)
{
    struct TCase
    {
        const char* what;
        bool stepInput;
        int tool, code;
        bool playing;
        bool entered;
        int leftInQueue;
    };

    const TCase cases[] = {
        { "a quarter note", true, 1, 3, false, true, 0 },
        { "the double whole rest", true, 1, 9, false, true, 0 },
        { "the whole rest", true, 1, 10, false, false, 8 },
        { "playing", true, 1, 3, true, false, 8 },
        { "step input off", false, 1, 3, false, false, 0 },
        { "the selection tool", true, 0, 3, false, false, 8 },
    };

    for (const auto& c : cases)
    {
        CScore score;
        TaskFixture::Build (score, 1, 2, {});
        score.SetCurPosition (0, 0, 0, -1);
        score.GetContext().m_clock = 0;
        score.GetContext().m_hPos = 0;
        gMidiInQueue->Clear();
        gStepInputOn = c.stepInput;
        gToolState.m_tool = c.tool;
        gToolState.m_code = c.code;
        gPlaying = c.playing;
        Play ({ 60, 64, 67, 72 });

        m_panel->PanelTick();
        gPlaying = false;

        int notes = 0;
        for (CBarItem* item : score.GetTrkBar (0, 0)->GetItems()->GetLiveRecords())
            notes += item->IsNote() ? 1 : 0;
        EXPECT_EQ (notes, c.entered ? 1 : 0) << c.what;
        EXPECT_EQ (gMidiInQueue->GetCount(), c.leftInQueue) << c.what;
    }
    gScore = gMainScore = &m_score;
}

// Twenty keys held together: the first sixteen are taken, the queue is
// emptied, and one chord of sixteen heads is entered (the sanitizers watch
// every array on the way).
TEST_F (StepInputTest, TwentyHeldKeysEnterSixteen)
{
    gStepInputOn = true;
    Play ({ 40, 41, 42, 43, 44, 45, 46, 47, 48, 49, 50, 51, 52, 53, 54, 55, 56, 57, 58, 59 });
    ASSERT_EQ (gMidiInQueue->GetCount(), 40);

    StepInputTick();

    EXPECT_EQ (gMidiInQueue->GetCount(), 0);
    EXPECT_EQ (HeadsAt (0, 0).size(), 16u);
    EXPECT_EQ (HeadsAt (0, 0).front(), 55);
}

// Two clicks on the step-input button leave step input off, the played
// notes dropped and the button off; the first switched it on with the
// insert tool and the tooltip that offers to switch it off, and started no
// timer (the MIDI input wakes the panel).
TEST_F (StepInputTest, StepInputButtonSwitchesAndShows)
{
    CNoteTools& box = *gPaletteNoteTools;
    ASSERT_EQ (&box, m_panel->m_symbolPage.GetBox (CSymbolPanel::NOTE_KIND));
    gToolState.m_tool = 0;
    Play ({ 60 });

    box.buttonClicked (&box.m_stepInputBtn);
    EXPECT_TRUE (gStepInputOn);
    EXPECT_TRUE (box.m_stepInputBtn.getToggleState());
    EXPECT_TRUE (box.m_stepInputBtn.getTooltip().startsWith ("Disable Step Input"));
    EXPECT_EQ (gToolState.m_tool, TToolState::INSERT_TOOL);
    EXPECT_FALSE (m_panel->isTimerRunning());
    EXPECT_EQ (gMidiInQueue->GetCount(), 0);

    Play ({ 62 });
    box.buttonClicked (&box.m_stepInputBtn);
    EXPECT_FALSE (gStepInputOn);
    EXPECT_FALSE (box.m_stepInputBtn.getToggleState());
    EXPECT_TRUE (box.m_stepInputBtn.getTooltip().startsWith ("Enable Step Input"));
    EXPECT_EQ (gMidiInQueue->GetCount(), 0);
}

// A short click arms the articulation with "Accent" (16) and a second one
// disarms it; a press held past 89 ms opens the chooser of the first 18
// articulations, and a choice arms it with its glyph and offset; choosing
// the armed mark again, or -1, disarms.
TEST_F (StepInputTest, ArticulationButtonAndChooser)
{
    CNoteTools& box = *gPaletteNoteTools;
    ASSERT_FALSE (gToolState.m_bStepArticulation);

    box.HandleArticulationClick (10);
    EXPECT_TRUE (gToolState.m_bStepArticulation);
    EXPECT_EQ (gToolState.m_stepArticulation, 16);
    EXPECT_TRUE (box.m_articulationBtn.getToggleState());
    box.HandleArticulationClick (89);
    EXPECT_FALSE (gToolState.m_bStepArticulation);
    EXPECT_FALSE (box.m_articulationBtn.getToggleState());

    std::vector<int> ids;
    int ticked = -1;
    gToolMenuLinks.showMenu = [&] (const juce::PopupMenu& menu) {
        for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
            if (it.getItem().itemID != 0)
            {
                ids.push_back (it.getItem().itemID);
                if (auto* cell = dynamic_cast<CDrawMarkPane*> (it.getItem().customComponent.get()); cell != nullptr && cell->IsCurrent())
                    ticked = cell->GetCode();
            }
        return 25;
    };
    box.HandleArticulationClick (90);
    EXPECT_EQ (ids.size(), 18u);
    EXPECT_EQ (ids.front(), 16);
    EXPECT_EQ (std::count (ids.begin(), ids.end(), 52) + std::count (ids.begin(), ids.end(), 37), 2);
    EXPECT_EQ (ticked, -1) << "nothing armed, nothing ticked";
    EXPECT_TRUE (gToolState.m_bStepArticulation);
    EXPECT_EQ (gToolState.m_stepArticulation, 25);
    EXPECT_EQ (box.m_articulationBtn.m_charCode, GetSymbolMetrics (25)->glyphAbove);
    EXPECT_EQ (box.m_articulationBtn.m_glyphOffset, 1);

    box.SetStepArticulation (25);
    EXPECT_FALSE (gToolState.m_bStepArticulation);
    box.SetStepArticulation (36);
    EXPECT_TRUE (gToolState.m_bStepArticulation);
    EXPECT_EQ (box.m_articulationBtn.m_glyphOffset, 2);
    box.SetStepArticulation (-1);
    EXPECT_FALSE (gToolState.m_bStepArticulation);
    EXPECT_EQ (gToolState.m_stepArticulation, 36);

    for (const auto& [code, offset] : std::vector<std::pair<int, int>> { { 16, 4 }, { 20, 9 }, { 22, -6 }, { 23, -8 },
                                                                         { 31, 4 }, { 52, 4 }, { 37, 0 }, { 15, 0 } })
        EXPECT_EQ (CNoteTools::StepMarkGlyphOffset (code), offset) << code;
}

// Typed keys on the panel while step entry is ready: letters take the
// nearest pitch in the key at the cursor (C major here), with the sharp
// set "F" gives 66, "O" moves an octave (Shift: down), the up and down
// arrows a semitone; Ctrl with a letter is left to the menus.
TEST_F (StepInputTest, TypedKeysMoveTheTypedPitch)
{
    struct TCase
    {
        const char* what;
        int from;
        juce::KeyPress key;
        int accidental;
        bool used;
        int to;
    };

    const auto typed = [] (juce::juce_wchar c, juce::ModifierKeys mods = {}) { return juce::KeyPress (c, mods, c); };
    const TCase cases[] = {
        { "B", 60, typed ('b'), 0, true, 59 },
        { "F", 60, typed ('f'), 0, true, 65 },
        { "G", 60, typed ('g'), 0, true, 55 },
        { "F with the sharp", 60, typed ('f'), 1, true, 66 },
        { "O", 60, typed ('o'), 0, true, 72 },
        { "Shift O", 60, typed ('O', juce::ModifierKeys::shiftModifier), 0, true, 48 },
        { "O at the top", 120, typed ('o'), 0, true, 127 },
        { "up", 60, juce::KeyPress (juce::KeyPress::upKey), 0, true, 61 },
        { "down at 0", 0, juce::KeyPress (juce::KeyPress::downKey), 0, true, 0 },
        { "Ctrl C", 60, typed ('c', juce::ModifierKeys::ctrlModifier), 0, false, 60 },
        { "another letter", 60, typed ('x'), 0, false, 60 },
    };

    gStepInputOn = true;
    for (const auto& c : cases)
    {
        gToolState.m_stepPitch = c.from;
        gToolState.m_accidental = c.accidental;
        EXPECT_EQ (m_panel->HandleToolKey (c.key), c.used) << c.what;
        EXPECT_EQ (gToolState.m_stepPitch, c.to) << c.what;
    }
    gToolState.m_accidental = 0;

    int notes = 0;
    for (CBarItem* item : m_score.GetTrkBar (0, 0)->GetItems()->GetLiveRecords())
        notes += item->IsNote() ? 1 : 0;
    EXPECT_EQ (notes, 0) << "without \"StepEnterTypedPitch\" letters enter nothing";
}

// With "StepEnterTypedPitch" a letter enters its pitch at once as one
// "Insert Note" step; Return enters the typed pitch again after it, space
// a rest, and the right arrow moves the cursor by the value.
TEST_F (StepInputTest, TypedNotesAndRestsAreEntered)
{
    gStepInputOn = true;
    gPrefs.m_stepEnterTypedPitch = true;

    TaskFixture::ExpectUndoRedoExactUnselected (m_score, [this] {
        EXPECT_TRUE (m_panel->HandleToolKey (juce::KeyPress ('e', {}, 'e')));
    });
    EXPECT_EQ (HeadsAt (0, 0), (std::vector<int> { 64 }));
    EXPECT_EQ (m_score.GetUndoText(), "Undo Insert Note");

    EXPECT_TRUE (m_panel->HandleToolKey (juce::KeyPress (juce::KeyPress::returnKey)));
    EXPECT_EQ (HeadsAt (0, 480), (std::vector<int> { 64 }));

    EXPECT_TRUE (m_panel->HandleToolKey (juce::KeyPress (juce::KeyPress::spaceKey)));
    EXPECT_EQ (m_score.GetUndoText(), "Undo Insert Rest");
    EXPECT_EQ (static_cast<int> (m_score.GetContext().m_clock), 1440);

    EXPECT_TRUE (m_panel->HandleToolKey (juce::KeyPress (juce::KeyPress::leftKey)));
    EXPECT_EQ (static_cast<int> (m_score.GetContext().m_clock), 960);
}

// The pop-over shows the settings as they stand and writes each change at
// once: the two numbers, the velocity radios, the stems, the spelling and
// the two switches; Return closes it with 1, a key with Ctrl does not.
TEST_F (StepInputTest, InputSettingsWriteThePreferences)
{
    gPrefs.m_stepDurationPct = 75;
    gPrefs.m_stepVelocity = 90;
    gPrefs.m_stepVelocityAsPlayed = true;
    gPrefs.m_stepStemDir = 2;
    gStepAccidentals = 1;
    CInputPane pane;
    EXPECT_EQ (pane.getWidth(), 240);
    EXPECT_EQ (pane.getHeight(), 330);
    EXPECT_EQ (pane.getName(), "Input Settings");
    EXPECT_EQ (pane.m_percent.GetValue(), 75);
    EXPECT_EQ (pane.m_velocity.GetValue(), 90);
    EXPECT_TRUE (pane.m_asPlayed.getToggleState());
    EXPECT_TRUE (pane.m_stems[2].getToggleState());
    EXPECT_TRUE (pane.m_accidentals[1].getToggleState());
    EXPECT_TRUE (pane.m_transpose.getToggleState());
    EXPECT_FALSE (pane.m_splitStaves.getToggleState());

    pane.m_percent.setText ("60", juce::sendNotificationSync);
    pane.m_velocity.setText ("300", juce::sendNotificationSync);
    EXPECT_EQ (gPrefs.m_stepDurationPct, 60);
    EXPECT_EQ (gPrefs.m_stepVelocity, 127);

    for (juce::Button* button : std::initializer_list<juce::Button*> { &pane.m_constant, &pane.m_stems[1],
                                                                      &pane.m_accidentals[2], &pane.m_transpose,
                                                                      &pane.m_splitStaves })
    {
        button->triggerClick();
        ASSERT_TRUE (LoopUntil::MessagesDelivered());
    }
    EXPECT_FALSE (gPrefs.m_stepVelocityAsPlayed);
    EXPECT_EQ (gPrefs.m_stepStemDir, 1);
    EXPECT_EQ (gStepAccidentals, 2);
    EXPECT_FALSE (gPrefs.m_stepTranspose);
    EXPECT_TRUE (gPrefs.m_splitStaves);

    EXPECT_TRUE (pane.keyPressed (juce::KeyPress (juce::KeyPress::returnKey)));
    EXPECT_TRUE (pane.keyPressed (juce::KeyPress (CInputPane::KEYPAD_ENTER)));
    EXPECT_FALSE (pane.keyPressed (juce::KeyPress (juce::KeyPress::returnKey, juce::ModifierKeys::ctrlModifier, 0)));
}

// "Force to Flats" spells a played black key as a flat, "Force to Sharps"
// as a sharp, whatever the key would choose.
TEST_F (StepInputTest, ForcedSpellingOfPlayedNotes)
{
    gStepInputOn = true;
    for (const int spelling : { 1, 2 })
    {
        gStepAccidentals = spelling;
        Play ({ 61 });
        StepInputTick();
    }

    std::vector<int> accidentals;
    for (CBarItem* item : m_score.GetTrkBar (0, 0)->GetItems()->GetLiveRecords())
        if (item->IsNote())
            accidentals.push_back (static_cast<const CRawNote&> (*item).GetPart (0)->GetAccidental());
    EXPECT_EQ (accidentals, (std::vector<int> { 1, 2 }));
}

// Shift with Return, or the keypad's Enter, adds the typed pitch to the
// chord before the cursor instead of entering a new one; the cursor goes
// on after that chord.
TEST_F (StepInputTest, ShiftReturnJoinsTheChordBefore)
{
    gStepInputOn = true;
    gToolState.m_stepPitch = 60;
    ASSERT_TRUE (m_panel->HandleToolKey (juce::KeyPress (juce::KeyPress::returnKey)));
    gToolState.m_stepPitch = 64;
    ASSERT_TRUE (m_panel->HandleToolKey (juce::KeyPress (juce::KeyPress::returnKey, juce::ModifierKeys::shiftModifier, 0)));
    gToolState.m_stepPitch = 67;
    ASSERT_TRUE (m_panel->HandleToolKey (juce::KeyPress (CInputPane::KEYPAD_ENTER)));

    EXPECT_EQ (HeadsAt (0, 0), (std::vector<int> { 67, 64, 60 }));
    EXPECT_EQ (HeadsAt (0, 480), (std::vector<int> {}));
    EXPECT_EQ (static_cast<int> (m_score.GetContext().m_clock), 480);
}
