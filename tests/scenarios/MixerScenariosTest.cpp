// The mixer through the assembled program: opened from the Windows menu's
// command, a track strip's mute clicked and its fader dragged with the
// mouse (events through the main window's peer, as the pointer sends
// them), then the mixer switched to audio mode with its "MIDI"/"Audio"
// button and two group buses added with "+"; the score's tracks and the
// engine's bus records carry what the strips show.

#include "app/CMainView.h"
#include "app/CMainWindow.h"
#include "ui/controls/CSplitter.h"
#include "app/CommandIds.h"
#include "audio/CAudioEngine.h"
#include "audio/CAudioProcessorGraph.h"
#include "audio/CInsert.h"
#include "commands/OpenScores.h"
#include "commands/TrackMixerOps.h"
#include "model/items/CTrack.h"
#include "model/score/CScore.h"
#include "support/ProgramFixture.h"
#include "support/ScenarioKeys.h"
#include "support/TestEnvironment.h"
#include "ui/controls/CCallOutBox.h"
#include "ui/graphic/CTrackList.h"
#include "ui/mixer/CMixerInfo.h"
#include "ui/mixer/CMixerView.h"
#include "ui/mixer/CQuickEditBox.h"
#include "ui/palettes/CMixerTools.h"

#include <gtest/gtest.h>

namespace
{
    class MixerScenariosTest : public ProgramFixture
    {
    protected:
        // The pointer moved to a point of a component, pressed, moved to a
        // second point (the same for a click) and released, through the
        // window's peer.
        static void Drag (juce::Component& component, juce::Point<int> from, juce::Point<int> to)
        {
            auto* peer = gMainWindow->getPeer();
            ASSERT_NE (peer, nullptr);
            // The hand moves over the window: the points are taken where the
            // component stands at the press, even when it moves with the drag.
            const auto origin = peer->getComponent().getLocalPoint (&component, juce::Point<int>());
            const auto at = [origin] (juce::Point<int> p) { return (origin + p).toFloat(); };
            // The pointer's state holds the button while it is down, as the
            // window system's does: a crossing event the window gets meanwhile
            // (a window mapped or unmapped under the pointer) then does not
            // end the drag.
            auto send = [peer] (juce::Point<float> p, juce::ModifierKeys mods) {
                juce::ModifierKeys::currentModifiers = juce::ModifierKeys::currentModifiers.withoutMouseButtons()
                                                            .withFlags (mods.getRawFlags() & juce::ModifierKeys::allMouseButtonModifiers);
                peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, p, mods,
                                        juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                                        juce::Time::currentTimeMillis());
                RunPostedMessages();
            };
            const auto left = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier);
            send (at (from), {});
            send (at (from), left);
            for (int step = 1; step <= 4; ++step)
                send (at (from + (to - from) * step / 4), left);
            send (at (to), {});
        }

        static void Click (juce::Component& component, juce::Point<int> at) { Drag (component, at, at); }

        // The mixer opened from its command (when it is not showing) and the
        // splitter dragged up, so that the strips show whole.
        void ShowMixer()
        {
            if (gMixerView == nullptr || ! gMixerView->isShowing())
            {
                ASSERT_TRUE (IsCommandEnabled (CMD_MIXER_VIEW));
                ASSERT_TRUE (Perform (CMD_MIXER_VIEW));
            }
            ASSERT_TRUE (RunLoopUntil ([] { return gMixerView != nullptr && gMixerView->isShowing(); }));
            CSplitter* splitter = FindSplitter (*gMainWindow);
            ASSERT_NE (splitter, nullptr);
            if (gMixerView->getHeight() < 430)
            {
                const auto middle = splitter->getLocalBounds().getCentre();
                Drag (*splitter, middle, middle - juce::Point<int> (0, 300));
                RunLoopUntil ([] { return gMixerView->getHeight() >= 430; });
            }
            gMixerView->Layout();
            RunPostedMessages();
            ASSERT_GE (gMixerView->getHeight(), 430);
        }

        // The rename call-out that is showing, or null.
        static CCallOutBox* RenameBox()
        {
            for (int i = 0; i < juce::Desktop::getInstance().getNumComponents(); ++i)
                if (auto* box = dynamic_cast<CCallOutBox*> (juce::Desktop::getInstance().getComponent (i)))
                    return box;
            return nullptr;
        }

        // The showing splitter under a component, or null.
        static CSplitter* FindSplitter (juce::Component& parent)
        {
            for (auto* child : parent.getChildren())
            {
                if (auto* splitter = dynamic_cast<CSplitter*> (child); splitter != nullptr && splitter->isShowing())
                    return splitter;
                if (auto* found = FindSplitter (*child))
                    return found;
            }
            return nullptr;
        }
    };
}

