// The channel strip on a real score graph: what its controls and buttons
// send to the tracks and write to the buses, in MIDI and audio display, and
// what a strip without a bus refuses.

#include "audio/CAudioEngine.h"
#include "audio/CAudioProcessorGraph.h"
#include "audio/CInsert.h"
#include "audio/CMidiReceiver.h"
#include "audio/COutputProcessor.h"
#include "model/items/CTrack.h"
#include "model/score/CScore.h"
#include "support/CCaptureMidi.h"
#include "audio/PluginMenus.h"
#include "model/score/UndoCommands.h"
#include "support/CStubPluginInstance.h"
#include "support/LoopUntil.h"
#include "support/MixerFixture.h"
#include "support/MouseEvents.h"
#include "ui/controls/CCallOutBox.h"
#include "ui/mixer/CQuickEditBox.h"
#include "ui/palettes/ToolMenus.h"

#include <cmath>
#include <functional>

namespace
{
    class CBusComponentTest : public MixerFixture
    {
    protected:
        CBusComponent& Track (int t) { return m_view->m_trackStrips[(size_t) t]; }
        CBusComponent& Group (int g) { return m_view->m_groupStrips[(size_t) g]; }
        CBusComponent& Effect (int e) { return m_view->m_effectStrips[(size_t) e]; }

        void AudioMode()
        {
            m_view->m_bMidiMode = false;
            m_view->Layout();
        }

        // The strip painted once, which places its boxes.
        static juce::Image Paint (juce::Component& component)
        {
            juce::Image image (juce::Image::ARGB, component.getWidth(), component.getHeight(), true);
            juce::Graphics g (image);
            component.paintEntireComponent (g, true);
            return image;
        }

        // Whether any pixel of the area has the colour.
        static bool Shows (const juce::Image& image, juce::Rectangle<int> area, juce::Colour colour)
        {
            for (int y = area.getY(); y < area.getBottom(); ++y)
                for (int x = area.getX(); x < area.getRight(); ++x)
                    if (image.getPixelAt (x, y) == colour)
                        return true;
            return false;
        }

        // The rename call-out that is showing, or null.
        static CCallOutBox* RenameBox()
        {
            for (int i = 0; i < juce::Desktop::getInstance().getNumComponents(); ++i)
                if (auto* box = dynamic_cast<CCallOutBox*> (juce::Desktop::getInstance().getComponent (i)))
                    return box;
            return nullptr;
        }

        // A press on the button with the modifiers held, as the button keeps it.
        static void Press (CBusComponent& strip, CMuteBtn& button, juce::ModifierKeys mods = {})
        {
            button.m_pressMods = mods.getRawFlags();
            strip.buttonClicked (&button);
        }
    };
}

// A track strip past the score's tracks and a group strip past the graph's
// groups change nothing when their controls move or their buttons are
// pressed: no bus, no track, the score stays unmodified.
TEST_F (CBusComponentTest, AStripWithoutABusIgnoresEveryControl)
{
    CBusComponent& orphanTrack = Track (40);
    CBusComponent& orphanGroup = Group (5);
    for (CBusComponent* strip : { &orphanTrack, &orphanGroup })
    {
        ASSERT_EQ (strip->GetInsert(), nullptr);
        strip->m_bMidiDisplay = 1;
        strip->m_gainFader.setValue (12.0, juce::sendNotificationSync);
        strip->m_panKnob.setValue (3.0, juce::sendNotificationSync);
        strip->m_sends[0].setValue (50.0, juce::sendNotificationSync);
        Press (*strip, strip->m_muteBtn);
        Press (*strip, strip->m_soloBtn);
        EXPECT_FALSE (strip->m_muteBtn.getToggleState());
        EXPECT_FALSE (strip->m_soloBtn.getToggleState());
    }
    EXPECT_FALSE (m_score->m_bModified);
    for (int t = 0; t < 3; ++t)
        EXPECT_EQ (m_score->GetTrack (t)->m_flags & (CTrack::MUTE | CTrack::SOLO), 0) << t;
}

