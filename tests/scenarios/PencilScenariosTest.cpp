// The insert tool's click on a note that is already there, in the running
// program: the click at the note's time adds the clicked pitch to it as a
// chord (with Ctrl the pitch goes beside it into the second voice), a click
// on the note's own head takes the note instead of entering one, and a
// click clear of the head enters a note of its own after it; a second so
// made sets one head on the other side of the stem, and a sign that a new
// key gives it stands clear of its heads. The note cursor that
// follows the pointer over the staff goes when the pointer leaves the page.

#include "app/CMainView.h"
#include "app/CPagePane.h"
#include "app/CommandIds.h"
#include "model/items/CItemArray.h"
#include "model/items/CTrack.h"
#include "model/items/CTrkBar.h"
#include "model/score/CBar.h"
#include "model/score/CLine.h"
#include "model/score/CScore.h"
#include "model/score/CStaff.h"
#include "notation/CRawNote.h"
#include "render/CArtistSwap.h"
#include "support/CRecordingArtist.h"
#include "support/DrawnGlyphBoxes.h"
#include "support/ProgramFixture.h"
#include "support/XScreen.h"
#include "support/TestEnvironment.h"
#include "tasks/core/CSelect.h"
#include "ui/palettes/CToolPanel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace
{
    class PencilScenariosTest : public ProgramFixture
    {
    protected:
        // The upper staff of the piano in measure 0.
        static const CStaff& UpperStaff()
        {
            const CBar& measure = *Score()->GetBar (0);
            return *Score()->GetLine (measure.m_lineIndex)->GetStaff (0);
        }

        // One staff space of the upper staff in pane pixels.
        static int Space() { return UpperStaff().PosToY (0, 0, 0) - UpperStaff().PosToY (2, 0, 0); }

        // The notes of a voice of measure 0: "clock:pitch" with a chord's
        // pitches from low to high joined by "+".
        static juce::String Notes (int voice)
        {
            juce::StringArray notes;
            for (CBarItem* item : Score()->GetTrkBar (0, 0)->GetItems()->GetLiveRecords())
            {
                if (item->m_type != NOTE_OBJ || item->GetVoice() != voice)
                    continue;
                const auto& note = static_cast<const CRawNote&> (*item);
                std::vector<int> pitches;
                for (int part = 0; part < note.m_numParts; ++part)
                    pitches.push_back (note.GetPart (part)->m_pitch);
                std::sort (pitches.begin(), pitches.end());
                juce::StringArray text;
                for (int pitch : pitches)
                    text.add (juce::String (pitch));
                notes.add (juce::String (item->GetClock()) + ":" + text.joinIntoString ("+"));
            }
            return notes.joinIntoString (" ");
        }
    };
}

