// "Set Tempo" under Xvfb through the Score menu's command, worked from a
// timer inside its modal loop: the captions of the number displays, a
// range whose first measure lies past its last, a text cut to whole
// characters, a tempo typed over a range of measures changing their
// timing, and Cancel putting a live-edited mark back byte for byte.

#include "app/CAlert.h"
#include "app/ProgramGlobals.h"
#include "commands/CommandRouter.h"
#include "commands/OpenScores.h"
#include "items/CTempo.h"
#include "model/items/CItemArray.h"
#include "model/score/CBar.h"
#include "model/score/CScore.h"
#include "music/PitchTables.h"
#include "support/CFontTestSetup.h"
#include "support/TaskFixture.h"
#include "tasks/edit/CTempoTask.h"
#include "tasks/edit/PlaybackEditDialogLinks.h"
#include "ui/controls/CDialog.h"
#include "ui/itemdialogs/CTempoDlg.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <vector>

namespace
{
    constexpr int TEMPO_TEST_COMMAND = 0x2422;

    class CTempoDlgTest : public TaskFixture::TTaskTest
    {
    protected:
        void SetUp() override
        {
            TaskFixture::TTaskTest::SetUp();
            m_fonts = std::make_unique<CFontTestSetup>();
            CAlert::StartRecording();
            gPlaybackEditDialogLinks.runTempoDlg = RunTempoDlg;
            TaskFixture::Build (m_score, 1, 8, {});
            m_mark = &AddMark (0, 12000);
            AddMark (4, 12000);
            m_score.RecalcBars();
            TScoreContext& context = m_score.GetContext();
            context.m_track = 0;
            context.m_staff = 0;
            context.m_voice = 0;
            context.m_measure = 0;
            context.m_hPos = 0;
            context.m_clock = 0;
            context.m_pItem = m_mark;
        }
        void TearDown() override
        {
            m_fonts.reset();
            TaskFixture::TTaskTest::TearDown();
        }

        CTempo& AddMark (int bar, int value)
        {
            CTempo mark {};
            mark.InitTempo (value, QUARTER_NOTE_INDEX, false);
            mark.SetClock (0);
            mark.SetSlot (0);
            return *static_cast<CTempo*> (m_score.GetBar (bar)->AddBarItem (mark));
        }

        // "Set Tempo" on the clicked mark, the dialog worked by the step.
        void SetTempo (const std::function<void (CTempoDlg&)>& step)
        {
            juce::Timer::callAfterDelay (60, [step] {
                ASSERT_FALSE (gOpenDialogs.isEmpty());
                auto* dialog = dynamic_cast<CTempoDlg*> (gOpenDialogs.getLast());
                ASSERT_NE (dialog, nullptr);
                step (*dialog);
            });
            DoCommand (gOpenScores, TEMPO_TEST_COMMAND, 0);
        }

        int MeasureMs (int bar)
        {
            return m_score.GetBar (bar + 1)->m_smpteTime - m_score.GetBar (bar)->m_smpteTime;
        }

        std::unique_ptr<CFontTestSetup> m_fonts;
        CScore m_score;
        CTempo* m_mark = nullptr;
    };
}

// The first display shows the whole number with "(.00)" or its hundredths,
// the second the whole number; a typed tempo redraws both.
TEST_F (CTempoDlgTest, DisplayCaptions)
{
    struct TCase
    {
        int tempo;
        const char* decimal;
        const char* whole;
    };
    for (const TCase& c : { TCase { 12000, "= 120(.00)", "= 120" }, TCase { 12050, "= 120.50", "= 120" },
                            TCase { 6005, "= 60.05", "= 60" }, TCase { 30000, "= 300(.00)", "= 300" } })
    {
        EXPECT_EQ (CTempoDlg::DecimalCaption (c.tempo), c.decimal);
        EXPECT_EQ (CTempoDlg::WholeCaption (c.tempo), c.whole);
    }
    SetTempo ([] (CTempoDlg& dialog) {
        EXPECT_EQ (dialog.m_displays[0].getButtonText(), "= 120(.00)");
        EXPECT_TRUE (dialog.m_displays[0].getToggleState());
        dialog.m_tempoField.setText ("120.5", juce::sendNotificationSync);
        EXPECT_EQ (dialog.m_displays[0].getButtonText(), "= 120.50");
        EXPECT_EQ (dialog.m_displays[1].getButtonText(), "= 120");
        dialog.m_tempoField.setText ("500", juce::sendNotificationSync);
        EXPECT_EQ (static_cast<int> (dialog.m_tempo.m_displayedValue), CTempo::MAX_VALUE) << "kept within 10.00-300.00";
        dialog.buttonClicked (&dialog.m_cancel);
    });
    EXPECT_EQ (static_cast<int> (m_mark->m_displayedValue), 12000);
}

