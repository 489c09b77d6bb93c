// The articulation dialog in the running program: in a score brought in
// through File > Import, a double-click on a note's staccato opens "Edit
// Articulation" showing the staccato; "Duration to" ticked with a click
// through the dialog window, 50 typed as its amount and Done make that staccato play
// at half length in one undo step ("Edit Mark") that Edit > Undo takes
// back, while the other note's staccato is left alone and the page still
// draws both.

#include "app/CMainWindow.h"
#include "app/CPagePane.h"
#include "app/CommandIds.h"
#include "model/items/CItemArray.h"
#include "model/items/CTrkBar.h"
#include "model/score/CBar.h"
#include "model/score/CLine.h"
#include "model/score/CScore.h"
#include "notation/CNote.h"
#include "notation/CRawHead.h"
#include "notation/TNoteMark.h"
#include "render/CArtist.h"
#include "support/ProgramFixture.h"
#include "support/TestEnvironment.h"
#include "support/ScenarioClicks.h"
#include "support/XScreen.h"
#include "ui/itemdialogs/CEditMarkDlg.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{
    constexpr int STACCATO = 25;

    class ArticulationDialogScenariosTest : public ProgramFixture
    {
    protected:
        // One 4/4 measure of quarters; the first and third carry a staccato.
        static juce::String Document()
        {
            const auto quarter = [] (const char* step, bool staccato) {
                return "<note><pitch><step>" + juce::String (step)
                       + "</step><octave>4</octave></pitch><duration>1</duration><type>quarter</type>"
                       + (staccato ? "<notations><articulations><staccato placement=\"below\"/></articulations></notations>" : "")
                       + "</note>";
            };
            return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><score-partwise version=\"3.1\"><part-list><score-part id=\"P1\">"
                   "<part-name>Violin</part-name></score-part></part-list><part id=\"P1\"><measure number=\"1\">"
                   "<attributes><divisions>1</divisions><key><fifths>0</fifths></key><time><beats>4</beats><beat-type>4</beat-type></time>"
                   "<clef><sign>G</sign><line>2</line></clef></attributes>"
                   + quarter ("A", true) + quarter ("B", false) + quarter ("C", true) + quarter ("D", false)
                   + "</measure></part></score-partwise>";
        }

        // The notes of the first measure that carry a mark, in clock order.
        static std::vector<CBarItem*> MarkedNotes()
        {
            std::vector<CBarItem*> notes;
            for (CBarItem* item : Score()->GetTrkBar (0, 0)->GetItems()->GetLiveRecords())
                if (item->m_type == NOTE_OBJ && reinterpret_cast<CRawHead*> (item)->GetNumMarks() > 0)
                    notes.push_back (item);
            return notes;
        }

        static const TNoteMark& MarkOf (CBarItem* note) { return *reinterpret_cast<CRawHead*> (note)->GetMark (0); }

        // The staccato's box on the page, measured as the page's hit test
        // measures it: in the marks' font on the note's staff.
        static juce::Rectangle<int> MarkBox (CBarItem* note)
        {
            auto* head = reinterpret_cast<CRawHead*> (note);
            Score()->GetTrkBar (0, 0)->LinkChain();
            const CStaff& staff = *Score()->GetLine (0)->GetStaff (0);
            const int x = static_cast<int> (static_cast<CNote*> (note)->GetHeadX());
            gArtist->PushFont();
            gArtist->SetMusicFont (head->MarkFontSize (staff), 0);
            const juce::Rectangle<int> box = head->GetMarkBounds (*head->GetMark (0), x);
            gArtist->PopFont();
            return box;
        }
    };
}

