// Playback edits in the running program: in a score brought in through
// File > Import with a crescendo from p to ff, the crescendo clicked on the
// page makes "Match Hairpin Values" available (it is not while nothing
// fitting is selected); the command gives the crescendo its start and end
// levels from the p and the ff in one undo step, which Edit > Undo takes
// back. "Modify Notes", "Humanize" and "Modify Controller" are disabled
// while nothing is selected. With the notes selected, "Modify Notes" opens
// its dialog; "Key on velocity" and "Subtract Amount" clicked with the X
// server's mouse, 10 typed and Done lower every note's velocity by 10 in
// one undo step, which Edit > Undo takes back.

#include "app/CPagePane.h"
#include "app/CommandIds.h"
#include "items/CDynamic.h"
#include "items/CHairpin.h"
#include "model/items/CItemArray.h"
#include "model/items/CTrkBar.h"
#include "model/score/CScore.h"
#include "render/CArtist.h"
#include "notation/CRawNote.h"
#include "support/DialogWork.h"
#include "support/ProgramFixture.h"
#include "support/TestEnvironment.h"
#include "support/ScenarioClicks.h"
#include "support/XScreen.h"
#include "tasks/edit/CModifyTask.h"
#include "ui/dialogs/CModifyDlg.h"

#include <gtest/gtest.h>

namespace
{
    constexpr int MATCH_HAIRPIN_VALUES_COMMAND = 0x2175;
    constexpr int MODIFY_CONTROLLER_COMMAND = 0x2173;
    constexpr int MODIFY_NOTES_COMMAND = 0x2503;
    constexpr int HUMANIZE_COMMAND = 0x2504;

    class PlaybackEditScenariosTest : public ProgramFixture
    {
    protected:
        static juce::String Quarter (const char* step)
        {
            return "<note><pitch><step>" + juce::String (step)
                   + "</step><octave>5</octave></pitch><duration>1</duration><type>quarter</type></note>";
        }

        static juce::String Below (const juce::String& type)
        {
            return "<direction placement=\"below\"><direction-type>" + type + "</direction-type></direction>";
        }

        // One part of two 4/4 measures: p, a crescendo over beats 1-3, ff on beat 4.
        static juce::String Document()
        {
            return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><score-partwise version=\"3.1\"><part-list><score-part id=\"P1\">"
                   "<part-name>Flute</part-name></score-part></part-list><part id=\"P1\"><measure number=\"1\">"
                   "<attributes><divisions>1</divisions><key><fifths>0</fifths></key><time><beats>4</beats><beat-type>4</beat-type></time>"
                   "<clef><sign>G</sign><line>2</line></clef></attributes>"
                   + Below ("<dynamics><p/></dynamics>") + Below ("<wedge type=\"crescendo\"/>") + Quarter ("C") + Quarter ("E")
                   + Quarter ("G") + Below ("<wedge type=\"stop\"/>") + Below ("<dynamics><ff/></dynamics>") + Quarter ("C")
                   + "</measure><measure number=\"2\">" + Quarter ("D") + Quarter ("F") + Quarter ("A") + Quarter ("C")
                   + "</measure></part></score-partwise>";
        }

        static std::vector<CBarItem*> ItemsOf (int measure, TItemType type)
        {
            std::vector<CBarItem*> items;
            for (CBarItem* item : Score()->GetTrkBar (0, measure)->GetItems()->GetLiveRecords())
                if (item->m_type == type)
                    items.push_back (item);
            return items;
        }

        static CHairpin& Crescendo()
        {
            const auto hairpins = ItemsOf (0, HAIRPIN_OBJ);
            if (hairpins.size() != 1)
                throw std::runtime_error ("one hairpin expected");
            return *static_cast<CHairpin*> (hairpins.front());
        }
    };
}

