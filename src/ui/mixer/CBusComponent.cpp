/*
 * Draws and runs one mixer strip, whose controls act on an audio insert, on MIDI controllers, or
 * on both. The insert is looked up afresh through GetInsert for each action and not kept, since
 * the current graph can change between calls; a null result makes the action do nothing. Changes
 * made by hand go to the insert or through the track operations, while values pushed in from
 * outside are set without notification so they don't come back as edits. Painting also records the
 * rectangles that the mouse code tests, and dragging with Ctrl copies a strip's settings to
 * another through an outline shared by the strips.
 */
#include "ui/mixer/CBusComponent.h"

#include "audio/CAudioEngine.h"
#include "audio/CAudioProcessorGraph.h"
#include "audio/CInsert.h"
#include "audio/PluginMenus.h"
#include "commands/CommandLinks.h"
#include "commands/CurrentScore.h"
#include "commands/TrackMixerOps.h"
#include "devices/DevicePortLinks.h"
#include "devices/TrackPortBinding.h"
#include "model/items/CTrack.h"
#include "model/items/CTrackNames.h"
#include "model/score/CScore.h"
#include "prefs/TPrefs.h"
#include "render/Palette.h"
#include "tasks/edit/CDragBusTask.h"
#include "ui/controls/CBusOutline.h"
#include "ui/controls/CCallOutBox.h"
#include "ui/mixer/CMixerView.h"
#include "ui/mixer/CQuickEditBox.h"
#include "ui/palettes/ToolMenus.h"

#include <cmath>

// The slot waits here between the click that starts the timer and the menu that the timer opens.
int gPendingEffectSlot = 0;

namespace
{
    const char* const MIDI_SEND_NAMES[CBusComponent::NUM_SENDS] = { "Reverb", "Chorus", "Modulation", "Expression" };
    // Runs parallel to the names above: send i is labelled by one and sends the controller in the
    // other, so both must keep the same order.
    const int SEND_CONTROLLERS[CBusComponent::NUM_SENDS] = { 91, 93, 1, 11 };

    // The index of a controller number among the record's controller values.
    int ControllerSlot (const CInsert& bus, int controller)
    {
        // The first match wins; -1 means the record doesn't carry this controller, and callers
        // must test for it before indexing.
        for (int i = 0; i < CInsert::NUM_CONTROLLERS; ++i)
            if (bus.m_controllerNumbers[(size_t) i] == controller)
                return i;
        return -1;
    }

    juce::Colour Bus (int n)
    {
        // Colours are numbered from 1, so Bus (3) reads busC[2].
        return juce::Colour (gPrefs.m_theme.busC[(size_t) (n - 1)]);
    }

    // The outline of a strip being dragged with Ctrl held, or null.
    std::unique_ptr<CBusOutline> gDraggedOutline;
}

// The controls made and set up; the send knobs wait for the bus type.
CBusComponent::CBusComponent()
{
    m_panKnob.setRange (0.0, 127.0, 1.0);
    m_panKnob.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
    m_panKnob.setMouseDragSensitivity (100);
    // The knob sweeps 1.6 pi, or 288 degrees, centred on 2 pi, so its middle value points straight
    // up.
    m_panKnob.setRotaryParameters (1.2f * juce::MathConstants<float>::pi, 2.8f * juce::MathConstants<float>::pi, false);
    m_panKnob.setTextBoxStyle (juce::Slider::NoTextBox, false, 70, 20);
    m_panKnob.m_bCentred = true;
    m_panKnob.addListener (this);
    m_gainFader.setSliderStyle (juce::Slider::LinearVertical);
    m_gainFader.Init (this, {}, 0);
    m_gainFader.setTextValueSuffix ({});
    m_gainFader.SetDefaultValue (0.81);

    m_muteBtn.setTooltip ("Click to mute");
    m_soloBtn.setTooltip ("Click to solo");
    m_panKnob.setTooltip ("Drag knob to pan");
    m_gainFader.setTooltip ("Drag to set gain");
    m_meter.setTooltip ("Displays output volume");
    for (auto& send : m_sends)
        send.setTooltip ("Drag to set send amount");

    m_muteBtn.addListener (this);
    m_soloBtn.addListener (this);
    addAndMakeVisible (m_gainFader);
    addAndMakeVisible (m_panKnob);
    addAndMakeVisible (m_muteBtn);
    addAndMakeVisible (m_soloBtn);
    addAndMakeVisible (m_meter);
    addAndMakeVisible (m_effectsPane);
    // Clicks on the meter fall through to the strip beneath.
    m_meter.setInterceptsMouseClicks (false, false);
}

// The timer stops; the controls go with the members.
CBusComponent::~CBusComponent()
{
    stopTimer();
    // The outline is shared between strips, so one that still has a parent may belong to another
    // strip's drag and is left alone.
    if (gDraggedOutline != nullptr && gDraggedOutline->getParentComponent() == nullptr)
        gDraggedOutline.reset();
}

// Whether the mixer works in MIDI mode (its start mode without a view).
bool CBusComponent::InMidiMode() const
{
    return gMixerView == nullptr || gMixerView->m_bMidiMode;
}

// Both modified flags of the main score.
void CBusComponent::MarkModified()
{
    if (gMainScore != nullptr)
    {
        gMainScore->m_bModified = true;
        gMainScore->m_bAutoSaveDirty = true;
    }
}

