// The mixer view's layout of its strips and of the info column, the
// controller bank, and the level meters fed from playback's note levels.

#include "audio/CAudioEngine.h"
#include "audio/CAudioProcessorGraph.h"
#include "audio/CInsert.h"
#include "model/items/CTrack.h"
#include "model/score/CScore.h"
#include "support/MixerFixture.h"

#include <atomic>
#include <cmath>
#include <thread>

namespace
{
    class CMixerViewTest : public MixerFixture
    {
    protected:
        CBusComponent& Track (int t) { return m_view->m_trackStrips[(size_t) t]; }
        CBusComponent& Group (int g) { return m_view->m_groupStrips[(size_t) g]; }
        CBusComponent& Effect (int e) { return m_view->m_effectStrips[(size_t) e]; }

        // The strip's MIDI level after the view's ticks.
        int LevelAfterTick (CBusComponent& strip)
        {
            m_view->TickMeters();
            return strip.m_meterLevel.load();
        }
    };
}

// The view's width and which strips it holds, by tracks, mode, sections and
// group buses.
TEST_F (CMixerViewTest, TheLayoutPlacesTheSections)
{
    Rebuild (20, false);
    EXPECT_EQ (m_view->getWidth(), 1612) << "4 + 20 x 80 + 4 + 4";
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ (Track (i).getParentComponent(), m_view.get()) << i;
    for (int i = 20; i < 128; ++i)
        EXPECT_EQ (Track (i).getParentComponent(), nullptr) << i;
    EXPECT_EQ (Track (3).getBounds(), juce::Rectangle<int> (4 + 3 * 80, 500 - 426, 80, 404));

    // A view shorter than a strip grows to the strips' height; none is cut
    // off at the top.
    m_view->setSize (m_view->getWidth(), 200);
    m_view->Layout();
    EXPECT_EQ (m_view->getHeight(), CMixerView::MIN_HEIGHT);
    EXPECT_EQ (Track (3).getBounds(), juce::Rectangle<int> (4 + 3 * 80, 0, 80, 404));
    m_view->setSize (m_view->getWidth(), 500);

    // MIDI mode never shows the effect strips, even with "Effects" on.
    ASSERT_TRUE (m_view->m_bShowEffects);
    for (int e = 0; e < 4; ++e)
        EXPECT_FALSE (Effect (e).isVisible()) << e;

    // Audio mode with two group buses and three effect buses: the groups end
    // 4 pixels before the first effect strip, and room stays for four.
    ASSERT_EQ (gAudioEngine->AddGroupBus(), 0);
    ASSERT_EQ (gAudioEngine->AddGroupBus(), 1);
    m_graph->m_effectInserts.back().Disconnect();
    m_graph->m_effectInserts.pop_back();
    m_view->m_bMidiMode = false;
    m_view->Layout();
    EXPECT_TRUE (Group (1).isVisible());
    EXPECT_FALSE (Group (2).isVisible());
    EXPECT_EQ (m_view->m_groupsRight, Group (1).getRight());
    EXPECT_EQ (Effect (0).getX(), m_view->m_groupsRight + 4);
    EXPECT_TRUE (Effect (2).isVisible());
    EXPECT_FALSE (Effect (3).isVisible());
    EXPECT_EQ (m_view->getWidth(), m_view->m_groupsRight + 4 + 4 * 80 + 4);
    EXPECT_EQ (Effect (1).GetBusName(), "FX Bus 2");
}

// "Narrow channel strips" from the options menu, twice, gives 80-pixel
// strips again; the menu ticks the item while strips are narrow.
TEST_F (CMixerViewTest, NarrowStripsTwiceGiveNormalStripsAgain)
{
    m_info->ApplyOption (1);
    EXPECT_EQ (gMixerStripWidth, 50);
    EXPECT_EQ (Track (1).getWidth(), 50);
    m_info->ApplyOption (1);
    EXPECT_EQ (gMixerStripWidth, 80);
    EXPECT_EQ (Track (1).getWidth(), 80);
    EXPECT_EQ (m_view->getWidth(), 4 + 3 * 80 + 4 + 4);
}

