#include "ui/palettes/CFontSectionPane.h"

#include "prefs/TPrefs.h"
#include "render/FontTable.h"
#include "ui/controls/CFontListBox.h"

#include <algorithm>

namespace
{
    // The preview box: from the section's top, its height.
    constexpr int FONTSECTION_PREVIEW_Y = 30;
    constexpr int FONTSECTION_PREVIEW_HEIGHT = 50;
}

// The labels, the font button, the size field and the style box; the
// "Replace in score" button is placed by the sections themselves.
CFontSectionPane::CFontSectionPane (int fontButtonWidth, int previewInset)
    : m_previewInset (previewInset)
{
    AddLabel (m_fontLabel, { 0, 90, 50, 20 }, false, TRANS ("Font") + ":", juce::Justification::centredRight);
    AddLabel (m_sizeLabel, { 0, 120, 50, 20 }, false, TRANS ("Size") + ":", juce::Justification::centredRight);
    AddLabel (m_styleLabel, { 78, 120, 50, 20 }, false, TRANS ("Style") + ":", juce::Justification::centredRight);
    AddButton (m_fontButton, this, { 52, 90, fontButtonWidth, 20 }, 0, {});
    AddNumeric (m_sizeField, this, { 52, 120, 30, 19 }, false, 0);
    m_sizeField.SetRange (MIN_FONT_SIZE, MAX_FONT_SIZE, MIN_FONT_SIZE);
    AddComboBox (m_styleBox, this, { 130, 120, 94, 20 }, false);
    FillFontStyleCombo (m_styleBox);
}

// Shown, then handed to the owning page.
void CFontSectionPane::SetFont (const TFontInfo& font)
{
    ShowFont (font);
    if (m_onFontChanged)
        m_onFontChanged (m_font);
}

// Button, size and style, nothing notified.
void CFontSectionPane::ShowFont (const TFontInfo& font)
{
    m_font = font;
    m_fontButton.setButtonText (GetFontName (m_font.m_id));
    m_sizeField.SetValue (m_font.m_size);
    m_styleBox.setSelectedItemIndex (m_font.m_style & 3, juce::dontSendNotification);
    repaint();
}

// Inside 0 ... the last font id only, and only while the button is offered.
void CFontSectionPane::StepFont (int step)
{
    const int id = m_font.m_id + step;
    if (step == 0 || id < 0 || id >= gFontNames.size() || ! m_fontButton.isEnabled())
        return;
    m_font.m_id = static_cast<std::int16_t> (id);
    SetFont (m_font);
}

// See the header.
std::array<juce::Component*, 4> CFontSectionPane::ScoreFontControls()
{
    return { &m_fontButton, &m_sizeField, &m_styleBox, &m_replaceButton };
}

// The section, the box in the cell colours, the name fitted in its font.
void CFontSectionPane::paint (juce::Graphics& g)
{
    CSectionPane::paint (g);
    const auto& theme = gPrefs.m_theme;
    const juce::Rectangle<int> box (10, FONTSECTION_PREVIEW_Y, std::max (0, getWidth() - 20), FONTSECTION_PREVIEW_HEIGHT);
    g.setColour (juce::Colour (theme.toolBoxBackC));
    g.fillRect (box);
    g.setColour (juce::Colour (theme.sectionFrameC));
    g.drawRect (box, 1);
    g.setColour (juce::Colour (theme.panelTextC));
    g.setFont (MakeFont (m_font));
    const auto inner = box.reduced (m_previewInset);
    g.drawFittedText (GetFontName (m_font.m_id), inner.getX(), inner.getY(), std::max (0, inner.getWidth()),
                      std::max (0, inner.getHeight()), juce::Justification::centred, 1, 0.7f);
}

// The button and field follow the width.
void CFontSectionPane::resized()
{
    m_fontButton.setBounds (54, 90, std::max (0, getWidth() - 64), 20);
    m_sizeField.setBounds (54, 120, 30, 20);
}

// A wheel step over the font button.
void CFontSectionPane::handleCommandMessage (int step)
{
    StepFont (step);
}

// The font list below the button; a chosen row becomes the font id.
void CFontSectionPane::buttonClicked (juce::Button* button)
{
    if (button != &m_fontButton)
    {
        ButtonPressed (button);
        return;
    }
    const int chosen = CFontListBox::RunBelow (m_fontButton, m_font.m_id, FONT_LIST_HEIGHT);
    m_fontButton.setToggleState (false, juce::dontSendNotification);
    if (chosen < 0)
        return;
    m_font.m_id = static_cast<std::int16_t> (chosen);
    SetFont (m_font);
}

// The size as the field reads it (in range).
void CFontSectionPane::labelTextChanged (juce::Label* label)
{
    if (label != &m_sizeField)
        return;
    m_font.m_size = static_cast<std::int16_t> (m_sizeField.GetValue());
    SetFont (m_font);
}

// The item index is the style bits.
void CFontSectionPane::comboBoxChanged (juce::ComboBox* box)
{
    if (box != &m_styleBox || box->getSelectedItemIndex() < 0)
        return;
    if (auto* focused = juce::Component::getCurrentlyFocusedComponent())
        focused->giveAwayKeyboardFocus();
    m_font.m_style = static_cast<std::uint8_t> (box->getSelectedItemIndex());
    SetFont (m_font);
}