TEST_F (MixerScenariosTest, StripsDriveTheTracksAndTheEngine)
{
    ASSERT_TRUE (NewScoreFromTemplate ("String Quartet"));
    ShowMixer();
    if (HasFatalFailure())
        return;
    CScore& score = *Score();
    ASSERT_GE (score.GetNumTracks(), 1);
    CBusComponent& strip = gMixerView->m_trackStrips[0];
    ASSERT_TRUE (strip.isShowing());
    ASSERT_NE (strip.GetInsert(), nullptr) << "the new score's track has its bus in the engine";

    // Mute: the track is muted, the button lit, the score changed.
    Click (strip.m_muteBtn, strip.m_muteBtn.getLocalBounds().getCentre());
    EXPECT_NE (score.GetTrack (0)->m_flags & CTrack::MUTE, 0);
    EXPECT_TRUE (strip.m_muteBtn.getToggleState());
    EXPECT_TRUE (score.m_bModified);

    // The fader dragged up from its thumb: the bus record's volume, the
    // track's volume and the fader agree, above where they started.
    const int before = strip.GetInsert()->m_controllerValues[0];
    auto& fader = strip.m_gainFader;
    const int thumbY = static_cast<int> (fader.getPositionOfValue (fader.getValue()));
    Drag (fader, { fader.getWidth() / 2, thumbY }, { fader.getWidth() / 2, thumbY - 50 });
    const int after = strip.GetInsert()->m_controllerValues[0];
    EXPECT_GT (after, before);
    EXPECT_EQ (static_cast<int> (fader.getValue()), after);
    EXPECT_EQ (score.GetTrack (0)->m_voices[0].volume, after);

    // Two group buses from "+", then audio mode from the button's right half.
    CMixerInfo& info = *gMixerInfo;
    Click (info.m_addGroupButton, { 5, 5 });
    Click (info.m_addGroupButton, { 5, 5 });
    auto* graph = gAudioEngine->GetCurrentGraph();
    ASSERT_EQ (graph->m_groupInserts.size(), 2u);
    EXPECT_TRUE (gMixerView->m_groupStrips[1].isVisible());
    TestEnvironment::WritePictureBesideProgram (Screenshot(), "mixer-midi-mode.png");
    auto& mode = info.m_sectionButtons[3];
    Click (mode, { mode.getWidth() * 3 / 4, mode.getHeight() / 2 });
    EXPECT_FALSE (gMixerView->m_bMidiMode);
    EXPECT_TRUE (gMixerView->m_effectStrips[0].isVisible());

    // An effect bus muted with its strip's button.
    CBusComponent& effect = gMixerView->m_effectStrips[1];
    Click (effect.m_muteBtn, effect.m_muteBtn.getLocalBounds().getCentre());
    EXPECT_TRUE (graph->m_effectInserts[1].m_mute);
    TestEnvironment::WritePictureBesideProgram (Screenshot(), "mixer-audio-mode.png");

    // The mixer closed again from its command.
    ASSERT_TRUE (Perform (CMD_MIXER_VIEW));
    EXPECT_FALSE (gMixerView->isShowing());
}

// A new score from a template carries no mixer records and its tracks no
// volume of their own: each track's fader shows the volume the track is
// sent at, and its bus record holds the same value.
TEST_F (MixerScenariosTest, TemplateTracksShowTheVolumeTheyPlayAt)
{
    ASSERT_TRUE (NewScoreFromTemplate ("String Quartet"));
    ShowMixer();
    if (HasFatalFailure())
        return;
    CScore& score = *Score();
    ASSERT_EQ (score.GetNumTracks(), 4);
    for (int t = 0; t < score.GetNumTracks(); ++t)
    {
        CBusComponent& strip = gMixerView->m_trackStrips[(size_t) t];
        ASSERT_NE (strip.GetInsert(), nullptr) << t;
        EXPECT_EQ (score.GetTrack (t)->m_voices[0].volume, -1) << t;
        EXPECT_EQ (static_cast<int> (strip.m_gainFader.getValue()), CTrack::DEFAULT_SEND_VOLUME) << t;
        EXPECT_EQ (strip.GetInsert()->m_controllerValues[0], CTrack::DEFAULT_SEND_VOLUME) << t;
    }
}

