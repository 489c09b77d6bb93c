// The tempo and fermata dialogs in the running program: in a score brought
// in through File > Import (quarter = 120 from measure 1, quarter = 100 from
// measure 5, a fermata on the last note), a double-click on the first tempo
// mark opens "Set Tempo" over measures 1-4; 60.00 typed as its tempo shows
// on the page at once, Done (clicked through the dialog's window) makes
// those measures last twice as long while measure 5 keeps its length, in
// one undo step that Edit > Undo takes back. A double-click on the fermata
// opens "Fermata Settings"; a pause typed as 300 is stored as 255 (its
// byte's most).

#include "app/CMainWindow.h"
#include "app/CPagePane.h"
#include "app/CommandIds.h"
#include "items/CTempo.h"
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
#include "support/ScenarioClicks.h"
#include "support/TestEnvironment.h"
#include "support/XScreen.h"
#include "ui/itemdialogs/CFermataDlg.h"
#include "ui/itemdialogs/CTempoDlg.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{
    // The helpers are static and reach the score through Score() and the first page through
    // PagePane (0), so they can be called from the nested dialog callbacks as well as from the
    // test body. Measures are counted from 0 in their arguments, while the document and the dialog
    // count from 1: FirstTempoOf (4) looks in measure 5.
    class TempoOrnamentScenariosTest : public ProgramFixture
    {
    protected:
        // Six 4/4 measures of quarters; metronome marks in measures 1 and
        // 5; a fermata on the very last note.
        static juce::String Document()
        {
            // The tempo is written twice, as the printed metronome mark and as the sound element
            // that MusicXML uses for playback, so the two cannot disagree.
            const auto metronome = [] (int perMinute) {
                return "<direction placement=\"above\"><direction-type><metronome><beat-unit>quarter</beat-unit><per-minute>"
                       + juce::String (perMinute) + "</per-minute></metronome></direction-type><sound tempo=\""
                       + juce::String (perMinute) + "\"/></direction>";
            };
            // A duration of 1 is one quarter because the first measure sets divisions to 1; four
            // such notes fill the 4/4 measure.
            const auto quarter = [] (bool fermata) {
                return juce::String ("<note><pitch><step>A</step><octave>4</octave></pitch><duration>1</duration><type>quarter</type>")
                       + (fermata ? "<notations><fermata type=\"upright\"/></notations>" : "") + "</note>";
            };
            juce::String text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><score-partwise version=\"3.1\"><part-list><score-part id=\"P1\">"
                                "<part-name>Violin</part-name></score-part></part-list><part id=\"P1\">";
            for (int m = 1; m <= 6; ++m)
            {
                text << "<measure number=\"" << m << "\">";
                // Key, time, clef and divisions stand in the first measure alone; in MusicXML they
                // hold until changed, so measures 2 to 6 inherit them.
                if (m == 1)
                    text << "<attributes><divisions>1</divisions><key><fifths>0</fifths></key><time><beats>4</beats>"
                            "<beat-type>4</beat-type></time><clef><sign>G</sign><line>2</line></clef></attributes>";
                if (m == 1 || m == 5)
                    text << metronome (m == 1 ? 120 : 100);
                for (int q = 0; q < 4; ++q)
                    text << quarter (m == 6 && q == 3);
                text << "</measure>";
            }
            return text + "</part></score-partwise>";
        }

        static CTempo* FirstTempoOf (int measure)
        {
            // Records marked deleted are passed over, so after an edit or an undo this gives the
            // mark now in force, or null when the measure has none.
            for (CBarItem* item : Score()->GetBar (measure)->GetItems()->GetLiveRecords())
                if (item->m_type == TEMPO_OBJ && ! item->IsMarkedDeleted())
                    return static_cast<CTempo*> (item);
            return nullptr;
        }

        static int MeasureMs (int bar)
        {
            // A measure's length is the distance between its start and the next one's, so the
            // measure after it must exist. Of the six measures the test asks for 0 to 4 and not
            // for the last.
            return Score()->GetBar (bar + 1)->m_smpteTime - Score()->GetBar (bar)->m_smpteTime;
        }

        static CRawHead* FermataNote()
        {
            // Index 5 is the sixth measure. The fermata's note is recognised by having a mark at
            // all, which works because the document gives no other note one.
            for (CBarItem* item : Score()->GetTrkBar (0, 5)->GetItems()->GetLiveRecords())
                if (item->m_type == NOTE_OBJ && reinterpret_cast<CRawHead*> (item)->GetNumMarks() > 0)
                    return reinterpret_cast<CRawHead*> (item);
            return nullptr;
        }

        // The mark's box on the page, measured as the page's hit test
        // measures it.
        static juce::Rectangle<int> MarkBox (CRawHead& head, int measure)
        {
            Score()->GetTrkBar (0, measure)->LinkChain();
            const CStaff& staff = *Score()->GetBar (measure)->GetLine()->GetStaff (0);
            const int x = static_cast<int> (reinterpret_cast<CNote&> (head).GetHeadX());
            // The bounds are measured with the mark's own music font set at the size for this
            // staff; the push and pop keep that font from staying behind in the shared artist.
            gArtist->PushFont();
            gArtist->SetMusicFont (head.MarkFontSize (staff), 0);
            const juce::Rectangle<int> box = head.GetMarkBounds (*head.GetMark (0), x);
            gArtist->PopFont();
            return box;
        }

        // The page pane's picture within an area.
        static juce::Image PageArea (juce::Rectangle<int> area)
        {
            auto* pane = PagePane (0);
            // The whole pane is rendered afresh at scale 1, so page coordinates are pixel
            // coordinates and a picture taken earlier is not changed by later drawing.
            return pane->createComponentSnapshot (pane->getLocalBounds(), true, 1.0f).getClippedImage (area);
        }

        static int DifferingPixels (const juce::Image& a, const juce::Image& b)
        {
            int differing = 0;
            // Only the part common to both pictures is compared; a difference in size alone counts
            // as no difference.
            for (int y = 0; y < std::min (a.getHeight(), b.getHeight()); ++y)
                for (int x = 0; x < std::min (a.getWidth(), b.getWidth()); ++x)
                    differing += a.getPixelAt (x, y) != b.getPixelAt (x, y) ? 1 : 0;
            return differing;
        }

        // Text typed into a field as the keyboard gives it: its editor opened
        // (or the one open), the text, then Return.
        static void TypeInto (juce::Label& field, const juce::String& text)
        {
            if (! field.isBeingEdited())
                field.showEditor();
            if (auto* editor = field.getCurrentTextEditor())
            {
                // Selecting everything first makes the inserted text replace the old value instead
                // of being added to it.
                editor->selectAll();
                editor->insertTextAtCaret (text);
                editor->keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
            }
            // Closes an editor that Return left open; false means its contents are kept, not
            // discarded.
            if (field.isBeingEdited())
                field.hideEditor (false);
        }
    };
}

