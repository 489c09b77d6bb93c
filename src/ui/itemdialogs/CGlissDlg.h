#pragma once

// "Edit Glissando": the glissando in the score, changed as the controls
// change and repainted at once: its text ("Text (gliss.)" and the text
// typed, stored at each character), its font (the font list under the font
// button, size 6-72, style), its line ("Solid" with its thickness of 0.10
// to 0.50, or "Wavy", which greys the thickness) and its playback (the
// scale walked and "Play"). The glissando task keeps the bytes from before
// and puts them back unless the dialog ends with Done.

#include "ui/controls/CCheckBox.h"
#include "ui/controls/CComboBox.h"
#include "ui/controls/CDialog.h"
#include "ui/controls/CEditBox.h"
#include "ui/controls/CGroupBox.h"
#include "ui/controls/CLabel.h"
#include "ui/controls/CMenuButton.h"
#include "ui/controls/CNumeric.h"
#include "ui/controls/CRadioBtn.h"

#include <array>

class CEditGlissTask;
struct CGlissando;

class CGlissDlg : public CDialog, public juce::TextEditor::Listener
{
public:
    static constexpr int FRAME_WIDTH = 400;
    static constexpr int FRAME_HEIGHT = 410;
    // The thickness field's range, hundredths.
    static constexpr int MIN_THICKNESS = 10;
    static constexpr int MAX_THICKNESS = 50;
    enum { SOLID, WAVY, NUM_LINE_TYPES };
    enum { NUM_SCALES = 4 };
    enum { HAS_TEXT, PLAY, NUM_BOXES };
    enum { FONT_LABEL, STYLE_LABEL, SIZE_LABEL, LINE_TYPE_LABEL, THICKNESS_LABEL, NUM_LABELS };

    CGlissDlg (CGlissando& glissando, CEditGlissTask& task);

    // The frame sized, the base's buttons, the controls set from the item
    // (given the default text and font first when it has none).
    void BuildControls() override;

    // Done, Cancel, the font button, the line types, the boxes, the scales.
    void buttonClicked (juce::Button* button) override;
    // The text, size and thickness fields.
    void labelTextChanged (juce::Label* label) override;
    // The text field's editor is listened to, for each character typed.
    void editorShown (juce::Label* label, juce::TextEditor& editor) override;
    // The style list.
    void comboBoxChanged (juce::ComboBox* box) override;
    // A character typed into the text field: the text stored and shown.
    void textEditorTextChanged (juce::TextEditor& editor) override;

    // The font list's height under the font button: down to the dialog's
    // bottom edge, in whole rows.
    int FontListHeight() const;

    CGlissando& m_glissando;
    CEditGlissTask& m_task;
    std::array<CRadioBtn, NUM_LINE_TYPES> m_lineTypes;
    std::array<CRadioBtn, NUM_SCALES> m_scales;
    std::array<CLabel, NUM_LABELS> m_labels;
    std::array<CCheckBox, NUM_BOXES> m_boxes;
    CMenuButton m_fontBtn;
    CNumeric m_size;
    CComboBox m_style;
    CEditBox m_text;
    CNumeric m_thickness;
    CGroupBox m_fontGroup, m_appearanceGroup, m_playbackGroup;

private:
    // The line radios and the thickness field from the item's line.
    void ShowLineType();
    // The change on the page.
    void Repaint();
};

// The glissando task's dialog on its glissando, a call-out at it titled
// with the task's name; true for Done.
bool RunGlissDlg (CGlissando& glissando, CEditGlissTask& task);
