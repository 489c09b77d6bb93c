// The mixer box: its layout with and without large tools, the controls set
// from the track at the cursor without sending anything back, the pan knob's
// double click, the sliders and buttons acting on the track, the program
// chooser, and a score without tracks, which gets nothing sent.

#include "devices/DeviceMenus.h"
#include "model/items/CTrack.h"
#include "model/score/CScore.h"
#include "model/score/TScoreContext.h"
#include "music/PitchTables.h"
#include "prefs/TPrefs.h"
#include "support/CCaptureMidi.h"
#include "support/LoopUntil.h"
#include "support/MouseEvents.h"
#include "support/TaskFixture.h"
#include "ui/palettes/CMixerTools.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

namespace
{
    // A two-track score (one measure each) with the mixer box made as the
    // symbol page makes it; the cursor on the second track.
    class CMixerToolsTest : public TaskFixture::TTaskTest
    {
    protected:
        void SetUp() override
        {
            TaskFixture::TTaskTest::SetUp();
            TaskFixture::Build (m_score, 2, 1, { { .track = 0, .value = QUARTER_NOTE_INDEX },
                                                 { .track = 1, .value = QUARTER_NOTE_INDEX } });
            m_score.m_context.m_track = 1;
            m_score.m_context.m_voice = 0;
            MakeBox();
        }

        void TearDown() override
        {
            m_box.reset();
            TaskFixture::TTaskTest::TearDown();
        }

        // A new box, laid out for the current "LargeTools".
        void MakeBox()
        {
            m_box.reset();
            m_box = std::make_unique<CMixerTools>();
            m_box->InitBox ({ 8, 8 }, CToolBox::MIXER_KIND, 1, 9, 0);
            m_box->Layout();
        }

        CTrack& Track (int t) { return *m_score.GetTrack (t); }

        // The control changes (status 0xB0 on any channel) sent so far, as
        // controller and value.
        static std::vector<std::pair<int, int>> Controllers (const CCaptureMidi& capture)
        {
            std::vector<std::pair<int, int>> found;
            for (const auto& sent : capture.WithStatus (0xB0, true))
                found.emplace_back (sent.bytes.at (1), sent.bytes.at (2));
            return found;
        }

        CScore m_score;
        std::unique_ptr<CMixerTools> m_box;
    };
}

// Nine cells wide and 60 or 70 pixels high; the controls at their places for
// either cell size.
TEST_F (CMixerToolsTest, LayoutForBothCellSizes)
{
    struct TCase
    {
        bool large;
        juce::Rectangle<int> box, mute, solo, pan, volume, program;
    };

    const TCase cases[] = {
        { false, { 8, 8, 252, 60 }, { 43, 12, 16, 16 }, { 43, 32, 16, 16 }, { 67, 12, 36, 36 }, { 109, 10, 141, 20 },
          { 111, 39, 139, 18 } },
        { true, { 8, 8, 270, 70 }, { 53, 15, 18, 18 }, { 53, 37, 18, 18 }, { 79, 15, 40, 40 }, { 125, 15, 143, 20 },
          { 127, 49, 141, 18 } },
    };

    for (const auto& c : cases)
    {
        gPrefs.m_largeTools = c.large;
        MakeBox();
        EXPECT_EQ (m_box->getBounds(), c.box) << c.large;
        EXPECT_EQ (m_box->m_mute.getBounds(), c.mute) << c.large;
        EXPECT_EQ (m_box->m_solo.getBounds(), c.solo) << c.large;
        EXPECT_EQ (m_box->m_pan.getBounds(), c.pan) << c.large;
        EXPECT_EQ (m_box->m_volume.getBounds(), c.volume) << c.large;
        EXPECT_EQ (m_box->m_program.getBounds(), c.program) << c.large;
    }

    EXPECT_EQ (m_box->m_program.getTooltip(), "Choose Program Change");
    EXPECT_EQ (m_box->m_pan.getValue(), 64.0);
    EXPECT_EQ (m_box->m_volume.getValue(), 100.0);
}