// See the header.
CInsert* CBusComponent::GetInsert() const
{
    if (gAudioEngine == nullptr || gAudioEngine->GetCurrentGraph() == nullptr)
        return nullptr;
    auto* graph = gAudioEngine->GetCurrentGraph();

    if (m_busType == BUS_TRACK)
    {
        // A track's bus index names a record of its own score's graph: while
        // another graph is current (a score being opened) it names none.
        if (gMainScore == nullptr || gAudioEngine->GetScoreGraph (gMainScore->m_graphIndex) != graph)
            return nullptr;
        // A bus index of -1 makes the strip follow the score's current track.
        const int index = m_busIndex == -1 ? gMainScore->GetContext().m_track : m_busIndex;
        const CTrack* track = gMainScore->GetTrack (index);
        // The insert is found by the track's engine index, not by its place in the score; the two
        // may differ, and an index outside the graph's list gives null.
        if (track == nullptr || ! juce::isPositiveAndBelow (track->m_engineTrackIndex, (int) graph->m_trackInserts.size()))
            return nullptr;
        return &graph->m_trackInserts[(size_t) track->m_engineTrackIndex];
    }

    if (m_busType == BUS_MASTER)
        return &graph->m_masterInsert;
    if (m_busIndex < 0)
        return nullptr;
    return graph->GetInsert (m_busType, m_busIndex);
}

// See the header.
void CBusComponent::SetBusType (int type)
{
    m_busType = type;
    if (type == BUS_MASTER)
    {
        m_soloBtn.setVisible (false);
        return;
    }
    // Effect strips return before the loop, so their send knobs are never added or listened to
    // here.
    if (type == BUS_EFFECT)
        return;
    for (auto& send : m_sends)
    {
        addAndMakeVisible (send);
        // Removing first keeps a single registration when the type is set again.
        send.removeListener (this);
        send.addListener (this);
    }
    UpdateSendLabels();
}

// See the header.
void CBusComponent::SetDisplayMode (bool noAudio)
{
    m_bNoAudio = noAudio ? 1 : 0;
    // Only track and group strips have sends; the same test guards the send code in
    // UpdateControls.
    const bool sends = m_busType == BUS_TRACK || m_busType == BUS_GROUP;
    for (auto& send : m_sends)
        send.setVisible (sends);
    if (sends)
        UpdateSendLabels();
}

// See the header.
void CBusComponent::UpdateSendLabels()
{
    for (int i = 0; i < NUM_SENDS; ++i)
    {
        auto& send = m_sends[(size_t) i];
        if (m_bMidiDisplay)
        {
            // The range reaches one step below the controller values 0-127, and that -1 is also
            // the default.
            send.setName (MIDI_SEND_NAMES[i]);
            send.setRange (-1.0, 127.0, 1.0);
            send.SetDefaultValue (-1.0);
        }
        else
        {
            send.setName ("Send " + juce::String (i + 1));
            send.setRange (0.0, 1.0, 0.01);
            send.SetDefaultValue (0.0);
        }
        send.repaint();
    }
}

// See the header.
void CBusComponent::UpdateControls()
{
    // Without an insert the controls keep what they last showed.
    CInsert* bus = GetInsert();
    if (bus == nullptr)
        return;

    const bool sends = m_busType == BUS_TRACK || m_busType == BUS_GROUP;
    if (m_bMidiDisplay && sends)
    {
        // The ranges come before the values because a JUCE slider clamps what it is given: 96 set
        // while the range was still 0-1 would end up as 1.
        m_panKnob.setRange (0.0, 127.0, 1.0);
        m_panKnob.setDoubleClickReturnValue (true, 64.0);
        m_gainFader.setRange (0.0, 127.0, 1.0);
        m_gainFader.SetDefaultValue (96.0);
        // Slots 0 and 1 of the record are read directly as fader and pan; the sends below are
        // looked up by controller number instead.
        m_gainFader.setValue (bus->m_controllerValues[0], juce::dontSendNotification);
        m_panKnob.setValue (bus->m_controllerValues[1], juce::dontSendNotification);
        for (int i = 0; i < NUM_SENDS; ++i)
        {
            auto& send = m_sends[(size_t) i];
            send.setRange (-1.0, 127.0, 1.0);
            send.SetDefaultValue (-1.0);
            const int slot = ControllerSlot (*bus, SEND_CONTROLLERS[i]);
            // A controller the record doesn't carry shows as 0, not as the default -1.
            send.setValue (slot >= 0 ? bus->m_controllerValues[(size_t) slot] : 0, juce::dontSendNotification);
            // With audio off, a send that has a node is also turned down to 0, so this refresh
            // changes the insert as well as the knobs.
            if (m_bNoAudio && bus->m_sends[(size_t) i] != -1)
                bus->SetSendLevel (i, 0.0f);
        }
    }
    else
    {
        m_panKnob.setRange (0.0, 1.0, 0.01);
        m_panKnob.setDoubleClickReturnValue (true, 0.5);
        m_gainFader.setRange (0.0, 1.0, 0.01);
        m_gainFader.SetDefaultValue (0.81);
        m_gainFader.setValue (bus->GetGain(), juce::dontSendNotification);
        m_panKnob.setValue (bus->GetPan(), juce::dontSendNotification);
        // The insert's own mute is kept apart from m_bMute, which the button shows: this one only
        // lightens the strip's background in paint.
        m_bBusMuted = bus->m_mute ? 1 : 0;
        m_muteBtn.setToggleState (m_bMute != 0, juce::dontSendNotification);
        m_soloBtn.setToggleState (m_bSolo != 0, juce::dontSendNotification);
        if (sends)
            for (int i = 0; i < NUM_SENDS; ++i)
            {
                auto& send = m_sends[(size_t) i];
                send.setRange (0.0, 1.0, 0.01);
                send.SetDefaultValue (0.0);
                send.setValue (bus->GetSendLevel (i), juce::dontSendNotification);
                send.repaint();
            }
    }
    repaint();
}

