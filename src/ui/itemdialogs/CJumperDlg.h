#pragma once

// "Edit Navigation Marker": the marker task's kind, text and size of the
// signs, and the font of its buffer. The eight kind buttons (segno, coda, to
// coda, D.S. and D.C. instructions, Fine) each put their kind's text in the
// text field; "#1" and "#2" in a text stand for the segno and the coda
// signs, shown beside the kinds and the hints. "Font" chooses into the
// task's copy only, so Cancel leaves the marker as it was. Done hands the
// fields to the task, which applies them (a new kind resets the placement).

#include "ui/controls/CDialog.h"
#include "ui/controls/CEditBox.h"
#include "ui/controls/CGroupBox.h"
#include "ui/controls/CLabel.h"
#include "ui/controls/CNumeric.h"
#include "ui/controls/CRadioBtn.h"
#include "ui/itemdialogs/CSymbolPane.h"

#include <array>

class CEditNavigationTask;

class CJumperDlg : public CDialog
{
public:
    static constexpr int FRAME_WIDTH = 550;
    static constexpr int FRAME_HEIGHT = 240;
    static constexpr int NUM_KINDS = 8;
    static constexpr std::uint16_t SEGNO_GLYPH = 0xE047;
    static constexpr std::uint16_t CODA_GLYPH = 0xE048;

    explicit CJumperDlg (CEditNavigationTask& task);

    // The kind buttons with their signs, the text (focused) and its font,
    // the hints with their signs, the size of the signs.
    void BuildControls() override;

    // Done (ReadControls), Cancel, "Font" and the kind buttons.
    void buttonClicked (juce::Button* button) override;

    // The text field and the size into the task.
    void ReadControls();

    CEditNavigationTask& m_task;
    CGroupBox m_typeGroup, m_textGroup;
    std::array<CRadioBtn, NUM_KINDS> m_kinds;
    std::array<CSymbolPane, 3> m_kindSigns;
    CEditBox m_text;
    CButton m_fontBtn;
    CLabel m_segnoHint, m_codaHint, m_sizeLabel;
    std::array<CSymbolPane, 2> m_hintSigns;
    CNumeric m_size;

private:
    void ShowKind (int kind);
};

// The marker task's dialog at the marker (or, adding one, at the measure's
// start), titled "Edit Navigation Marker"; true for Done.
bool RunJumperDlg (CEditNavigationTask& task);