// A double click on the pan knob brings it back to 64 and sends controller
// 10 with 64 for the track at the cursor, whose voice keeps the value.
TEST_F (CMixerToolsTest, DoubleClickOnPanReturnsToTheCentre)
{
    Track (1).m_voices[0].pan = 20;
    m_box->UpdateFromTrack();
    ASSERT_EQ (m_box->m_pan.getValue(), 20.0);

    CCaptureMidi capture;
    m_box->m_pan.mouseDoubleClick (MouseEvents::At (m_box->m_pan, { 18, 18 }, {}, 2));
    LoopUntil::Holds ([this] { return m_box->m_pan.getValue() == 64.0; });
    ASSERT_TRUE (LoopUntil::MessagesDelivered());

    EXPECT_EQ (m_box->m_pan.getValue(), 64.0);
    EXPECT_EQ (Controllers (capture), (std::vector<std::pair<int, int>> { { 10, 64 } }));
    EXPECT_EQ (Track (1).m_voices[0].pan, 64);
}

// The volume slider sends controller 7 of the track and voice at the cursor
// (the track operations then bring the voices that share its channel in
// line, which sends more).
TEST_F (CMixerToolsTest, VolumeSliderSendsController7)
{
    m_score.m_context.m_voice = 1;
    Track (1).m_numVoices = 2;
    CCaptureMidi capture;

    m_box->m_volume.setValue (90, juce::sendNotificationSync);

    const auto sent = Controllers (capture);
    ASSERT_FALSE (sent.empty());
    EXPECT_EQ (sent.front(), std::make_pair (7, 90));
    EXPECT_EQ (Track (1).m_voices[1].volume, 90);
}

// Moving the cursor to another track and refreshing sets the controls from
// that track's voice without sending anything: volume and pan, "Mute" and
// "Solo" from the track's flags or (for a voice the track uses) the voice's
// bits, and the program button's patch name. An unset volume shows 100.
TEST_F (CMixerToolsTest, UpdateFromTrackSetsTheControlsSilently)
{
    struct TCase
    {
        const char* what;
        int voice, numVoices;
        std::uint8_t trackFlags, voiceBits;
        std::int8_t volume, pan;
        bool mute, solo;
        double shownVolume;
    };

    const TCase cases[] = {
        { "plain", 0, 1, 0, 0, 80, 30, false, false, 80.0 },
        { "track muted", 0, 1, CTrack::MUTE, 0, 80, 30, true, false, 80.0 },
        { "track soloed", 0, 1, CTrack::SOLO, 0, 80, 30, false, true, 80.0 },
        { "voice muted", 1, 2, 0, 0x01, 70, 100, true, false, 70.0 },
        { "voice soloed", 1, 2, 0, 0x02, 70, 100, false, true, 70.0 },
        { "bits of a voice the track does not use", 2, 2, 0, 0x03, 70, 100, false, false, 70.0 },
        { "volume not set", 0, 1, 0, 0, -1, 0, false, false, 100.0 },
    };

    for (const auto& c : cases)
    {
        CTrack& track = Track (0);
        track.m_flags = static_cast<std::uint8_t> ((track.m_flags & ~(CTrack::MUTE | CTrack::SOLO)) | c.trackFlags);
        track.m_numVoices = static_cast<std::uint8_t> (c.numVoices);
        track.m_voices[c.voice].voiceSoloMute = c.voiceBits;
        track.m_voices[c.voice].volume = c.volume;
        track.m_voices[c.voice].pan = c.pan;
        m_score.m_context.m_track = 0;
        m_score.m_context.m_voice = c.voice;

        CCaptureMidi capture;
        m_box->UpdateFromTrack();

        EXPECT_TRUE (capture.sent.empty()) << c.what;
        EXPECT_EQ (m_box->m_volume.getValue(), c.shownVolume) << c.what;
        EXPECT_EQ (m_box->m_pan.getValue(), c.pan) << c.what;
        EXPECT_EQ (m_box->m_mute.getToggleState(), c.mute) << c.what;
        EXPECT_EQ (m_box->m_solo.getToggleState(), c.solo) << c.what;
        EXPECT_EQ (m_box->m_program.getButtonText(), "None") << c.what;

        track.m_voices[c.voice].voiceSoloMute = 0;
    }
}

