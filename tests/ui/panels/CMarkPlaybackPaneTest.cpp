// The articulation playback controls as a person uses them: the check
// boxes and radios written into the record, typed numbers clamped, the
// tremolo's default repetitions, the two sides sharing the channel, list
// choices past 127 kept, the short form's layout and the copy into the
// current track.

#include "app/ProgramGlobals.h"
#include "devices/DeviceLookups.h"
#include "model/items/CTrack.h"
#include "model/score/CScore.h"
#include "model/score/TScoreContext.h"
#include "support/CFontTestSetup.h"
#include "support/TaskFixture.h"
#include "ui/panels/CMarkPlaybackPane.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace
{
    class CMarkPlaybackPaneTest : public testing::Test
    {
    protected:
        void SetUp() override
        {
            m_fonts = std::make_unique<CFontTestSetup>();
            std::memset (&m_record, 0, sizeof (m_record));
            // A device whose banks hold four programs.
            gDeviceLookups.countBankPatches = [] (int, int, int, int) { return 4; };
        }
        void TearDown() override
        {
            gScore = nullptr;
            m_fonts.reset();
            ResetProgramGlobals();
        }

        // A pane in a form, showing the record, its lists filled.
        std::unique_ptr<CMarkPlaybackPane> Make (bool inDialog, bool shortForm, bool withSwitch)
        {
            auto pane = std::make_unique<CMarkPlaybackPane>();
            pane->BuildControls (inDialog, shortForm, withSwitch);
            pane->SetPlayback (&m_record);
            pane->FillMidiLists (-1, 0);
            return pane;
        }

        // Clicked as the mouse does: a check box toggles first.
        static void Click (CMarkPlaybackPane& pane, juce::Button& button)
        {
            if (button.getClickingTogglesState())
                button.setToggleState (! button.getToggleState(), juce::dontSendNotification);
            pane.buttonClicked (&button);
        }

        // Typed into a field and confirmed.
        static void Type (CNumeric& field, const juce::String& text)
        {
            field.setText (text, juce::sendNotificationSync);
        }

        // Chosen in a list as the mouse does.
        static void Choose (juce::ComboBox& list, int id) { list.setSelectedId (id, juce::sendNotificationSync); }

        std::unique_ptr<CFontTestSetup> m_fonts;
        TPlayback m_record {};
    };
}

// "Tremolo" switched on with the repetitions field at 0 takes the kind's
// default (1 to 4 for the indexes 19 to 22, else 2), negated when
// "Unmeasured" is chosen; switched off it stores 0 and shows 0.
TEST_F (CMarkPlaybackPaneTest, TremoloTakesTheDefaultOfItsIndex)
{
    struct TCase
    {
        int index;
        bool unmeasured;
        int stored;
    };
    const TCase cases[] = { { 20, false, 2 }, { 20, true, -2 }, { 7, false, 2 },
                            { 7, true, -2 },  { 19, false, 1 }, { 22, true, -4 } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.index * 10 + (c.unmeasured ? 1 : 0));
        std::memset (&m_record, 0, sizeof (m_record));
        m_record.m_index = static_cast<std::uint8_t> (c.index);
        auto pane = Make (false, false, true);
        if (c.unmeasured)
            Click (*pane, pane->m_unmeasured);
        Click (*pane, pane->m_tremoloBox);
        EXPECT_EQ (m_record.m_tremolo, c.stored);
        EXPECT_EQ (pane->m_repetitions.GetValue(), std::abs (c.stored));

        Click (*pane, pane->m_tremoloBox);
        EXPECT_EQ (m_record.m_tremolo, 0);
        EXPECT_EQ (pane->m_repetitions.getText(), "0");
    }

    // A stored unmeasured tremolo shows its size and kind.
    m_record.m_tremolo = -3;
    auto pane = Make (true, false, true);
    EXPECT_TRUE (pane->m_tremoloBox.getToggleState());
    EXPECT_TRUE (pane->m_unmeasured.getToggleState());
    EXPECT_FALSE (pane->m_measured.getToggleState());
    EXPECT_EQ (pane->m_repetitions.GetValue(), 3);
    Click (*pane, pane->m_measured);
    EXPECT_EQ (m_record.m_tremolo, 3);
    EXPECT_FALSE (pane->m_unmeasured.getToggleState());
}

// The check boxes set their flag bits; "Velocity with" off also sets the
// mode back to "Add to velocity"; a mode radio stores its index.
TEST_F (CMarkPlaybackPaneTest, BoxesAndVelocityModes)
{
    auto pane = Make (false, false, true);
    Click (*pane, pane->m_attackBox);
    Click (*pane, pane->m_durationBox);
    Click (*pane, pane->m_velocityBox);
    Click (*pane, pane->m_pauseBox);
    EXPECT_EQ (m_record.m_flags, 0x27);

    Click (*pane, pane->m_velocityModes[2]);
    EXPECT_EQ (m_record.m_velocityType, 2);
    EXPECT_TRUE (pane->m_velocityModes[2].getToggleState());
    EXPECT_FALSE (pane->m_velocityModes[0].getToggleState());

    Click (*pane, pane->m_velocityBox);
    EXPECT_EQ (m_record.m_velocityType, 0);
    EXPECT_EQ (m_record.m_flags, 0x23);
    EXPECT_TRUE (pane->m_velocityModes[0].getToggleState());
    EXPECT_FALSE (pane->m_velocityModes[2].getToggleState());
}

