// Drags on the page of the running program, judged by what the person
// dragging sees while the button is held: an ending's end follows the
// pointer over measures, and a dragged title's bubble reads the pointer's
// place on the paper in inches.

#include "app/CPagePane.h"
#include "app/CommandIds.h"
#include "app/PageMouseState.h"
#include "commands/OpenScores.h"
#include "items/CEnding.h"
#include "model/items/CItemArray.h"
#include "model/items/CTrkBar.h"
#include "model/items/HitState.h"
#include "model/items/ItemTypes.h"
#include "model/score/CBar.h"
#include "model/score/CLine.h"
#include "model/score/CPage.h"
#include "model/score/CScore.h"
#include "model/score/CStaff.h"
#include "support/MouseEvents.h"
#include "support/ProgramFixture.h"
#include "ui/controls/DragBubble.h"

#include <gtest/gtest.h>


namespace
{
    // "Drag Study": six measures of whole notes; a first ending over the
    // second, which ends in a repeat.
    const char* const ENDING_SCORE = R"(<?xml version="1.0" encoding="UTF-8"?>
<score-partwise version="4.0">
  <movement-title>Drag Study</movement-title>
  <part-list><score-part id="P1"><part-name>Flute</part-name></score-part></part-list>
  <part id="P1">
    <measure number="1">
      <attributes><divisions>1</divisions><key><fifths>0</fifths></key>
        <time><beats>4</beats><beat-type>4</beat-type></time><clef><sign>G</sign><line>2</line></clef></attributes>
      <note><pitch><step>C</step><octave>5</octave></pitch><duration>4</duration><voice>1</voice><type>whole</type></note>
    </measure>
    <measure number="2">
      <barline location="left"><ending number="1" type="start"/></barline>
      <note><pitch><step>D</step><octave>5</octave></pitch><duration>4</duration><voice>1</voice><type>whole</type></note>
      <barline location="right"><bar-style>light-heavy</bar-style><ending number="1" type="stop"/><repeat direction="backward"/></barline>
    </measure>
    <measure number="3"><note><pitch><step>E</step><octave>5</octave></pitch><duration>4</duration><voice>1</voice><type>whole</type></note></measure>
    <measure number="4"><note><pitch><step>F</step><octave>5</octave></pitch><duration>4</duration><voice>1</voice><type>whole</type></note></measure>
    <measure number="5"><note><pitch><step>G</step><octave>5</octave></pitch><duration>4</duration><voice>1</voice><type>whole</type></note></measure>
    <measure number="6"><note><pitch><step>A</step><octave>5</octave></pitch><duration>4</duration><voice>1</voice><type>whole</type></note></measure>
  </part>
</score-partwise>
)";

    class DragScenariosTest : public ProgramFixture
    {
    protected:
        // The study imported through File > Import.
        void ImportStudy()
        {
            const auto source = m_root.getChildFile ("Drag Study.xml");
            ASSERT_TRUE (source.replaceWithText (ENDING_SCORE));
            AnswerFileChooser (source);
            ASSERT_TRUE (Perform (CMD_IMPORT));
            ASSERT_TRUE (RunLoopUntil ([] { return gScore != nullptr; }));
            ASSERT_TRUE (RunLoopUntil ([] { return PagePane (0) != nullptr && PagePane (0)->isShowing(); }));
            ASSERT_TRUE (ScoreSettled());
        }

        // Presses, drags and releases on a page pane as the pointer would.
        static void Press (CPagePane& pane, juce::Point<int> at)
        {
            pane.mouseDown (MouseEvents::At (pane, at, juce::ModifierKeys::leftButtonModifier));
        }
        static void DragTo (CPagePane& pane, juce::Point<int> press, juce::Point<int> at)
        {
            pane.mouseDrag (MouseEvents::At (pane, at, juce::ModifierKeys::leftButtonModifier, 1, press));
        }
        static void Release (CPagePane& pane, juce::Point<int> press, juce::Point<int> at)
        {
            pane.mouseUp (MouseEvents::At (pane, at, juce::ModifierKeys::leftButtonModifier, 1, press));
            RunPostedMessages();
        }

        // The point of the page where the pointer finds the ending's given
        // part, looked for as a person looks at the page: up from the staff
        // over the measure to the bracket, which a click there selects (its
        // handles are shown), then row by row up the bracket.
        juce::Point<int> FindEndingPart (CPagePane& pane, const CEnding& ending, int part)
        {
            CScore& score = *Score();
            const CBar& bar = *score.GetBar (1);
            const CStaff& staff = *score.GetLine (bar.m_lineIndex)->GetStaff (0);
            const int top = staff.PosToY (4, 0, 0);
            const int middle = (bar.GetLeft() + bar.GetRight()) / 2;
            auto hits = [&] (juce::Point<int> point) {
                pane.HoverHitTest (point);
                return gMouseContext.m_pItem == &ending;
            };
            int y = top;
            while (y > top - 200 && ! hits ({ middle, y }))
                --y;
            if (y == top - 200)
                return {};
            ClickPage (0, { middle, y });
            for (int row = y; row > y - 60; --row)
                for (int x = middle; x < bar.GetRight() + 40; ++x)
                    if (hits ({ x, row }) && gHitPart == part)
                        return { x, row };
            return {};
        }

        // The inches the bubble reads: X first, then Y.
        static bool BubbleInches (double& x, double& y)
        {
            // Read as the program writes them, with a decimal point under
            // any locale (the C library's scanf would take the locale's).
            if (gDragBubble == nullptr)
                return false;
            const juce::StringArray lines = juce::StringArray::fromLines (gDragBubble->m_text);
            if (lines.size() != 2 || ! lines[0].startsWith ("X = ") || ! lines[1].startsWith ("Y = ")
                || ! lines[0].endsWithChar ('"') || ! lines[1].endsWithChar ('"'))
                return false;
            x = lines[0].substring (4).dropLastCharacters (1).getDoubleValue();
            y = lines[1].substring (4).dropLastCharacters (1).getDoubleValue();
            return true;
        }
    };
}

