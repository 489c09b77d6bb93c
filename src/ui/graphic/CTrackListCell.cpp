/*
 * Shows one track of the current score as a row and turns clicks and slider moves on it into track
 * operations. Update copies the track's values into the controls silently, while changes by the
 * user travel the other way, through buttonClicked and sliderValueChanged. resized places the
 * controls by the row's height, and paint fits the name and picture around those positions, so its
 * height limits of 40 and 32 must match those in resized. Presses on the bare row go to the list,
 * which selects and reorders tracks and reads m_picture, left by the last paint, to judge a double
 * click.
 */
#include "ui/graphic/CTrackListCell.h"

#include "commands/TrackMixerOps.h"
#include "commands/TrackStateOps.h"
#include "model/items/CTrack.h"
#include "model/items/CTrackNames.h"
#include "model/score/CScore.h"
#include "prefs/TPrefs.h"
#include "render/Palette.h"
#include "ui/graphic/CGraphicInfo.h"
#include "ui/graphic/CTrackList.h"
#include "ui/panels/CInfoPanel.h"

#include <algorithm>

namespace
{
    // The strip covers x 0 to 25, and paint draws its dividing line at x 25, so the two numbers
    // change together.
    constexpr int TLC_NUMBER_WIDTH = 26;
    const juce::Colour TLC_DIM_TEXT { 0xffb0b0b0 };

    // The cell's track of the current score, or null.
    CTrack* TlcTrack (int index)
    {
        // The cell keeps an index and not a pointer, so the track is looked up at each use: in a
        // score of 5 tracks, cells 5 to 127 get null.
        return gScore != nullptr && index >= 0 && index < gScore->GetNumTracks() ? gScore->GetTrack (index) : nullptr;
    }
}

// The controls are set up by Init.
CTrackListCell::CTrackListCell()
{
    setName ("Track List Cell");
}

// See the header.
void CTrackListCell::Init (int index, CTrackList* list)
{
    m_track = index;
    // The list holds its cells as members, so this plain pointer stays valid as long as the cell
    // exists.
    m_pList = list;
    m_dropHighlight = false;

    m_volume.setSliderStyle (juce::Slider::LinearHorizontal);
    m_volume.setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
    // The range comes before the value, because a slider clips its value to the range it has at
    // that moment.
    m_volume.setRange (0, 127, 1);
    m_volume.setValue (100, juce::dontSendNotification);
    m_volume.setDoubleClickReturnValue (true, 100);
    m_volume.setTooltip ("Volume");
    m_volume.addListener (this);
    addAndMakeVisible (m_volume);

    m_pan.setSliderStyle (juce::Slider::RotaryVerticalDrag);
    m_pan.setMouseDragSensitivity (100);
    // The angles run clockwise from the top, so the middle of the sweep, 2.0 pi, points straight
    // up. The centre value 64 lands at 1.2 + 1.6 * 64 / 127, about 2.006 pi, as good as upright.
    m_pan.setRotaryParameters (1.2f * juce::MathConstants<float>::pi, 2.8f * juce::MathConstants<float>::pi, true);
    m_pan.setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
    m_pan.setRange (0, 127, 1);
    m_pan.setValue (64, juce::dontSendNotification);
    m_pan.setDoubleClickReturnValue (true, 64);
    m_pan.setTooltip ("Pan");
    m_pan.addListener (this);
    addAndMakeVisible (m_pan);

    for (juce::Button* button : std::initializer_list<juce::Button*> { &m_mute, &m_solo, &m_device, &m_channel, &m_program })
    {
        button->addListener (this);
        addAndMakeVisible (button);
    }
    m_mute.setToggleState (false, juce::dontSendNotification);
    m_solo.setToggleState (false, juce::dontSendNotification);
    // resized gives these three at most 16 pixels of height, which calls for small text.
    for (CButton* button : { &m_device, &m_channel, &m_program })
        button->m_fontHeight = 10;
}

