// "Set Meter" under Xvfb: its size, the preset strip and its keys, the
// check of Done with a refused meter, and the run the time-signature task
// makes of it.

#include "app/CAlert.h"
#include "app/ProgramGlobals.h"
#include "commands/MeterFields.h"
#include "commands/TMeterDisplay.h"
#include "model/score/CScore.h"
#include "prefs/PreferencesStore.h"
#include "render/ChooseFont.h"
#include "support/CFontTestSetup.h"
#include "support/TestEnvironment.h"
#include "ui/dialogs/CMeterDlg.h"

#include <gtest/gtest.h>

namespace
{
    class CMeterDlgTest : public testing::Test
    {
    protected:
        void SetUp() override
        {
            ResetProgramGlobals();
            CAlert::StartRecording();
            m_score.BuildStructure (1, 8, 0);
            gEditMeter.Init (TMeter::KIND_4_4, false);
            m_range[4] = 5;
            m_range[11] = 6;
        }
        void TearDown() override { ResetProgramGlobals(); }

        CScore m_score;
        std::uint8_t m_pickup = 0;
        std::int32_t m_range[14] = {};
        TMeterDisplay m_display;
    };
}

// 420 x 530 (460 wide for interface languages 1 and 8) inside its frame;
// the strip of eleven squares selects the meter's preset; the numbers show
// the meter and the range.
TEST_F (CMeterDlgTest, LayoutShowsTheMeter)
{
    {
        CMeterDlg dialog (m_score, m_pickup, m_range, TMeter {}, m_display);
        EXPECT_EQ (dialog.m_frame.getWidth(), 440);
        EXPECT_EQ (dialog.m_frame.getHeight(), 580);
        EXPECT_EQ (dialog.m_presets.getWidth(), 286);
        EXPECT_EQ (dialog.m_presets.getHeight(), 26);
        EXPECT_EQ (dialog.m_presets.m_selected, 4);
        EXPECT_EQ (dialog.m_first.GetValue(), 5);
        EXPECT_EQ (dialog.m_last.GetValue(), 6);
        EXPECT_EQ (dialog.m_top.GetValue(), 4);
        EXPECT_EQ (dialog.m_bottom.GetValue(), 4);
        EXPECT_EQ (dialog.m_pulses.GetValue(), 4);
        EXPECT_TRUE (dialog.m_showMain.getToggleState());
        EXPECT_EQ (dialog.m_endOfScore.getTooltip(), "End of score");
    }
    for (const int language : { 1, 8 })
    {
        gLanguageIndex = language;
        CMeterDlg wide (m_score, m_pickup, m_range, TMeter {}, m_display);
        EXPECT_EQ (wide.m_frame.getWidth(), 480) << language;
    }
}

// Right and Left step through the presets with wrap; 4/4 after a 4/4
// measure unticks "Show", after nothing it stays ticked; 6/8 shows two
// pulses.
TEST_F (CMeterDlgTest, PresetKeysAndShow)
{
    TMeter fourFour {};
    fourFour.Init (TMeter::KIND_4_4, false);
    CMeterDlg dialog (m_score, m_pickup, m_range, fourFour, m_display);
    const juce::KeyPress right (juce::KeyPress::rightKey);
    const juce::KeyPress left (juce::KeyPress::leftKey);
    dialog.ApplyPreset (10);
    EXPECT_TRUE (dialog.keyPressed (right));
    EXPECT_EQ (dialog.m_presets.m_selected, 0);
    EXPECT_TRUE (dialog.keyPressed (left));
    EXPECT_EQ (dialog.m_presets.m_selected, 10);
    EXPECT_EQ (dialog.m_top.GetValue(), 12);
    EXPECT_EQ (dialog.m_pulses.GetValue(), 4);

    dialog.ApplyPreset (4);
    EXPECT_FALSE (dialog.m_showMain.getToggleState());
    EXPECT_FALSE (gEditMeter.IsShowMain());
    dialog.ApplyPreset (8);
    EXPECT_TRUE (dialog.m_showMain.getToggleState());
    EXPECT_EQ (dialog.m_pulses.GetValue(), 2);

    CMeterDlg first (m_score, m_pickup, m_range, TMeter {}, m_display);
    first.ApplyPreset (4);
    EXPECT_TRUE (first.m_showMain.getToggleState());
}

