#include "ui/palettes/CMixerTools.h"

#include "commands/CommandLinks.h"
#include "commands/TrackMixerOps.h"
#include "commands/TrackStateOps.h"
#include "devices/DeviceMenus.h"
#include "model/items/CTrack.h"
#include "model/items/CTrackNames.h"
#include "model/score/CScore.h"
#include "model/score/TScoreContext.h"
#include "prefs/TPrefs.h"
#include "render/BundledResources.h"
#include "render/InstrumentList.h"
#include "ui/controls/ControlFonts.h"

#include <algorithm>

CMixerTools* gMixerTools = nullptr;

namespace
{
    constexpr int MAX_CONTROLLER_VALUE = 127;
    // The pan knob's arc (radians) and its vertical drag in pixels for the
    // whole range.
    constexpr float PAN_ARC_START = 1.2f * juce::MathConstants<float>::pi;
    constexpr float PAN_ARC_END = 2.8f * juce::MathConstants<float>::pi;
    constexpr int PAN_DRAG_PIXELS = 100;
    // A library index above this is a stale value and counts as the first.
    constexpr int MAX_LIBRARY_INDEX = 1000;
    // The voice bits of a track voice's mute and solo byte.
    constexpr std::uint8_t VOICE_MUTED = 0x01;
    constexpr std::uint8_t VOICE_SOLOED = 0x02;
    // The side of the track's picture and the box's corner.
    constexpr int MIXER_PICTURE_SIZE = 50;
    constexpr float MIXER_CORNER = 4.0f;
}

// The first mixer box made is the tool panel's (a quick-symbols copy comes
// later and is not published).
CMixerTools::CMixerTools()
{
    if (gMixerTools == nullptr)
        gMixerTools = this;
}

// Unpublished; the controls stop reporting to the box.
CMixerTools::~CMixerTools()
{
    if (gMixerTools == this)
        gMixerTools = nullptr;

    m_pan.removeListener (this);
    m_volume.removeListener (this);
    for (auto* button : { &m_mute, &m_solo, &m_program })
        button->removeListener (this);
}

// Not rows of cells: a strip of its own height.
int CMixerTools::GetHeight() const
{
    return gPrefs.m_largeTools ? LARGE_HEIGHT : SMALL_HEIGHT;
}

// The base sizes the box (nine cells wide); the controls are placed even
// when the size did not change, since the cell size may have.
juce::Rectangle<int> CMixerTools::Layout()
{
    CToolBox::Layout();
    resized();
    return getBounds();
}

// The sliders take the theme's knob colour; "Mute" and "Solo" are flipped
// by the box, not by the framework, so that a refresh never clicks them.
void CMixerTools::AddControls()
{
    const juce::Colour knob (gPrefs.m_theme.knobC);

    m_pan.setSliderStyle (juce::Slider::RotaryVerticalDrag);
    m_pan.setRange (0.0, MAX_CONTROLLER_VALUE, 1.0);
    m_pan.setValue (CENTRE_PAN, juce::dontSendNotification);
    m_pan.SetDefaultValue (CENTRE_PAN);
    m_pan.setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
    m_pan.setRotaryParameters (PAN_ARC_START, PAN_ARC_END, true);
    m_pan.setMouseDragSensitivity (PAN_DRAG_PIXELS);
    m_pan.setName ("Pan");
    m_pan.SetValueName (TRANS ("Pan"));

    m_volume.setSliderStyle (juce::Slider::LinearHorizontal);
    m_volume.setRange (0.0, MAX_CONTROLLER_VALUE, 1.0);
    m_volume.setValue (DEFAULT_VOLUME, juce::dontSendNotification);
    m_volume.SetDefaultValue (DEFAULT_VOLUME);
    m_volume.setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
    m_volume.setName ("Volume");
    m_volume.SetValueName (TRANS ("Volume"));

    for (auto* slider : { &m_pan, &m_volume })
    {
        slider->setColour (juce::Slider::rotarySliderFillColourId, knob);
        slider->setColour (juce::Slider::trackColourId, knob);
        slider->setColour (juce::Slider::thumbColourId, knob.brighter (0.3f));
        slider->addListener (this);
        addAndMakeVisible (*slider);
    }

    m_mute.setButtonText (TRANS ("Mute"));
    m_solo.setButtonText (TRANS ("Solo"));
    m_program.setTooltip (TRANS ("Choose Program Change"));

    for (auto* button : { &m_mute, &m_solo, &m_program })
    {
        button->setClickingTogglesState (false);
        button->addListener (this);
        addAndMakeVisible (*button);
    }
}