// See the header.
void CTrackListCell::Update()
{
    CTrack* track = TlcTrack (m_track);
    if (track == nullptr)
        return;
    // With a notification, sliderValueChanged would send the value just read back to the track as
    // a controller change. Voice 0 is read here because sliderValueChanged writes to voice 0 too.
    m_pan.setValue (track->GetVoicePan (0), juce::dontSendNotification);
    m_volume.setValue (track->GetVoiceVolume (0), juce::dontSendNotification);
    juce::String name;
    m_device.setButtonText (track->GetSoundName (name, false));
    m_device.setTooltip ("Output Device");
    // Counted from 0 in the track and from 1 on the button: a stored 9 reads "10".
    const juce::String channel (track->GetVoiceChannel (0) + 1);
    m_channel.setButtonText (channel);
    m_channel.setTooltip ("Channel " + channel);
    const int programs = track->GetPluginProgramCount();
    if (programs > 0)
    {
        m_program.setButtonText (juce::String (track->GetPluginProgram() + 1));
        m_program.setTooltip (track->GetPluginProgramName());
    }
    // resized moves this button but leaves its visibility alone, so a track without programs keeps
    // it hidden at any row height.
    m_program.setVisible (programs > 0);
}

// The three layouts by the row's height.
void CTrackListCell::resized()
{
    const int h = getHeight();
    const int w = getWidth();
    const int c = h / 2;
    // At a height of 44, c is 22 and the volume slider spans y 10 to 30. The buttons then start at
    // 28, tucked 2 pixels under the slider, and b is min (16, 14) = 14, which leaves 2 pixels free
    // at the bottom. At 60 the slider ends at 38 and the buttons get their full 16.
    if (h > 40)
    {
        m_pan.setVisible (true);
        m_volume.setVisible (true);
        m_mute.setBounds (80, c - 17, 16, 16);
        m_solo.setBounds (80, c + 1, 16, 16);
        m_pan.setBounds (100, c - 18, 36, 36);
        m_volume.setBounds (140, c - 12, w - 142, 20);
        const int e = h <= 48 ? m_volume.getBottom() - 2 : m_volume.getBottom();
        const int b = std::min (16, h - e - 2);
        m_device.setBounds (142, e, 96, b);
        m_channel.setBounds (240, e, 16, b);
        m_program.setBounds (258, e, 16, b);
    }
    else
    {
        // Hidden here and shown again in the branch above, since the same cell passes between the
        // layouts when the row height changes.
        m_pan.setVisible (false);
        m_volume.setVisible (false);
        m_mute.setBounds (w - 38, c - 8, 16, 16);
        m_solo.setBounds (w - 21, c - 8, 16, 16);
        if (h > 32)
        {
            // At a height of 36, e is 15 and b is 16, so the buttons end at 31, below the name
            // that paint puts in the upper half.
            const int e = c - 3;
            const int b = std::min (16, h - e - 2);
            m_device.setBounds (86, e, 110, b);
            m_channel.setBounds (198, e, 16, b);
            m_program.setBounds (216, e, 16, b);
        }
        else
        {
            // Empty bounds take the buttons away without touching their visible flags, so the
            // choice Update made for the program button survives until the row grows again.
            m_device.setBounds ({});
            m_channel.setBounds ({});
            m_program.setBounds ({});
        }
    }
}

