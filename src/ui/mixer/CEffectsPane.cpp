/*
 * Draws the effects area of a mixer strip and turns mouse positions over it into tooltips, a port
 * menu or slot clicks. It holds no state of its own: each handler fetches the strip through the
 * parent and reads the flags and bus from there. Painting, tooltips and clicks use the same row
 * grid, and a click on a slot is handed back to the strip.
 */
#include "ui/mixer/CEffectsPane.h"

#include "audio/CAudioEngine.h"
#include "audio/CInsert.h"
#include "commands/TrackMixerOps.h"
#include "ui/mixer/CBusComponent.h"
#include "ui/mixer/CMixerView.h"
#include "ui/palettes/ToolMenus.h"

// The strip that holds the pane.
CBusComponent* CEffectsPane::Strip() const
{
    // The cast gives null when the pane has no parent or sits in another kind of component, so
    // callers test the result before using it.
    return dynamic_cast<CBusComponent*> (getParentComponent());
}

// See the header.
int CEffectsPane::RowAt (int y)
{
    // Rows begin one pixel down and touch without gaps: row 0 covers y 1 to 13, row 1 covers 14 to
    // 26 and row 3 ends at 52, so y 0 and y 53 both give -1.
    for (int i = 0; i < CBusComponent::NUM_SLOTS; ++i)
        if (y >= 1 + ROW_HEIGHT * i && y < 14 + ROW_HEIGHT * i)
            return i;
    return -1;
}

// See the header.
void CEffectsPane::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colours::black.brighter (0.1f));
    CBusComponent* strip = Strip();
    const CInsert* bus = strip != nullptr ? strip->GetInsert() : nullptr;
    if (bus == nullptr)
        return;
    g.setFont (13.0f);

    if (strip->m_bMidiDisplay)
    {
        juce::String second;
        const juce::String first = strip->GetPortLabel (second);
        g.setColour (juce::Colour (0xffc0c0c0));
        g.drawFittedText (first, 0, 0, getWidth(), getHeight() * 3 / 4, juce::Justification::centred, 3, 1.0f);
        if (second.isNotEmpty())
            g.drawFittedText (second, getLocalBounds(), juce::Justification::centredBottom, 1, 1.0f);
        return;
    }

    for (int i = 0; i < CBusComponent::NUM_SLOTS; ++i)
    {
        const int y = 1 + ROW_HEIGHT * i;
        // -1 marks an empty slot; that and a missing engine both leave the name empty, which draws
        // a grey "None".
        const int node = bus->m_effects[(size_t) i];
        const juce::String name = node != -1 && gAudioEngine != nullptr ? gAudioEngine->GetAudioNodeName (node) : juce::String();
        // Bypass greys only the square; the name's colour depends on the name alone.
        const bool lit = ! bus->m_effectBypass[(size_t) i] && name.isNotEmpty();
        g.setColour (lit ? juce::Colour (0xff4dc3ea) : juce::Colours::grey);
        g.fillRect (2, y + 2, 9, 9);
        g.setColour (name.isEmpty() ? juce::Colours::grey : juce::Colour (0xff4dc3ea));
        g.drawText (name.isEmpty() ? juce::String ("None") : name, 15, y, getWidth() - 15, ROW_HEIGHT,
                    juce::Justification::centredLeft, true);
    }
}

// See the header.
void CEffectsPane::mouseMove (const juce::MouseEvent& event)
{
    CBusComponent* strip = Strip();
    juce::String tip;
    const int row = RowAt (event.y);
    if (strip != nullptr && ! strip->m_bNoAudio && row >= 0)
    {
        if (event.x <= 12)
            tip = "Bypass effect";
        else if (event.x < getX() + getWidth() - 20)
            tip = "Change effect";
        else
            tip = "Show effect";
    }
    setTooltip (tip);
}

// See the header.
void CEffectsPane::mouseUp (const juce::MouseEvent& event)
{
    CBusComponent* strip = Strip();
    if (strip == nullptr || strip->GetInsert() == nullptr)
        return;
    // Without a mixer view, a track strip counts as being in MIDI mode.
    if (strip->m_busType == CBusComponent::BUS_TRACK && (gMixerView == nullptr || gMixerView->m_bMidiMode))
    {
        const int track = strip->m_busIndex;
        const juce::PopupMenu menu = MakeTrackPortMenu (track);
        if (menu.getNumItems() > 0)
            ApplyTrackPortChoice (track, RunToolMenuAt (menu, localPointToGlobal (getLocalBounds().getBottomLeft())));
        repaint();
        return;
    }
    // JUCE sends the release to the component that was pressed, even after the pointer has left
    // it, so x is checked here and RowAt rejects a y outside the rows.
    const int row = RowAt (event.y);
    if (! strip->m_bNoAudio && row >= 0 && event.x >= 0 && event.x < getWidth())
        strip->ClickInEffectSlot (event, row);
}