// See the header.
void CBusComponent::sliderValueChanged (juce::Slider* slider)
{
    CInsert* bus = GetInsert();
    if (bus == nullptr || gMainScore == nullptr)
        return;
    // Marked before the control is identified, so a slider that matches none below still counts as
    // a change.
    MarkModified();

    // Stays -1 when the slider is the fader or the pan knob.
    int send = -1;
    for (int i = 0; i < NUM_SENDS; ++i)
        if (slider == &m_sends[(size_t) i])
            send = i;

    // In the MIDI display a move becomes a controller value and returns before the audio part, so
    // the gain, pan and send levels stay as they were.
    if (m_bMidiDisplay && (m_busType == BUS_TRACK || m_busType == BUS_GROUP))
    {
        int controller = 0;
        if (slider == &m_gainFader)
            controller = bus->m_faderController;
        else if (slider == &m_panKnob)
            controller = 10;
        else if (send >= 0)
            controller = SEND_CONTROLLERS[send];
        else
            return;

        // Read before SetControllerValue, which sets the slider again. For -1 the bus record gets
        // 0 while the track operation below still gets -1.
        const int v = static_cast<int> (slider->getValue());
        SetControllerValue (controller, std::max (v, 0));
        if (m_busType == BUS_TRACK)
        {
            // A track strip sets its own track; a group strip instead passes the value to each
            // track whose m_groupBus is this strip's index.
            SetTrackController (m_busIndex, -1, controller, v);
            if (gCommandLinks.repaintTrackInfo)
                gCommandLinks.repaintTrackInfo();
        }
        else
            for (int t = 0; t < gMainScore->GetNumTracks(); ++t)
                if (gMainScore->GetTrack (t)->m_groupBus == m_busIndex)
                    SetTrackController (t, -1, controller, v);
        return;
    }

    const float value = static_cast<float> (slider->getValue());
    if (slider == &m_gainFader)
        bus->SetGain (value);
    else if (slider == &m_panKnob)
        bus->SetPan (value);
    else if (send >= 0)
        bus->SetSendLevel (send, value);
}

// See the header.
void CBusComponent::SetControllerValue (int controller, int value)
{
    CInsert* bus = GetInsert();
    // Outside the MIDI display the sliders run from 0 to 1, so a controller value of 0-127 would
    // not fit them.
    if (bus == nullptr || ! m_bMidiDisplay)
        return;

    juce::Slider* control = nullptr;
    if (controller == 7)
        control = &m_gainFader;
    else if (controller == 10)
        control = &m_panKnob;
    else
        for (int i = 0; i < NUM_SENDS; ++i)
            if (SEND_CONTROLLERS[i] == controller)
                control = &m_sends[(size_t) i];
    // Both a control and a slot are needed: a controller with only one of them is ignored, and the
    // record and the knob never part here.
    const int slot = ControllerSlot (*bus, controller);
    if (control == nullptr || slot < 0)
        return;
    bus->m_controllerValues[(size_t) slot] = value;
    // Silent, because sliderValueChanged calls this method and a notification would lead straight
    // back into it.
    control->setValue (value, juce::dontSendNotification);
    control->repaint();
}

// See the header.
void CBusComponent::SetGain (float gain)
{
    CInsert* bus = GetInsert();
    if (bus == nullptr)
        return;
    // Silent as well: the insert is set directly on the next line, and a notification would also
    // mark the score as modified.
    m_gainFader.setValue (gain, juce::dontSendNotification);
    bus->SetGain (gain);
}

// See the header.
void CBusComponent::EnableControls (bool enabled)
{
    // Mute and solo are not touched and keep their enabled state.
    m_panKnob.setEnabled (enabled);
    m_gainFader.setEnabled (enabled);
    m_effectsPane.setEnabled (enabled);
    for (auto& send : m_sends)
        send.setEnabled (enabled);
}

// See the header.
juce::String CBusComponent::GetBusName() const
{
    const CInsert* bus = GetInsert();
    // The fallback counts from 1: an unnamed bus with index 2 is called "Group Bus 3".
    if (bus == nullptr || bus->m_name.isEmpty())
        return "Group Bus " + juce::String (m_busIndex + 1);
    return bus->m_name;
}

// See the header.
void CBusComponent::SetBusName (const juce::String& name)
{
    // Compared with the name as shown, so handing back the fallback text of an unnamed bus doesn't
    // store it as a real name.
    if (name == GetBusName())
        return;
    if (CInsert* bus = GetInsert())
        bus->m_name = name;
}

// The strip decides the buttons' states; see the header.
void CBusComponent::buttonClicked (juce::Button* button)
{
    if (button != &m_muteBtn && button != &m_soloBtn)
        return;
    CInsert* bus = GetInsert();
    if (bus == nullptr || gMainScore == nullptr)
        return;
    MarkModified();

    const bool solo = button == &m_soloBtn;
    if (m_busType == BUS_TRACK)
    {
        CTrack* track = gMainScore->GetTrack (m_busIndex);
        if (track == nullptr)
            return;
        // Alt is taken from the modifiers recorded at the press, so letting go of the key before
        // the mouse button makes no difference. The cast holds because the first test lets only
        // the strip's own two buttons through.
        const bool allTracks = juce::ModifierKeys (static_cast<CButton*> (button)->m_pressMods).isAltDown();
        if (solo)
            SetTrackSoloState (m_busIndex, -1, (track->m_flags & CTrack::SOLO) == 0, allTracks, *gMainScore);
        else
            SetTrackMuteState (m_busIndex, -1, (track->m_flags & CTrack::MUTE) == 0, allTracks, *gMainScore);
        // Track strips leave here without changing m_bMute or m_bSolo: the new state is worked out
        // from the track's flags, and ShowPlayState is what sets the buttons from outside.
        return;
    }

    // The flags must be switched first, since the insert's mute below is taken from m_bMute.
    ToggleExclusive (solo);
    if (m_busType == BUS_GROUP)
        ApplyBusMuteSolo();
    else
    {
        bus->SetMute (m_bMute != 0);
        m_bBusMuted = m_bMute;
    }
    repaint();
}