// The background, the number strip, the name and the frame.
void CTrackListCell::paint (juce::Graphics& g)
{
    CTrack* track = TlcTrack (m_track);
    if (track == nullptr)
        return;
    const int w = getWidth();
    const int h = getHeight();
    const juce::Colour colour = GetPaletteColour (track->GetColor());
    // TlcTrack found a track, so gScore cannot be null from here on.
    const bool current = gScore->GetContext().m_track == m_track;
    const juce::Colour text = current ? juce::Colours::white : TLC_DIM_TEXT;
    // Shades from the track's colour down the full height, whatever the width: the whole row for
    // the current track, just the number strip for the others.
    auto trackGradient = [&] (int width) {
        g.setGradientFill (juce::ColourGradient (colour.darker (0.2f), 0.0f, 0.0f, colour.darker (0.8f), 0.0f,
                                                 static_cast<float> (h), false));
        g.fillRect (0, 0, width, h);
    };
    if (current)
    {
        trackGradient (w - 1);
    }
    else
    {
        g.setGradientFill (juce::ColourGradient (juce::Colour (gPrefs.m_theme.trackListC1), 0.0f, 0.0f,
                                                 juce::Colour (gPrefs.m_theme.trackListC2), 0.0f, static_cast<float> (h), false));
        g.fillRect (0, 0, w, h);
        trackGradient (TLC_NUMBER_WIDTH);
    }
    g.setColour (juce::Colours::grey);
    // From the second row on, the frame starts one pixel above the cell, where its top edge is
    // clipped away. The bottom line of the row above serves instead, and no double line appears.
    g.drawRect (m_track == 0 ? juce::Rectangle<int> (0, 0, w, h) : juce::Rectangle<int> (0, -1, w, h + 1), 1);
    if (m_dropHighlight)
    {
        g.setColour (juce::Colours::yellow);
        g.drawRect (1, 1, w - 2, h - 2, 1);
    }
    g.setColour (TLC_DIM_TEXT);
    g.setFont (juce::Font (10.0f, juce::Font::bold));
    g.drawText (juce::String (m_track + 1), 0, 0, TLC_NUMBER_WIDTH, h, juce::Justification::centred);
    g.setColour (juce::Colours::darkgrey);
    g.fillRect (25, 0, 1, h);

    const juce::String name = CTrackNames::GetName (*track, false);
    const int rowHeight = track->m_trackListHeight;
    const bool showsPicture = (track->m_viewFlags & CTrack::SHOW_IMAGE) != 0;
    // Emptied on each paint, so when no picture is drawn its right edge is 0 and the list opens no
    // instrument window on a double click.
    m_picture = {};
    g.setColour (text);
    if (h > 40)
    {
        g.setFont (juce::Font (12.0f, juce::Font::bold));
        int side = std::min (50, rowHeight - 6);
        // Keeps 4 pixels between the picture and the mute button at x 80: a row of 60 allows 50,
        // but 30 + side may reach only 76, so side drops to 46.
        while (side > 0 && 30 + side > m_mute.getX() - 4)
            --side;
        if (showsPicture)
            DrawPicture (g, *track, { 30, (h - side) / 2, side, side });
        // Set again because DrawPicture changes the opacity of the drawing context.
        g.setColour (text);
        g.drawText (name, m_volume.getX(), m_volume.getY() - 14, m_volume.getWidth(), 14, juce::Justification::centred, true);
        g.setFont (juce::Font (8.0f, juce::Font::bold));
        g.setColour (TLC_DIM_TEXT);
        g.drawText ("L", m_pan.getX() + 2, m_pan.getBottom() - 8, 10, 8, juce::Justification::left);
        g.drawText ("R", m_pan.getRight() - 10, m_pan.getBottom() - 8, 10, 8, juce::Justification::right);
    }
    else if (h > 32)
    {
        g.setFont (juce::Font (10.0f, juce::Font::bold));
        if (const juce::Image& picture = Picture (*track); showsPicture && picture.isValid())
        {
            // The same number of pixels comes off both sides: a 50 by 50 picture in a row of 36
            // loses 20 and is drawn 30 by 30. A width that falls to 0 makes DrawPicture draw
            // nothing.
            const int shrink = std::max (0, picture.getHeight() - (rowHeight - 6));
            const int pw = std::max (0, picture.getWidth() - shrink);
            const int ph = picture.getHeight() - shrink;
            DrawPicture (g, *track, { 30, (h - ph) / 2, pw, ph });
            g.setColour (text);
        }
        g.drawText (name, w / 2 - 100, h / 2 - 14, 130, 14, juce::Justification::centredLeft, true);
    }
    else
    {
        const int side = std::min (50, rowHeight - 6);
        // The name starts here with or without a picture, so names line up across rows of one
        // height. Its width makes it end at x 190 whatever left is.
        const int left = std::min (side + 34, 130);
        if (showsPicture && side > 0)
            DrawPicture (g, *track, { 30, (h - side) / 2, side, side });
        g.setColour (text);
        // The font follows the row but stops at 10: a height of 32 gives 12.8, and 25 or less
        // gives 10.
        g.setFont (juce::Font (std::max (10.0f, 0.4f * static_cast<float> (h)), juce::Font::bold));
        g.drawText (name, left, 0, 130 - left + 60, h, juce::Justification::centredLeft, true);
    }
    g.setColour (juce::Colours::black);
    g.fillRect (0, h - 1, w - 1, 1);
}