// The master strip and the section buttons sit from the column's bottom
// right; "+" beside "Groups".
TEST_F (CMixerViewTest, TheInfoColumnPlacesTheMasterStripAndButtons)
{
    // A column shorter than a strip places them as at the strips' own
    // height (the container scrolls it with the strips).
    for (const auto size : { juce::Point<int> (280, 500), juce::Point<int> (300, 640), juce::Point<int> (280, 200) })
    {
        m_info->setSize (size.x, size.y);
        const int w = size.x, h = std::max (size.y, CMixerView::MIN_HEIGHT);
        EXPECT_EQ (m_info->m_masterStrip.getBounds(), juce::Rectangle<int> (w - 244, h - 424, 90, 404));
        for (int k = 0; k < 4; ++k)
            EXPECT_EQ (m_info->m_sectionButtons[(size_t) k].getBounds(), juce::Rectangle<int> (w - 124, h - 424 + 30 * k, 100, 26)) << k;
        EXPECT_EQ (m_info->m_addGroupButton.getBounds(), juce::Rectangle<int> (w - 124 + 105, h - 424 + 30 + 8, 10, 10));
    }
    EXPECT_FALSE (m_info->m_masterStrip.m_soloBtn.isVisible());
    EXPECT_EQ (m_info->m_masterStrip.GetInsert()->m_name, "Master Bus");
}

// With 16 tracks the bank goes up to 2 and down to -1, not beyond.
TEST_F (CMixerViewTest, TheControllerBankStaysInItsRange)
{
    Rebuild (16, false);
    for (int i = 0; i < 5; ++i)
        m_view->ShiftControllerBank (true);
    EXPECT_EQ (m_view->m_controllerBank, 2);
    for (int i = 0; i < 6; ++i)
        m_view->ShiftControllerBank (false);
    EXPECT_EQ (m_view->m_controllerBank, -1);
}

// The surface's values: a track past the score's gives 0 and takes nothing;
// in MIDI display the fader's value, in audio display scaled to 0-127.
TEST_F (CMixerViewTest, TheSurfaceValuesFollowTheStrips)
{
    EXPECT_EQ (m_view->GetTrackVolume (3), 0);
    EXPECT_EQ (m_view->GetTrackPan (99), 0);
    m_view->SetTrackVolume (3, 100);
    EXPECT_EQ (Track (3).m_gainFader.getValue(), Track (3).m_gainFader.getMinimum());

    Track (1).m_gainFader.setValue (90.0, juce::dontSendNotification);
    EXPECT_EQ (m_view->GetTrackVolume (1), 90);
    m_view->SetMasterVolume (127);
    EXPECT_EQ (m_view->GetMasterVolume(), 127);
    EXPECT_FLOAT_EQ (m_graph->m_masterInsert.GetGain(), 1.0f);
}

// A note-on shows its velocity; after the note-off the level falls by tens
// to 0 and the falling flag clears there; a held note's level drops by 2.
TEST_F (CMixerViewTest, TheMidiLevelFallsAfterANoteOff)
{
    CBusComponent& strip = Track (0);
    m_view->SetMidiMeterLevel (0, 100);
    EXPECT_EQ (LevelAfterTick (strip), 98);
    EXPECT_EQ (LevelAfterTick (strip), 96);

    m_view->SetMidiMeterLevel (0, 100);
    m_view->SetMidiMeterLevel (0, 0);
    for (const int expected : { 10, 1, 0 })
    {
        EXPECT_EQ (LevelAfterTick (strip), expected);
        EXPECT_EQ (strip.m_bMeterFalling.load(), expected == 0 ? 0 : 1) << expected;
    }
}

// Velocity 127 at pan 64 lights both channels by the constant-power law,
// the left a little less than the right.
TEST_F (CMixerViewTest, TheMidiMeterFollowsThePanLaw)
{
    CBusComponent& strip = Track (0);
    strip.m_panKnob.setValue (64.0, juce::dontSendNotification);
    m_view->SetMidiMeterLevel (0, 127);
    strip.UpdateMeter();
    const double p = 64.0 / 127.0;
    EXPECT_FLOAT_EQ (strip.m_meter.m_leftLevel, (float) std::sin ((1.0 - p) * juce::MathConstants<double>::halfPi));
    EXPECT_FLOAT_EQ (strip.m_meter.m_rightLevel, (float) std::sin (p * juce::MathConstants<double>::halfPi));
    EXPECT_NEAR (strip.m_meter.m_leftLevel, 0.702, 0.001);
    EXPECT_NEAR (strip.m_meter.m_rightLevel, 0.712, 0.001);
}