// A Piano score with the quarters C5 D5 E5 F5 entered with the insert tool;
// then one click at the time of D5 (clock 480), each case on the same four
// notes: where on the note's column, on which staff position, with which
// key held. A pitch other than D5 at its time makes a chord with it in one
// undo step, wherever over the head the click falls, with Shift too; Ctrl
// puts the pitch into the second voice at D5's time; a click on D5's own
// head selects it and changes nothing; a click clear of the head enters a
// note after D5. Undo gives the four notes back.
TEST_F (PencilScenariosTest, ClickAtTheTimeOfANote)
{
    ASSERT_TRUE (NewScoreFromTemplate ("Piano"));
    ASSERT_TRUE (ChooseTool (CMD_PENCIL_TOOL));
    for (int n = 0; n < 4; ++n)
        ClickPage (0, PagePoint (0, n * 480, n + 1));
    const juce::String entered = "0:72 480:74 960:76 1440:77";
    ASSERT_EQ (Notes (0), entered);
    ASSERT_GE (Space(), 4) << "a staff space of a few pixels at the page's zoom";

    // Across D5's head: its left edge (the note's slot), its middle and
    // just inside its right edge (a head is 1.18 spaces wide).
    const int middle = Space() * 6 / 10;
    const int rightEdge = Space() * 11 / 10;
    const struct
    {
        const char* what;
        int dx;
        int staffPos;
        juce::ModifierKeys mods;
        const char* voice0;
        const char* voice1;
        int steps;
    } cases[] = {
        { "A5 above the head's left edge", 0, 6, {}, "0:72 480:74+81 960:76 1440:77", "", 1 },
        { "A5 above the head's middle", middle, 6, {}, "0:72 480:74+81 960:76 1440:77", "", 1 },
        { "F4 below the head's right edge", rightEdge, -3, {}, "0:72 480:65+74 960:76 1440:77", "", 1 },
        { "G5 above the middle, Shift", middle, 5, juce::ModifierKeys::shiftModifier, "0:72 480:74+79 960:76 1440:77", "", 1 },
        { "A5 above the middle, Ctrl", middle, 6, juce::ModifierKeys::ctrlModifier, "0:72 480:74 960:76 1440:77", "480:81", 1 },
        { "D5 on the head itself", middle, 2, {}, "0:72 480:74 960:76 1440:77", "", 0 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const auto before = UndoState();
        ClickPage (0, PagePoint (0, 480, c.staffPos) + juce::Point<int> (c.dx, 0), c.mods);
        EXPECT_EQ (Notes (0), juce::String (c.voice0));
        EXPECT_EQ (Notes (1), juce::String (c.voice1));
        EXPECT_EQ (UndoState().done, before.done + c.steps);
        if (c.steps == 0)
        {
            EXPECT_EQ (Selection().m_numSelected, 1) << "the clicked note is taken";
            continue;
        }
        if (std::string (c.what) == "A5 above the head's middle")
            TestEnvironment::WritePictureBesideProgram (Screenshot(), "scenario-pencil-chord.png");
        EXPECT_EQ (UndoState().undoText, "Undo Insert Note");
        EXPECT_TRUE (PressKey ("Ctrl+z"));
        EXPECT_EQ (Notes (0), entered);
        EXPECT_EQ (Notes (1), "");
    }

    // Clear of the head, halfway to E5: a note of its own after D5.
    const auto before = UndoState();
    ClickPage (0, PagePoint (0, 720, 6));
    EXPECT_EQ (Notes (0).upToFirstOccurrenceOf (" 960:", false, false), "0:72 480:74") << Notes (0);
    EXPECT_TRUE (Notes (0).contains ("960:81")) << Notes (0);
    EXPECT_EQ (UndoState().done, before.done + 1);
    EXPECT_TRUE (PressKey ("Ctrl+z"));
    EXPECT_EQ (Notes (0), entered);
}

// The X server's pointer moved over the staff with the insert tool shows
// the note cursor; moved off the page onto the window's tool bar, the
// cursor goes with it instead of staying drawn as a ghost note.
TEST_F (PencilScenariosTest, NoteCursorLeavesWithThePointer)
{
    ASSERT_TRUE (NewScoreFromTemplate ("Piano"));
    ASSERT_TRUE (ChooseTool (CMD_PENCIL_TOOL));
    CPagePane* pane = PaintedPagePane (0);
    ASSERT_NE (pane, nullptr);

    // The tool panel slides in beside a new score and moves the page.
    ASSERT_TRUE (RunLoopUntil ([] { return gToolPanelPane != nullptr && gToolPanelPane->isShowing() && gSlidingPanel == nullptr; }));
    ASSERT_TRUE (RunLoopUntil ([pane] { return XScreen::ReadyForClick (*pane); })) << "the page stands where it was placed";
    XScreen::MovePointer (pane->localPointToGlobal (PagePoint (0, 960, 1)));
    ASSERT_TRUE (RunLoopUntil ([pane] { return pane->m_cursor.isVisible(); }))
        << "the note cursor over the staff: pane " << pane->getScreenBounds().toString() << ", pointer at "
        << juce::Desktop::getMousePosition().toString() << ", wanted " << pane->localPointToGlobal (PagePoint (0, 960, 1)).toString()
        << ", over the pane " << pane->isMouseOver();

    const auto outside = pane->getScreenBounds().getTopLeft() - juce::Point<int> (0, 20);
    XScreen::MovePointer (outside);
    EXPECT_TRUE (RunLoopUntil ([pane] { return ! pane->isMouseOver() && ! pane->m_cursor.isVisible(); }))
        << "the note cursor stays on the page after the pointer left it: pane " << pane->getScreenBounds().toString()
        << ", pointer at " << outside.toString() << ", over the pane " << pane->isMouseOver()
        << ", cursor shown " << pane->m_cursor.isVisible();
}

// A second clicked onto a note with the insert tool, in both stem
// directions: E4 then F4 (stem up) at the first beat, F5 then G5 (stem
// down) at the third. As drawn, the two heads of each chord do not
// overlap and stand on both sides of the stem: with the stem up the upper
// head goes right of it, with the stem down the lower head goes left, so
// the lower head is left of the stem and the upper one right in both.
TEST_F (PencilScenariosTest, ASecondSetsOneHeadOnTheOtherSideOfTheStem)
{
    ASSERT_TRUE (NewScoreFromTemplate ("Piano"));
    ASSERT_TRUE (ChooseTool (CMD_PENCIL_TOOL));
    const struct
    {
        const char* what;
        int clock;
        int lower;
        int upper;
        bool stemUp;
        const char* notes;
    } cases[] = {
        { "E4 and F4, stem up", 0, -4, -3, true, "0:64+65" },
        { "F5 and G5, stem down", 960, 4, 5, false, "0:64+65 960:77+79" },
    };
    for (const auto& c : cases)
    {
        // The upper pitch clicked a little above its line or space, clear
        // of the lower head's edge, where a click would take that head.
        ClickPage (0, PagePoint (0, c.clock, c.lower));
        ClickPage (0, PagePoint (0, c.clock, c.upper) - juce::Point<int> (0, Space() / 5));
        ASSERT_EQ (Notes (0), juce::String (c.notes)) << c.what;
    }
    TestEnvironment::WritePictureBesideProgram (Screenshot(), "scenario-pencil-seconds.png");

    CTrkBar& trkBar = *Score()->GetTrkBar (0, 0);
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        CBarItem* chord = nullptr;
        for (CBarItem* item : trkBar.GetItems()->GetLiveRecords())
            if (item->m_type == NOTE_OBJ && item->GetClock() == c.clock)
                chord = item;
        ASSERT_NE (chord, nullptr);
        ASSERT_EQ (static_cast<CRawNote*> (chord)->StemIsUp(), c.stemUp);

        CRecordingArtist artist;
        DrawnGlyphBoxes::UseRealWidths (artist, trkBar.GetStaff()->GetMusicFontSize (0), DrawnGlyphBoxes::NoteheadGlyphs());
        {
            const CArtistSwap recording (artist);
            trkBar.LinkChain();
            chord->Draw();
        }
        auto heads = DrawnGlyphBoxes::Boxes (artist, DrawnGlyphBoxes::NoteheadGlyphs());
        const auto stems = artist.Named ("DrawStem");
        ASSERT_EQ (heads.size(), 2u);
        ASSERT_EQ (stems.size(), 1u);
        // Page y grows downwards: the upper head is the one higher up.
        std::sort (heads.begin(), heads.end(), [] (const auto& a, const auto& b) { return a.box.getY() < b.box.getY(); });
        const auto& upper = heads[0].box;
        const auto& lower = heads[1].box;
        EXPECT_FALSE (DrawnGlyphBoxes::Overlap (heads[0], heads[1]))
            << DrawnGlyphBoxes::Describe (heads[0]) << " over " << DrawnGlyphBoxes::Describe (heads[1]);

        // Either way the lower head stands left of the stem and the upper
        // one right of it (the stem touches each with an edge; a quarter of
        // a head's width is left for the stem's thickness).
        const float stemX = static_cast<float> (stems[0].m_args[0]);
        const float reach = upper.getWidth() / 4.0f;
        EXPECT_LE (lower.getRight(), stemX + reach) << "the lower head left of the stem at " << stemX;
        EXPECT_GE (upper.getX(), stemX - reach) << "the upper head right of the stem at " << stemX;
    }
}