// Solo and mute exclude each other on group, effect and master strips.
void CBusComponent::ToggleExclusive (bool solo)
{
    // Switching one on or off always clears the other: a click on solo while muted gives solo 1
    // and mute 0, and a second click gives 0 and 0.
    if (solo)
    {
        m_bSolo = m_bSolo ? 0 : 1;
        m_bMute = 0;
    }
    else
    {
        m_bMute = m_bMute ? 0 : 1;
        m_bSolo = 0;
    }
    m_soloBtn.setToggleState (m_bSolo != 0, juce::dontSendNotification);
    m_muteBtn.setToggleState (m_bMute != 0, juce::dontSendNotification);
}

// See the header.
void CBusComponent::ShowPlayState (bool solo, bool silenced)
{
    // Takes the mute light from whether the strip is silenced, so it can be lit on a track whose
    // own mute flag is off.
    m_bSolo = solo ? 1 : 0;
    m_bMute = silenced ? 1 : 0;
    m_soloBtn.setToggleState (solo, juce::dontSendNotification);
    m_muteBtn.setToggleState (silenced, juce::dontSendNotification);
    repaint();
}

// See the header.
void CBusComponent::UpdateMeter()
{
    const CInsert* bus = GetInsert();
    if (bus == nullptr)
        return;

    // The insert's mute counts only outside MIDI mode; the strip's own mute empties the meter in
    // either mode.
    if (m_bMute || (bus->m_mute && ! InMidiMode()))
    {
        m_meter.SetLevels (0.0f, 0.0f);
        return;
    }

    if (m_bMidiDisplay)
    {
        // Pan splits the level by an equal-power curve. At pan 64 and level 127, p is about 0.504,
        // so left gets about 0.70 and right 0.71; at pan 0 the whole level is on the left.
        const double p = m_panKnob.getValue() / 127.0;
        // A relaxed read is enough for a single number on which no other data depends.
        const double v = m_meterLevel.load (std::memory_order_relaxed) / 127.0;
        const double halfPi = juce::MathConstants<double>::halfPi;
        m_meter.SetLevels (static_cast<float> (std::sin ((1.0 - p) * halfPi) * v),
                           static_cast<float> (std::sin (p * halfPi) * v));
        return;
    }

    float left = 0.0f, right = 0.0f;
    bus->GetMeterLevels (left, right);
    m_meter.SetLevels (left, right);
}

// See the header.
juce::String CBusComponent::SourceText (int leftChannel)
{
    // The whole division makes both channels of a pair give the same text: 4 and 5 each give c = 5
    // and "Bus 5/6".
    const int c = 2 * (leftChannel / 2) + 1;
    return "Bus " + juce::String (c) + "/" + juce::String (c + 1);
}

// ---------------------------------------------------------------------------
// Geometry and painting

// See the header.
void CBusComponent::resized()
{
    const int w = getWidth();
    m_effectsPane.setBounds (4, 26, w - 8, 54);
    // The four rows start at 86, 103, 120 and 137, and the last ends at 153, just above the
    // buttons at 158. Changing the pitch or the height means moving those too.
    for (int i = 0; i < NUM_SENDS; ++i)
        m_sends[(size_t) i].setBounds (4, 86 + 17 * i, w - 8, 16);
    // The master strip has no visible solo button, so its mute is centred. At width 72, mute sits
    // at 27 there, and at 15 with solo at 39 on other strips.
    const int muteX = m_busType == BUS_MASTER ? (w - 18) / 2 : w / 3 - 9;
    m_muteBtn.setBounds (muteX, 158, 18, 18);
    m_soloBtn.setBounds (2 * w / 3 - 9, 158, 18, 18);
    // Strips of 50 pixels or less get a smaller knob and meter and put the fader against the left
    // edge, leaving the meter's column free.
    if (w > 50)
    {
        m_panKnob.setBounds (w / 2 - 20, 188, 38, 38);
        m_gainFader.setBounds (w / 2 - 21, 224, 40, 145);
        m_meter.setBounds (static_cast<int> (w * 0.7), 229, 12, 135);
    }
    else
    {
        m_panKnob.setBounds (w / 2 - 18, 188, 34, 34);
        m_gainFader.setBounds (0, 224, 40, 145);
        m_meter.setBounds (static_cast<int> (w * 0.7), 229, 10, 135);
    }
}

