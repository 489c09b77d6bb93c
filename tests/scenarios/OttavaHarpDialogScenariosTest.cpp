// The ottava and harp pedal dialogs in the running program. In a score
// brought in through File > Import, the notes selected with Edit > Select
// All, "Ottava..." of the Notes menu opens "Edit Ottava"; "15ma" and Done,
// clicked through the dialog's window, put a 15ma line over the notes on
// the page in one undo step that Edit > Undo takes back. The group box's
// harp pedal tool placed on the page opens "Edit Harp Pedal"; a click above
// the line of its pedal pane over the C pedal and Done leave a diagram with
// C flat; a double-click on that diagram opens the dialog again, where
// "Letter" changes the page at once and Cancel puts the diagram back as it
// was, filing nothing. A double-click on a glissando opens "Edit
// Glissando"; "Wavy" greys the thickness and turns the line wavy on the
// page while the dialog is open, Done files it and Undo takes it back.

#include "app/CMainView.h"
#include "app/CPagePane.h"
#include "app/CommandIds.h"
#include "items/CGlissando.h"
#include "items/CHarpPed.h"
#include "items/COttava.h"
#include "model/items/CItemArray.h"
#include "model/items/CTrkBar.h"
#include "model/score/CScore.h"
#include "notation/TToolState.h"
#include "render/CArtist.h"
#include "support/ProgramFixture.h"
#include "support/ScenarioClicks.h"
#include "support/TestEnvironment.h"
#include "support/XScreen.h"
#include "ui/itemdialogs/CAddOttavaDlg.h"
#include "ui/itemdialogs/CGlissDlg.h"
#include "ui/itemdialogs/CHarpDlg.h"
#include "ui/palettes/CSymbolPanel.h"
#include "ui/palettes/CTBContainer.h"
#include "ui/palettes/CToolBox.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

namespace
{
    constexpr int OTTAVA_HARP_OTTAVA_DIALOG = 0x2575;
    constexpr int OTTAVA_HARP_OPEN_SYMBOL_TOOLS = 0x3200;
    // The group box's harp pedal cell.
    constexpr int OTTAVA_HARP_HARP_CELL = 14;

    class OttavaHarpDialogScenariosTest : public ProgramFixture
    {
    protected:
        // One part of two 4/4 measures of quarters; with a glissando from
        // the first C up to the first G.
        static juce::String Document (bool glissando = false)
        {
            const auto quarter = [glissando] (const char* step, const char* gliss = "") {
                juce::String notations;
                if (glissando && *gliss != 0)
                    notations = "<notations><glissando type=\"" + juce::String (gliss)
                                + "\" line-type=\"solid\">gliss.</glissando></notations>";
                return "<note><pitch><step>" + juce::String (step)
                       + "</step><octave>4</octave></pitch><duration>1</duration><type>quarter</type>" + notations + "</note>";
            };
            return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><score-partwise version=\"3.1\"><part-list><score-part id=\"P1\">"
                   "<part-name>Harp</part-name></score-part></part-list><part id=\"P1\"><measure number=\"1\">"
                   "<attributes><divisions>1</divisions><key><fifths>0</fifths></key><time><beats>4</beats><beat-type>4</beat-type></time>"
                   "<clef><sign>G</sign><line>2</line></clef></attributes>"
                   + quarter ("C", "start") + quarter ("G", "stop") + quarter ("G") + quarter ("E")
                   + "</measure><measure number=\"2\">"
                   + quarter ("D") + quarter ("F") + quarter ("A") + quarter ("C") + "</measure></part></score-partwise>";
        }

        bool Import (const char* name, bool glissando = false)
        {
            const auto source = m_root.getChildFile (name);
            if (! source.replaceWithText (Document (glissando)))
                return false;
            AnswerFileChooser (source);
            return Perform (CMD_IMPORT) && RunLoopUntil ([] { return Score() != nullptr; }) && PaintedPagePane (0) != nullptr;
        }

        static std::vector<CBarItem*> ItemsOf (int measure, TItemType type)
        {
            std::vector<CBarItem*> items;
            for (CBarItem* item : Score()->GetTrkBar (0, measure)->GetItems()->GetLiveRecords())
                if (item->m_type == type)
                    items.push_back (item);
            return items;
        }

        // The item's box on its page, measured in its own measure.
        static juce::Rectangle<int> BoxOf (CBarItem& item, int measure)
        {
            gArtist = &gScreenArtist;
            Score()->GetTrkBar (0, measure)->LinkChain();
            juce::Rectangle<int> box;
            item.GetBounds (box);
            return box;
        }

        // The page's pixels within an area, to tell whether it changed.
        static juce::Image PictureOf (juce::Rectangle<int> area)
        {
            auto* pane = PagePane (0);
            return pane->createComponentSnapshot (area, true, 1.0f);
        }
    };
}

