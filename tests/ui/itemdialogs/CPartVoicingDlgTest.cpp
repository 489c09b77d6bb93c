// "Set Divisi Settings for" and "Edit Part Name" under Xvfb, run modally
// over a part of the main score and worked from a timer inside the loop.

#include "model/items/CTrack.h"
#include "model/score/CScore.h"
#include "model/score/TPart.h"
#include "support/CFontTestSetup.h"
#include "support/DialogWork.h"
#include "support/TaskFixture.h"
#include "support/TestEnvironment.h"
#include "ui/itemdialogs/CEditPartNameDlg.h"
#include "ui/itemdialogs/CPartVoicingDlg.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace
{
    // Tracks Flute (id 20), Oboe (21), Clarinet (22); part 0 takes Flute
    // alone, part 1 all three.
    class PartDialogsTest : public TaskFixture::TTaskTest
    {
    protected:
        void SetUp() override
        {
            // The base fixture is set up first and the fonts are laid over it; TearDown undoes the
            // two in the opposite order.
            TaskFixture::TTaskTest::SetUp();
            m_fonts = std::make_unique<CFontTestSetup>();
            TaskFixture::Build (m_score, 3, 1, {});
            const char* const names[] = { "Flute", "Oboe", "Clarinet" };
            for (int t = 0; t < 3; ++t)
            {
                // Parts refer to tracks by unique id, not by index, so the ids are fixed here to
                // match the trackId values given to the two parts below.
                m_score.GetTrack (t)->m_uniqueId = 20 + t;
                // strcpy checks no length, so a name put in the list above must fit m_name with
                // its closing zero; "Clarinet" takes 9 bytes.
                std::strcpy (m_score.GetTrack (t)->m_name, names[t]);
            }
            m_solo.SetName ("Flute");
            // numTracks is not set here as it is for the trio: the solo part relies on what TPart
            // starts with, and the first test needs that to count as a single track.
            m_solo.tracks[0].trackId = 20;
            m_trio.SetName ("Winds");
            m_trio.numTracks = 3;
            for (int i = 0; i < 3; ++i)
                m_trio.tracks[i].trackId = 20 + i;
        }

        void TearDown() override
        {
            // The fonts go before the base fixture's teardown, while m_score and the parts live on
            // until the test object itself is destroyed.
            m_fonts.reset();
            TaskFixture::TTaskTest::TearDown();
        }

        std::unique_ptr<CFontTestSetup> m_fonts;
        CScore m_score;
        TPart m_solo;
        TPart m_trio;
    };

    // The on states of "All voices", "Only voice", the four divisi radios.
    juce::String PartVoicingRadios (const CPartVoicingDlg& dialog)
    {
        // Gives two digits, a space and four digits. "10 0100" means "All voices" is on and the
        // second divisi radio is on, so one comparison also catches two radios of a group being on
        // together.
        juce::String shown;
        for (const auto& radio : dialog.m_voiceRadios)
            shown << (radio.getToggleState() ? "1" : "0");
        shown << " ";
        for (const auto& radio : dialog.m_divisiRadios)
            shown << (radio.getToggleState() ? "1" : "0");
        return shown;
    }
}