TEST_F (PlaybackEditScenariosTest, ClickedCrescendoMatchesTheDynamicsAroundIt)
{
    const auto source = m_root.getChildFile ("Crescendo.xml");
    ASSERT_TRUE (source.replaceWithText (Document()));
    AnswerFileChooser (source);
    ASSERT_TRUE (Perform (CMD_IMPORT));
    ASSERT_TRUE (RunLoopUntil ([] { return Score() != nullptr; }));
    // Drawing the page settles what the first drawing learns (the meter's middle, the bar-number staff).
    ASSERT_NE (PaintedPagePane (0), nullptr);
    const auto dynamics = ItemsOf (0, DYNAMIC_OBJ);
    ASSERT_EQ (dynamics.size(), 2u);
    const int pValue = static_cast<CDynamic*> (dynamics.front())->m_value;
    const int ffValue = static_cast<CDynamic*> (dynamics.back())->m_value;
    ASSERT_LT (pValue, ffValue);

    // Levels of the crescendo as someone left them by hand, off the dynamics.
    for (auto& value : Crescendo().m_values)
        value = 90;
    const juce::String before = SavedText();
    const TUndoState undoBefore = UndoState();

    for (const int id : { MODIFY_NOTES_COMMAND, HUMANIZE_COMMAND, MODIFY_CONTROLLER_COMMAND })
        EXPECT_FALSE (IsCommandEnabled (id)) << id << " with nothing selected";
    EXPECT_FALSE (IsCommandEnabled (MATCH_HAIRPIN_VALUES_COMMAND)) << "nothing selected";
    ASSERT_TRUE (Perform (CMD_SELECT_ALL));
    ASSERT_TRUE (Perform (CMD_SELECT_NONE));

    // A click on the crescendo's wedge selects it.
    gArtist = &gScreenArtist;
    juce::Rectangle<int> box;
    Score()->GetTrkBar (0, 0)->LinkChain();   // the wedge is measured in its own measure
    Crescendo().GetBounds (box);
    ASSERT_FALSE (box.isEmpty());
    ClickPage (0, { box.getX() + box.getWidth() / 3, box.getCentreY() });
    ASSERT_TRUE (Crescendo().IsSelected()) << "the click missed the crescendo at " << box.toString();
    EXPECT_TRUE (IsCommandEnabled (MATCH_HAIRPIN_VALUES_COMMAND));

    ASSERT_TRUE (Perform (MATCH_HAIRPIN_VALUES_COMMAND));
    EXPECT_EQ (UndoState().done, undoBefore.done + 1);
    EXPECT_EQ (UndoState().undoText, "Undo Match Hairpin Values");
    EXPECT_EQ (Crescendo().m_values[0], pValue);
    EXPECT_EQ (Crescendo().m_values[CHairpin::NUM_VALUES - 1], ffValue);
    for (int i = 1; i < CHairpin::NUM_VALUES; ++i)
        EXPECT_GE (Crescendo().m_values[i], Crescendo().m_values[i - 1]) << "the levels rise";
    // The crescendo is still drawn where it was.
    juce::Rectangle<int> after;
    Score()->GetTrkBar (0, 0)->LinkChain();
    Crescendo().GetBounds (after);
    EXPECT_EQ (after, box);
    const juce::Image shot = Screenshot();
    TestEnvironment::WritePictureBesideProgram (shot, "scenario-match-hairpin-values.png");
    const juce::Rectangle<int> onScreen = PagePane (0)->localAreaToGlobal (after.expanded (2));
    int inked = 0;
    for (int y = onScreen.getY(); y < onScreen.getBottom(); ++y)
        for (int x = onScreen.getX(); x < onScreen.getRight(); ++x)
            inked += shot.getBounds().contains (x, y) && shot.getPixelAt (x, y).getBrightness() < 0.6f ? 1 : 0;
    EXPECT_GT (inked, 20) << "the crescendo is not drawn in " << onScreen.toString();

    ASSERT_TRUE (Perform (CMD_UNDO));
    EXPECT_EQ (UndoState().done, undoBefore.done);
    for (const auto value : Crescendo().m_values)
        EXPECT_EQ (value, 90);
    EXPECT_EQ (SavedText(), before);
}

