// Activation and the chain of a score, the search for notes out of their
// track's range, jumps reset for playback, the play position in beats, the
// size estimate and the lists' accessors.

#include "app/ProgramGlobals.h"
#include "model/items/CItemArray.h"
#include "model/items/CTrack.h"
#include "model/items/CTrkBar.h"
#include "model/items/CurrentChain.h"
#include "model/items/HeadFields.h"
#include "model/items/RepaintLinks.h"
#include "model/score/CBar.h"
#include "model/score/CLine.h"
#include "model/score/CPage.h"
#include "model/score/CScore.h"
#include "model/score/CScoreNavigation.h"
#include "model/score/CScoreTask.h"
#include "model/score/SelectionLinks.h"
#include "prefs/TEngraverSettings.h"
#include "prefs/TPrefs.h"
#include "support/RawItems.h"
#include "support/ScoreFixture.h"

#include <gtest/gtest.h>

namespace
{
    // Three tracks of six measures, three measures a system, one system a
    // page: two pages.
    class NavigationTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            ResetProgramGlobals();
            ScoreFixture::BuildLaidOut (m_score, 3, 6, 3, 1);
            gScore = gMainScore = &m_score;
        }
        void TearDown() override { ResetProgramGlobals(); }

        // A note with one head of a MIDI pitch.
        static RawItems::TBytes NoteOfPitch (int slot, int pitch)
        {
            RawItems::TBytes note = RawItems::Note (0, slot, 3);
            note[RhythmField::FIRST_PART + 7] = static_cast<std::uint8_t> (pitch);
            return note;
        }

        CScore m_score;
    };
}

// The chain follows the measure to its page and system and the track to
// its staff there; the stand-ins take the first and last shown staff, and
// a track past the staves is clamped to the last.
TEST_F (NavigationTest, ChainAtTrackAndMeasure)
{
    m_score.LinkChainAt (1, 4);
    EXPECT_EQ (gChainScore, &m_score);
    EXPECT_EQ (gCurBar, m_score.GetBar (4));
    EXPECT_EQ (gCurTrack, m_score.GetTrack (1));
    EXPECT_EQ (gCurTrkBar, m_score.GetTrkBar (1, 4));
    EXPECT_EQ (gCurPage, m_score.GetPage (1));
    EXPECT_EQ (gCurLine, m_score.GetLine (1));
    EXPECT_EQ (gCurStaff, m_score.GetLine (1)->GetStaff (1));

    m_score.LinkChainAt (CLine::LAST_SHOWN_STAFF, 0);
    EXPECT_EQ (gCurLine, m_score.GetLine (0));
    EXPECT_EQ (gCurStaff, m_score.GetLine (0)->GetStaff (2));
    EXPECT_EQ (gCurTrack, m_score.GetTrack (2));
    m_score.LinkChainAt (CLine::FIRST_SHOWN_STAFF, 2);
    EXPECT_EQ (gCurTrkBar, m_score.GetTrkBar (0, 2));

    m_score.LinkChainAt (7, 5);
    EXPECT_EQ (gCurTrack, nullptr);
    EXPECT_EQ (gCurStaff, m_score.GetLine (1)->GetStaff (2));
}

// Activating a score makes its engraver settings and view flag the
// program's and puts the chain on its current track and measure.
TEST_F (NavigationTest, ActivateTakesTheScoresSettings)
{
    m_score.m_engraver.barsPerLine = 7;
    m_score.SetCurPosition (2, 0, 3, -1);
    m_score.SetLinearView (true, false);
    m_score.Activate();
    EXPECT_EQ (gEngraver.barsPerLine, 7);
    EXPECT_EQ (m_score.m_context.m_flags[TScoreContext::FLAG_LINEAR_VIEW], 1);
    EXPECT_EQ (gCurTrkBar, m_score.GetTrkBar (2, 3));
    EXPECT_EQ (gCurLine, m_score.GetLine (0));
}