// In MIDI display a send knob turned to -1 stores -1 ("not set") on every
// voice of the track, while the bus record keeps 0 and the knob shows 0.
TEST_F (CBusComponentTest, ASendAtItsLowestTurnsTheControllerOffAndShowsZero)
{
    CBusComponent& strip = Track (1);
    ASSERT_TRUE (strip.m_bMidiDisplay);
    strip.m_sends[0].setValue (40.0, juce::sendNotificationSync);
    EXPECT_EQ (m_score->GetTrack (1)->m_voices[3].reverb, 40);
    strip.m_sends[0].setValue (-1.0, juce::sendNotificationSync);

    EXPECT_EQ (m_score->GetTrack (1)->m_voices[0].reverb, -1);
    EXPECT_EQ (m_score->GetTrack (1)->m_voices[7].reverb, -1);
    EXPECT_EQ (TrackBus (1).m_controllerValues[2], 0);
    EXPECT_EQ (strip.m_sends[0].getValue(), 0.0);
    EXPECT_TRUE (m_score->m_bModified);
}

// A group strip's fader in MIDI display sends controller 7 on the channel
// of each track routed to the group, and on no other.
TEST_F (CBusComponentTest, AGroupFaderSendsVolumeToItsTracksOnly)
{
    ASSERT_EQ (gAudioEngine->AddGroupBus(), 0);
    m_score->GetTrack (0)->m_groupBus = 0;
    m_score->GetTrack (2)->m_groupBus = 0;
    m_view->Layout();
    CCaptureMidi capture;

    Group (0).m_gainFader.setValue (77.0, juce::sendNotificationSync);

    std::vector<int> channels;
    for (const auto& sent : capture.WithStatus (0xB0, true))
        if (sent.bytes[1] == 7)
        {
            EXPECT_EQ (sent.bytes[2], 77);
            channels.push_back (sent.bytes[0] & 15);
        }
    std::sort (channels.begin(), channels.end());
    channels.erase (std::unique (channels.begin(), channels.end()), channels.end());
    EXPECT_EQ (channels, (std::vector<int> { 0, 2 }));
    EXPECT_EQ (m_score->GetTrack (2)->m_voices[0].volume, 77);
    EXPECT_NE (m_score->GetTrack (1)->m_voices[0].volume, 77);
}

// Mute on a track strip mutes that track; with Alt held it mutes every
// track, and the strips light mute from the play state.
TEST_F (CBusComponentTest, AltOnATrackMuteMutesEveryTrack)
{
    Press (Track (1), Track (1).m_muteBtn);
    EXPECT_NE (m_score->GetTrack (1)->m_flags & CTrack::MUTE, 0);
    EXPECT_EQ (m_score->GetTrack (0)->m_flags & CTrack::MUTE, 0);
    EXPECT_TRUE (Track (1).m_muteBtn.getToggleState());

    Press (Track (0), Track (0).m_muteBtn, juce::ModifierKeys::altModifier);
    for (int t = 0; t < 3; ++t)
    {
        EXPECT_NE (m_score->GetTrack (t)->m_flags & CTrack::MUTE, 0) << t;
        EXPECT_TRUE (Track (t).m_muteBtn.getToggleState()) << t;
    }
}

// Solo pressed on a muted effect strip lights solo, puts mute out and lets
// the bus's output processor run again.
TEST_F (CBusComponentTest, SoloOnAMutedEffectStripMakesItAudible)
{
    AudioMode();
    CBusComponent& strip = Effect (0);
    CInsert* bus = strip.GetInsert();
    ASSERT_NE (bus, nullptr);
    auto* output = gAudioEngine->GetNodeProcessor (bus->m_outputNode);
    ASSERT_NE (output, nullptr);

    Press (strip, strip.m_muteBtn);
    EXPECT_TRUE (bus->m_mute);
    EXPECT_TRUE (output->isSuspended());

    Press (strip, strip.m_soloBtn);
    EXPECT_TRUE (strip.m_soloBtn.getToggleState());
    EXPECT_FALSE (strip.m_muteBtn.getToggleState());
    EXPECT_FALSE (bus->m_mute);
    EXPECT_FALSE (output->isSuspended());
}