// "Mute" flips and mutes the whole track at the cursor; a second click
// takes it back. "Solo" the same. The box's refresh through the program's
// entry (RefreshMixerTools) shows the state the track has.
TEST_F (CMixerToolsTest, MuteAndSoloActOnTheWholeTrack)
{
    ASSERT_EQ (gMixerTools, m_box.get());

    m_box->m_mute.triggerClick();
    ASSERT_TRUE (LoopUntil::MessagesDelivered());
    EXPECT_TRUE (m_box->m_mute.getToggleState());
    EXPECT_NE (Track (1).m_flags & CTrack::MUTE, 0);
    EXPECT_EQ (Track (0).m_flags & CTrack::MUTE, 0);

    m_box->m_mute.triggerClick();
    ASSERT_TRUE (LoopUntil::MessagesDelivered());
    EXPECT_FALSE (m_box->m_mute.getToggleState());
    EXPECT_EQ (Track (1).m_flags & CTrack::MUTE, 0);

    m_box->m_solo.triggerClick();
    ASSERT_TRUE (LoopUntil::MessagesDelivered());
    EXPECT_NE (Track (1).m_flags & CTrack::SOLO, 0);

    m_box->m_solo.setToggleState (false, juce::dontSendNotification);
    RefreshMixerTools();
    EXPECT_TRUE (m_box->m_solo.getToggleState());
}

// The program button shows the device's programs for the voice; a choice
// becomes the voice's program, "None" the program 255 of the same bank,
// and dismissing changes nothing.
TEST_F (CMixerToolsTest, ProgramButtonStoresTheChosenProgram)
{
    Track (1).m_voices[0].patchId = (2 << 8) | 40;
    int chosen = 0;
    int shown = 0;
    gDeviceMenuChooser = [&] (const juce::PopupMenu&, int) {
        ++shown;
        return chosen;
    };

    struct TCase
    {
        int id;
        int patchId;
    };

    const TCase cases[] = { { 0, (2 << 8) | 40 }, { 6, (2 << 8) | 5 }, { 1000, (2 << 8) | 255 } };

    for (const auto& c : cases)
    {
        chosen = c.id;
        m_box->m_program.triggerClick();
        ASSERT_TRUE (LoopUntil::MessagesDelivered());
        EXPECT_EQ (Track (1).m_voices[0].patchId, c.patchId) << c.id;
        EXPECT_FALSE (m_box->m_program.getToggleState());
    }

    EXPECT_EQ (shown, 3);
}

// A score without tracks, and no score at all: slider changes and button
// clicks send nothing, the refresh leaves the controls, and the paint asks
// for no track.
TEST_F (CMixerToolsTest, NothingIsSentWithoutATrack)
{
    CScore empty;

    for (CScore* score : { &empty, static_cast<CScore*> (nullptr) })
    {
        gScore = gMainScore = score;
        CCaptureMidi capture;

        m_box->m_pan.setValue (10, juce::sendNotificationSync);
        m_box->m_volume.setValue (10, juce::sendNotificationSync);
        m_box->m_mute.triggerClick();
        m_box->m_program.triggerClick();
        ASSERT_TRUE (LoopUntil::MessagesDelivered());
        m_box->UpdateFromTrack();

        EXPECT_TRUE (capture.sent.empty());
        EXPECT_EQ (m_box->m_pan.getValue(), 10.0) << "the refresh had no track to show";
        EXPECT_FALSE (m_box->m_mute.getToggleState());

        juce::Image picture (juce::Image::ARGB, m_box->getWidth(), m_box->getHeight(), true);
        juce::Graphics g (picture);
        m_box->paint (g);
    }
}