// See the header.
void CBusComponent::paint (juce::Graphics& g)
{
    if (gMainScore == nullptr)
        return;

    g.setFont (12.0f);
    // These are colour numbers for the top and bottom of the gradient; the starting pair is the
    // track strip's.
    int upper = 1, lower = 2;
    if (m_busType == BUS_GROUP)
        upper = 6, lower = 7;
    else if (m_busType == BUS_EFFECT)
        upper = 8, lower = 9;
    else if (m_busType == BUS_MASTER)
        upper = 4, lower = 5;
    juce::Colour top = Bus (upper), bottom = Bus (lower);
    if (! InMidiMode() && ! m_bNoAudio && m_bBusMuted)
    {
        top = top.brighter (0.25f);
        bottom = bottom.brighter (0.25f);
    }
    const auto bounds = getLocalBounds();
    g.setGradientFill (juce::ColourGradient (top, 0.0f, 0.0f, bottom, 0.0f, (float) getHeight(), false));
    g.fillRect (bounds);
    g.setColour (bottom.darker (0.5f));
    g.drawRect (bounds, 1);

    // The first strip of a kind has index 0 and gets no dividing line at its left.
    if (m_busType != BUS_MASTER && m_busIndex >= 1)
    {
        g.setColour (juce::Colour (0xff555555).darker (0.2f));
        g.fillRect (0, 1, 1, getHeight() - 2);
    }
    if (m_bCurrent)
    {
        g.setColour (juce::Colour (0xff808080).brighter (0.4f));
        g.drawRect (bounds.reduced (1, 0), 1);
    }

    // Set for strips of any type, not only those that draw a source, because mouseMove and
    // mouseDown test it.
    m_sourceRect = bounds.reduced (4).translated (0, 2).withHeight (15);
    // A strip shows audio only when neither its own no-audio flag nor the mixer's MIDI mode is
    // set; the master's scale stays in decibels regardless.
    const bool audio = ! m_bNoAudio && ! InMidiMode();
    if (m_busType == BUS_TRACK && audio)
        DrawSource (g);
    if (m_busType == BUS_MASTER || audio)
        DrawDbScale (g);
    else
        DrawMidiScale (g);

    const auto knob = m_panKnob.getBounds();
    g.setFont (10.0f);
    g.setColour (Bus (3));
    g.drawSingleLineText ("Pan", knob.getCentreX(), knob.getY(), juce::Justification::horizontallyCentred);
    g.drawSingleLineText ("L", knob.getX() + 3, knob.getBottom() - 4, juce::Justification::right);
    g.drawSingleLineText ("R", knob.getRight() - 2, knob.getBottom() - 4, juce::Justification::left);
    DrawNameAndOutput (g);
}

// See the header.
void CBusComponent::DrawSource (juce::Graphics& g)
{
    const CInsert* bus = GetInsert();
    if (bus == nullptr || m_busType != BUS_TRACK)
        return;
    m_sourceRect = getLocalBounds().reduced (4).translated (0, 2).withHeight (15);
    g.setColour (juce::Colours::black.brighter (0.1f));
    g.fillRoundedRectangle (m_sourceRect.toFloat(), 3.0f);
    g.setColour (juce::Colours::white);
    g.setFont (13.0f);
    g.drawText (SourceText (bus->m_leftChannel), m_sourceRect, juce::Justification::centred, true);
}

// See the header.
std::vector<CBusComponent::TScaleMark> CBusComponent::DbScaleMarks (juce::Rectangle<int> fader)
{
    static const char* const labels[] = { "6", "0", "-6", "-12", "-18", "-24", "-36" };
    static const double places[] = { 0.0, 0.18, 0.36, 0.5, 0.6, 0.7, 0.85 };
    // The scale is inset 10 pixels at both ends. For a fader at y 224 and 145 high, y0 is 234 and
    // h is 125, so the "-6" mark lands at 234 + 45 = 279.
    const int y0 = fader.getY() + 10;
    const int h = fader.getHeight() - 20;
    std::vector<TScaleMark> marks;
    for (int i = 0; i < 7; ++i)
        marks.push_back ({ labels[i], y0 + static_cast<int> (places[i] * h) });
    // The bytes go through CharPointer_UTF8 because juce::String expects plain ASCII from a bare
    // char pointer.
    marks.push_back ({ juce::String ("-") + juce::String (juce::CharPointer_UTF8 ("\xe2\x88\x9e")), y0 + h - 2 });
    return marks;
}

// See the header; 0, 16, ... 112 and the top shown as 127.
std::vector<CBusComponent::TScaleMark> CBusComponent::MidiScaleMarks (juce::Rectangle<int> fader)
{
    std::vector<TScaleMark> marks;
    // A fader 145 high with its bottom at 369 has a step of about 15.26: the mark for 0 is at 357,
    // 64 at 295 and 127 at 234.
    const double step = fader.getHeight() / 9.5;
    for (int k = 0; k <= 8; ++k)
        marks.push_back ({ k == 8 ? juce::String ("127") : juce::String (16 * k),
                           static_cast<int> (fader.getBottom() - 12 - k * step) });
    return marks;
}

// Each label right-aligned to end 3 pixels into the fader, its baseline 4
// below its mark, and a 4-pixel tick.
static void DrawScale (juce::Graphics& g, juce::Rectangle<int> fader, const std::vector<CBusComponent::TScaleMark>& marks,
                       bool labels)
{
    g.setFont (10.0f);
    g.setColour (juce::Colour (gPrefs.m_theme.busC[2]));
    for (const auto& mark : marks)
    {
        if (labels)
            g.drawSingleLineText (mark.text, fader.getX() + 3, mark.y + 4, juce::Justification::right);
        g.fillRect (fader.getX() + 5, mark.y, 4, 1);
    }
}

// See the header.
void CBusComponent::DrawDbScale (juce::Graphics& g)
{
    DrawScale (g, m_gainFader.getBounds(), DbScaleMarks (m_gainFader.getBounds()), true);
}

// See the header; narrow strips show the ticks alone.
void CBusComponent::DrawMidiScale (juce::Graphics& g)
{
    DrawScale (g, m_gainFader.getBounds(), MidiScaleMarks (m_gainFader.getBounds()), ! gNarrowStrips);
}