// Two tracks on one instrument and output pair: in audio mode the second
// strip's controls are off and its bus muted (the sound is heard once); in
// MIDI mode its controls work but the bus stays muted.
TEST_F (CBusComponentTest, ASecondTrackOnTheSameInstrumentIsMuted)
{
    GiveInstrument (1, GiveInstrument (0));

    struct TCase
    {
        bool midi;
        bool enabled;
    };
    for (const TCase c : { TCase { false, false }, TCase { true, true } })
    {
        m_view->m_bMidiMode = c.midi;
        m_view->Layout();
        CBusComponent& strip = Track (1);
        EXPECT_EQ (strip.m_panKnob.isEnabled(), c.enabled) << c.midi;
        EXPECT_EQ (strip.m_gainFader.isEnabled(), c.enabled) << c.midi;
        EXPECT_EQ (strip.m_effectsPane.isEnabled(), c.enabled) << c.midi;
        EXPECT_EQ (strip.m_sends[3].isEnabled(), c.enabled) << c.midi;
        EXPECT_TRUE (TrackBus (1).m_mute) << c.midi;
        EXPECT_TRUE (strip.m_bBusMuted) << c.midi;
        EXPECT_FALSE (TrackBus (0).m_mute) << c.midi;
        EXPECT_TRUE (Track (0).m_gainFader.isEnabled()) << c.midi;
    }
}

// The send knobs' names and ranges follow the display of track and group
// strips.
TEST_F (CBusComponentTest, TheDisplayChangesTheSendNamesAndRanges)
{
    ASSERT_EQ (gAudioEngine->AddGroupBus(), 0);
    GiveInstrument (0);
    struct TCase
    {
        bool midi;
        const char* names[4];
        double low, high;
    };
    const TCase cases[] = {
        { true, { "Reverb", "Chorus", "Modulation", "Expression" }, -1.0, 127.0 },
        { false, { "Send 1", "Send 2", "Send 3", "Send 4" }, 0.0, 1.0 },
    };
    for (const auto& c : cases)
    {
        m_view->m_bMidiMode = c.midi;
        m_view->Layout();
        for (CBusComponent* strip : { &Track (0), &Group (0) })
            for (int i = 0; i < 4; ++i)
            {
                const auto& send = strip->m_sends[(size_t) i];
                EXPECT_EQ (send.getName(), c.names[i]) << c.midi << i;
                EXPECT_EQ (send.getMinimum(), c.low) << c.midi << i;
                EXPECT_EQ (send.getMaximum(), c.high) << c.midi << i;
            }
    }
}

// In audio mode the fader drives the track bus's output processor: at half
// the processor's gain is 0.5 and the rendered tone is quieter by exactly
// the change of its level.
TEST_F (CBusComponentTest, AnAudioFaderAtHalfQuietsWhatIsHeard)
{
    GiveInstrument (0);
    for (int t = 1; t < 3; ++t)
        TrackBus (t).SetMute (true);
    AudioMode();
    CBusComponent& strip = Track (0);
    ASSERT_FALSE (strip.m_bMidiDisplay);
    ASSERT_NEAR (strip.m_gainFader.getValue(), 0.81, 1e-6);

    RenderPeak();
    const float before = RenderPeak();
    ASSERT_GT (before, 0.0f);
    strip.m_gainFader.setValue (0.5, juce::sendNotificationSync);
    EXPECT_FLOAT_EQ (TrackBus (0).GetGain(), 0.5f);
    RenderPeak();
    const float after = RenderPeak();

    const double expected = std::pow (10.0, (COutputProcessor::GainToDecibels (0.5f) - COutputProcessor::GainToDecibels (0.81f)) / 20.0);
    EXPECT_NEAR (after / before, expected, 1e-3);
    EXPECT_LT (after, before);
}