TEST_F (PlaybackEditScenariosTest, ModifyNotesLowersTheSelectedVelocities)
{
    const auto source = m_root.getChildFile ("Velocities.xml");
    ASSERT_TRUE (source.replaceWithText (Document()));
    AnswerFileChooser (source);
    ASSERT_TRUE (Perform (CMD_IMPORT));
    ASSERT_TRUE (RunLoopUntil ([] { return Score() != nullptr; }));
    ASSERT_NE (PaintedPagePane (0), nullptr);
    const juce::String before = SavedText();
    const TUndoState undoBefore = UndoState();
    EXPECT_FALSE (IsCommandEnabled (MODIFY_NOTES_COMMAND)) << "nothing selected";

    const auto velocities = [] {
        std::vector<int> found;
        for (int measure : { 0, 1 })
            for (CBarItem* note : ItemsOf (measure, NOTE_OBJ))
                found.push_back (reinterpret_cast<CRawNote*> (note)->GetPart (0)->m_onVelocity);
        return found;
    };
    const std::vector<int> velocitiesBefore = velocities();
    ASSERT_EQ (velocitiesBefore.size(), 8u);
    ASSERT_TRUE (Perform (CMD_SELECT_ALL));
    EXPECT_TRUE (IsCommandEnabled (MODIFY_NOTES_COMMAND));
    EXPECT_TRUE (IsCommandEnabled (HUMANIZE_COMMAND));

    bool done = false;
    bool shown = false;
    AnswerDialog<CModifyDlg> ("Modify Notes", [&] (CModifyDlg& dialog) {
        EXPECT_EQ (dialog.m_frame.getName(), "Modify Notes");
        ScenarioClicks::ClickWithPointer (dialog.m_properties[TModifyNoteSettings::KEY_ON_VELOCITY], [&] {
            ScenarioClicks::ClickWithPointer (dialog.m_operations[TModifyNoteSettings::SUBTRACT], [&] {
                EXPECT_TRUE (dialog.m_operations[TModifyNoteSettings::SUBTRACT].getToggleState()) << "the click was lost";
                EXPECT_TRUE (dialog.m_single.isVisible());
                DialogWork::Type (dialog.m_single, "10");
                // The typed value drawn, then the dialog as it shows on the screen.
                ScenarioClicks::WhenTrue ([&] { return InkedOnScreen (dialog.m_frame) > 200; }, [&] {
                    PaintPendingNow();
                    const juce::Image screen = XScreen::Grab (dialog.m_frame.getScreenBounds());
                    TestEnvironment::WritePictureBesideProgram (screen, "scenario-modify-notes.png");
                    int inked = 0;
                    for (int y = 0; y < screen.getHeight(); ++y)
                        for (int x = 0; x < screen.getWidth(); ++x)
                            inked += screen.getPixelAt (x, y).getBrightness() < 0.4f ? 1 : 0;
                    shown = inked > 200;
                    ScenarioClicks::ClickWithPointer (dialog.m_done, [&done] { done = true; });
                });
            });
        });
    });
    ASSERT_TRUE (Perform (MODIFY_NOTES_COMMAND));
    ASSERT_TRUE (RunLoopUntil ([&] { return done && gOpenDialogs.isEmpty(); }, WAIT_LIMIT_MS));
    RunPostedMessages();
    EXPECT_TRUE (shown) << "the dialog was not drawn on the screen";
    EXPECT_EQ (UndoState().done, undoBefore.done + 1);
    EXPECT_EQ (UndoState().undoText, "Undo Modify Notes");
    const std::vector<int> velocitiesAfter = velocities();
    ASSERT_EQ (velocitiesAfter.size(), velocitiesBefore.size());
    for (std::size_t i = 0; i < velocitiesAfter.size(); ++i)
        EXPECT_EQ (velocitiesAfter[i], std::max (1, velocitiesBefore[i] - 10)) << i;
    EXPECT_TRUE (IsCommandEnabled (MODIFY_NOTES_COMMAND)) << "the notes stay selected";

    ASSERT_TRUE (Perform (CMD_UNDO));
    EXPECT_EQ (velocities(), velocitiesBefore);
    EXPECT_EQ (SavedText(), before);
}