// "Font..." runs the font dialog on the alternate meter font: a confirmed
// choice is kept and ticks "Alternate font"; a cancelled one changes
// nothing; without a font dialog nothing is chosen.
TEST_F (CMeterDlgTest, FontButtonChoosesTheAlternateMeterFont)
{
    static juce::String title;
    static bool confirm = false;
    struct TCase { bool installed; bool confirmed; bool changes; };
    const TCase cases[] = { { true, true, true }, { true, false, false }, { false, true, false } };
    for (const TCase& c : cases)
    {
        ResetFontDialogLinks();
        if (c.installed)
            gFontDialogLinks.runFontDialog = [] (const juce::String& t, TFontInfo& font) {
                title = t;
                font.m_size = 30;
                font.m_style = 1;
                return confirm;
            };
        confirm = c.confirmed;
        gEditMeter.SetAlternateFont (false);
        m_display.m_altMeterFont = TFontInfo {};
        m_display.m_altMeterFont.m_size = 18;
        m_display.m_altMeterFont.m_spare = 9;
        CMeterDlg dialog (m_score, m_pickup, m_range, TMeter {}, m_display);
        dialog.buttonClicked (&dialog.m_fontButton);
        EXPECT_EQ (m_display.m_altMeterFont.m_size, c.changes ? 30 : 18) << c.installed << c.confirmed;
        EXPECT_EQ (m_display.m_altMeterFont.m_style, c.changes ? 1 : 0);
        EXPECT_EQ (m_display.m_altMeterFont.m_spare, 9);
        EXPECT_EQ (gEditMeter.IsAlternateFont(), c.changes);
        EXPECT_EQ (dialog.m_alternateFont.getToggleState(), c.changes);
        if (c.installed)
        {
            EXPECT_EQ (title, "Choose Font");
        }
    }
}

// Done with 99/1 stays open with the alert sound and "through" set to
// "Measure"; a valid meter then ends the run with the range stored; the
// picture of the dialog is written for a look.
TEST_F (CMeterDlgTest, DoneRefusesALongBar)
{
    CFontTestSetup fonts;   // resets the globals: the recording and the meter again
    CAlert::StartRecording();
    gEditMeter.Init (TMeter::KIND_4_4, false);
    CMeterDlg dialog (m_score, m_pickup, m_range, TMeter {}, m_display);
    bool stayedOpen = false;
    juce::Timer::callAfterDelay (60, [&] {
        dialog.ApplyPreset (8);
        auto image = dialog.m_frame.createComponentSnapshot (dialog.m_frame.getLocalBounds(), true, 1.0f);
        TestEnvironment::WritePictureBesideProgram (image, "MeterDialog.png");
        dialog.m_top.SetValue (99);
        dialog.m_bottom.SetValue (1);
        dialog.m_pulses.SetMinMax (1, 99);
        dialog.m_pulses.SetValue (99);
        dialog.buttonClicked (&dialog.m_done);
        stayedOpen = dialog.m_frame.isVisible();
        EXPECT_EQ (dialog.m_last.GetValue(), 5);
        dialog.m_top.SetValue (6);
        dialog.m_bottom.SetValue (8);
        dialog.m_pulses.SetValue (2);
        dialog.m_last.SetValue (7);
        dialog.buttonClicked (&dialog.m_done);
    });
    EXPECT_EQ (dialog.RunWithTitle ("Set Meter"), 1);
    EXPECT_TRUE (stayedOpen);
    EXPECT_EQ (CAlert::GetRecordedSounds(), 1);
    EXPECT_EQ (gEditMeter.m_topNum, 6);
    EXPECT_EQ (gEditMeter.m_botNum, 8);
    EXPECT_EQ (m_range[11], 7);
}

// The task's run: titled "Set Meter", Done gives true with the range back,
// Cancel false.
TEST_F (CMeterDlgTest, RunForTheTask)
{
    for (const bool done : { true, false })
    {
        juce::String title;
        juce::Timer::callAfterDelay (60, [&title, done] {
            ASSERT_NE (gCurDlgFrame, nullptr);
            title = gCurDlgFrame->getName();
            auto* dialog = static_cast<CMeterDlg*> (gCurDlgFrame->m_pOwner);
            dialog->m_last.SetValue (8);
            dialog->buttonClicked (done ? &dialog->m_done : &dialog->m_cancel);
        });
        m_range[11] = 6;
        EXPECT_EQ (RunMeterDlg (m_score, m_pickup, m_range, TMeter {}, m_display), done);
        EXPECT_EQ (title, "Set Meter");
        EXPECT_EQ (m_range[11], done ? 8 : 6);
    }
}