// The source box names the output pair that feeds a track bus.
TEST_F (CBusComponentTest, TheSourceBoxNamesTheOutputPair)
{
    const std::pair<int, const char*> cases[] = { { 0, "Bus 1/2" }, { 1, "Bus 1/2" }, { 2, "Bus 3/4" }, { 3, "Bus 3/4" } };
    for (const auto& [channel, text] : cases)
        EXPECT_EQ (CBusComponent::SourceText (channel), text) << channel;
}

// The dB scale's labels sit at their fractions of the fader's travel and
// the last at its bottom; the MIDI scale has nine marks up from 12 pixels
// above the bottom, the top one "127".
TEST_F (CBusComponentTest, TheFaderScalesMarkTheirValues)
{
    const juce::Rectangle<int> fader (19, 224, 40, 145);
    const auto db = CBusComponent::DbScaleMarks (fader);
    const int y0 = 234, h = 125;
    const std::vector<std::pair<juce::String, int>> expected = {
        { "6", y0 }, { "0", y0 + 22 }, { "-6", y0 + 45 }, { "-12", y0 + 62 }, { "-18", y0 + 75 },
        { "-24", y0 + 87 }, { "-36", y0 + 106 }, { juce::String ("-") + juce::String (juce::CharPointer_UTF8 ("\xe2\x88\x9e")), y0 + h - 2 },
    };
    ASSERT_EQ (db.size(), expected.size());
    for (size_t i = 0; i < db.size(); ++i)
    {
        EXPECT_EQ (db[i].text, expected[i].first) << i;
        EXPECT_EQ (db[i].y, expected[i].second) << i;
    }
    const auto midi = CBusComponent::MidiScaleMarks (fader);
    ASSERT_EQ (midi.size(), 9u);
    EXPECT_EQ (midi.front().text, "0");
    EXPECT_EQ (midi.front().y, 224 + 145 - 12);
    EXPECT_EQ (midi[4].text, "64");
    EXPECT_EQ (midi.back().text, "127");
    EXPECT_EQ (midi.back().y, static_cast<int> (224 + 145 - 12 - 8 * 145 / 9.5));
}

// A group's name is drawn green-yellow in its box; lit mute and solo
// buttons run from light yellow to yellow and from light green to lime.
TEST_F (CBusComponentTest, NamesAndButtonsTakeTheirColours)
{
    ASSERT_EQ (gAudioEngine->AddGroupBus(), 0);
    m_view->Layout();
    const auto strip = Paint (Group (0));
    EXPECT_TRUE (Shows (strip, Group (0).m_nameRect, juce::Colour (0xffadff2f)));
    EXPECT_EQ (Group (0).m_nameRect, juce::Rectangle<int> (4, 404 - 4 - 32, 72, 15));

    struct TCase
    {
        bool mute;
        juce::uint32 top, bottom;
    };
    for (const TCase c : { TCase { true, 0xffffffe0, 0xffffff00 }, TCase { false, 0xff90ee90, 0xff32cd32 } })
    {
        const auto [top, bottom] = CMuteBtn::FaceColours (c.mute, true);
        EXPECT_EQ (top, juce::Colour (c.top)) << c.mute;
        EXPECT_EQ (bottom, juce::Colour (c.bottom)) << c.mute;
        CMuteBtn button (c.mute);
        button.setSize (18, 18);
        button.setToggleState (true, juce::dontSendNotification);
        const auto face = Paint (button);
        const auto near = [] (juce::Colour a, juce::Colour b) {
            return std::abs (a.getRed() - b.getRed()) + std::abs (a.getGreen() - b.getGreen()) + std::abs (a.getBlue() - b.getBlue()) < 40;
        };
        EXPECT_TRUE (near (face.getPixelAt (9, 2), top)) << c.mute;
        EXPECT_TRUE (near (face.getPixelAt (9, 16), bottom)) << c.mute;
    }
}