// Two group buses added with "+", the second renamed in its name box, the
// score saved, closed and opened again: the mixer shows both groups with
// their names, and a track sent to the renamed group still names it as its
// output.
TEST_F (MixerScenariosTest, GroupBusesAndTheirNamesSurviveSaveAndReopen)
{
    ASSERT_TRUE (NewScoreFromTemplate ("String Quartet"));
    ShowMixer();
    if (HasFatalFailure())
        return;
    CMixerInfo& info = *gMixerInfo;
    Click (info.m_addGroupButton, { 5, 5 });
    Click (info.m_addGroupButton, { 5, 5 });
    ASSERT_EQ (gAudioEngine->GetCurrentGraph()->m_groupInserts.size(), 2u);
    gMixerView->Layout();
    RunPostedMessages();

    CBusComponent& group = gMixerView->m_groupStrips[1];
    ASSERT_TRUE (group.isShowing());
    Click (group, group.m_nameRect.getCentre());
    ASSERT_TRUE (RunLoopUntil ([] { return RenameBox() != nullptr; }));
    auto* editor = dynamic_cast<CQuickEditBox*> (RenameBox()->getChildComponent (0));
    ASSERT_NE (editor, nullptr);
    // The name typed over the old one in the call-out, as a person types it,
    // and Return.
    ASSERT_TRUE (ClickNow (*editor));
    EXPECT_TRUE (ScenarioKeys::TypeOver (*RenameBox(), "Low Strings"));
    EXPECT_TRUE (ScenarioKeys::Press (*RenameBox(), juce::KeyPress (juce::KeyPress::returnKey)));
    ASSERT_TRUE (RunLoopUntil ([] { return RenameBox() == nullptr; }));
    ASSERT_EQ (group.GetBusName(), "Low Strings");
    SetTrackBus (3, 1);
    ASSERT_EQ (Score()->GetTrack (3)->m_groupBus, 1);

    const juce::File file = m_root.getChildFile ("Mixer").getChildFile ("Groups.stvx");
    ASSERT_TRUE (file.getParentDirectory().createDirectory());
    ASSERT_TRUE (SaveAsCloseAndOpen (file));
    ShowMixer();
    if (HasFatalFailure())
        return;
    auto* graph = gAudioEngine->GetCurrentGraph();
    ASSERT_NE (graph, nullptr);
    ASSERT_EQ (graph->m_groupInserts.size(), 2u);
    EXPECT_EQ (graph->m_groupInserts[1].m_name, "Low Strings");
    EXPECT_EQ (gMixerView->m_groupStrips[0].GetBusName(), "Group Bus 1");
    EXPECT_EQ (gMixerView->m_groupStrips[1].GetBusName(), "Low Strings");
    EXPECT_TRUE (gMixerView->m_groupStrips[1].isShowing());
    EXPECT_FALSE (gMixerView->m_groupStrips[2].isVisible());
    EXPECT_EQ (Score()->GetTrack (3)->m_groupBus, 1);
    EXPECT_EQ (gMixerView->GetGroupName (1), "Low Strings");
}