// A MusicXML score with a first ending over measure 2: the ending's end
// handle is pressed with the selection tool and dragged over measures 3
// and 4. While the button is held the bracket reaches the measure under
// the pointer and its end stands at the pointer, not a measure further
// right for every measure crossed; let go, it ends on measure 4.
TEST_F (DragScenariosTest, EndingEndFollowsThePointerOverMeasures)
{
    ASSERT_NO_FATAL_FAILURE (ImportStudy());
    CScore& score = *Score();
    ASSERT_EQ (score.GetNumBars(), 6);
    ASSERT_EQ (score.GetBar (4)->m_lineIndex, score.GetBar (1)->m_lineIndex) << "measures 2 to 5 on one system";
    auto* ending = static_cast<CEnding*> (score.GetBar (1)->FindEnding());
    ASSERT_NE (ending, nullptr);
    ASSERT_EQ (ending->m_targetBar, 1);

    ASSERT_TRUE (ChooseTool (CMD_SELECTION_TOOL));
    CPagePane& pane = *PaintedPagePane (0);
    const juce::Point<int> press = FindEndingPart (pane, *ending, CEnding::END_PART);
    ASSERT_NE (press, juce::Point<int>()) << "no end handle found on the page";
    Press (pane, press);

    const struct
    {
        int bar;
        int eighths;   // of the measure's width from its left edge
        int span;
    } steps[] = { { 2, 3, 2 }, { 3, 5, 3 }, { 3, 7, 3 } };
    juce::Point<int> at = press;
    for (const auto& step : steps)
    {
        const CBar& under = *score.GetBar (step.bar);
        at = { under.GetLeft() + (under.GetRight() - under.GetLeft()) * step.eighths / 8, press.y };
        DragTo (pane, press, at);
        ending = static_cast<CEnding*> (score.GetBar (1)->FindEnding());
        ASSERT_NE (ending, nullptr);
        EXPECT_EQ (ending->m_targetBar, step.span) << "over measure " << step.bar + 1;
        const CPage& page = *under.GetBarPage();
        const int end = under.GetRight() + page.XToView (ending->m_endHOffset) - page.XToView (0);
        EXPECT_NEAR (end, at.x, 1) << "over measure " << step.bar + 1 << ": the end stands at " << end
                                   << ", the pointer at " << at.x;
    }
    Release (pane, press, at);
    ending = static_cast<CEnding*> (score.GetBar (1)->FindEnding());
    ASSERT_NE (ending, nullptr);
    EXPECT_EQ (ending->m_targetBar, 3);
    EXPECT_EQ (UndoState().count, 1);
}