// A part of one track has no staff-name line and a frame 40 pixels shorter;
// a part of several tracks names the line's track.
TEST_F (PartDialogsTest, StaffNameLineOnlyForPartsOfSeveralTracks)
{
    // The step has to be registered before RunDivisiDlg, which returns only when the dialog
    // closes. Each step must therefore end with Done or Cancel, or the run would not come back.
    DialogWork::WhenOpen<CPartVoicingDlg> ([] (CPartVoicingDlg& dialog) {
        EXPECT_EQ (dialog.m_frame.getName(), "Set Divisi Settings for Flute");
        EXPECT_EQ (dialog.m_frame.getHeight(), CPartVoicingDlg::HEIGHT);
        EXPECT_FALSE (dialog.m_staffLabel.isVisible());
        EXPECT_EQ (dialog.m_groups[0].getY(), 10);
        dialog.buttonClicked (&dialog.m_cancel);
    });
    EXPECT_FALSE (RunDivisiDlg (m_solo, 0));

    DialogWork::WhenOpen<CPartVoicingDlg> ([] (CPartVoicingDlg& dialog) {
        EXPECT_EQ (dialog.m_frame.getName(), "Set Divisi Settings for Winds");
        EXPECT_EQ (dialog.m_frame.getHeight(), CPartVoicingDlg::HEIGHT + 40);
        EXPECT_TRUE (dialog.m_staffLabel.isVisible());
        EXPECT_EQ (dialog.m_staffLabel.getText(), "Staff Name: Oboe");
        // The first group moves down from 10 to 50, the same 40 pixels by which the frame grows
        // for the staff-name line.
        EXPECT_EQ (dialog.m_groups[0].getY(), 50);
        dialog.buttonClicked (&dialog.m_cancel);
    });
    EXPECT_FALSE (RunDivisiDlg (m_trio, 1));
    // The trio has numTracks 3, so its lines are 0 to 2. No step is registered for this call, so a
    // dialog that did open would have nothing to close it.
    EXPECT_FALSE (RunDivisiDlg (m_trio, 3)) << "no such line: nothing opens";
}

// Typing a voice while "All voices" is on switches to "Only voice"; a note
// box while "Top note" is on selects "Selected notes"; Done writes the
// words back and keeps the ones the dialog does not show.
TEST_F (PartDialogsTest, ChoicesFollowTheControlsAndDoneWritesThem)
{
    // A reference into the part, so the checks after the run read what Done wrote there.
    TPartTrack& line = m_trio.tracks[2];
    line.divisiType = 1;
    // Entry 7 of both arrays gets a value that the dialog has no box for; 5 and 6 must come
    // through Done unchanged.
    line.unisonType[7] = 5;
    line.diviSelection[7] = 6;
    DialogWork::WhenOpen<CPartVoicingDlg> ([] (CPartVoicingDlg& dialog) {
        // splitVoices 0 turns on "All voices" and divisiType 1 the second divisi radio.
        EXPECT_EQ (PartVoicingRadios (dialog), "10 0100");
        EXPECT_EQ (dialog.m_voice.GetValue(), 1);
        DialogWork::Type (dialog.m_voice, "4");
        EXPECT_EQ (PartVoicingRadios (dialog), "01 0100");
        DialogWork::Click (dialog, dialog.m_notes[2]);
        EXPECT_EQ (PartVoicingRadios (dialog), "01 0001");
        EXPECT_TRUE (dialog.m_notes[2].getToggleState());
        DialogWork::Click (dialog, dialog.m_unison[1]);
        // Going back to "All voices" drops the typed 4: splitVoices becomes 0 and the field shows
        // 1 again. "Only voice" then takes that 1 from the field, which is why 4 is typed a second
        // time before Done.
        DialogWork::Click (dialog, dialog.m_voiceRadios[0]);
        EXPECT_EQ (PartVoicingRadios (dialog), "10 0001");
        EXPECT_EQ (dialog.m_work.splitVoices, 0);
        EXPECT_EQ (dialog.m_voice.GetValue(), 1) << "all voices show voice 1";
        DialogWork::Click (dialog, dialog.m_voiceRadios[1]);
        EXPECT_EQ (dialog.m_work.splitVoices, 1) << "the field's voice";
        DialogWork::Type (dialog.m_voice, "4");
        EXPECT_EQ (PartVoicingRadios (dialog), "01 0001");
        const auto picture = dialog.m_frame.createComponentSnapshot (dialog.m_frame.getLocalBounds(), true, 1.0f);
        TestEnvironment::WritePictureBesideProgram (picture, "PartVoicingDialog.png");
        dialog.buttonClicked (&dialog.m_done);
    });
    ASSERT_TRUE (RunDivisiDlg (m_trio, 2));
    EXPECT_EQ (line.splitVoices, 4);
    EXPECT_EQ (line.divisiType, CPartVoicingDlg::SELECTED_NOTES);
    EXPECT_EQ (line.diviSelection[2], 1);
    EXPECT_EQ (line.unisonType[1], 1);
    EXPECT_EQ (line.unisonType[7], 5);
    EXPECT_EQ (line.diviSelection[7], 6);
    EXPECT_EQ (line.trackId, 22);
    EXPECT_EQ (m_trio.tracks[1].splitVoices, 0) << "other lines untouched";
}