// The volume byte "not set" (-1) shows the slider's default; the values go
// in without notification, so nothing is sent back to the track.
void CMixerTools::UpdateFromTrack()
{
    int t = 0;
    int v = 0;

    if (! FindTrack (t, v))
        return;

    CTrack& track = *gScore->GetTrack (t);
    const TTrackVoice& voice = track.m_voices[v];
    const bool ownVoice = v < track.m_numVoices;

    m_volume.setValue (voice.volume < 0 ? DEFAULT_VOLUME : voice.volume, juce::dontSendNotification);
    m_pan.setValue (std::clamp<int> (voice.pan, 0, MAX_CONTROLLER_VALUE), juce::dontSendNotification);
    m_mute.setToggleState ((track.m_flags & CTrack::MUTE) != 0 || (ownVoice && (voice.voiceSoloMute & VOICE_MUTED) != 0),
                           juce::dontSendNotification);
    m_solo.setToggleState ((track.m_flags & CTrack::SOLO) != 0 || (ownVoice && (voice.voiceSoloMute & VOICE_SOLOED) != 0),
                           juce::dontSendNotification);

    juce::String patch;
    CTrackNames::GetPatchName (track, v, patch);
    m_program.setButtonText (patch);
    repaint();
}

// The texts sit in the room the controls leave: the name above "Mute" and
// the knob, "L" and "R" at the ends of the knob's arc with the pan between
// them, the volume above its slider at the right.
void CMixerTools::paint (juce::Graphics& g)
{
    const auto& theme = gPrefs.m_theme;
    const auto bounds = getLocalBounds().toFloat();

    g.setGradientFill (juce::ColourGradient::vertical (juce::Colour (theme.mixerToolsC1), 0.0f,
                                                       juce::Colour (theme.mixerToolsC2), bounds.getBottom()));
    g.fillRoundedRectangle (bounds, MIXER_CORNER);

    int t = 0;
    int v = 0;

    if (! FindTrack (t, v))
        return;

    CTrack& track = *gScore->GetTrack (t);
    const int h = getHeight();

    if (const juce::Image& picture = TrackPicture (track.m_imageIndex); picture.isValid())
        g.drawImageWithin (picture, 2, (h - MIXER_PICTURE_SIZE) / 2, MIXER_PICTURE_SIZE, MIXER_PICTURE_SIZE,
                           juce::RectanglePlacement::centred);

    g.setColour (juce::Colour (theme.panelTextC));
    g.setFont (InterfaceFont (12.0f, juce::Font::bold));
    const juce::String name = CTrackNames::GetName (track, false).upToFirstOccurrenceOf ("\\", false, false);
    const int nameLeft = m_mute.getX();
    g.drawFittedText (name, nameLeft, 1, getWidth() - nameLeft - 4, std::max (10, m_mute.getY() - 2),
                      juce::Justification::centredLeft, 1);

    g.setFont (InterfaceFont (10.0f));
    const auto knob = m_pan.getBounds();
    const int textTop = knob.getBottom() - 10;
    g.drawText ("L", knob.getX() - 4, textTop, 8, 10, juce::Justification::centred);
    g.drawText ("R", knob.getRight() - 4, textTop, 8, 10, juce::Justification::centred);
    g.drawText (juce::String (static_cast<int> (m_pan.getValue())), knob.getX(), textTop, knob.getWidth(), 10,
                juce::Justification::centred);

    const auto slider = m_volume.getBounds();
    g.drawText (juce::String (static_cast<int> (m_volume.getValue())), slider.getX(), slider.getY() - 10,
                slider.getWidth() - 2, 10, juce::Justification::right);
}

