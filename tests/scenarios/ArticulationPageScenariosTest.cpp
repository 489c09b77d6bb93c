// The inspector's Articulations page in the running program: in a score
// brought in through File > Import whose first three quarters carry a
// staccato, the inspector opened from its button, its "Articulations" tab
// clicked, the staccato's cell clicked, 30 typed as its duration (written
// at once into the track), the first and third notes selected on the page
// (a click and a Ctrl-click) and "Apply" clicked: those two staccatos play at 30 % in one undo step
// "Add Mark", the second keeps its playback, and Edit > Undo gives the score
// back as it was.

#include "app/CPagePane.h"
#include "app/CommandIds.h"
#include "model/items/CItemArray.h"
#include "model/items/CTrack.h"
#include "model/items/CTrkBar.h"
#include "model/score/CBar.h"
#include "model/score/CLine.h"
#include "model/score/CScore.h"
#include "model/score/CStaff.h"
#include "notation/CRawHead.h"
#include "notation/TNoteMark.h"
#include "notation/TToolState.h"
#include "prefs/PreferencesStore.h"
#include "prefs/TPrefs.h"
#include "support/ProgramFixture.h"
#include "support/ScenarioClicks.h"
#include "support/TestEnvironment.h"
#include "support/XScreen.h"
#include "tasks/core/CSelect.h"
#include "ui/panels/CArticulationPanel.h"
#include "ui/panels/CInfoPanel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <stdexcept>

namespace
{
    constexpr int ARTPAGE_STACCATO = 25;
    constexpr int ARTPAGE_STACCATO_ENTRY = 9;

    class ArticulationPageScenariosTest : public ProgramFixture
    {
    protected:
        // One 4/4 measure of quarters A4 B4 C5 D5; the first three carry a
        // staccato.
        static juce::String Document()
        {
            const auto quarter = [] (const char* step, int octave, bool staccato) {
                return "<note><pitch><step>" + juce::String (step) + "</step><octave>" + juce::String (octave)
                       + "</octave></pitch><duration>1</duration><type>quarter</type>"
                       + (staccato ? "<notations><articulations><staccato placement=\"below\"/></articulations></notations>" : "")
                       + "</note>";
            };
            return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><score-partwise version=\"3.1\"><part-list><score-part id=\"P1\">"
                   "<part-name>Violin</part-name></score-part></part-list><part id=\"P1\"><measure number=\"1\">"
                   "<attributes><divisions>1</divisions><key><fifths>0</fifths></key><time><beats>4</beats><beat-type>4</beat-type></time>"
                   "<clef><sign>G</sign><line>2</line></clef></attributes>"
                   + quarter ("A", 4, true) + quarter ("B", 4, true) + quarter ("C", 5, true) + quarter ("D", 5, false)
                   + "</measure></part></score-partwise>";
        }

        // The quarters of the first measure in clock order.
        static std::vector<CBarItem*> Notes()
        {
            std::vector<CBarItem*> notes;
            for (CBarItem* item : Score()->GetTrkBar (0, 0)->GetItems()->GetLiveRecords())
                if (item->m_type == NOTE_OBJ)
                    notes.push_back (item);
            return notes;
        }

        static const TPlayback& StaccatoOf (CBarItem* note)
        {
            auto& head = *reinterpret_cast<CRawHead*> (note);
            for (int n = 0; n < head.GetNumMarks(); ++n)
                if (head.GetMark (n)->m_code == ARTPAGE_STACCATO)
                    return head.GetMark (n)->m_playback;
            throw std::runtime_error ("no staccato on the note");
        }

        // A click at a point of a component (the tab strip's tab, a cell of
        // the grid) once its window shows where it was placed, sent through
        // the window's peer as the window system sends it.
        static void ClickThroughWindow (juce::Component& component, juce::Point<int> at)
        {
            ASSERT_TRUE (RunLoopUntil ([&component] { return XScreen::ReadyForClick (component); }))
                << component.getName() << " never showed";
            auto* peer = component.getPeer();
            const auto point = peer->getComponent().getLocalPoint (&component, at).toFloat();
            for (const auto buttons : { 0, static_cast<int> (juce::ModifierKeys::leftButtonModifier), 0 })
            {
                juce::ModifierKeys::currentModifiers = juce::ModifierKeys::currentModifiers.withoutMouseButtons().withFlags (buttons);
                peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, point, juce::ModifierKeys (buttons),
                                        juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                                        juce::Time::currentTimeMillis());
            }
            RunPostedMessages();
        }

        // A click on a control's centre through its window's peer, waited for.
        static void ClickCentre (juce::Component& component)
        {
            bool clicked = false;
            ScenarioClicks::ClickThroughPeer (component, [&clicked] { clicked = true; });
            ASSERT_TRUE (RunLoopUntil ([&clicked] { return clicked; }, WAIT_LIMIT_MS)) << component.getName() << " was not clicked";
        }
    };
}

