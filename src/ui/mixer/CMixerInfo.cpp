/*
 * Runs the column beside the mixer's strips, turning button clicks and menu choices into changes
 * of the mixer view's flags, the global strip width or the number of group buses. Such a change
 * takes effect through the view's Layout, called after the new value is stored. The "+" button and
 * the menu both end in AddGroupBus, which then matches the button's enabled state to the bus
 * count.
 */
#include "ui/mixer/CMixerInfo.h"

#include "audio/CAudioEngine.h"
#include "model/score/CScore.h"
#include "prefs/TPrefs.h"
#include "ui/mixer/CMixerView.h"
#include "ui/palettes/ToolMenus.h"

namespace
{
    const char* const SECTION_NAMES[4] = { "Tracks", "Groups", "Effects", "MIDI" };
}

// The buttons, "+" and the master strip, all listened to.
CMixerInfo::CMixerInfo()
{
    gMixerInfo = this;
    setName ("Mixer Info");
    for (int k = 0; k < 4; ++k)
    {
        auto& button = m_sectionButtons[(size_t) k];
        button.m_kind = k;
        button.setButtonText (SECTION_NAMES[k]);
        // The three section buttons start switched on; the fourth starts off, which stands for
        // MIDI.
        button.setToggleState (k < 3, juce::dontSendNotification);
        button.addListener (this);
        addAndMakeVisible (button);
    }
    m_addGroupButton.setButtonText ("+");
    m_addGroupButton.addListener (this);
    addAndMakeVisible (m_addGroupButton);
    // Type and index say which bus the strip shows, so both are set before UpdateControls reads
    // that bus.
    m_masterStrip.SetBusType (CBusComponent::BUS_MASTER);
    m_masterStrip.m_busIndex = 0;
    m_masterStrip.UpdateControls();
    addAndMakeVisible (m_masterStrip);
}

// See the header.
CMixerInfo::~CMixerInfo()
{
    // The global is cleared only if it still points here, so destroying an older instance does not
    // unregister a newer one.
    if (gMixerInfo == this)
        gMixerInfo = nullptr;
}

// See the header.
void CMixerInfo::UpdateAddGroupButton()
{
    if (gMainScore == nullptr)
        return;
    m_addGroupButton.setEnabled (CMixerView::GroupBusCount() < MAX_GROUP_BUSES);
    m_masterStrip.UpdateControls();
}

// See the header.
void CMixerInfo::resized()
{
    const int w = getWidth();
    // Level with the strips of the view, whose height is at least theirs.
    const int y0 = std::max (getHeight(), CMixerView::MIN_HEIGHT) - 424;
    // The strip is 404 high and starts 424 above the reference bottom, leaving 20 pixels below it:
    // at a reference height of 500 it runs from y 76 to 480.
    m_masterStrip.setBounds (w - 244, y0, 90, CBusComponent::STRIP_HEIGHT);
    m_masterStrip.SetBusName ("Master Bus");
    for (int k = 0; k < 4; ++k)
        m_sectionButtons[(size_t) k].setBounds (w - 124, y0 + 30 * k, 100, 26);
    // The "+" is placed from the "Groups" button's bounds, so that button must be laid out first.
    // Being 10 high and 8 down, it sits centred on the 26-pixel button.
    const auto groups = m_sectionButtons[1].getBounds();
    m_addGroupButton.setBounds (groups.getRight() + 5, groups.getY() + 8, 10, 10);
}

// See the header.
void CMixerInfo::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (gPrefs.m_theme.viewBackC));
}

// A right-button press shows the options.
void CMixerInfo::mouseDown (const juce::MouseEvent& event)
{
    if (event.mods.isPopupMenu())
        ShowOptionsMenu();
}

// See the header.
juce::PopupMenu CMixerInfo::MakeOptionsMenu() const
{
    juce::PopupMenu menu;
    menu.addItem (1, "Narrow channel strips", true, gNarrowStrips);
    if (CMixerView::GroupBusCount() < MAX_GROUP_BUSES)
        menu.addItem (2, "Add group channel");
    return menu;
}

// See the header.
void CMixerInfo::ShowOptionsMenu()
{
    ApplyOption (RunToolMenu (MakeOptionsMenu()));
}

// See the header.
void CMixerInfo::ApplyOption (int id)
{
    // Any id other than 1 or 2 changes nothing.
    if (id == 1)
    {
        gNarrowStrips = ! gNarrowStrips;
        gMixerStripWidth = gNarrowStrips ? 50 : 80;
        if (gMixerView != nullptr)
            gMixerView->Layout();
    }
    else if (id == 2)
        AddGroupBus (true);
}

// See the header.
void CMixerInfo::AddGroupBus (bool fromMenu)
{
    // The menu path tests the limit again here; the "+" path relies on the button being disabled
    // at the limit.
    if (fromMenu && CMixerView::GroupBusCount() >= MAX_GROUP_BUSES)
        return;
    if (gAudioEngine != nullptr)
        gAudioEngine->AddGroupBus();
    if (gMixerView != nullptr)
        gMixerView->Layout();
    // The count is read again after the engine call: going from 7 to 8 buses makes the test false
    // and disables the button.
    m_addGroupButton.setEnabled (CMixerView::GroupBusCount() < MAX_GROUP_BUSES);
}

// See the header.
void CMixerInfo::buttonClicked (juce::Button* button)
{
    if (button == &m_addGroupButton)
    {
        AddGroupBus (false);
        return;
    }
    for (int k = 0; k < 4; ++k)
    {
        auto& section = m_sectionButtons[(size_t) k];
        if (button != &section)
            continue;
        // The toggle state still holds the value from before the click, so the new state is its
        // opposite.
        bool on = ! section.getToggleState();
        if (k == 3)
        {
            // The fourth button is a two-way switch: the half pressed decides, not the old state.
            // At a width of 100, a press at x 49 selects MIDI and one at x 50 selects audio.
            const bool audio = section.m_pressX >= section.getWidth() / 2;
            on = audio;
            if (gMainScore != nullptr && gMixerView != nullptr)
                gMixerView->m_bMidiMode = ! audio;
        }
        else if (gMixerView != nullptr)
        {
            if (k == 0)
                gMixerView->m_bShowTracks = on;
            else if (k == 1)
                gMixerView->m_bShowGroups = on;
            else
                gMixerView->m_bShowEffects = on;
        }
        if (gMixerView != nullptr)
            gMixerView->Layout();
        // Set without notification, so the change does not come back as another click.
        section.setToggleState (on, juce::dontSendNotification);
        section.repaint();
    }
}