TEST_F (OttavaHarpDialogScenariosTest, FifteenthFromTheOttavaDialog)
{
    ASSERT_TRUE (Import ("Ottava.xml"));
    ASSERT_TRUE (ItemsOf (0, OTTAVA_OBJ).empty());
    ASSERT_TRUE (Perform (CMD_SELECT_ALL));
    EXPECT_TRUE (IsCommandEnabled (OTTAVA_HARP_OTTAVA_DIALOG)) << "Ottava... is answered by its dialog";
    const juce::String before = SavedText();
    const TUndoState undoBefore = UndoState();

    bool done = false;
    bool pointer = true;
    AnswerDialog<CAddOttavaDlg> ("Edit Ottava", [&] (CAddOttavaDlg& dialog) {
        pointer = ! dialog.m_frame.m_target.isEmpty();
        ScenarioClicks::ClickThroughPeer (dialog.m_kinds[2], [&dialog, &done] {
            EXPECT_TRUE (dialog.m_kinds[2].getToggleState()) << "the click on 15ma was lost";
            EXPECT_FALSE (dialog.m_kinds[0].getToggleState());
            TestEnvironment::WritePictureBesideProgram (XScreen::Grab ({ 0, 0, 1280, 1024 }), "scenario-ottava-dialog.png");
            ScenarioClicks::ClickThroughPeer (dialog.m_done, [&done] { done = true; });
        });
    });
    ASSERT_TRUE (Perform (OTTAVA_HARP_OTTAVA_DIALOG));
    ASSERT_TRUE (RunLoopUntil ([&] { return done && gOpenDialogs.isEmpty(); }, WAIT_LIMIT_MS));
    RunPostedMessages();
    EXPECT_FALSE (pointer) << "a new line's dialog points at nothing";

    const auto ottavas = ItemsOf (0, OTTAVA_OBJ);
    ASSERT_EQ (ottavas.size(), 1u);
    auto& ottava = *static_cast<COttava*> (ottavas.front());
    EXPECT_EQ (ottava.GetOttavaType(), COttava::QUINDICESIMA_ALTA);
    EXPECT_EQ (ottava.m_pitchOffset, 24);
    EXPECT_EQ (ottava.m_endBar, 1) << "over both measures";
    EXPECT_EQ (ottava.m_ottavaFlags & 0x0F, COttava::DASHED | COttava::SHOW_VA | COttava::SHOW_BRACKETS | COttava::COURTESY);
    EXPECT_EQ (UndoState().done, undoBefore.done + 1);
    EXPECT_EQ (UndoState().undoText, "Undo Edit Ottava");
    const juce::Rectangle<int> box = BoxOf (ottava, 0);
    ASSERT_FALSE (box.isEmpty());
    // The sign reaches above and below the line's box.
    const juce::Rectangle<int> around = box.expanded (4, 16);
    const int inkedWithLine = InkedIn (around);
    TestEnvironment::WritePictureBesideProgram (XScreen::Grab ({ 0, 0, 1280, 1024 }), "scenario-ottava-15ma.png");

    ASSERT_TRUE (Perform (CMD_UNDO));
    EXPECT_TRUE (ItemsOf (0, OTTAVA_OBJ).empty());
    EXPECT_EQ (SavedText(), before);
    EXPECT_EQ (UndoState().done, undoBefore.done);
    EXPECT_GT (inkedWithLine, InkedIn (around) + 20) << "the 15ma is not drawn in " << around.toString();
}