// A track on the master bus moves no group meter; a track that names group
// bus 12 (as a score file may) moves its own meter and no group's; a track
// on group 1 moves that group's.
TEST_F (CMixerViewTest, GroupMetersMoveOnlyForTheirTracks)
{
    ASSERT_EQ (gAudioEngine->AddGroupBus(), 0);
    ASSERT_EQ (gAudioEngine->AddGroupBus(), 1);
    m_score->GetTrack (1)->m_groupBus = 12;
    m_score->GetTrack (2)->m_groupBus = 1;
    m_view->Layout();
    ASSERT_EQ (Track (1).m_outputGroup, 12);

    m_view->SetMidiMeterLevel (0, 90);
    m_view->SetMidiMeterLevel (1, 80);
    for (int g = 0; g < 8; ++g)
        EXPECT_EQ (Group (g).m_meterLevel.load(), 0) << g;
    EXPECT_EQ (Track (1).m_meterLevel.load(), 80);

    m_view->SetMidiMeterLevel (2, 70);
    EXPECT_EQ (Group (1).m_meterLevel.load(), 70);
    m_view->TickMeters();
    EXPECT_GT (Group (1).m_meter.m_leftLevel, 0.0f);
}

// A muted track's meter is 0 at the next tick while its notes still play.
TEST_F (CMixerViewTest, AMutedStripsMeterDropsAtTheNextTick)
{
    CBusComponent& strip = Track (0);
    m_view->SetMidiMeterLevel (0, 120);
    m_view->TickMeters();
    ASSERT_GT (strip.m_meter.m_leftLevel, 0.0f);
    strip.ShowPlayState (false, true);
    m_view->SetMidiMeterLevel (0, 120);
    m_view->TickMeters();
    EXPECT_EQ (strip.m_meter.m_leftLevel, 0.0f);
    EXPECT_EQ (strip.m_meter.m_rightLevel, 0.0f);
}

// Playback feeds the levels from its own thread while the view's ticks read
// and let them fall (the sanitizers watch the shared values).
TEST_F (CMixerViewTest, LevelsFedFromAnotherThreadWhileTheTimerReads)
{
    std::atomic<bool> done { false };
    std::thread player ([this, &done] {
        for (int i = 0; i < 20000; ++i)
            m_view->SetMidiMeterLevel (i % 3, (i % 2) * 100);
        done = true;
    });
    while (! done)
        m_view->TickMeters();
    player.join();
    for (int t = 0; t < 3; ++t)
        EXPECT_LE (Track (t).m_meterLevel.load(), 100) << t;
}

// The meter's lit fraction and clip zone: exactly 0.001 (-60 dB) lights
// nothing, 1.0 fills the bar and lights the clip zone red.
TEST_F (CMixerViewTest, TheMeterLightsFromItsFloorToItsClipZone)
{
    EXPECT_EQ (CVUMeter::LitFraction (0.001f), 0.0f);
    EXPECT_EQ (CVUMeter::LitFraction (1.0f), 1.0f);
    EXPECT_EQ (CVUMeter::LitFraction (2.0f), 1.0f);
    EXPECT_NEAR (CVUMeter::LitFraction (0.1f), 2.0f / 3.0f, 1e-6);
    EXPECT_EQ (CVUMeter::ClipHeight (100), 10.0f);
    EXPECT_EQ (CVUMeter::ClipHeight (256), 20.0f);

    CVUMeter meter;
    meter.setSize (12, 135);
    auto paint = [&meter] (float level) {
        meter.SetLevels (level, level);
        juce::Image image (juce::Image::ARGB, 12, 135, true);
        juce::Graphics g (image);
        meter.paint (g);
        return image;
    };
    const auto quiet = paint (0.001f);
    const auto full = paint (1.0f);
    // The left column's middle, low in the green zone between two segment lines, and the clip zone.
    const juce::Colour unlitGreen (0xff284500);
    EXPECT_EQ (quiet.getPixelAt (2, 121), unlitGreen);
    EXPECT_EQ (quiet.getPixelAt (2, 5), juce::Colour (0xff452d00));
    EXPECT_NE (full.getPixelAt (2, 121), unlitGreen);
    EXPECT_GT (full.getPixelAt (2, 121).getGreen(), 150);
    EXPECT_GT (full.getPixelAt (2, 5).getRed(), quiet.getPixelAt (2, 5).getRed() + 40);
}