// See the header.
void CBusComponent::DrawNameAndOutput (juce::Graphics& g)
{
    // Without an insert the rectangles below aren't renewed, so the mouse code goes on testing the
    // last ones drawn.
    if (GetInsert() == nullptr)
        return;
    g.setFont (13.0f);
    const auto r = getLocalBounds().reduced (4);
    const juce::Colour dark = juce::Colours::black.brighter (0.1f);
    juce::String name = GetBusName();
    juce::Colour box = dark, text = juce::Colour (0xffadff2f);
    CTrack* track = m_busType == BUS_TRACK && gMainScore != nullptr ? gMainScore->GetTrack (m_busIndex) : nullptr;
    if (track != nullptr)
    {
        // A backslash splits the track's name and only the part before it fits the single line; a
        // name without one is drawn whole.
        name = CTrackNames::GetName (*track, false).upToFirstOccurrenceOf ("\\", false, false);
        box = GetPaletteColour (track->m_color).darker (0.3f);
        text = juce::Colours::white;
    }

    if (m_busType == BUS_MASTER)
        m_outputLabel = "Audio Out";
    else if (m_outputGroup == -1)
    {
        // An output group of -1 means the master bus. With audio off that label gives way to the
        // track's sound name, if its first voice has a device above 1, or to nothing on a group
        // strip.
        m_outputLabel = "Master Bus";
        if (m_bNoAudio && track != nullptr && track->m_voices[0].deviceId > 1)
        {
            juce::String sound;
            m_outputLabel = track->GetSoundName (sound, false);
        }
        else if (m_bNoAudio && m_busType == BUS_GROUP)
            m_outputLabel.clear();
    }
    else if (gMixerView != nullptr)
        m_outputLabel = gMixerView->GetGroupName (m_outputGroup);

    // The name row is 15 high and starts 32 above the inner bottom edge, the output row 16 above
    // it, which leaves one pixel between them. Both are in the strip's own coordinates, like the
    // mouse positions tested against them.
    m_nameRect = { r.getX(), r.getBottom() - 32, r.getWidth(), 15 };
    if (m_busType != BUS_MASTER)
    {
        g.setColour (box);
        g.fillRoundedRectangle (m_nameRect.toFloat(), 3.0f);
        g.setColour (text);
        g.drawText (name, m_nameRect, juce::Justification::centred, true);
    }
    m_outputRect = { r.getX(), r.getBottom() - 16, r.getWidth(), 15 };
    g.setColour (dark);
    g.fillRoundedRectangle (m_outputRect.toFloat(), 3.0f);
    g.setColour (juce::Colour (0xffadff2f));
    g.drawText (m_outputLabel, m_outputRect, juce::Justification::centred, true);
}

// ---------------------------------------------------------------------------
// Mouse

// See the header.
void CBusComponent::mouseMove (const juce::MouseEvent& event)
{
    const auto at = event.getPosition();
    juce::String tip;
    if (m_sourceRect.contains (at))
        tip = m_busType == BUS_TRACK && ! m_bNoAudio ? "Set track's source" : "";
    else if (m_nameRect.contains (at))
        tip = m_busType == BUS_TRACK ? "Track name" : m_busType == BUS_GROUP ? "Set group name" : "";
    else if (m_outputRect.contains (at))
        tip = m_busType == BUS_TRACK ? "Set output" : "";
    // Set on each move, so an empty tip clears the previous one once the mouse leaves the three
    // rows.
    setTooltip (tip);
}

// See the header.
void CBusComponent::mouseDown (const juce::MouseEvent& event)
{
    // The cursor goes to the strip's track before the click is sorted out, so a Ctrl drag or a
    // menu also starts with that track current. The index is checked first because -1 is a
    // possible value.
    if (m_busType == BUS_TRACK && gScore != nullptr && gMainScore != nullptr
        && juce::isPositiveAndBelow (m_busIndex, gMainScore->GetNumTracks()))
        MoveCursor (false, m_busIndex, -1, -1);
    // Drops an outline left from a drag that got no mouseUp.
    gDraggedOutline.reset();

    if (event.mods.isCtrlDown())
    {
        if ((m_busType != BUS_TRACK && m_busType != BUS_GROUP) || gMixerView == nullptr)
            return;
        gDraggedOutline = std::make_unique<CBusOutline>();
        auto& outline = *gDraggedOutline;
        const bool track = m_busType == BUS_TRACK;
        // Tracks and groups each have their own span in the mixer, so the outline can't be pulled
        // out among strips of the other kind.
        outline.m_constrain.m_leftLimit = track ? gMixerView->m_tracksLeft : gMixerView->m_groupsLeft;
        outline.m_constrain.m_rightLimit = track ? gMixerView->m_tracksRight : gMixerView->m_groupsRight;
        gMixerView->addAndMakeVisible (outline);
        // The strip's bounds can be used as they are because the outline's parent is the mixer
        // view, which also holds the strips.
        outline.setBounds (getBounds());
        outline.setInterceptsMouseClicks (false, false);
        // Comes after the outline is placed: the dragger remembers where in the outline the mouse
        // went down and needs the event in that component's coordinates.
        m_dragger.startDraggingComponent (&outline, event.getEventRelativeTo (&outline));
        MarkModified();
        return;
    }

    const auto at = event.getPosition();
    // Group strips are left out, so a right click in their top row still reaches the Remove menu
    // at the end.
    if (m_busType != BUS_GROUP && m_sourceRect.contains (at))
    {
        if (m_busType == BUS_TRACK && ! m_bNoAudio && ! InMidiMode())
            ShowTrackOutputMenu();
        return;
    }
    if (m_nameRect.contains (at))
    {
        ClickInName (event);
        return;
    }
    if (m_outputRect.contains (at))
    {
        if (m_busType == BUS_TRACK)
            ShowTrackBusMenu (event.getScreenPosition());
        return;
    }
    if (m_busType == BUS_GROUP && event.mods.isPopupMenu() && gMixerView != nullptr)
    {
        juce::PopupMenu menu;
        menu.addItem (1, "Remove");
        // Deleting the bus is the last thing done here, so no member of the strip is used once it
        // is gone.
        if (RunToolMenu (menu) == 1)
            gMixerView->DeleteGroupBus (m_busIndex);
    }
}