TEST_F (OttavaHarpDialogScenariosTest, HarpPedalFromItsToolAndADoubleClick)
{
    ASSERT_TRUE (Import ("Harp.xml"));
    ASSERT_TRUE (Perform (OTTAVA_HARP_OPEN_SYMBOL_TOOLS));
    ASSERT_TRUE (RunLoopUntil ([] { return gSymbolPanel != nullptr && gSymbolPanel->isShowing() && gSlidingPanel == nullptr; }));
    CTBContainer* groups = nullptr;
    for (auto& section : gSymbolPanel->m_sections)
        if (section.m_kind == CToolBox::GROUPS_KIND)
            groups = &section;
    ASSERT_NE (groups, nullptr);
    if (! groups->m_bOpen)
    {
        ASSERT_TRUE (ClickNow (*groups, { 30, 10 }));
    }
    ASSERT_TRUE (RunLoopUntil ([groups] { return groups->m_bOpen && PanelInPlace (gSymbolPanel); }));
    CToolBox& box = *groups->GetBox();
    ASSERT_TRUE (ClickNow (box, box.GetCellRect (OTTAVA_HARP_HARP_CELL).getCentre()));
    ASSERT_EQ (gToolState.m_kind, CToolBox::GROUPS_KIND);
    ASSERT_EQ (gToolState.m_code, OTTAVA_HARP_HARP_CELL);
    const TUndoState undoBefore = UndoState();
    const juce::String before = SavedText();

    // The tool placed above the first measure's second beat.
    CBarItem* second = nullptr;
    for (CBarItem* item : Score()->GetTrkBar (0, 0)->GetItems()->GetLiveRecords())
        if (item->m_type == NOTE_OBJ && item->m_clock == 480)
            second = item;
    ASSERT_NE (second, nullptr);
    const juce::Rectangle<int> noteBox = BoxOf (*second, 0);
    const juce::Point<int> at { noteBox.getCentreX(), noteBox.getY() - 40 };

    bool placed = false;
    int centreClicked = -1;
    AnswerDialog<CHarpDlg> ("Edit Harp Pedal", [&] (CHarpDlg& dialog) {
        CHarpDlg::CHarpPane& pane = dialog.m_pane;
        ScenarioClicks::WhenShowing (pane, [&dialog, &pane, &placed, &centreClicked] {
            centreClicked = pane.CentreY();
            // The server's pointer over the C mark (x 58), well above the
            // line: C flat.
            const juce::Point<int> overC = pane.localPointToGlobal (juce::Point<int> (60, pane.CentreY() - 15));
            ScenarioClicks::PointerStroke ({ overC, overC }, [&dialog, &placed] {
                EXPECT_EQ (dialog.m_harpPedal.m_data[1], CHarpPed::FLAT) << "the click on the pedal pane was lost";
                TestEnvironment::WritePictureBesideProgram (XScreen::Grab ({ 0, 0, 1280, 1024 }), "scenario-harp-dialog.png");
                ScenarioClicks::ClickThroughPeer (dialog.m_done, [&placed] { placed = true; });
            });
        });
    });
    ClickPage (0, at);
    ASSERT_TRUE (RunLoopUntil ([&] { return placed && gOpenDialogs.isEmpty(); }, WAIT_LIMIT_MS));
    RunPostedMessages();
    ASSERT_EQ (centreClicked, 45);
    const auto diagrams = ItemsOf (0, HARPPED_OBJ);
    ASSERT_EQ (diagrams.size(), 1u);
    auto* harp = static_cast<CHarpPed*> (diagrams.front());
    EXPECT_EQ (harp->m_data[1], CHarpPed::FLAT);
    EXPECT_EQ (harp->m_data[0], CHarpPed::NATURAL);
    EXPECT_EQ (UndoState().done, undoBefore.done + 1);
    EXPECT_EQ (UndoState().undoText, "Undo Insert Harp Pedal");
    const juce::Rectangle<int> diagramBox = BoxOf (*harp, 0);
    ASSERT_FALSE (diagramBox.isEmpty());
    EXPECT_GT (InkedIn (diagramBox), 10) << "the diagram is not drawn in " << diagramBox.toString();

    // The selection tool back; a double-click on the diagram opens it again.
    ASSERT_TRUE (ChooseTool (CMD_SELECTION_TOOL));
    std::vector<std::uint8_t> kept (CHarpPed::RECORD_LENGTH);
    std::memcpy (kept.data(), harp, kept.size());
    const juce::String afterPlacing = SavedText();
    const TUndoState undoAfterPlacing = UndoState();
    // Nothing selected, as the dialog's Cancel leaves it.
    Perform (CMD_SELECT_NONE);
    const juce::Image pictureBefore = PictureOf (diagramBox.expanded (30));
    const int inkedBefore = InkedIn (diagramBox.expanded (4));
    bool cancelled = false;
    int typeWhileOpen = -1;
    double changedWhileOpen = 0.0;
    AnswerDialog<CHarpDlg> ("Edit Harp Pedal", [&] (CHarpDlg& dialog) {
        ScenarioClicks::ClickThroughPeer (dialog.m_displayTypes[CHarpPed::ONE_ROW], [&] {
            typeWhileOpen = static_cast<CHarpPed*> (ItemsOf (0, HARPPED_OBJ).front())->m_displayType;
            const auto drawnAgain = [&] { return XScreen::DifferingShare (pictureBefore, PictureOf (diagramBox.expanded (30))) > 0.01; };
            ScenarioClicks::WhenTrue (drawnAgain, [&] {
                changedWhileOpen = XScreen::DifferingShare (pictureBefore, PictureOf (diagramBox.expanded (30)));
                ScenarioClicks::ClickThroughPeer (dialog.m_cancel, [&cancelled] { cancelled = true; });
            });
        });
    });
    ClickPage (0, diagramBox.getCentre(), {}, 2);
    ASSERT_TRUE (RunLoopUntil ([&] { return cancelled && gOpenDialogs.isEmpty(); }, WAIT_LIMIT_MS));
    RunPostedMessages();
    EXPECT_EQ (typeWhileOpen, CHarpPed::ONE_ROW) << "Letter reaches the diagram while the dialog is open";
    EXPECT_GT (changedWhileOpen, 0.01) << "the page shows the letters while the dialog is open";
    harp = static_cast<CHarpPed*> (ItemsOf (0, HARPPED_OBJ).front());
    EXPECT_EQ (std::memcmp (harp, kept.data(), kept.size()), 0) << "Cancel puts the diagram back";
    EXPECT_EQ (UndoState(), undoAfterPlacing);
    EXPECT_EQ (SavedText(), afterPlacing);
    // The black of the diagram as before (the cursor and the selection are
    // drawn in colour).
    EXPECT_NEAR (InkedIn (diagramBox.expanded (4)), inkedBefore, 2) << "the diagram is drawn as before";

    ASSERT_TRUE (Perform (CMD_UNDO));
    EXPECT_TRUE (ItemsOf (0, HARPPED_OBJ).empty());
    EXPECT_EQ (SavedText(), before);
}