// The first head above the high or below the low limit, from the current
// measure on, puts the position on its measure and slot; heads in range
// and other tracks are passed over; with none nothing moves.
TEST_F (NavigationTest, NextNoteOutOfRange)
{
    CTrack& track = *m_score.GetTrack (0);
    track.m_rangeLow = 40;
    track.m_rangeHigh = 80;
    RawItems::Fill (*m_score.GetTrkBar (0, 1)->GetItems(), { NoteOfPitch (100, 60), NoteOfPitch (200, 80) });
    RawItems::Fill (*m_score.GetTrkBar (1, 2)->GetItems(), { NoteOfPitch (100, 20) });
    m_score.SetCurPosition (0, 0, 0, -1);
    EXPECT_FALSE (m_score.FindNextProblem (true));
    EXPECT_EQ (m_score.m_context.m_measure, 0);

    RawItems::Fill (*m_score.GetTrkBar (0, 4)->GetItems(), { NoteOfPitch (100, 50), NoteOfPitch (300, 39) });
    RawItems::Fill (*m_score.GetTrkBar (0, 5)->GetItems(), { NoteOfPitch (150, 81) });
    ASSERT_TRUE (m_score.FindNextProblem (true));
    EXPECT_EQ (m_score.m_context.m_measure, 4);
    EXPECT_EQ (m_score.m_context.m_track, 0);
    EXPECT_EQ (m_score.m_context.m_hPos, 300);
}

// Every jump's pass counter goes back to 0; other bytes stay.
TEST_F (NavigationTest, JumpsResetForPlayback)
{
    RawItems::TBytes jump = RawItems::Record (JUMPER_OBJ, 30, 0, 0);
    jump[22] = 3;
    jump[23] = 2;
    CBarItem* placed = m_score.GetBar (2)->AddBarItem (RawItems::Item (jump));
    ASSERT_NE (placed, nullptr);
    m_score.ResetJumps();
    EXPECT_EQ (placed->GetRecordByte (22), 0);
    EXPECT_EQ (placed->GetRecordByte (23), 2);
}

// The play position split into beats of its measure's meter.
TEST_F (NavigationTest, PlayPositionInBeats)
{
    m_score.SetAllMeters (4, false);
    m_score.RecalcBars();
    gPlayTime = m_score.GetClockTime (1, 720);
    TBeatPosition position;
    m_score.SplitBeats (position);
    EXPECT_EQ (position.measure, 1);
    EXPECT_EQ (position.clocks, 720);
    EXPECT_EQ (position.beat, 1);
    EXPECT_EQ (position.tick, 240);
}

// The estimate grows by the bytes of the items added to a track-bar.
TEST_F (NavigationTest, MemorySizeCountsItems)
{
    const std::int64_t before = m_score.GetMemorySize();
    EXPECT_GT (before, static_cast<std::int64_t> (sizeof (CScore)));
    RawItems::TBytes clef = RawItems::Clef (0, 0);
    m_score.GetTrkBar (2, 5)->InsertItem (RawItems::Item (clef), false);
    EXPECT_EQ (m_score.GetMemorySize(), before + static_cast<std::int64_t> (clef.size()));
}

// The measures recomputed with the chain kept and the last task told to
// lay everything out again.
TEST_F (NavigationTest, RecalcBarsKeepsTheChain)
{
    auto* task = new CScoreTask();
    task->BeginTask (&m_score, "Edit");
    m_score.AddUndoTask (task);
    m_score.GetTrkBar (1, 3)->LinkChain();
    m_score.RecalcBarsKeepChain();
    EXPECT_EQ (gCurTrkBar, m_score.GetTrkBar (1, 3));
    EXPECT_TRUE (task->m_bRelayoutPages);
}

// "All voices" passes every live item; otherwise only the current voice's.
TEST_F (NavigationTest, VoiceFilter)
{
    RawItems::TBytes inVoice = RawItems::Record (DYNAMIC_OBJ, 46, 0, 0, 0, 2);
    RawItems::TBytes other = RawItems::Record (DYNAMIC_OBJ, 46, 0, 0, 0, 3);
    RawItems::TBytes deleted = inVoice;
    RawItems::SetDeleted (deleted);
    m_score.SetVoice (2);
    m_score.m_context.m_flags[TScoreContext::FLAG_ALL_VOICES] = 0;
    EXPECT_TRUE (m_score.PassesVoiceFilter (RawItems::Item (inVoice)));
    EXPECT_FALSE (m_score.PassesVoiceFilter (RawItems::Item (other)));
    EXPECT_FALSE (m_score.PassesVoiceFilter (RawItems::Item (deleted)));
    m_score.m_context.m_flags[TScoreContext::FLAG_ALL_VOICES] = 1;
    EXPECT_TRUE (m_score.PassesVoiceFilter (RawItems::Item (other)));
    EXPECT_FALSE (m_score.PassesVoiceFilter (RawItems::Item (deleted)));
    EXPECT_TRUE (m_score.VoiceMatches (7));
}