// See the header.
void CBusComponent::mouseDrag (const juce::MouseEvent& event)
{
    if (gDraggedOutline == nullptr)
        return;
    // The strip goes on receiving the drag events, since the press was on it, and moves the
    // outline on their behalf within the limits set in mouseDown.
    m_dragger.dragComponent (gDraggedOutline.get(), event.getEventRelativeTo (gDraggedOutline.get()),
                             &gDraggedOutline->m_constrain);
}

// See the header.
void CBusComponent::mouseUp (const juce::MouseEvent& event)
{
    // The score or the view may have gone since the press; the outline is then dropped and nothing
    // copied.
    if (gDraggedOutline == nullptr || gMainScore == nullptr || gMixerView == nullptr
        || (m_busType != BUS_TRACK && m_busType != BUS_GROUP))
    {
        gDraggedOutline.reset();
        return;
    }
    // The press belongs to this strip, so the position has to be turned into the view's
    // coordinates before it can be held against other strips' bounds.
    const auto at = event.getEventRelativeTo (gMixerView).getPosition();
    gMixerView->removeChildComponent (gDraggedOutline.get());

    CBusComponent* target = nullptr;
    // The lambda is generic so that it can search either list of strips. The first visible strip
    // under the mouse wins, and one with another parent is skipped since its bounds would be in
    // other coordinates.
    auto search = [&] (auto& strips) {
        for (auto& strip : strips)
            if (target == nullptr && strip.isVisible() && strip.getParentComponent() == gMixerView
                && strip.getBounds().contains (at))
                target = &strip;
    };
    if (m_busType == BUS_TRACK)
        search (gMixerView->m_trackStrips);
    else
        search (gMixerView->m_groupStrips);

    // Dropping a strip on itself or on empty space copies nothing.
    if (target != nullptr && target != this)
    {
        int busIndex = target->m_busIndex;
        CTrack* targetTrack = nullptr;
        CTrack* sourceTrack = nullptr;
        if (m_busType == BUS_TRACK)
        {
            targetTrack = gMainScore->GetTrack (target->m_busIndex);
            sourceTrack = gMainScore->GetTrack (m_busIndex);
            // The task is given the insert's index in the graph for a track, as GetInsert uses it,
            // and the strip's own index for a group.
            busIndex = targetTrack != nullptr ? targetTrack->m_engineTrackIndex : -1;
        }
        // Made before the copy, while the target still has its own settings.
        new CDragBusTask (m_busType == BUS_TRACK ? 0 : 1, busIndex);
        CopySettingsTo (*target, true);
        if (targetTrack != nullptr && sourceTrack != nullptr)
            SetTrackAudioSource (*targetTrack, 3000 + sourceTrack->m_voices[0].pluginIndex);
        target->repaint();
    }
    gDraggedOutline.reset();
}

// See the header.
void CBusComponent::ClickInName (const juce::MouseEvent& event)
{
    if (m_busType == BUS_TRACK)
    {
        const CInsert* bus = GetInsert();
        CTrack* track = gMainScore != nullptr ? gMainScore->GetTrack (m_busIndex) : nullptr;
        // A single click on a track's name does nothing more; a double click opens the window of
        // the insert's first source, provided audio is shown and the insert is a track bus.
        if (event.getNumberOfClicks() == 2 && ! m_bNoAudio && bus != nullptr && track != nullptr
            && gAudioEngine != nullptr && bus->m_type == CInsert::trackBus)
            gAudioEngine->ShowPluginWindow (bus->m_sources[0], CTrackNames::GetName (*track, false));
        return;
    }
    if (m_busType != BUS_GROUP || gMixerView == nullptr)
        return;

    // The box and its editor live while the call-out is modal; Return (result
    // 1) stores the text, Escape or a click outside keeps the old name.
    auto editor = std::make_unique<CQuickEditBox>();
    editor->setSize (m_nameRect.getWidth() + 20, 20);
    editor->setIndents (4, 2);
    editor->setColour (juce::TextEditor::focusedOutlineColourId, juce::Colour (0x00000000));
    editor->setText (GetBusName(), false);
    // Taken before the editor is moved into the callback below, after which the unique_ptr is
    // null.
    auto* text = editor.get();
    auto* box = new CCallOutBox (*text, localAreaToGlobal (m_nameRect), nullptr);
    box->setName ({});
    box->setLookAndFeel (&getLookAndFeel());
    box->StartCloseTimer (250);
    // The strip can be deleted while the box is open, and this pointer then reads as null in the
    // callback.
    juce::Component::SafePointer<CBusComponent> strip (this);
    // The callback owns the editor, so it lives as long as the modal state may need its text. It
    // is held by a shared_ptr because the lambda becomes a std::function, which must be copyable.
    box->enterModalState (true, juce::ModalCallbackFunction::create ([strip, owned = std::shared_ptr<CQuickEditBox> (std::move (editor))] (int result) {
        if (result != 1 || strip == nullptr)
            return;
        const juce::String name = owned->getText();
        strip->setName (name);
        // Stored directly, so an empty text is accepted and the strip goes back to showing its
        // numbered fallback name.
        if (CInsert* bus = strip->GetInsert())
            bus->m_name = name;
        MarkModified();
        if (gMixerView != nullptr)
            gMixerView->repaint();
    }), true);
    // JUCE gives keyboard focus only to a component that is showing.
    if (text->isShowing())
        text->grabKeyboardFocus();
}

