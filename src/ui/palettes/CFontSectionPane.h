#pragma once

#include "render/TFontInfo.h"
#include "ui/controls/CButton.h"
#include "ui/controls/CComboBox.h"
#include "ui/controls/CLabel.h"
#include "ui/controls/CMenuButton.h"
#include "ui/controls/CNumeric.h"
#include "ui/controls/CSectionPane.h"

#include <array>
#include <functional>

// The common part of the lyric and text pages' font sections: a preview of
// the font's name drawn in the font itself, a button that opens the list
// of installed fonts, a size field (6-72) and a style box whose item index
// is the style bits. The section keeps no font of its own choice: every
// change is handed at once to the owning page through m_onFontChanged.
// While a part is shown the controls that change the score's font are
// greyed (ScoreFontControls).
class CFontSectionPane : public CSectionPane
{
public:
    static constexpr int MIN_FONT_SIZE = 6;
    static constexpr int MAX_FONT_SIZE = 72;
    // The font list's height under the font button.
    static constexpr int FONT_LIST_HEIGHT = 320;

    // The font button's width at construction and the preview's inset.
    CFontSectionPane (int fontButtonWidth, int previewInset);

    // Shows the font and hands it to the owning page.
    void SetFont (const TFontInfo& font);
    // Shows the font without handing it on.
    void ShowFont (const TFontInfo& font);
    const TFontInfo& GetFont() const { return m_font; }

    // The font id moved by a step of the font button's wheel; a step
    // leaving the font list, or one while the button is greyed, is ignored.
    void StepFont (int step);

    // The controls that change the score's font: the font button, the size
    // field, the style box and "Replace in score". The tool panel greys
    // them while a part is shown, whose fonts its main score keeps.
    std::array<juce::Component*, 4> ScoreFontControls();

    // The preview box and the font's name in itself.
    void paint (juce::Graphics& g) override;
    // The font button and size field follow the section's width.
    void resized() override;
    // The font button's wheel steps.
    void handleCommandMessage (int step) override;
    // The font button runs the font list; the others go to ButtonPressed.
    void buttonClicked (juce::Button* button) override;
    // The size field.
    void labelTextChanged (juce::Label* label) override;
    // The style box.
    void comboBoxChanged (juce::ComboBox* box) override;

    // The owning page's store of the font; called after every change.
    std::function<void (const TFontInfo&)> m_onFontChanged;

    TFontInfo m_font {};
    CLabel m_fontLabel, m_sizeLabel, m_styleLabel;
    CMenuButton m_fontButton;
    CNumeric m_sizeField;
    CComboBox m_styleBox;
    CButton m_replaceButton;

protected:
    // A button of the section other than the font button.
    virtual void ButtonPressed (juce::Button* button) = 0;

private:
    int m_previewInset;
};