TEST_F (TempoOrnamentScenariosTest, TempoAndFermataDialogsFromTheirDoubleClicks)
{
    const auto source = m_root.getChildFile ("Tempos.xml");
    ASSERT_TRUE (source.replaceWithText (Document()));
    // The answer is set up before the command is performed, so that it is ready when the import
    // asks for a file.
    AnswerFileChooser (source);
    ASSERT_TRUE (Perform (CMD_IMPORT));
    ASSERT_TRUE (RunLoopUntil ([] { return Score() != nullptr; }));
    ASSERT_NE (PaintedPagePane (0), nullptr);
    CTempo* mark = FirstTempoOf (0);
    ASSERT_NE (mark, nullptr);
    ASSERT_NE (FirstTempoOf (4), nullptr);
    // The displayed value is in hundredths: 120 is 12000, and the 60.00 typed later becomes 6000.
    ASSERT_EQ (static_cast<int> (mark->m_displayedValue), 12000);
    const int quarterMs = MeasureMs (0);
    const int fifthMs = MeasureMs (4);
    ASSERT_GT (quarterMs, 0);

    juce::Rectangle<int> markBox;
    CTempo::Ops::GetBounds (*mark, markBox);
    ASSERT_FALSE (markBox.isEmpty());
    const juce::Image markBefore = PageArea (markBox.expanded (20, 4));
    const juce::String before = SavedText();
    const TUndoState undoBefore = UndoState();

    bool done = false;
    // Values no range can show, so a dialog that was not read cannot pass the checks below.
    int fromShown = -1;
    int throughShown = -1;
    int differingWhileOpen = 0;
    // The answer is registered before the double-click that opens the dialog. Its steps are nested
    // because each needs the result of the one before: dialog settled, tempo typed, task current
    // in the score, page redrawn, and then Done.
    AnswerDialog<CTempoDlg> ("Set Tempo", [&] (CTempoDlg& dialog) {
        fromShown = dialog.m_fromBar.GetValue();
        throughShown = dialog.m_throughBar.GetValue();
        ScenarioClicks::WhenTrue ([&dialog] { return dialog.isShowing() && ! dialog.isTimerRunning(); }, [&] {
            TypeInto (dialog.m_tempoField, "60.00");
            ScenarioClicks::WhenTrue ([] { return Score()->GetCurrentTask() != nullptr; }, [&] {
                const auto drawnAgain = [&] { return DifferingPixels (markBefore, PageArea (markBox.expanded (20, 4))) > 0; };
                ScenarioClicks::WhenTrue (drawnAgain, [&] {
                    // Counted while the dialog is still open, since after Done a changed page
                    // would no longer prove that the typed value was shown live.
                    differingWhileOpen = DifferingPixels (markBefore, PageArea (markBox.expanded (20, 4)));
                    PaintPendingNow();
                    TestEnvironment::WritePictureBesideProgram (XScreen::Grab ({ 0, 0, 1280, 1024 }), "SetTempoOnPage.png");
                    ScenarioClicks::ClickThroughPeer (dialog.m_done, [&done] { done = true; });
                });
            });
        });
    });
    ClickPage (0, markBox.getCentre(), {}, 2);
    // Both conditions are needed: done tells that the click was made, the empty list that the
    // dialog has gone.
    ASSERT_TRUE (RunLoopUntil ([&] { return done && gOpenDialogs.isEmpty(); }, WAIT_LIMIT_MS));
    RunPostedMessages();

    EXPECT_EQ (fromShown, 1);
    EXPECT_EQ (throughShown, 4) << "the range runs to the measure before the other tempo";
    EXPECT_GT (differingWhileOpen, 0) << "the page did not show the typed tempo while the dialog was open";
    EXPECT_EQ (Score()->GetUndoText(), "Undo Set Tempo");
    // Exactly one step more: showing the tempo live must not add steps of its own.
    EXPECT_EQ (UndoState().done, undoBefore.done + 1);
    ASSERT_NE (FirstTempoOf (0), nullptr);
    // The mark is looked up again, not read through the pointer taken before the edit.
    EXPECT_EQ (static_cast<int> (FirstTempoOf (0)->m_displayedValue), 6000);
    EXPECT_EQ (FirstTempoOf (0)->GetNumberText(), "60");
    // Four quarters at 120 last 2 seconds and at 60 last 4, hence the factor of 2. Indices 0 to 3
    // are the dialog's measures 1 to 4.
    for (int bar = 0; bar < 4; ++bar)
        EXPECT_EQ (MeasureMs (bar), 2 * quarterMs) << "measure " << bar + 1;
    // Measure 5 starts later now, but its length follows its own mark of 100 and must not change.
    EXPECT_EQ (MeasureMs (4), fifthMs);

    ASSERT_TRUE (Perform (CMD_UNDO));
    EXPECT_EQ (MeasureMs (0), quarterMs);
    EXPECT_EQ (static_cast<int> (FirstTempoOf (0)->m_displayedValue), 12000);
    EXPECT_EQ (SavedText(), before);
    EXPECT_EQ (UndoState().done, undoBefore.done);

    // The fermata: a pause of 300 typed, Done.
    CRawHead* note = FermataNote();
    ASSERT_NE (note, nullptr);
    ASSERT_EQ (note->GetMark (0)->m_code, 39);
    const juce::Rectangle<int> fermataBox = MarkBox (*note, 5);
    ASSERT_FALSE (fermataBox.isEmpty());
    bool fermataDone = false;
    AnswerDialog<CFermataDlg> ("Fermata Settings", [&] (CFermataDlg& dialog) {
        ScenarioClicks::WhenTrue ([&dialog] { return dialog.isShowing() && ! dialog.isTimerRunning(); }, [&] {
            TypeInto (dialog.m_pause, "300");
            ScenarioClicks::ClickThroughPeer (dialog.m_play, [&] {
                // The first click flips the switch from a state not known here. If it was on and
                // is now off, a second click turns it on again, so it ends on either way; the wait
                // below holds Done back until it does.
                if (! dialog.m_play.getToggleState())
                    ScenarioClicks::ClickThroughPeer (dialog.m_play, [] {});
                ScenarioClicks::WhenTrue ([&dialog] { return dialog.m_play.getToggleState(); }, [&] {
                    ScenarioClicks::ClickThroughPeer (dialog.m_done, [&fermataDone] { fermataDone = true; });
                });
            });
        });
    });
    ClickPage (0, fermataBox.getCentre(), {}, 2);
    ASSERT_TRUE (RunLoopUntil ([&] { return fermataDone && gOpenDialogs.isEmpty(); }, WAIT_LIMIT_MS));
    RunPostedMessages();
    note = FermataNote();
    ASSERT_NE (note, nullptr);
    // The value is limited, not wrapped: 300 cut to its low byte would be 44.
    EXPECT_EQ (note->GetMark (0)->m_playback.m_pauseValue, 255);
    // Compared as a whole, so any further flag set by the dialog would fail here too.
    EXPECT_EQ (note->GetMark (0)->m_playback.m_flags, TPlayback::PAUSE_FLAG);
    EXPECT_EQ (Score()->GetUndoText(), "Undo Edit Mark");
}