// See the header.
void CBusComponent::ClickInEffectSlot (const juce::MouseEvent& event, int slot)
{
    CInsert* bus = GetInsert();
    if (bus == nullptr || ! juce::isPositiveAndBelow (slot, NUM_SLOTS))
        return;
    const bool twice = event.getNumberOfClicks() >= 2;
    // The first click of a double click has already started the timer; stopping it keeps the menu
    // from opening over the plug-in's window.
    if (twice)
        stopTimer();
    const int x = event.getEventRelativeTo (&m_effectsPane).x;

    // The leftmost 13 pixels of the pane switch the bypass at once, with no wait for a second
    // click, so a double click there switches it twice.
    if (x < 13)
    {
        SetSlotBypass (slot, ! bus->m_effectBypass[(size_t) slot]);
        repaint();
        MarkModified();
        return;
    }
    if (event.mods.isCtrlDown())
        return;
    if (twice)
    {
        // A node of -1 is an empty slot, where a double click opens nothing.
        const int node = bus->m_effects[(size_t) slot];
        if (node != -1 && gAudioEngine != nullptr)
        {
            CTrack* track = m_busType == BUS_TRACK && gMainScore != nullptr ? gMainScore->GetTrack (m_busIndex) : nullptr;
            gAudioEngine->ShowPluginWindow (node, track != nullptr ? CTrackNames::GetName (*track, false) : juce::String());
        }
        return;
    }
    gPendingEffectSlot = slot;
    // The menu waits 250 ms to see whether a second click follows; the slot is stored first
    // because timerCallback takes no argument.
    startTimer (250);
}

// See the header.
void CBusComponent::timerCallback()
{
    // A JUCE timer repeats until stopped, and the menu could otherwise be opened again while it is
    // still up.
    stopTimer();
    ShowEffectMenu();
}

// The track's bypass through the track operation; other buses directly.
void CBusComponent::SetSlotBypass (int slot, bool bypass)
{
    if (m_busType == BUS_TRACK)
    {
        // The track operation takes the opposite sense, active instead of bypassed, hence the
        // negation.
        SetTrackEffectActive (m_busIndex, slot, ! bypass);
        return;
    }
    if (CInsert* bus = GetInsert())
        bus->SetEffectBypass (slot, bypass);
}

// See the header.
void CBusComponent::ShowEffectMenu()
{
    const int c = gPendingEffectSlot;
    CInsert* bus = GetInsert();
    if (bus == nullptr || ! juce::isPositiveAndBelow (c, NUM_SLOTS))
        return;
    const bool occupied = bus->m_effects[(size_t) c] != -1;
    const int choice = ShowEffectSlotMenu (occupied);
    // The insert is looked up again because the graph may have changed while the menu was open,
    // which would leave the earlier pointer dangling.
    bus = GetInsert();
    if (bus != nullptr)
    {
        if (choice == -1 && occupied && gAudioEngine != nullptr)
            gAudioEngine->ShowPluginWindow (bus->m_effects[(size_t) c], {});
        else if (choice == -2)
        {
            // The emptied slot is left bypassed; filling a slot below switches the bypass off
            // again, so a new effect is heard at once.
            bus->RemoveEffect (c);
            SetSlotBypass (c, true);
        }
        else if (choice > 0)
        {
            // Positive choices count from 1, with 0 left for no choice: choice 5 sets effect 4.
            bus->SetEffect (c, choice - 1);
            SetSlotBypass (c, false);
        }
    }
    repaint();
    MarkModified();
}

// See the header.
juce::String CBusComponent::GetPortLabel (juce::String& secondLine) const
{
    secondLine.clear();
    CTrack* track = m_busType == BUS_TRACK && gMainScore != nullptr ? gMainScore->GetTrack (m_busIndex) : nullptr;
    if (track == nullptr)
        return {};
    const juce::String first = GetPortName (track->m_voices[0].deviceId, false);
    // The second line appears only when the voice's plug-in has at least one input bus and accepts
    // MIDI; ports are stored from 0, so port 0 reads "Port 1".
    const int node = track->m_voices[0].pluginIndex;
    if (node != -1 && gAudioEngine != nullptr)
        if (auto* processor = gAudioEngine->GetNodeProcessor (node))
            if (processor->getBusCount (true) > 0 && processor->acceptsMidi())
                secondLine = "Port " + juce::String (track->m_voices[0].port + 1);
    return first;
}

// See the header.
void CBusComponent::CopySettingsTo (CBusComponent& target, bool copyEffects)
{
    // The type goes over first, since the target's GetInsert below depends on it.
    target.m_busType = m_busType;
    target.m_bNoAudio = m_bNoAudio;
    target.m_outputGroup = m_outputGroup;
    if (copyEffects && gAudioEngine != nullptr)
    {
        const CInsert* source = GetInsert();
        for (int i = 0; source != nullptr && i < NUM_SLOTS; ++i)
        {
            // An empty source slot is skipped, so an effect the target already has in that slot
            // stays.
            const int node = source->m_effects[(size_t) i];
            CInsert* bus = target.GetInsert();
            if (node == -1 || bus == nullptr)
                continue;
            // Emptied before the duplication, so the slot stays at -1 if no copy can be made.
            bus->m_effects[(size_t) i] = -1;
            const int copy = gAudioEngine->DuplicatePluginNode (node);
            // Both inserts are looked up again because adding a node may change the graph that
            // holds them.
            bus = target.GetInsert();
            source = GetInsert();
            if (copy == -1 || bus == nullptr)
                continue;
            // The insert is taken out of the graph's connections while its slot changes, and
            // Connect then rebuilds them with the new node and its bypass in place.
            bus->Disconnect();
            bus->m_effects[(size_t) i] = copy;
            bus->m_effectBypass[(size_t) i] = source != nullptr && source->m_effectBypass[(size_t) i];
            bus->Connect();
        }
    }
    // Done last and without regard to copyEffects, so the target's controls show its insert under
    // the display flag just copied.
    target.UpdateControls();
}