// A key set after a second was entered changes what the chord shows: F5
// and G5 with the stem down (F5 left of the stem) in C major; with G major
// set through the key dialog, F5 keeps its pitch and shows a natural. As
// drawn, the natural stands left of the displaced F5, not on it.
TEST_F (PencilScenariosTest, ANewKeysSignStandsLeftOfASecondsDisplacedHead)
{
    ASSERT_TRUE (NewScoreFromTemplate ("Piano"));
    ASSERT_TRUE (ChooseTool (CMD_PENCIL_TOOL));
    ClickPage (0, PagePoint (0, 0, 4));
    ClickPage (0, PagePoint (0, 0, 5) - juce::Point<int> (0, Space() / 5));
    ASSERT_EQ (Notes (0), "0:77+79");

    constexpr int G_MAJOR_CHOICE = 9;   // the chooser's one sharp
    ASSERT_TRUE (SetKeyThroughTheDialog (0, G_MAJOR_CHOICE));
    ASSERT_TRUE (RunLoopUntil ([] { return Score()->GetTrack (0)->m_key != 0 || Score()->GetLine (0)->GetStaff (0)->m_key != 0; }));
    RunPostedMessages();
    TestEnvironment::WritePictureBesideProgram (Screenshot(), "scenario-pencil-second-key.png");
    EXPECT_EQ (Notes (0), "0:77+79") << "the new key keeps the pitches";

    CTrkBar& trkBar = *Score()->GetTrkBar (0, 0);
    CBarItem* chord = nullptr;
    for (CBarItem* item : trkBar.GetItems()->GetLiveRecords())
        if (item->m_type == NOTE_OBJ)
            chord = item;
    ASSERT_NE (chord, nullptr);
    const std::vector<std::uint16_t> signs = { 0xE260, 0xE261, 0xE262 };
    CRecordingArtist artist;
    const float size = trkBar.GetStaff()->GetMusicFontSize (0);
    DrawnGlyphBoxes::UseRealWidths (artist, size, DrawnGlyphBoxes::NoteheadGlyphs());
    DrawnGlyphBoxes::UseRealWidths (artist, size, signs);
    {
        const CArtistSwap recording (artist);
        trkBar.LinkChain();
        chord->Draw();
    }
    auto heads = DrawnGlyphBoxes::Boxes (artist, DrawnGlyphBoxes::NoteheadGlyphs());
    const auto drawnSigns = DrawnGlyphBoxes::Boxes (artist, signs);
    ASSERT_EQ (heads.size(), 2u);
    ASSERT_EQ (drawnSigns.size(), 1u) << "the natural of F5";
    // The displaced F5 is the left one; the sign stands left of it (its
    // ink may meet that head's edge: the sign's column is set a head's
    // width less the gap to the left) and clear of G5.
    std::sort (heads.begin(), heads.end(), [] (const auto& a, const auto& b) { return a.box.getX() < b.box.getX(); });
    const auto& sign = drawnSigns[0];
    EXPECT_LT (sign.box.getCentreX(), heads[0].box.getX())
        << DrawnGlyphBoxes::Describe (sign) << " on the displaced " << DrawnGlyphBoxes::Describe (heads[0]);
    EXPECT_FALSE (DrawnGlyphBoxes::Overlap (sign, heads[1]))
        << DrawnGlyphBoxes::Describe (sign) << " on " << DrawnGlyphBoxes::Describe (heads[1]);
}