// Typed numbers are clamped to their field's range, shown clamped and
// stored in their field of the record; the side's fields go to its side.
TEST_F (CMarkPlaybackPaneTest, TypedNumbersAreClampedAndStored)
{
    auto pane = Make (false, false, true);
    struct TCase
    {
        CNumeric* field;
        const char* typed;
        int shown;
    };
    const TCase cases[] = {
        { &pane->m_duration, "300", 200 },    { &pane->m_duration, "0", 1 },
        { &pane->m_attackFrom, "-999", -480 }, { &pane->m_attackTo, "500", 480 },
        { &pane->m_velocity, "-200", -127 },  { &pane->m_pause, "300", 255 },
        { &pane->m_offset, "-90", -90 },      { &pane->m_ctrlValue, "140", 127 },
        { &pane->m_keySwitchVel, "64", 64 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.typed);
        Type (*c.field, c.typed);
        EXPECT_EQ (c.field->getText(), juce::String (c.shown));
    }
    EXPECT_EQ (m_record.m_durValue, 1);
    EXPECT_EQ (m_record.m_attackFromValue, -480);
    EXPECT_EQ (m_record.m_attackToValue, 480);
    EXPECT_EQ (m_record.m_velValue, -127);
    EXPECT_EQ (m_record.m_pauseValue, 255);
    EXPECT_EQ (m_record.m_offsetClock[0], -90);
    EXPECT_EQ (m_record.m_ctrlValue[0], 127);
    EXPECT_EQ (m_record.m_keySwitchVel[0], 64);

    // The end side has its own offset; the start side's shows again after.
    Click (*pane, pane->m_endBtn);
    EXPECT_EQ (pane->m_offset.GetValue(), 0);
    Type (pane->m_offset, "12");
    EXPECT_EQ (m_record.m_offsetClock[1], 12);
    Click (*pane, pane->m_startBtn);
    EXPECT_EQ (pane->m_offset.GetValue(), -90);
    EXPECT_EQ (pane->m_ctrlValue.GetValue(), 127);
}

// With "At note end" shown the lists write the end side's key switch,
// controller, program and bank, while the channel is the one both sides
// share (and can be chosen only on the start side). "Unison Off" and
// controller 127 are stored as 128 and shown again when the record is
// reopened.
TEST_F (CMarkPlaybackPaneTest, EndSideListsAndTheSharedChannel)
{
    m_record.m_keySwitch[0] = 40;
    m_record.m_ctrlNum[0] = 8;
    auto pane = Make (false, false, true);
    EXPECT_EQ (pane->m_keySwitchList.getSelectedId(), 41);
    Choose (pane->m_channelList, 5);
    EXPECT_EQ (m_record.m_channel, 4);

    Click (*pane, pane->m_endBtn);
    EXPECT_EQ (pane->GetSide(), 1);
    EXPECT_TRUE (pane->m_endBtn.getToggleState());
    EXPECT_FALSE (pane->m_startBtn.getToggleState());
    EXPECT_FALSE (pane->m_channelList.isEnabled());
    EXPECT_EQ (pane->m_channelList.getSelectedId(), 5);
    EXPECT_EQ (pane->m_keySwitchList.getSelectedId(), 1);   // "None"

    Choose (pane->m_keySwitchList, 129);   // "Unison Off"
    Choose (pane->m_controllerList, 129);  // controller 127
    Choose (pane->m_programList, 3);
    EXPECT_EQ (pane->m_keySwitchList.getText(), "Unison Off");
    EXPECT_EQ (m_record.m_keySwitch[1], 128);
    EXPECT_EQ (m_record.m_ctrlNum[1], 128);
    EXPECT_EQ (m_record.m_prgSwitch[1], 2);
    EXPECT_EQ (m_record.m_keySwitch[0], 40);
    EXPECT_EQ (m_record.m_ctrlNum[0], 8);
    EXPECT_EQ (m_record.m_prgSwitch[0], 0);
    EXPECT_EQ (m_record.m_channel, 4);

    Click (*pane, pane->m_startBtn);
    EXPECT_TRUE (pane->m_channelList.isEnabled());
    EXPECT_EQ (pane->m_keySwitchList.getSelectedId(), 41);
    EXPECT_EQ (pane->m_controllerList.getSelectedId(), 9);

    auto reopened = Make (true, false, true);
    Click (*reopened, reopened->m_endBtn);
    EXPECT_EQ (reopened->m_keySwitchList.getSelectedId(), 129);
    EXPECT_EQ (reopened->m_keySwitchList.getText(), "Unison Off");
    EXPECT_EQ (reopened->m_controllerList.getSelectedId(), 129);
    EXPECT_EQ (reopened->m_programList.getSelectedId(), 3);
}