// The step changes both the divisi type and, by typing 7, the voice. Comparing the whole record
// also catches a change to a field the dialog does not show.
TEST_F (PartDialogsTest, CancelLeavesTheLine)
{
    const TPartTrack before = m_trio.tracks[0];
    DialogWork::WhenOpen<CPartVoicingDlg> ([] (CPartVoicingDlg& dialog) {
        DialogWork::Click (dialog, dialog.m_divisiRadios[2]);
        DialogWork::Type (dialog.m_voice, "7");
        dialog.buttonClicked (&dialog.m_cancel);
    });
    EXPECT_FALSE (RunDivisiDlg (m_trio, 0));
    EXPECT_EQ (std::memcmp (&before, &m_trio.tracks[0], sizeof before), 0);
}

// The part's name is cut to 63 bytes on a character boundary, and renaming
// a part of three tracks clears the slots of lines 4 to 8.
TEST_F (PartDialogsTest, PartNameIsCutAndUnshownTrackSlotsCleared)
{
    // Every slot starts with text, "old 1" and so on, so an empty slot after the run can only come
    // from the clearing.
    for (int i = 0; i < TPart::MAX_TRACKS; ++i)
        m_trio.SetTrackName (i, "old " + juce::String (i + 1));
    const juce::String acute = juce::String::fromUTF8 ("\xc3\xa9");
    DialogWork::WhenOpen<CEditPartNameDlg> ([acute] (CEditPartNameDlg& dialog) {
        EXPECT_EQ (dialog.m_frame.getName(), "Edit Part Name");
        // One row of 24 pixels for each of the three tracks, 252 in all.
        EXPECT_EQ (dialog.m_frame.getHeight(), 3 * 24 + 180);
        EXPECT_EQ (dialog.m_labels[1].getText(), "Flute");
        EXPECT_EQ (dialog.m_partName.getText(), "Winds");
        EXPECT_EQ (dialog.m_trackNames[2].getText(), "old 3");
        EXPECT_FALSE (dialog.m_trackNames[3].isVisible());
        // The typed name is 1 + 40 * 2 = 81 bytes in UTF-8, since the accented letter takes two.
        // The 63 bytes kept are "x" and 31 whole letters: 1 + 31 * 2 = 63.
        dialog.m_partName.setText ("x" + juce::String::repeatedString (acute, 40), juce::sendNotificationSync);
        // The synchronous notification reaches the label's listeners before setText returns, so
        // the new text is known when Done is pressed.
        dialog.m_trackNames[1].setText ("Oboe 1", juce::sendNotificationSync);
        dialog.buttonClicked (&dialog.m_done);
    });
    ASSERT_TRUE (RunEditPartNameDlg (m_trio));
    EXPECT_EQ (m_trio.GetName(), "x" + juce::String::repeatedString (acute, 31));
    EXPECT_EQ (m_trio.GetTrackName (0), "old 1");
    EXPECT_EQ (m_trio.GetTrackName (1), "Oboe 1");
    for (int i = 3; i < TPart::MAX_TRACKS; ++i)
        EXPECT_EQ (m_trio.GetTrackName (i), "") << "slot " << i + 1;

    // The second run starts from the name already cut, and Cancel must leave exactly that.
    DialogWork::WhenOpen<CEditPartNameDlg> ([] (CEditPartNameDlg& dialog) {
        dialog.m_partName.setText ("Other", juce::sendNotificationSync);
        dialog.buttonClicked (&dialog.m_cancel);
    });
    EXPECT_FALSE (RunEditPartNameDlg (m_trio));
    EXPECT_EQ (m_trio.GetName(), "x" + juce::String::repeatedString (acute, 31));
}
