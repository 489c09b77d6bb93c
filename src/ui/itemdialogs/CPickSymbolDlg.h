#pragma once

// "Choose Symbol": one character of a font, picked from a scrollable grid of
// every character the font has (CCSymbolPane), with the font, its size and,
// in the compact layout of the symbol tool, its style changed while
// choosing. The full layout of the font map has a "Remove" cell for the
// space. Run modally without a pointer.

#include "render/TFontInfo.h"
#include "ui/controls/CButton.h"
#include "ui/controls/CComboBox.h"
#include "ui/controls/CDialog.h"
#include "ui/controls/CLabel.h"
#include "ui/controls/CNumeric.h"
#include "ui/itemdialogs/CCSymbolPane.h"

class CPickSymbolDlg : public CDialog
{
public:
    CPickSymbolDlg();

    // The layout (compact: 10 columns of 70 x 90, four rows shown, a style
    // list; full: 8 columns of 80 x 120, three rows, "Remove"), the frame,
    // the controls, the grid on the font scrolled to the symbol.
    void SetupControls (const TFontInfo& font, int symbol, bool compact);
    // The working font and the grid's symbol.
    void GetChoice (TFontInfo& font, int& symbol) const;

    // Return or the keypad Enter end with 1, Escape with 0 (no Shift, Ctrl
    // or Alt); every other key goes to the grid and is used.
    bool keyPressed (const juce::KeyPress& key) override;
    // The sunken bevel round the grid's viewport.
    void paint (juce::Graphics& g) override;
    // Done, Cancel, the font button's list.
    void buttonClicked (juce::Button* button) override;
    // The size field: a size of 8-72, the grid on it.
    void labelTextChanged (juce::Label* label) override;
    // The style list: the style byte, the grid on it.
    void comboBoxChanged (juce::ComboBox* box) override;

    TFontInfo m_fontInfo {};
    int m_initialSymbol = 0;
    int m_columns = 10, m_cellWidth = 70, m_cellHeight = 90, m_rowsShown = 4;
    bool m_bSpaceMeansRemove = false;
    CLabel m_fontLabel, m_sizeLabel, m_styleLabel;
    CButton m_fontBtn;
    CNumeric m_size;
    CComboBox m_style;
    juce::Viewport m_viewport;
    CCSymbolPane m_pane;
};

// Runs "Choose Symbol" on a font and symbol (both read and written); true,
// with the choice written back, when it ended with Done or a double click.
bool ChooseSymbol (TFontInfo& font, int& symbol, bool compact);