// The imported study's title dragged on the first page at the default page
// scale of 85: the bubble reads where the pointer is on the Letter paper
// (8.5 by 11 inches, the page pane being the whole sheet), from the left
// edge and from the top.
TEST_F (DragScenariosTest, TitleBubbleReadsInchesOnThePaper)
{
    ASSERT_NO_FATAL_FAILURE (ImportStudy());
    CScore& score = *Score();
    ASSERT_EQ (score.m_pageScale, 85);
    ASSERT_EQ (score.m_paper.width, 10200);
    ASSERT_EQ (score.m_paper.height, 13200);
    ASSERT_FALSE (score.m_settings.landScape);

    const CRect& title = score.GetPage (0)->m_titleRects[0];
    ASSERT_GT (title.m_width, 0) << "the title is drawn on the first page";
    const juce::Point<int> press { title.m_x + title.m_width / 2, title.m_y + title.m_height / 2 };

    ASSERT_TRUE (ChooseTool (CMD_SELECTION_TOOL));
    CPagePane& pane = *PaintedPagePane (0);
    Press (pane, press);
    ASSERT_NE (gDragBubble, nullptr) << "the title's press shows the bubble";

    const juce::Point<int> at { pane.getWidth() * 3 / 4, press.y + 40 };
    DragTo (pane, press, { press.x + 5, press.y + 5 });
    DragTo (pane, press, at);
    double x = 0.0;
    double y = 0.0;
    ASSERT_TRUE (BubbleInches (x, y)) << gDragBubble->m_text;
    EXPECT_NEAR (x, 8.5 * at.x / pane.getWidth(), 0.02) << "three quarters across: about 6.38 inches";
    EXPECT_NEAR (y, 11.0 * at.y / pane.getHeight(), 0.02);
    Release (pane, press, at);
    EXPECT_EQ (gDragBubble, nullptr);
}

// The study saved, the pencil pressed on measure 3 and Ctrl+W typed while
// the button is still held: the score closes, the press's task goes with
// it (it worked on the closed score), and the release that follows finds
// nothing to do. Opened again, the file holds no note of the press.
TEST_F (DragScenariosTest, ClosingTheScoreWhileTheButtonIsHeldLetsGoOfThePress)
{
    ASSERT_NO_FATAL_FAILURE (ImportStudy());
    const auto file = m_root.getChildFile ("Drag Study.stvx");
    AnswerFileChooser (file);
    ASSERT_TRUE (Perform (CMD_SAVE_AS));
    ASSERT_TRUE (file.existsAsFile());

    CScore& score = *Score();
    const CBar& bar = *score.GetBar (2);
    const CStaff& staff = *score.GetLine (bar.m_lineIndex)->GetStaff (0);
    const juce::Point<int> press { (bar.GetLeft() + bar.GetRight()) / 2, staff.PosToY (6, 0, 0) };
    ASSERT_TRUE (ChooseTool (CMD_PENCIL_TOOL));
    juce::Component::SafePointer<CPagePane> pane (PaintedPagePane (0));
    ASSERT_NE (pane, nullptr);
    Press (*pane, press);
    ASSERT_NE (gDragTask, nullptr) << "the pencil's press holds its task";

    ASSERT_TRUE (PressKey ("Ctrl+w"));
    ASSERT_TRUE (RunLoopUntil ([] { return gOpenScores.GetOpenScoreCount() == 0; }));
    EXPECT_EQ (gDragTask, nullptr);
    if (pane != nullptr)
        Release (*pane, press, press);

    ASSERT_TRUE (OpenScore (file));
    int notes = 0;
    for (CBarItem* item : Score()->GetTrkBar (0, 2)->GetItems()->GetLiveRecords())
        notes += item->m_type == NOTE_OBJ ? 1 : 0;
    EXPECT_EQ (notes, 1) << "the whole note alone";
}