// The short form has no attack, pause or tremolo rows and no side
// buttons; "Duration to" is its first box, at y 48 (68 in the full form).
// Outside dialogs the pane sits at (6, 0, 285, 482) with "Send MIDI" below
// "Playback"; inside, beside it, with the change-all boxes under it.
TEST_F (CMarkPlaybackPaneTest, FormsPlaceTheirRows)
{
    auto shortPane = Make (true, true, false);
    EXPECT_EQ (shortPane->m_durationBox.getY(), 48);
    EXPECT_EQ (shortPane->m_velocityBox.getY(), 68);
    for (juce::Component* absent : { static_cast<juce::Component*> (&shortPane->m_attackBox),
                                     static_cast<juce::Component*> (&shortPane->m_attackFrom),
                                     static_cast<juce::Component*> (&shortPane->m_pauseBox),
                                     static_cast<juce::Component*> (&shortPane->m_tremoloBox),
                                     static_cast<juce::Component*> (&shortPane->m_repetitions),
                                     static_cast<juce::Component*> (&shortPane->m_startBtn),
                                     static_cast<juce::Component*> (&shortPane->m_endBtn) })
        EXPECT_EQ (absent->getParentComponent(), nullptr);

    auto panel = Make (false, false, true);
    EXPECT_EQ (panel->getBounds(), juce::Rectangle<int> (6, 0, 285, 482));
    EXPECT_EQ (panel->m_attackBox.getY(), 48);
    EXPECT_EQ (panel->m_durationBox.getY(), 68);
    EXPECT_EQ (panel->m_pauseBox.getY(), 172);
    EXPECT_EQ (panel->m_sendGroup.getBounds(), juce::Rectangle<int> (8, 264, 268, 260));
    EXPECT_EQ (panel->m_startBtn.getY(), 284);
    EXPECT_EQ (panel->m_changeInTrack.getParentComponent(), nullptr);

    auto dialog = Make (true, false, true);
    EXPECT_EQ (dialog->m_sendGroup.getBounds(), juce::Rectangle<int> (284, 8, 268, 248));
    EXPECT_EQ (dialog->m_changeInTrack.getBounds(), juce::Rectangle<int> (16, 262, 150, 16));
    EXPECT_EQ (dialog->m_changeInScore.getY(), 282);
    EXPECT_EQ (dialog->m_offset.getY(), 8 + 36 + 20);
    EXPECT_EQ (dialog->m_channelList.getY(), 8 + 36 + 20 + 34);
}

// The change-all boxes switch each other off; set both by hand the track
// box wins.
TEST_F (CMarkPlaybackPaneTest, ChangeAllScope)
{
    auto pane = Make (true, false, true);
    EXPECT_EQ (pane->GetChangeAllScope(), 0);
    Click (*pane, pane->m_changeInScore);
    EXPECT_EQ (pane->GetChangeAllScope(), 2);
    Click (*pane, pane->m_changeInTrack);
    EXPECT_FALSE (pane->m_changeInScore.getToggleState());
    EXPECT_EQ (pane->GetChangeAllScope(), 1);
    pane->m_changeInScore.setToggleState (true, juce::dontSendNotification);
    EXPECT_EQ (pane->GetChangeAllScope(), 1);
}

// Outside dialogs every edit is copied at once into the current track's
// slot; inside a dialog, or without a slot, the track is left alone.
TEST_F (CMarkPlaybackPaneTest, EditsReachTheCurrentTrackOnlyOutsideDialogs)
{
    CScore score;
    TaskFixture::Build (score, 2, 1, {});
    score.GetContext().m_track = 1;
    gScore = &score;
    const auto slot = [&score] (int track, int index) {
        return score.GetTrack (track)->m_articulationMap.m_entries[index];
    };
    const TPlayback before = slot (1, 41);

    auto dialog = Make (true, false, true);
    dialog->SetTrackSlot (41);
    Type (dialog->m_duration, "50");
    EXPECT_EQ (std::memcmp (&before, &score.GetTrack (1)->m_articulationMap.m_entries[41], sizeof (TPlayback)), 0);

    auto panel = Make (false, false, true);
    Type (panel->m_duration, "60");
    EXPECT_EQ (std::memcmp (&before, &score.GetTrack (1)->m_articulationMap.m_entries[41], sizeof (TPlayback)), 0);
    panel->SetTrackSlot (41);
    Type (panel->m_duration, "70");
    EXPECT_EQ (slot (1, 41).m_durValue, 70);
    EXPECT_NE (slot (0, 41).m_durValue, 70);
}