// Done with "Measure" 8 and "through" 5 sounds the alert, sets "through"
// to 8 and stays open; a second Done ends with the range 8-8. The 40-byte
// text ending in a two-byte character is kept as whole characters within
// its field.
TEST_F (CTempoDlgTest, BackwardRangeAndLongText)
{
    const juce::String text = juce::String::repeatedString ("a", 38) + juce::String::fromUTF8 ("\xc3\xa9");
    ASSERT_EQ (text.getNumBytesAsUTF8(), 40u);
    const int alerts = CAlert::GetRecordedSounds();
    bool stayedOpen = false;
    SetTempo ([&] (CTempoDlg& dialog) {
        dialog.m_text.setText (text, juce::sendNotificationSync);
        dialog.m_fromBar.setText ("8", juce::sendNotificationSync);
        dialog.m_throughBar.setText ("5", juce::sendNotificationSync);
        dialog.buttonClicked (&dialog.m_done);
        stayedOpen = dialog.m_frame.isVisible();
        EXPECT_EQ (dialog.m_throughBar.GetValue(), 8);
        EXPECT_EQ (dialog.m_fromBar.GetValue(), 8);
        EXPECT_EQ (CAlert::GetRecordedSounds(), alerts + 1);
        dialog.buttonClicked (&dialog.m_done);
    });
    EXPECT_TRUE (stayedOpen);
    // A range of one measure writes over the clicked mark.
    const juce::String stored = m_mark->GetMetroText();
    EXPECT_EQ (stored, juce::String::repeatedString ("a", 30));
    EXPECT_EQ (m_mark->m_metroText[CTempo::TEXT_FIELD_SIZE - 1], '\0');
}

// The clicked mark of 120.00 changed to 60.00 over measures 1-4: those
// measures last twice as many milliseconds, the next ones as before. The
// page showed the new tempo while the dialog was open. Undo and Redo
// restore exactly.
TEST_F (CTempoDlgTest, SlowerTempoOverFourMeasures)
{
    const int before = MeasureMs (0);
    const int after = MeasureMs (5);
    ASSERT_GT (before, 0);
    int shownLive = 0;
    TaskFixture::ExpectUndoRedoExact (m_score, [&] {
        SetTempo ([&] (CTempoDlg& dialog) {
            EXPECT_EQ (dialog.m_fromBar.GetValue(), 1);
            EXPECT_EQ (dialog.m_throughBar.GetValue(), 8) << "the later mark has the same tempo";
            dialog.m_throughBar.setText ("4", juce::sendNotificationSync);
            dialog.m_tempoField.setText ("60.00", juce::sendNotificationSync);
            shownLive = m_mark->m_displayedValue;
            dialog.buttonClicked (&dialog.m_done);
        });
    });
    EXPECT_EQ (shownLive, 6000);
    EXPECT_EQ (m_score.GetUndoText(), "Undo Set Tempo");
    for (int bar = 0; bar < 4; ++bar)
        EXPECT_EQ (MeasureMs (bar), 2 * before) << bar;
    EXPECT_EQ (MeasureMs (5), after);
}

// Cancel after changing the tempo, the texts, the flags, the display and
// the note puts the mark back byte for byte and files nothing.
TEST_F (CTempoDlgTest, CancelRestoresTheMark)
{
    std::vector<std::uint8_t> bytes (CTempo::RECORD_LENGTH);
    std::memcpy (bytes.data(), m_mark, bytes.size());
    bool changedLive = false;
    SetTempo ([&] (CTempoDlg& dialog) {
        dialog.m_tempoField.setText ("90", juce::sendNotificationSync);
        dialog.m_text.setText ("Lento", juce::sendNotificationSync);
        dialog.m_swing.setToggleState (true, juce::dontSendNotification);
        dialog.buttonClicked (&dialog.m_swing);
        dialog.buttonClicked (&dialog.m_displays[1]);
        changedLive = m_mark->GetMetroText() == "Lento" && m_mark->HasFlag2 (CTempo::SHOW_SWING)
                      && m_mark->m_showMetroType == CTempo::SHOW_WHOLE_TEMPO;
        dialog.buttonClicked (&dialog.m_cancel);
    });
    EXPECT_TRUE (changedLive);
    EXPECT_EQ (std::memcmp (bytes.data(), m_mark, bytes.size()), 0);
    EXPECT_EQ (m_score.GetNumUndoTasks(), 0);
}