// The lists: the first system with measures and its staves' clefs, page
// items added at the front, group names in and out, the printer record of
// a part score without a record left alone.
TEST_F (NavigationTest, ListAccessors)
{
    m_score.GetLine (0)->m_numBars = 0;
    EXPECT_EQ (m_score.GetFirstFilledLine(), 1);
    m_score.GetLine (1)->SetStaffClef (2, 3);
    m_score.GetLine (1)->GetStaff (2)->SetKey (4);
    int clef = -1;
    int key = -1;
    ASSERT_TRUE (m_score.GetStaffClefAndKey (2, 0, clef, key));
    EXPECT_EQ (clef, 3);
    EXPECT_EQ (key, 4);
    EXPECT_FALSE (m_score.GetStaffClefAndKey (5, 0, clef, key));

    RawItems::TBytes first = RawItems::Record (PAGETEXT_OBJ, GetItemTypeInfo (PAGETEXT_OBJ).length, 0, 1);
    RawItems::TBytes second = RawItems::Record (PAGETEXT_OBJ, GetItemTypeInfo (PAGETEXT_OBJ).length, 0, 2);
    m_score.AddPageItem (RawItems::Item (first));
    m_score.AddPageItem (RawItems::Item (second));
    ASSERT_EQ (m_score.GetNumPageItems(), 2);
    EXPECT_EQ (m_score.GetPageItem (0)->m_slot, 2);

    std::vector<TGroupName> names (2);
    names[1].topTrack = 1;
    names[1].name = "Strings";
    m_score.SetGroupNames (names);
    ASSERT_EQ (m_score.GetGroupNames().size(), 2u);
    EXPECT_EQ (m_score.GetGroupNames()[1].name, "Strings");

    CScore::TPrinter printer;
    printer.scale = 70;
    printer.name = "Office";
    m_score.SetPrintSettings (printer);
    CScore::TPrinter out;
    m_score.GetPrintSettings (out);
    EXPECT_EQ (out.scale, 70);
    EXPECT_EQ (out.name, "Office");

    CScore part;
    part.m_pParent = &m_score;
    out.scale = 11;
    part.GetPrintSettings (out);
    part.SetPrintSettings (printer);
    EXPECT_EQ (out.scale, 11);
}

// The cursor steps from note to note of its staff and voice, into the next
// measure, and finds nothing before the first; at the cursor it steps
// through the chord's head parts, up with the stem, wrapping round.
TEST_F (NavigationTest, StepCursor)
{
    RawItems::TBytes chord = RawItems::Note (480, 400, 3, 0, 0, { {}, {}, {} });
    chord[RhythmField::STEM] = 1;
    RawItems::Fill (*m_score.GetTrkBar (0, 0)->GetItems(),
                    { RawItems::Note (0, 100, 3), chord, RawItems::Note (960, 700, 3) });
    RawItems::Fill (*m_score.GetTrkBar (0, 1)->GetItems(), { RawItems::Note (0, 100, 3) });
    m_score.SetCurPosition (0, 0, 0, -1);
    m_score.SetVoice (0);
    m_score.SetHPos (100);

    CBarItem* target = m_score.StepCursor (1, false, true);
    ASSERT_NE (target, nullptr);
    EXPECT_EQ (target->GetSlot(), 400);
    EXPECT_EQ (m_score.m_context.m_hPos, 400);
    EXPECT_EQ (gSelectionLinks.countSelected (m_score), 1);

    m_score.SetHPos (700);
    target = m_score.StepCursor (1, false, false);
    ASSERT_NE (target, nullptr);
    EXPECT_EQ (m_score.m_context.m_measure, 1);
    EXPECT_EQ (m_score.m_context.m_hPos, 100);
    EXPECT_EQ (gSelectionLinks.countSelected (m_score), 0);

    m_score.SetCurPosition (0, 0, 0, -1);
    m_score.SetHPos (100);
    EXPECT_EQ (m_score.StepCursor (-1, false, false), nullptr);
    EXPECT_EQ (m_score.m_context.m_hPos, 0);

    CBarItem* note = RawItems::Records (*m_score.GetTrkBar (0, 0)->GetItems())[1];
    gSelectionLinks.selectItem (m_score, *note, 0, *m_score.GetTrkBar (0, 0));
    m_score.SetHPos (400);
    ASSERT_EQ (m_score.StepCursor (1, true, true), note);
    EXPECT_TRUE (note->IsPartSelected (1));
    EXPECT_FALSE (note->IsPartSelected (0));
    m_score.StepCursor (1, true, true);
    EXPECT_TRUE (note->IsPartSelected (2));
    m_score.StepCursor (1, true, true);
    EXPECT_TRUE (note->IsPartSelected (0));
    m_score.StepCursor (-1, true, true);
    EXPECT_TRUE (note->IsPartSelected (2));
}