// A Ctrl press and release on one strip files nothing; on an effect or
// the master strip a Ctrl press starts no outline at all.
TEST_F (CBusComponentTest, ACtrlClickDuplicatesNothing)
{
    const int filed = m_score->GetUndoIndex();
    const auto ctrl = juce::ModifierKeys (juce::ModifierKeys::ctrlModifier | juce::ModifierKeys::leftButtonModifier);
    const int children = m_view->getNumChildComponents();
    Track (0).mouseDown (MouseEvents::At (Track (0), { 40, 150 }, ctrl));
    EXPECT_EQ (m_view->getNumChildComponents(), children + 1) << "the outline follows the mouse";
    Track (0).mouseUp (MouseEvents::At (Track (0), { 40, 150 }, ctrl));
    EXPECT_EQ (m_score->GetUndoIndex(), filed);
    EXPECT_EQ (m_view->getNumChildComponents(), children);

    AudioMode();
    for (CBusComponent* strip : { &Effect (0), &m_info->m_masterStrip })
    {
        const int before = m_view->getNumChildComponents();
        strip->mouseDown (MouseEvents::At (*strip, { 40, 150 }, ctrl));
        EXPECT_EQ (m_view->getNumChildComponents(), before);
        strip->mouseUp (MouseEvents::At (*strip, { 40, 150 }, ctrl));
    }
    EXPECT_EQ (m_score->GetUndoIndex(), filed);
}

// Track strip 0 dropped with Ctrl on strip 1: track 1 plays track 0's
// instrument, the effect is copied as a new node of the same kind and the
// output group comes along; one undo gives track 1's bus and strip back.
TEST_F (CBusComponentTest, DroppingAStripCopiesItsSoundAndEffects)
{
    const int tone = GiveInstrument (0);
    TrackBus (0).SetEffect (0, 2000);
    const int reverb = TrackBus (0).m_effects[0];
    ASSERT_GT (reverb, 0);
    Track (0).m_outputGroup = 2;
    const CInsert saved = TrackBus (1);
    const int filed = m_score->GetUndoIndex();

    const auto ctrl = juce::ModifierKeys (juce::ModifierKeys::ctrlModifier | juce::ModifierKeys::leftButtonModifier);
    Track (0).mouseDown (MouseEvents::At (Track (0), { 40, 150 }, ctrl));
    Track (0).mouseDrag (MouseEvents::At (Track (0), { 120, 150 }, ctrl, 1, juce::Point<int> (40, 150)));
    Track (0).mouseUp (MouseEvents::At (Track (0), { 120, 150 }, ctrl, 1, juce::Point<int> (40, 150)));

    ASSERT_EQ (m_score->GetUndoIndex(), filed + 1);
    const CInsert& target = TrackBus (1);
    EXPECT_NE (std::find (target.m_sources.begin(), target.m_sources.end(), tone), target.m_sources.end());
    EXPECT_EQ (m_score->GetTrack (1)->m_voices[0].deviceId, 3000 + tone);
    const int copy = target.m_effects[0];
    EXPECT_GT (copy, 0);
    EXPECT_NE (copy, reverb);
    EXPECT_EQ (gAudioEngine->GetAudioNodeName (copy), gAudioEngine->GetAudioNodeName (reverb));
    EXPECT_EQ (Track (1).m_outputGroup, 2);

    UndoTask();
    EXPECT_EQ (TrackBus (1).m_effects, saved.m_effects);
    EXPECT_EQ (TrackBus (1).m_name, saved.m_name);
    EXPECT_EQ (Track (1).m_outputGroup, -1);
}

