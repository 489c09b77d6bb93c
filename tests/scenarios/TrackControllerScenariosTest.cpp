// A track's volume and pan in the running program, String Quartet in the
// data view with the mixer under the track list: moved on any of the three
// controls that show them (the track list's row, the track's mixer strip,
// the tool panel's mixer box), the track's playback voice holds the value
// and the other two controls show it.

#include "app/CMainView.h"
#include "app/CommandIds.h"
#include "model/items/CTrack.h"
#include "model/score/CScore.h"
#include "support/ProgramFixture.h"
#include "ui/graphic/CTrackList.h"
#include "ui/graphic/CTrackListCell.h"
#include "ui/mixer/CBusComponent.h"
#include "ui/mixer/CMixerView.h"
#include "ui/palettes/CMixerTools.h"

#include <gtest/gtest.h>

namespace
{
    constexpr int VOLUME = 7;
    constexpr int PAN = 10;

    class TrackControllerScenariosTest : public ProgramFixture
    {
    protected:
        // The three controls of the first track for a controller.
        struct TControls
        {
            juce::Slider* row;
            juce::Slider* strip;
            juce::Slider* toolBox;
        };

        static TControls ControlsOf (int controller)
        {
            CTrackListCell& cell = gMainView->GetTrackViewContainer().m_list.GetCell (0);
            CBusComponent& strip = gMixerView->m_trackStrips[0];
            if (controller == VOLUME)
                return { &cell.m_volume, &strip.m_gainFader, &gMixerTools->m_volume };
            return { &cell.m_pan, &strip.m_panKnob, &gMixerTools->m_pan };
        }
    };
}

TEST_F (TrackControllerScenariosTest, VolumeAndPanFromEachControlShowInTheOthers)
{
    ASSERT_TRUE (NewScoreFromTemplate ("String Quartet"));
    ASSERT_NE (gMixerTools, nullptr);
    ASSERT_TRUE (Perform (CMD_DATA_VIEW));
    ASSERT_TRUE (Perform (CMD_MIXER_VIEW));
    ASSERT_TRUE (RunLoopUntil ([] { return gMixerView != nullptr && gMixerView->isShowing(); }));
    ASSERT_TRUE (gMainView->GetTrackViewContainer().m_list.GetCell (0).isShowing());
    ASSERT_EQ (Score()->GetContext().m_track, 0);
    const CTrack& track = *Score()->GetTrack (0);

    enum ESource { ROW, STRIP, TOOL_BOX };
    struct TCase
    {
        const char* what;
        ESource source;
        int controller;
        int value;
    };
    const TCase cases[] = {
        { "volume on the row", ROW, VOLUME, 40 },     { "pan on the row", ROW, PAN, 20 },
        { "volume on the strip", STRIP, VOLUME, 70 }, { "pan on the strip", STRIP, PAN, 100 },
        { "volume in the box", TOOL_BOX, VOLUME, 110 }, { "pan in the box", TOOL_BOX, PAN, 50 },
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE (c.what);
        const TControls controls = ControlsOf (c.controller);
        juce::Slider* moved = c.source == ROW ? controls.row : c.source == STRIP ? controls.strip : controls.toolBox;
        moved->setValue (c.value, juce::sendNotificationSync);
        RunPostedMessages();
        EXPECT_EQ (c.controller == VOLUME ? track.m_voices[0].volume : track.m_voices[0].pan, c.value) << "the voice's value";
        EXPECT_EQ (juce::roundToInt (controls.row->getValue()), c.value) << "the track list's row";
        EXPECT_EQ (juce::roundToInt (controls.strip->getValue()), c.value) << "the mixer strip";
        EXPECT_EQ (juce::roundToInt (controls.toolBox->getValue()), c.value) << "the tool panel's mixer box";
    }
}