// The mixer opened in the window as it comes, the lower pane far shorter
// than a strip: every strip stands whole inside the mixer's area (nothing
// above its top), the master strip beside them too, and the strips are
// reached by scrolling down: the last row of a track strip and of the
// master strip come into the window.
TEST_F (MixerScenariosTest, StripsInAShortPaneAreWholeAndScrolledTo)
{
    ASSERT_TRUE (NewScoreFromTemplate ("String Quartet"));
    ASSERT_TRUE (Perform (CMD_MIXER_VIEW));
    ASSERT_TRUE (RunLoopUntil ([] { return gMixerView != nullptr && gMixerView->isShowing(); }));
    RunPostedMessages();
    auto* viewport = gMixerView->m_viewport;
    ASSERT_NE (viewport, nullptr);
    ASSERT_LT (viewport->getHeight(), CBusComponent::STRIP_HEIGHT) << "the pane is short enough to show the fault";
    TestEnvironment::WritePictureBesideProgram (Screenshot(), "mixer-short-pane.png");

    CBusComponent& strip = gMixerView->m_trackStrips[0];
    CBusComponent& master = gMixerInfo->m_masterStrip;
    ASSERT_TRUE (strip.isShowing());
    EXPECT_GE (strip.getY(), 0) << "the strip's top lies inside the mixer view";
    EXPECT_LE (strip.getBottom(), gMixerView->getHeight());
    EXPECT_GE (master.getY(), 0) << "the master strip's top lies inside the info column";
    EXPECT_LE (master.getBottom(), gMixerInfo->getHeight());

    // The top rows show now; scrolling down to the end brings the strips'
    // bottoms into the window, the master strip's with them.
    const auto shown = [] (juce::Component& c, juce::Point<int> p) {
        auto* window = gMainWindow->getPeer() != nullptr ? &gMainWindow->getPeer()->getComponent() : nullptr;
        if (window == nullptr)
            return false;
        const auto at = window->getLocalPoint (&c, p);
        return window->getComponentAt (at) == &c || c.isParentOf (window->getComponentAt (at));
    };
    EXPECT_TRUE (shown (strip, { strip.getWidth() / 2, 2 }));
    EXPECT_TRUE (shown (master, { master.getWidth() / 2, 2 }));
    auto& bar = viewport->getVerticalScrollBar();
    ASSERT_TRUE (bar.isVisible()) << "the strips can be scrolled down to";
    bar.setCurrentRangeStart (bar.getMaximumRangeLimit());
    RunPostedMessages();
    EXPECT_TRUE (shown (strip, { strip.getWidth() / 2, strip.getHeight() - 3 }));
    EXPECT_TRUE (shown (master, { master.getWidth() / 2, master.getHeight() - 3 }));
    TestEnvironment::WritePictureBesideProgram (Screenshot(), "mixer-short-pane-scrolled.png");
}

// The fader of the current track's strip dragged with the mouse: the tool
// panel's mixer box shows the new volume at once.
TEST_F (MixerScenariosTest, ToolPanelVolumeFollowsTheFader)
{
    ASSERT_TRUE (NewScoreFromTemplate ("String Quartet"));
    ShowMixer();
    if (HasFatalFailure())
        return;
    ASSERT_NE (gMixerTools, nullptr);
    ASSERT_EQ (Score()->GetContext().m_track, 0);
    CBusComponent& strip = gMixerView->m_trackStrips[0];
    auto& fader = strip.m_gainFader;
    const int thumbY = static_cast<int> (fader.getPositionOfValue (fader.getValue()));
    Drag (fader, { fader.getWidth() / 2, thumbY }, { fader.getWidth() / 2, thumbY - 60 });
    const int volume = Score()->GetTrack (0)->m_voices[0].volume;
    ASSERT_GT (volume, CTrack::DEFAULT_SEND_VOLUME);
    EXPECT_EQ (static_cast<int> (gMixerTools->m_volume.getValue()), volume);
}

// A track put on a group bus reaches its row in the track list: each track
// of the score finds its own row of the main view's track list, a track of
// no shown score finds none, and the bus change repaints the row (the row
// shows nothing of the bus itself).
TEST_F (MixerScenariosTest, GroupBusChangeReachesTheTrackListRow)
{
    ASSERT_TRUE (NewScoreFromTemplate ("String Quartet"));
    ShowMixer();
    if (HasFatalFailure())
        return;
    Click (gMixerInfo->m_addGroupButton, { 5, 5 });
    ASSERT_EQ (gAudioEngine->GetCurrentGraph()->m_groupInserts.size(), 1u);
    CScore& score = *Score();
    CTrackList& list = gMainView->GetTrackViewContainer().m_list;
    for (int t = 0; t < score.GetNumTracks(); ++t)
        EXPECT_EQ (score.GetTrack (t)->GetTrackPanel(), &list.GetCell (t)) << "track " << t;
    const CTrack stray;
    EXPECT_EQ (stray.GetTrackPanel(), nullptr) << "a track of no shown score has no row";

    SetTrackBus (2, 0);
    EXPECT_EQ (score.GetTrack (2)->m_groupBus, 0);
    SetTrackBus (2, -1);
    EXPECT_EQ (score.GetTrack (2)->m_groupBus, -1);
}
