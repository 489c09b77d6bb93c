#pragma once

// The text dialog ("Measure Text", "System Text", "Rehearsal Text", "Page
// Text", "Expression Text", "Extract Part Text"): the text task's working
// copy of a text item, shown live on the page in place of the edited item
// while the dialog runs. The field holds the text with a font per run of
// characters; the font row shows the font at the caret (or of a click) and
// gives it to the selected characters, or to what is typed next. Below come
// the alignment, the enclosure (opaque, frame, its shape, thickness, offsets
// and margins shown in hundredths of the sixteenths stored) and, for a
// rehearsal mark, the automatic sequence. Every change recomposes the
// working copy through the task, which the page then draws; Done inserts
// it (an empty text removes the item), Cancel gives the old item back.

#include "items/CText.h"
#include "render/TFontInfo.h"
#include "ui/controls/CCheckBox.h"
#include "ui/controls/CComboBox.h"
#include "ui/controls/CDialog.h"
#include "ui/controls/CGroupBox.h"
#include "ui/controls/CLabel.h"
#include "ui/controls/CMenuButton.h"
#include "ui/controls/CNumeric.h"
#include "ui/controls/CRadioBtn.h"
#include "ui/itemdialogs/CTextField.h"

#include <array>

class CEditTextTask;

class CTextEditDlg : public CDialog, public juce::TextEditor::Listener
{
public:
    static constexpr int FRAME_WIDTH = 550;
    static constexpr int FRAME_HEIGHT = 400;
    static constexpr int REHEARSAL_FRAME_HEIGHT = 480;
    static constexpr int NUM_ALIGNMENTS = 3;
    static constexpr int NUM_SHAPES = 3;
    static constexpr int NUM_SEQUENCE_TYPES = 5;
    // The enclosure fields: offsets, then margins.
    enum { X_OFFSET, Y_OFFSET, WIDTH_MARGIN, HEIGHT_MARGIN, NUM_OFFSETS };
    enum { FONT_LABEL, SIZE_LABEL, STYLE_LABEL, SPACING_LABEL, PERCENT_LABEL, THICKNESS_LABEL, OFFSETS_LABEL,
           XY_LABEL, WH_LABEL, TYPE_LABEL, NUM_LABELS };

    explicit CTextEditDlg (CEditTextTask& task);

    // The frame sized by the kind, the base's buttons, the controls, the
    // field filled from the working copy with all its text selected; the
    // field takes the keyboard focus once the dialog shows.
    void BuildControls() override;

    // The field and the controls from the task's working copy and content.
    void FillFromItem();
    // The working copy recomposed from the field and the controls (the page
    // shows it).
    void UpdateItem();
    // The font for the selection, or for what is typed next.
    void ApplyFont (const TFontInfo& font);
    // The font as the current one: its name on the font button, its size and
    // style in their fields.
    void SetFontControls (const TFontInfo& font);
    // The font of the character before the caret (the first one at the
    // start) as the current and typing font.
    void ShowCaretFont();
    // A font id chosen from the font list, given as the font button gives it.
    void SetCurrentFontId (int id);
    const TFontInfo& GetCurrentFont() const { return m_currentFont; }

    // Done (pending field edits first), Cancel, the font button, the boxes
    // and the radio buttons.
    void buttonClicked (juce::Button* button) override;
    // The size, spacing, thickness, offset and margin fields.
    void labelTextChanged (juce::Label* label) override;
    // The style and the sequence type.
    void comboBoxChanged (juce::ComboBox* box) override;
    // The field's text.
    void textEditorTextChanged (juce::TextEditor& editor) override;

    CEditTextTask& m_task;
    CTextField m_text;
    std::array<CLabel, NUM_LABELS> m_labels;
    CMenuButton m_fontBtn;
    CNumeric m_size, m_spacing, m_thickness;
    CComboBox m_style, m_type;
    std::array<CRadioBtn, NUM_ALIGNMENTS> m_alignments;
    std::array<CRadioBtn, NUM_SHAPES> m_shapes;
    std::array<CNumeric, NUM_OFFSETS> m_offsets;
    CCheckBox m_opaque, m_enclosure;
    CCheckBox m_autoIncrement, m_appendBar, m_startNew;
    CGroupBox m_fontGroup, m_textGroup, m_enclosureGroup, m_sequenceGroup;

private:
    bool IsRehearsal() const;
    // The alignment and shape radios from the working copy.
    void ShowRadios();
    // "Start new sequence" enabled exactly while the sequence counts on.
    void ShowSequenceBoxes();

    TFontInfo m_currentFont;
};

// The text task's dialog, titled with the kind's name and pointing at the
// task's rectangle; true for Done.
bool RunTextEditDlg (CEditTextTask& task);