// A single click on a slot's name shows the slot menu 250 ms later; a
// double click opens the effect's window and no menu. The square of an
// empty slot inverts its bypass and stays grey.
TEST_F (CBusComponentTest, EffectSlotsAnswerClicksAndDoubleClicks)
{
    GiveInstrument (0);
    TrackBus (0).SetEffect (0, 2000);
    AudioMode();
    CBusComponent& strip = Track (0);
    auto& pane = strip.m_effectsPane;
    int menus = 0, windows = 0;
    gPluginMenuLinks.showMenu = [&menus] (const juce::PopupMenu&, juce::Component*) { ++menus; return 0; };
    gAudioEngineLinks.showPluginWindow = [&windows] (juce::AudioProcessorGraph::Node*, const juce::String&) {
        ++windows;
        return nullptr;
    };

    pane.mouseUp (MouseEvents::At (pane, { 30, 5 }));
    EXPECT_EQ (menus, 0);
    LoopUntil::Holds ([&menus] { return menus > 0; });
    EXPECT_EQ (menus, 1);

    // The double click's second release drops the menu the first one
    // would have shown: nothing is left waiting to show it.
    pane.mouseUp (MouseEvents::At (pane, { 30, 5 }));
    pane.mouseUp (MouseEvents::At (pane, { 30, 5 }, {}, 2));
    EXPECT_FALSE (strip.isTimerRunning()) << "the double click takes back the single click's menu";
    EXPECT_EQ (menus, 1);
    EXPECT_EQ (windows, 1);

    ASSERT_FALSE (TrackBus (0).m_effectBypass[1]);
    pane.mouseUp (MouseEvents::At (pane, { 5, 1 + 13 + 5 }));
    EXPECT_TRUE (TrackBus (0).m_effectBypass[1]);
    pane.mouseUp (MouseEvents::At (pane, { 5, 1 + 13 + 5 }));
    EXPECT_FALSE (TrackBus (0).m_effectBypass[1]);
    const auto image = Paint (pane);
    EXPECT_EQ (image.getPixelAt (6, 1 + 13 + 6), juce::Colours::grey);
    EXPECT_EQ (image.getPixelAt (6, 1 + 6), juce::Colour (0xff4dc3ea)) << "the reverb's square is lit";
}

// In MIDI mode a release on a track's effects pane opens the track's port
// menu: an instrument without MIDI inputs puts every voice on port 0 at once.
TEST_F (CBusComponentTest, InMidiModeTheEffectsPaneChoosesThePort)
{
    GiveInstrument (0);
    for (auto& voice : m_score->GetTrack (0)->m_voices)
        voice.port = 5;
    m_view->Layout();
    Track (0).m_effectsPane.mouseUp (MouseEvents::At (Track (0).m_effectsPane, { 30, 5 }));
    EXPECT_EQ (m_score->GetTrack (0)->m_voices[0].port, 0);
    EXPECT_EQ (m_score->GetTrack (0)->m_voices[7].port, 0);
}

// A group renamed in its call-out: Escape keeps the old name, Return stores
// the new one in the bus record and marks the score changed.
TEST_F (CBusComponentTest, AGroupIsRenamedInPlace)
{
    ASSERT_EQ (gAudioEngine->AddGroupBus(), 0);
    m_view->Layout();
    CBusComponent& strip = Group (0);
    Paint (strip);
    const auto at = strip.m_nameRect.getCentre();

    struct TCase
    {
        int key;
        const char* name;
        bool modified;
    };
    for (const TCase c : { TCase { juce::KeyPress::escapeKey, "Group Bus 1", false }, TCase { juce::KeyPress::returnKey, "Winds", true } })
    {
        strip.mouseDown (MouseEvents::At (strip, at, juce::ModifierKeys::leftButtonModifier));
        CCallOutBox* box = RenameBox();
        ASSERT_NE (box, nullptr);
        auto* editor = dynamic_cast<CQuickEditBox*> (box->getChildComponent (0));
        ASSERT_NE (editor, nullptr);
        EXPECT_EQ (editor->getText(), "Group Bus 1");
        editor->setText ("Winds");
        editor->keyPressed (juce::KeyPress (c.key));
        LoopUntil::Holds ([] { return RenameBox() == nullptr; });
        EXPECT_EQ (RenameBox(), nullptr);
        EXPECT_EQ (strip.GetBusName(), c.name) << c.key;
        EXPECT_EQ (m_score->m_bModified, c.modified) << c.key;
    }
    EXPECT_EQ (m_graph->m_groupInserts[0].m_name, "Winds");
}