TEST_F (ArticulationDialogScenariosTest, DoubleClickingAStaccatoEditsHowItPlays)
{
    const auto source = m_root.getChildFile ("Staccatos.xml");
    ASSERT_TRUE (source.replaceWithText (Document()));
    AnswerFileChooser (source);
    ASSERT_TRUE (Perform (CMD_IMPORT));
    ASSERT_TRUE (RunLoopUntil ([] { return Score() != nullptr; }));
    ASSERT_NE (PaintedPagePane (0), nullptr);
    auto notes = MarkedNotes();
    ASSERT_EQ (notes.size(), 2u);
    ASSERT_EQ (MarkOf (notes[0]).m_code, STACCATO);
    const int firstDuration = MarkOf (notes[0]).m_playback.m_durValue;
    const int otherDuration = MarkOf (notes[1]).m_playback.m_durValue;

    const juce::Rectangle<int> markBox = MarkBox (notes[0]);
    ASSERT_FALSE (markBox.isEmpty());
    const int inkedBefore = InkedIn (markBox.expanded (2));
    ASSERT_GT (inkedBefore, 0) << "no staccato drawn at " << markBox.toString();
    const juce::String before = SavedText();
    const TUndoState undoBefore = UndoState();

    bool done = false;
    int shownCode = -1;
    AnswerDialog<CEditMarkDlg> ("Edit Articulation", [&] (CEditMarkDlg& dialog) {
        shownCode = dialog.m_markPane.GetCode();
        CMarkPlaybackPane& pane = dialog.m_playbackPane;
        const bool durationWasOn = pane.m_durationBox.getToggleState();
        // The dialog opens its first field for typing shortly after it
        // shows; a first click on the symbol, which does nothing, ends that
        // typing, then the box.
        const auto typing = [&dialog] { return dialog.m_pEditLabel != nullptr && dialog.m_pEditLabel->isBeingEdited(); };
        ScenarioClicks::WhenTrue ([&dialog] { return dialog.isShowing() && ! dialog.isTimerRunning(); }, [&dialog, &pane, &done, durationWasOn, typing] {
        ScenarioClicks::ClickThroughPeer (dialog.m_markPane, [&dialog, &pane, &done, durationWasOn, typing] {
          ScenarioClicks::WhenTrue ([typing] { return ! typing(); }, [&dialog, &pane, &done, durationWasOn] {
            ScenarioClicks::ClickThroughPeer (pane.m_durationBox, [&dialog, &pane, &done, durationWasOn] {
              ScenarioClicks::WhenTrue ([&pane, durationWasOn] { return pane.m_durationBox.getToggleState() != durationWasOn; },
                        [&dialog, &pane, &done, durationWasOn] {
                EXPECT_NE (pane.m_durationBox.getToggleState(), durationWasOn) << "the click on Duration to was lost";
                // A box that was on is ticked again.
                EXPECT_TRUE (TickNow (pane.m_durationBox));
                EXPECT_TRUE (TypeNow (pane.m_duration, "50"));
                ScenarioClicks::WhenTrue ([&dialog] { return InkedOnScreen (dialog.m_frame) > 200; }, [&dialog, &done] {
                    TestEnvironment::WritePictureBesideProgram (XScreen::Grab ({ 0, 0, 1280, 1024 }), "EditArticulationOnPage.png");
                    ScenarioClicks::ClickThroughPeer (dialog.m_done, [&done] { done = true; });
                });
              });
            });
          });
        });
        });
    });
    ClickPage (0, markBox.getCentre(), {}, 2);
    ASSERT_TRUE (RunLoopUntil ([&] { return done && gOpenDialogs.isEmpty(); }, WAIT_LIMIT_MS));
    RunPostedMessages();

    EXPECT_EQ (shownCode, STACCATO);
    notes = MarkedNotes();
    ASSERT_EQ (notes.size(), 2u);
    EXPECT_EQ (MarkOf (notes[0]).m_playback.m_durValue, 50);
    EXPECT_NE (MarkOf (notes[0]).m_playback.m_flags & TPlayback::DURATION_FLAG, 0);
    EXPECT_EQ (MarkOf (notes[1]).m_playback.m_durValue, otherDuration);
    EXPECT_EQ (Score()->GetUndoText(), "Undo Edit Mark");
    EXPECT_EQ (UndoState().done, undoBefore.done + 1);
    EXPECT_GE (InkedIn (markBox.expanded (2)), inkedBefore / 2) << "the staccato is no longer drawn";

    ASSERT_TRUE (Perform (CMD_UNDO));
    notes = MarkedNotes();
    ASSERT_EQ (notes.size(), 2u);
    EXPECT_EQ (MarkOf (notes[0]).m_playback.m_durValue, firstDuration);
    EXPECT_EQ (SavedText(), before);
    EXPECT_EQ (UndoState().done, undoBefore.done);
}
