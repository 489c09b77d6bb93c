#pragma once

// The controls of the header and footer dialog over the header task's
// working record: the text (with the "#P", "#D", "#T" and "#L" tokens its
// hints name), its font, alignment, starting page (shown from 1, kept as
// page - 1), page offset, offsets and "Flip on even/odd pages". Every change
// goes into the record and at once into the score, so the page shows it;
// the task puts the old record back on Cancel.

#include "ui/controls/CCheckBox.h"
#include "ui/controls/CComboBox.h"
#include "ui/controls/CGroupBox.h"
#include "ui/controls/CLabel.h"
#include "ui/controls/CMenuButton.h"
#include "ui/controls/CNumeric.h"
#include "ui/controls/CPane.h"
#include "ui/controls/CRadioBtn.h"
#include "ui/itemdialogs/CItemEditBox.h"

#include <array>

class CEditHeaderTask;

class CHeaderPane : public CPane, public juce::TextEditor::Listener
{
public:
    static constexpr int FONT_LIST_HEIGHT = 208;
    enum { LEFT, CENTRE, RIGHT, NUM_ALIGNMENTS };
    enum { FONT_LABEL, SIZE_LABEL, STYLE_LABEL, START_LABEL, PAGE_OFFSET_LABEL, OFFSET_LABEL, NUM_LABELS };
    static constexpr int NUM_HINTS = 4;

    explicit CHeaderPane (CEditHeaderTask& task);

    // The controls, set from the task's working record; the pane is sized
    // by its owner first.
    void BuildControls();

    // The font button, the alignment radios, the flip box.
    void buttonClicked (juce::Button* button) override;
    // The size, starting page, page offset and offset fields.
    void labelTextChanged (juce::Label* label) override;
    // The style list.
    void comboBoxChanged (juce::ComboBox* box) override;
    // The text.
    void textEditorTextChanged (juce::TextEditor& editor) override;

    // A font id chosen from the list.
    void SetFontId (int id);

    CEditHeaderTask& m_task;
    CItemEditBox m_text;
    std::array<CLabel, NUM_LABELS> m_labels;
    std::array<CLabel, NUM_HINTS> m_hints;
    CMenuButton m_fontBtn;
    CNumeric m_size;
    CComboBox m_style;
    std::array<CRadioBtn, NUM_ALIGNMENTS> m_alignments;
    CCheckBox m_flip;
    CNumeric m_startingPage, m_pageOffset;
    CNumeric m_xOffset, m_yOffset;
    CGroupBox m_fontGroup, m_textGroup;

private:
    // The radios from the record's alignment.
    void ShowAlignment();
    // The working record into the score, repainted.
    void Store();
};