// A press goes to the list in its coordinates; drags and releases unchanged.
void CTrackListCell::mouseDown (const juce::MouseEvent& event)
{
    // The list finds the row by summing heights from its own top, so a press at y 10 in a cell
    // placed at y 88 must arrive as y 98.
    if (m_pList != nullptr)
        m_pList->mouseDown (event.getEventRelativeTo (m_pList));
}

// See mouseDown.
void CTrackListCell::mouseDrag (const juce::MouseEvent& event)
{
    // Converted like the press, because the list compares this y with the position it stored then.
    if (m_pList != nullptr)
        m_pList->mouseDrag (event.getEventRelativeTo (m_pList));
}

// See mouseDown.
void CTrackListCell::mouseUp (const juce::MouseEvent& event)
{
    // The pressed cell goes on receiving the drag and the release when the pointer is over another
    // row, so the list gets the whole gesture from one cell.
    if (m_pList != nullptr)
        m_pList->mouseUp (event.getEventRelativeTo (m_pList));
}

// Decoded once per picture index.
const juce::Image& CTrackListCell::Picture (const CTrack& track)
{
    // The index alone decides: a picture replaced under the same index is not read again. An index
    // of -1 matches the initial value and leaves the image invalid, so nothing is drawn.
    if (track.m_imageIndex != m_pictureIndex)
    {
        m_pictureIndex = track.m_imageIndex;
        m_pictureImage = track.GetImage();
    }
    return m_pictureImage;
}

// Scaled into the area, which is remembered; nothing without a picture.
void CTrackListCell::DrawPicture (juce::Graphics& g, const CTrack& track, juce::Rectangle<int> area)
{
    const juce::Image& picture = Picture (track);
    if (! picture.isValid() || area.isEmpty())
        return;
    // Images are drawn with the context's current opacity, so it is made full first.
    g.setOpacity (1.0f);
    g.drawImage (picture, area.toFloat(), juce::RectanglePlacement::stretchToFit);
    m_picture = area;
}

// Mute and solo of every voice; the device, channel and program from their menus.
void CTrackListCell::buttonClicked (juce::Button* button)
{
    if (gScore == nullptr || TlcTrack (m_track) == nullptr)
        return;
    if (button == &m_mute || button == &m_solo)
    {
        // The state on show is flipped, not the track's own flag: while another track is soloed
        // this mute shows pressed, and a click on it sends false.
        const bool on = ! button->getToggleState();
        button->setToggleState (on, juce::dontSendNotification);
        if (button == &m_mute)
            SetTrackMute (m_track, -1, on, false, *gScore);
        else
            SetTrackSolo (m_track, -1, on, false, *gScore);
        // One solo changes the mute buttons of the other rows, so the whole list is read again.
        if (m_pList != nullptr)
            m_pList->UpdateCells();
    }
    else if (button == &m_channel)
    {
        ShowTrackChannelMenu (m_channel.getScreenBounds().getBottomLeft(), m_track);
        Update();
    }
    else if (button == &m_program)
    {
        ShowTrackProgramMenu (m_program.getScreenBounds().getBottomLeft(), m_track);
        Update();
    }
    else if (button == &m_device)
    {
        // When the menu call returns false, none of the views below is refreshed.
        if (! ShowTrackDeviceMenu (m_track, -1, m_device.getScreenPosition()))
            return;
        Update();
        m_device.repaint();
        if (gGraphicInfo != nullptr)
            gGraphicInfo->repaint();
        if (gScore == gMainScore)
        {
            if (gInfoPanel != nullptr)
                gInfoPanel->UpdatePanels();
        }
        else if (gMainScore != nullptr)
            gMainScore->ShowCurrentPart();
    }
}

// Volume is controller 7, pan 10, of the first voice.
void CTrackListCell::sliderValueChanged (juce::Slider* slider)
{
    if (gScore == nullptr || TlcTrack (m_track) == nullptr)
        return;
    // Init listens to two sliders, so one that is not the volume is the pan. The step of 1 keeps
    // values whole, and the cast loses nothing.
    SetTrackController (m_track, 0, slider == &m_volume ? 7 : 10, static_cast<int> (slider->getValue()));
}