// Live selected page items are repainted, a deleted one is not;
// deselecting the score's items clears the selection it made.
TEST_F (NavigationTest, SelectedPageItemsRepainted)
{
    static int repaints = 0;
    repaints = 0;
    gRepaintLinks.addSelectionRect = [] (CScore*, int, const juce::Rectangle<int>&) { ++repaints; };
    const int length = GetItemTypeInfo (PAGETEXT_OBJ).length;
    RawItems::TBytes gone = RawItems::Record (PAGETEXT_OBJ, length, 0, 3);
    RawItems::SetDeleted (gone);
    for (const RawItems::TBytes& record : { RawItems::Record (PAGETEXT_OBJ, length, 0, 1), RawItems::Record (PAGETEXT_OBJ, length, 0, 2), gone })
        m_score.AddPageItem (RawItems::Item (record));
    ASSERT_EQ (m_score.GetPageItem (0)->m_slot, 3);
    for (int i : { 0, 1 })
        m_score.GetPageItem (i)->m_flags |= BAR_ITEM_SELECTED;
    m_score.RepaintSelectedPageItems();
    EXPECT_EQ (repaints, 1);

    m_score.DeselectItems();   // no selection record yet: nothing
    EXPECT_TRUE (m_score.GetPageItem (1)->IsSelected());
    RawItems::Fill (*m_score.GetTrkBar (0, 0)->GetItems(), { RawItems::Note (0, 100, 3) });
    CBarItem* note = RawItems::Records (*m_score.GetTrkBar (0, 0)->GetItems())[0];
    m_score.SelectPageItem (*note, WHOLE_ITEM_PART, *m_score.GetTrkBar (0, 0));
    EXPECT_TRUE (note->IsSelected());
    m_score.DeselectItems();
    EXPECT_FALSE (note->IsSelected());
}

// A score keeps and applies the panel's layout only while the tool panel
// exists and "PalettesWithScore" is on; it then takes the panel's layout as
// it is now, replacing what it held (not the layout kept in the
// preferences); activation has the panel read it.
TEST_F (NavigationTest, ToolPanelLayoutKept)
{
    static juce::String read;
    read = {};
    gToolPanelLinks.exists = [] { return true; };
    gToolPanelLinks.writeLayout = [] (juce::XmlElement& element) { element.createNewChildElement ("Palette"); };
    gToolPanelLinks.getStoredLayout = [] (juce::XmlElement& element) {
        element.setAttribute ("Version", "1");
        return true;
    };
    gToolPanelLinks.readLayout = [] (const juce::XmlElement& element) { read = element.toString(); };

    gPrefs.m_palettesWithScore = false;
    m_score.SaveToolPanel();
    EXPECT_EQ (m_score.m_pToolPanel, nullptr) << "with the preference off nothing is stored";
    m_score.m_pToolPanel = std::make_unique<juce::XmlElement> ("ToolPanel");
    m_score.Activate();
    EXPECT_TRUE (read.isEmpty()) << "with the preference off nothing is applied";

    gPrefs.m_palettesWithScore = true;
    gToolPanelLinks.exists = [] { return false; };
    m_score.m_pToolPanel = nullptr;
    m_score.SaveToolPanel();
    EXPECT_EQ (m_score.m_pToolPanel, nullptr) << "without the panel nothing is stored";

    gToolPanelLinks.exists = [] { return true; };
    m_score.SaveToolPanel();
    ASSERT_NE (m_score.m_pToolPanel, nullptr);
    EXPECT_EQ (m_score.m_pToolPanel->getTagName(), "ToolPanel");
    EXPECT_FALSE (m_score.m_pToolPanel->hasAttribute ("Version")) << "the panel's layout, not the stored one";
    EXPECT_NE (m_score.m_pToolPanel->getChildByName ("Palette"), nullptr);

    m_score.Activate();
    EXPECT_TRUE (read.contains ("Palette"));
}
