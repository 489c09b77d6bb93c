#include "ui/panels/CExprRadioBtn.h"

#include "model/items/CTrack.h"
#include "model/items/CTrackNames.h"
#include "model/items/ExpressionLibrary.h"
#include "model/score/CScore.h"
#include "prefs/PreferencesStore.h"
#include "render/FontTable.h"
#include "ui/controls/ControlFonts.h"
#include "ui/panels/CDragExprFrame.h"
#include "ui/panels/CTrackInfoPanel.h"

#include <algorithm>

namespace
{
    const juce::String EXPR_BTN_DRAG_DESCRIPTION ("ExprDrop");
    // The interface language that writes techniques missing from the
    // library in the interface font.
    constexpr int EXPR_BTN_CHINESE = 5;

    // A font record at most 12 points; a size of 0 is the default text
    // font's.
    juce::Font ExprBtnCapped (TFontInfo info)
    {
        if (info.m_size <= 0)
            info.m_size = gTextFont.m_size;
        info.m_size = static_cast<std::int16_t> (std::min<int> (info.m_size, CExprRadioBtn::MAX_FONT_SIZE));
        return MakeFont (info);
    }
}

// Library font, else the track's technique font; capped at 12.
juce::Font CExprRadioBtn::GetFont() const
{
    if (gScore == nullptr)
        return MakeFont (gTextFont);
    const CTrack* track = CTrackInfoPanel::CurrentTrack();
    const juce::String name = track != nullptr ? CTrackNames::GetTechniqueName (*track, m_slot) : getButtonText();
    const int found = FindExpressionByName (name);
    if (found >= 0)
        return ExprBtnCapped (GetExpression (found).m_font);
    if (gLanguage == EXPR_BTN_CHINESE || track == nullptr)
        return InterfaceFont (static_cast<float> (std::min<int> (gTextFont.m_size, MAX_FONT_SIZE)));
    return ExprBtnCapped (track->GetTechniqueFont (m_slot));
}

// The library's entry or the bare name, then the slot's playback: MIDI
// choices of the note's start, the velocity and duration changes. The bank
// stays the library's.
void CExprRadioBtn::FillDragRecord (const CTrack& track, int slot, TExpressionDef& out)
{
    const juce::String name = CTrackNames::GetTechniqueName (track, slot);
    const int found = FindExpressionByName (name);
    if (found >= 0)
        out = GetExpression (found);
    else
    {
        out.Init();
        out.m_default = 0;
        out.m_hasText = 1;
        out.SetName (name);
        out.m_font = gTextFont;
    }
    TPlayback technique {};
    track.GetExpressionEvent (slot, technique);
    TExprPlayback& p = out.m_playback;
    p.m_prgChg = technique.m_prgSwitch[0];
    p.m_ctrlNum = technique.m_ctrlNum[0];
    p.m_ctrlValue = static_cast<std::int8_t> (technique.m_ctrlValue[0]);
    p.m_ksPitch = technique.m_keySwitch[0];
    p.m_ksVelocity = static_cast<std::int8_t> (technique.m_keySwitchVel[0]);
    p.m_channelNum = technique.m_channel;
    const bool velocity = (technique.m_flags & TPlayback::VELOCITY_FLAG) != 0;
    p.m_velType = static_cast<std::int8_t> (velocity ? technique.m_velocityType + 1 : 0);
    p.SetVelocityAmount (technique.m_velValue);
    p.m_durType = static_cast<std::int8_t> ((technique.m_flags & TPlayback::DURATION_FLAG) != 0 ? 1 : 0);
    p.m_durValue = static_cast<std::uint8_t> (technique.m_durValue);
}

// The button's own press first; the record of the current track's slot.
void CExprRadioBtn::mouseDown (const juce::MouseEvent& event)
{
    CRadioBtn::mouseDown (event);
    gExprDrag = TExpressionDef {};
    const CTrack* track = CTrackInfoPanel::CurrentTrack();
    if (track == nullptr || gDragExprFrame == nullptr)
        return;
    FillDragRecord (*track, m_slot, gExprDrag);
    gDragExprFrame->setBounds (getLocalBounds());
    addAndMakeVisible (gDragExprFrame.get());
}

// The picture taken while the pane shows, then the pane hidden and the
// framework's drag begun with it; the picture travels in a window of its
// own so that the page view can take it.
void CExprRadioBtn::mouseDrag (const juce::MouseEvent& event)
{
    CRadioBtn::mouseDrag (event);
    if (! IsEnabledWithParent() || isDragAndDropActive() || gDragExprFrame == nullptr
        || gDragExprFrame->getParentComponent() != this || ! event.source.isDragging())
        return;
    const juce::Image picture = gDragExprFrame->createComponentSnapshot (gDragExprFrame->getLocalBounds());
    gDragExprFrame->setVisible (false);
    startDragging (EXPR_BTN_DRAG_DESCRIPTION, gDragExprFrame.get(), juce::ScaledImage (picture), true);
}

// The release always reaches the button, so that a drag that ends over the
// page leaves it up (it clicks only when let go over the button).
void CExprRadioBtn::mouseUp (const juce::MouseEvent& event)
{
    CRadioBtn::mouseUp (event);
    if (gDragExprFrame != nullptr && gDragExprFrame->getParentComponent() == this)
        gDragExprFrame->PutAway();
}
