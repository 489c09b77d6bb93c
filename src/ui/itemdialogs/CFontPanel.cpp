/*
 * Edits one font record in place through a pointer the panel does not own, so the record must
 * outlive its use here. BuildControls comes first, then SetSlot for each record to edit. The
 * control handlers do nothing while the pointer is null; otherwise they write the change and
 * refresh the sample.
 */
#include "ui/itemdialogs/CFontPanel.h"

#include "render/FontTable.h"
#include "ui/itemdialogs/FontControls.h"

#include <algorithm>

// The sample above, the three rows under it.
void CFontPanel::BuildControls()
{
    AddLabel (m_labels[SAMPLE_LABEL], { 8, 8, getWidth() - 16, 54 }, true, "AaBbCc 123", juce::Justification::centred);
    AddLabel (m_labels[FONT_LABEL], { 0, 70, 48, 19 }, true, TRANS ("Font") + ":", juce::Justification::centredRight);
    AddButton (m_fontBtn, this, { 52, 70, 172, 20 }, 1, {});
    AddLabel (m_labels[SIZE_LABEL], { 0, 100, 48, 19 }, true, TRANS ("Size") + ":", juce::Justification::centredRight);
    AddNumeric (m_size, this, { 52, 100, 30, 19 }, true, 0);
    AddLabel (m_labels[STYLE_LABEL], { 0, 130, 48, 19 }, true, TRANS ("Style") + ":", juce::Justification::centredRight);
    AddComboBox (m_style, this, { 52, 130, 100, 20 }, true);
    FillFontStyleCombo (m_style);
}

// See the header.
void CFontPanel::SetSlot (TFontInfo* slot)
{
    // The pointer changes before the controls are filled, so a handler called meanwhile writes to
    // the new record, not the previous one.
    m_pSlot = slot;
    if (slot == nullptr)
        return;
    ShowFontInControls (*slot, m_fontBtn, m_size, m_style);
    ShowSample();
}

// See the header.
void CFontPanel::ShowSample()
{
    if (m_pSlot != nullptr)
        m_labels[SAMPLE_LABEL].setFont (MakeFont (*m_pSlot));
}

// See the header.
void CFontPanel::buttonClicked (juce::Button* button)
{
    if (button == &m_fontBtn && m_pSlot != nullptr && ChooseFontBelow (m_fontBtn, *m_pSlot, FONT_LIST_HEIGHT))
        ShowSample();
}

// See the header.
void CFontPanel::labelTextChanged (juce::Label* label)
{
    if (label != &m_size || m_pSlot == nullptr)
        return;
    m_pSlot->m_size = static_cast<std::int16_t> (m_size.GetValue());
    ShowSample();
}

// See the header.
void CFontPanel::comboBoxChanged (juce::ComboBox* box)
{
    if (box != &m_style || m_pSlot == nullptr)
        return;
    // Combo ids start at 1 and style bytes at 0, so id 3 stores 2. No selection gives id 0, which
    // the clamp turns into 0 instead of 255.
    m_pSlot->m_style = static_cast<std::uint8_t> (std::max (0, m_style.getSelectedId() - 1));
    ShowSample();
}
