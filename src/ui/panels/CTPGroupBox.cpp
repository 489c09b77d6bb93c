/*
 * Paints the name section's picture frame and field labels over the base pane, and turns a press
 * on the frame into a picture choice by the enclosing track page. Other kinds keep the base pane's
 * painting and mouse handling. PictureFrame serves both drawing and hit testing, so the visible
 * frame and the area that reacts stay the same.
 */
#include "ui/panels/CTPGroupBox.h"

#include "model/items/CTrack.h"
#include "model/score/CScore.h"
#include "prefs/PreferencesStore.h"
#include "prefs/TPrefs.h"
#include "render/BundledResources.h"
#include "render/InstrumentList.h"
#include "ui/controls/ControlFonts.h"
#include "ui/panels/CTrackInfoPanel.h"

namespace
{
    constexpr int FRENCH = 1;
    constexpr float LABEL_FONT_HEIGHT = 15.0f;
    constexpr int LABEL_GAP = 2;
}

// "Groupe:" for French, else the translated "Group" + ":".
juce::String CTPGroupBox::GroupLabelText()
{
    return gLanguage == FRENCH ? juce::String ("Groupe:") : TRANS ("Group") + ":";
}

// Labels end two pixels left of their fields, centred on them.
void CTPGroupBox::paint (juce::Graphics& g)
{
    CSectionPane::paint (g);

    if (m_kind != NAME_SECTION || gScore == nullptr || gScore->IsEmpty())
        return;

    // The frame is drawn even when there is no picture to put in it.
    const auto frame = PictureFrame().toFloat();
    g.setColour (juce::Colour (gPrefs.m_theme.panelBack2C));
    g.fillRoundedRectangle (frame, 5.0f);
    g.setColour (juce::Colours::grey);
    g.drawRoundedRectangle (frame, 5.0f, 1.0f);

    if (auto* page = findParentComponentOfClass<CTrackInfoPanel>())
        if (CTrack* track = page->CurrentTrack(); track != nullptr && (track->m_viewFlags & CTrack::SHOW_IMAGE) != 0)
            if (auto image = track->m_imageIndex >= 0 ? LoadResourceImage (GetInstrumentImageName (track->m_imageIndex))
                                                      : juce::Image();
                image.isValid())
                g.drawImage (image, juce::Rectangle<float> (15.0f, 36.0f, 50.0f, 50.0f),
                             juce::RectanglePlacement::centred);

    g.setColour (juce::Colour (gPrefs.m_theme.panelTextC));
    g.setFont (InterfaceFont (LABEL_FONT_HEIGHT));
    const juce::String labels[] = { TRANS ("Name") + ":", TRANS ("Abbr") + ":", GroupLabelText() };
    // These positions must match the name fields, which are placed elsewhere; each label's right
    // edge falls at 126 - 2 = 124.
    const int fieldYs[] = { 30, 54, 78 };
    constexpr int fieldX = 126;
    constexpr int fieldHeight = 20;

    for (int i = 0; i < 3; ++i)
        g.drawText (labels[i], juce::Rectangle<int> (0, fieldYs[i], fieldX - LABEL_GAP, fieldHeight),
                    juce::Justification::centredRight, false);
}

// Only the name section's frame reacts.
void CTPGroupBox::mouseDown (const juce::MouseEvent& event)
{
    if (m_kind != NAME_SECTION || ! PictureFrame().contains (event.getPosition()))
    {
        CSectionPane::mouseDown (event);
        return;
    }

    // The page gets a screen position, converted from a fixed point in the frame, so it doesn't
    // depend on where the press fell.
    if (auto* page = findParentComponentOfClass<CTrackInfoPanel>())
        page->ChoosePicture (localPointToGlobal (juce::Point<int> (20, 50)));
}
