#pragma once

// The score fonts dialog's editor of one role's font: a sample of the font,
// the font button (its list 224 pixels tall), the size (6-72) and the style.
// Every control writes straight into the font slot it points at.

#include "render/TFontInfo.h"
#include "ui/controls/CComboBox.h"
#include "ui/controls/CLabel.h"
#include "ui/controls/CMenuButton.h"
#include "ui/controls/CNumeric.h"
#include "ui/controls/CPane.h"

#include <array>

class CFontPanel : public CPane
{
public:
    static constexpr int FONT_LIST_HEIGHT = 224;
    enum { SAMPLE_LABEL, FONT_LABEL, SIZE_LABEL, STYLE_LABEL, NUM_LABELS };

    // The controls; no slot yet.
    void BuildControls();
    // The slot edited from now on, shown in the controls and the sample.
    void SetSlot (TFontInfo* slot);
    TFontInfo* GetSlot() const { return m_pSlot; }

    // The font button: the list under it, a chosen font into the slot.
    void buttonClicked (juce::Button* button) override;
    // The size into the slot.
    void labelTextChanged (juce::Label* label) override;
    // The style into the slot.
    void comboBoxChanged (juce::ComboBox* box) override;

    std::array<CLabel, NUM_LABELS> m_labels;
    CMenuButton m_fontBtn;
    CNumeric m_size;
    CComboBox m_style;

private:
    // The sample in the slot's font.
    void ShowSample();

    TFontInfo* m_pSlot = nullptr;
};