TEST_F (OttavaHarpDialogScenariosTest, WavyGlissandoFromADoubleClick)
{
    ASSERT_TRUE (Import ("Glissando.xml", true));
    const auto glissandi = ItemsOf (0, GLISSANDO_OBJ);
    ASSERT_EQ (glissandi.size(), 1u);
    auto* glissando = static_cast<CGlissando*> (glissandi.front());
    ASSERT_EQ (glissando->m_style, CGlissando::STRAIGHT);
    const juce::Rectangle<int> box = BoxOf (*glissando, 0);
    ASSERT_FALSE (box.isEmpty());
    // A point on the line: the first the glissando's own hit test takes,
    // from the middle of its box outward.
    juce::Point<int> onLine { -1, -1 };
    for (int dx = 0; dx < box.getWidth() / 2 && onLine.x < 0; ++dx)
        for (int y = box.getY(); y < box.getBottom() && onLine.x < 0; ++y)
            if (CGlissando::Ops::HitTestPart (*glissando, { box.getCentreX() + dx, y }))
                onLine = { box.getCentreX() + dx, y };
    ASSERT_GE (onLine.x, 0) << "no point of the line in " << box.toString();
    const juce::String before = SavedText();
    const TUndoState undoBefore = UndoState();
    const juce::Rectangle<int> area = box.expanded (10);
    const juce::Image pictureBefore = PictureOf (area);

    bool done = false;
    bool thicknessGreyed = false;
    int styleWhileOpen = -1;
    double changedWhileOpen = 0.0;
    AnswerDialog<CGlissDlg> ("Edit Glissando", [&] (CGlissDlg& dialog) {
        ScenarioClicks::ClickThroughPeer (dialog.m_lineTypes[CGlissDlg::WAVY], [&] {
            thicknessGreyed = ! dialog.m_thickness.isEnabled();
            styleWhileOpen = static_cast<CGlissando*> (ItemsOf (0, GLISSANDO_OBJ).front())->m_style;
            ScenarioClicks::WhenTrue ([&] { return XScreen::DifferingShare (pictureBefore, PictureOf (area)) > 0.01; }, [&] {
                changedWhileOpen = XScreen::DifferingShare (pictureBefore, PictureOf (area));
                PaintPendingNow();
                TestEnvironment::WritePictureBesideProgram (XScreen::Grab ({ 0, 0, 1280, 1024 }), "scenario-glissando-dialog.png");
                ScenarioClicks::ClickThroughPeer (dialog.m_done, [&done] { done = true; });
            });
        });
    });
    ClickPage (0, onLine, {}, 2);
    ASSERT_TRUE (RunLoopUntil ([&] { return done && gOpenDialogs.isEmpty(); }, WAIT_LIMIT_MS));
    RunPostedMessages();
    EXPECT_TRUE (thicknessGreyed);
    EXPECT_EQ (styleWhileOpen, CGlissando::WAVY);
    EXPECT_GT (changedWhileOpen, 0.01) << "the page shows the wavy line while the dialog is open";
    glissando = static_cast<CGlissando*> (ItemsOf (0, GLISSANDO_OBJ).front());
    EXPECT_EQ (glissando->m_style, CGlissando::WAVY);
    EXPECT_EQ (UndoState().done, undoBefore.done + 1);
    EXPECT_EQ (UndoState().undoText, "Undo Edit Glissando");

    ASSERT_TRUE (Perform (CMD_UNDO));
    EXPECT_EQ (static_cast<CGlissando*> (ItemsOf (0, GLISSANDO_OBJ).front())->m_style, CGlissando::STRAIGHT);
    EXPECT_EQ (SavedText(), before);
}