TEST_F (ArticulationPageScenariosTest, ApplyAStaccatoLengthToTheSelectedNotes)
{
    const auto source = m_root.getChildFile ("Staccatos.xml");
    ASSERT_TRUE (source.replaceWithText (Document()));
    AnswerFileChooser (source);
    ASSERT_TRUE (Perform (CMD_IMPORT));
    ASSERT_TRUE (RunLoopUntil ([] { return Score() != nullptr; }));
    ASSERT_NE (PaintedPagePane (0), nullptr);
    std::vector<CBarItem*> notes = Notes();
    ASSERT_EQ (notes.size(), 4u);
    const TPlayback secondBefore = StaccatoOf (notes[1]);
    ASSERT_NE (StaccatoOf (notes[0]).m_durValue, 30);

    // The inspector, then its Articulations tab.
    ASSERT_TRUE (Perform (CMD_INSPECTOR_PANEL));
    ASSERT_TRUE (RunLoopUntil ([] { return gInfoPanel != nullptr && gInfoPanel->isShowing(); }));
    CInfoPanel& panel = *gInfoPanel;
    CArticulationPanel& page = panel.m_articulationPage;
    // The panel slides in; a person clicks once it stands still.
    ASSERT_TRUE (RunLoopUntil ([&panel] { return PanelInPlace (&panel); }));
    ClickThroughWindow (panel, { panel.getWidth() / 2, CPanelContainer::TAB_STRIP_HEIGHT / 2 });
    ASSERT_TRUE (RunLoopUntil ([&] { return panel.m_curTab == CInfoPanel::ARTICULATIONS_TAB && page.isShowing() && page.getX() == 0; }))
        << "the Articulations tab did not come in";

    // The staccato's cell, then its duration typed.
    const TUndoState undoImported = UndoState();
    ClickThroughWindow (page.m_table, { 5 + 24 * ARTPAGE_STACCATO_ENTRY + 10, 42 });
    ASSERT_TRUE (RunLoopUntil ([&] { return page.m_playback.GetPlayback() == &gMarkPlayback[ARTPAGE_STACCATO_ENTRY]; }))
        << "the click chose no staccato";
    EXPECT_EQ (gCurMarkIndex, ARTPAGE_STACCATO_ENTRY);
    CMarkPlaybackPane& controls = page.m_playback;
    if (! controls.m_durationBox.getToggleState())
        ClickCentre (controls.m_durationBox);
    ASSERT_TRUE (controls.m_durationBox.getToggleState());
    TypeInto (controls.m_duration, "30");
    EXPECT_EQ (controls.m_duration.getText(), "30");
    const TPlayback& trackStaccato = Score()->GetTrack (0)->m_articulationMap.m_entries[TNoteMark::GetArticulation (ARTPAGE_STACCATO)];
    EXPECT_EQ (trackStaccato.m_durValue, 30) << "the track takes the edit at once";
    EXPECT_EQ (UndoState(), undoImported) << "the track's table is edited without undo";

    // The first and third notes selected with the selection tool: a click
    // on the first, a Ctrl-click adding the third.
    if (gToolState.m_tool != 0)
    {
        ASSERT_TRUE (ChooseTool (CMD_SELECTION_TOOL));
    }
    ClickPage (0, PagePoint (0, 0, -1));
    ClickPage (0, PagePoint (0, 960, 1), juce::ModifierKeys::ctrlModifier);
    notes = Notes();
    ASSERT_TRUE (notes[0]->IsSelected());
    ASSERT_FALSE (notes[1]->IsSelected());
    ASSERT_TRUE (notes[2]->IsSelected());
    const juce::String before = SavedText();
    const TUndoState undoBefore = UndoState();

    ClickCentre (page.m_applyBtn);
    ASSERT_TRUE (RunLoopUntil ([] { return UndoState().undoText == "Undo Add Mark"; })) << "Apply filed nothing";
    EXPECT_EQ (UndoState().done, undoBefore.done + 1);
    notes = Notes();
    for (const int n : { 0, 2 })
    {
        EXPECT_EQ (StaccatoOf (notes[static_cast<std::size_t> (n)]).m_durValue, 30) << "note " << n;
        EXPECT_NE (StaccatoOf (notes[static_cast<std::size_t> (n)]).m_flags & TPlayback::DURATION_FLAG, 0) << "note " << n;
    }
    EXPECT_EQ (std::memcmp (&StaccatoOf (notes[1]), &secondBefore, sizeof (TPlayback)), 0) << "an unselected note";

    // The page shows the staccato's cell highlighted in the accent colour.
    RunPostedMessages();
    const juce::Image shot = panel.createComponentSnapshot (panel.getLocalBounds());
    TestEnvironment::WritePictureBesideProgram (shot, "scenario-inspector-articulations.png");
    const auto cell = panel.getLocalPoint (&page.m_table, juce::Point<int> { 5 + 24 * ARTPAGE_STACCATO_ENTRY + 8, 30 + 22 });
    const juce::Colour accent (gPrefs.m_theme.accentC);
    const juce::Colour lit = shot.getPixelAt (cell.x, cell.y);
    EXPECT_LT (std::abs (lit.getHue() - accent.getHue()), 0.05f) << lit.toString() << " is not the highlight";

    ASSERT_TRUE (Perform (CMD_UNDO));
    notes = Notes();
    EXPECT_NE (StaccatoOf (notes[0]).m_durValue, 30);
    EXPECT_EQ (SavedText(), before) << "Undo gives the score back";
    EXPECT_EQ (UndoState().done, undoBefore.done);

    // "Jazz" shows the jazz marks, their first one chosen.
    ClickCentre (page.m_table.m_jazzBtn);
    ASSERT_TRUE (RunLoopUntil ([&] { return page.m_playback.GetPlayback() == &gMarkPlayback[CArticulationPanel::FIRST_JAZZ_ENTRY]; }));
    EXPECT_TRUE (page.m_table.IsJazz());
    RunPostedMessages();
    TestEnvironment::WritePictureBesideProgram (panel.createComponentSnapshot (panel.getLocalBounds()),
                                                "scenario-inspector-articulations-jazz.png");
}