// No cells to pick.
void CMixerTools::mouseDown (const juce::MouseEvent&)
{
}

// The positions for the cell size in force: b the button side, m the
// middle of the box, s the room right of the knob.
void CMixerTools::resized()
{
    const bool large = gPrefs.m_largeTools;
    const int h = GetHeight();
    const int m = (h + 1) / 2;
    const int b = large ? 18 : 16;
    const int s = getWidth() - 125 + (large ? 0 : 16);
    const int buttonX = large ? 53 : 43;
    const int knob = large ? 40 : 36;

    m_mute.setBounds (buttonX, m - b - 2, b, b);
    m_solo.setBounds (buttonX, m + 2, b, b);
    m_pan.setBounds (large ? 79 : 67, m - b - 2, knob, knob);
    m_volume.setBounds (large ? 125 : 109, m - 20, s - 2, 20);
    m_program.setBounds (large ? 127 : 111, h - 21, s - 4, 18);
}

// A score without tracks has no track to send to: nothing is sent (the
// track operations would otherwise be asked for a track that is not there).
void CMixerTools::sliderValueChanged (juce::Slider* slider)
{
    int t = 0;
    int v = 0;

    if (! FindTrack (t, v))
        return;

    const int controller = slider == &m_pan ? PAN_CONTROLLER : VOLUME_CONTROLLER;
    SetTrackController (t, v, controller, static_cast<int> (slider->getValue()));
    repaint();
}

// Mute and solo act on every voice of the track (voice -1).
void CMixerTools::buttonClicked (juce::Button* button)
{
    if (button == &m_program)
    {
        m_program.setToggleState (false, juce::dontSendNotification);
        ChooseProgram();
        return;
    }

    int t = 0;
    int v = 0;

    if (! FindTrack (t, v))
        return;

    const bool on = ! button->getToggleState();
    button->setToggleState (on, juce::dontSendNotification);

    if (button == &m_mute)
        SetTrackMute (t, -1, on, false, *gScore);
    else if (button == &m_solo)
        SetTrackSolo (t, -1, on, false, *gScore);
}

// The context's track (its first one when the context names none) and
// voice, both kept inside the score and the track.
bool CMixerTools::FindTrack (int& track, int& voice)
{
    if (gScore == nullptr || gScore->GetNumTracks() == 0)
        return false;

    const TScoreContext& context = gScore->GetContext();
    track = std::clamp (context.m_track, 0, gScore->GetNumTracks() - 1);
    voice = std::clamp (context.m_voice, 0, CTrack::NUM_VOICES - 1);
    return gScore->GetTrack (track) != nullptr;
}

// The programs are those of the track's device and library (a stale
// library index counts as the first) on the voice's channel; the voice
// keeps its channel, as a track's own device does when its sound changes.
void CMixerTools::ChooseProgram()
{
    int t = 0;
    int v = 0;

    if (! FindTrack (t, v))
        return;

    const CTrack& track = *gScore->GetTrack (t);
    const TTrackVoice& first = track.m_voices[0];
    const TTrackVoice& voice = track.m_voices[v];
    const int library = first.libraryIndex > MAX_LIBRARY_INDEX ? 0 : first.libraryIndex;
    int bankProgram = std::max (0, voice.patchId);

    if (! ShowProgramMenu (first.deviceId, library, voice.channel, bankProgram))
        return;

    SetTrackVoiceProgram (t, v, bankProgram);
    UpdateFromTrack();

    if (gCommandLinks.layoutMixer)
        gCommandLinks.layoutMixer();
}

// A negative index, or one past the instrument table, has no picture.
const juce::Image& CMixerTools::TrackPicture (int imageIndex)
{
    if (imageIndex != m_pictureIndex)
    {
        m_pictureIndex = imageIndex;
        m_picture = imageIndex >= 0 ? LoadResourceImage (GetInstrumentImageName (imageIndex)) : juce::Image();
    }

    return m_picture;
}

// See the header.
void RefreshMixerTools()
{
    if (gMixerTools != nullptr)
        gMixerTools->UpdateFromTrack();
}