// The fader's thumb stays within the fader and clear of the meter, which
// overlaps the fader's right edge: moving the fader from its bottom to its
// top changes pixels only inside the fader and outside the meter, in
// normal and narrow strips.
TEST_F (CBusComponentTest, TheFaderThumbStaysClearOfTheMeter)
{
    for (const int width : { 80, 50 })
    {
        CBusComponent& strip = Track (0);
        strip.setSize (width, CBusComponent::STRIP_HEIGHT);
        ASSERT_TRUE (strip.m_bMidiDisplay);
        strip.m_gainFader.setValue (0.0, juce::dontSendNotification);
        const juce::Image low = Paint (strip);
        strip.m_gainFader.setValue (127.0, juce::dontSendNotification);
        const juce::Image high = Paint (strip);
        const juce::Rectangle<int> fader = strip.m_gainFader.getBounds();
        const juce::Rectangle<int> meter = strip.m_meter.getBounds();
        int changed = 0;
        for (int y = 0; y < low.getHeight(); ++y)
            for (int x = 0; x < low.getWidth(); ++x)
                if (low.getPixelAt (x, y) != high.getPixelAt (x, y))
                {
                    ++changed;
                    ASSERT_TRUE (fader.contains (x, y) && ! meter.contains (x, y))
                        << width << ": the thumb reaches (" << x << ", " << y << ")";
                }
        EXPECT_GT (changed, 100) << width << ": the thumb is drawn";
    }
}

// An instrument with MIDI inputs: a release on the track's effects pane in
// MIDI mode runs the port menu with its inputs, the track's port ticked,
// and the chosen input becomes every voice's port; dismissing it changes
// nothing.
TEST_F (CBusComponentTest, ThePortMenuListsTheInstrumentsMidiInputs)
{
    class CTwoInputInstrument : public CStubPluginInstance, public CMidiReceiver
    {
    public:
        CTwoInputInstrument() : CStubPluginInstance ("Two Inputs") {}
        int getNumMidiInputBuses() override { return 2; }
        juce::String getMidiInputBusName (int bus) override { return bus == 0 ? "Keys" : "Pads"; }
    };
    GiveInstrument (0, gAudioEngine->AddNode (std::make_unique<CTwoInputInstrument>()));
    m_score->GetTrack (0)->SetVoicePorts (0);
    m_view->Layout();

    struct TCase
    {
        int answer;
        int port;
    };
    for (const TCase c : { TCase { 2, 1 }, TCase { 0, 1 }, TCase { 1, 0 } })
    {
        std::vector<juce::String> items;
        gToolMenuLinks.showMenu = [&items, c] (const juce::PopupMenu& menu) {
            for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
                items.push_back (it.getItem().text + (it.getItem().isTicked ? "*" : ""));
            return c.answer;
        };
        const int before = m_score->GetTrack (0)->GetVoicePort (0);
        Track (0).m_effectsPane.mouseUp (MouseEvents::At (Track (0).m_effectsPane, { 30, 5 }));
        // The engine's port names: the plug-in's name and the input's.
        const std::vector<juce::String> expected = { before == 0 ? "Two Inputs Keys*" : "Two Inputs Keys",
                                                     before == 1 ? "Two Inputs Pads*" : "Two Inputs Pads" };
        EXPECT_EQ (items, expected) << c.answer;
        for (int v = 0; v < CTrack::NUM_VOICES; ++v)
            EXPECT_EQ (m_score->GetTrack (0)->GetVoicePort (v), c.port) << c.answer << " voice " << v;
    }
}
