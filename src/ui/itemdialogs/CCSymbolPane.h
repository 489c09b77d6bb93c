#pragma once

// The grid of the symbol chooser: every character of a font that has a
// width, in numbered cells of a fixed number of columns; the current one
// highlighted. A press picks a cell, a double click ends the chooser with
// it, Delete picks none. In the font map's layout the space cell reads
// "Remove".

#include "render/TFontInfo.h"
#include "ui/controls/CPane.h"

#include <vector>

class CDialog;

class CCSymbolPane : public CPane
{
public:
    // The current symbol, the columns and cell size, the dialog the double
    // click ends, whether the space cell means "Remove".
    void SetLayout (int symbol, int columns, int cellWidth, int cellHeight, CDialog* dialog, bool spaceMeansRemove);
    // The font made from the record; its characters collected again only
    // when its font, size or style differ from the last ones.
    void SetFont (const TFontInfo& info);
    // A font of the pane's own (the characters collected again); a current
    // symbol the font lacks becomes none.
    void SetPaneFont (const juce::Font& font);
    // Every code of 0 to 0xEFFF that the font's own file maps and whose
    // one-character width is above 0, the surrogate halves and the control
    // characters left out.
    void CollectGlyphs();
    juce::Rectangle<int> GetCellRect (int index) const;

    // The grey ground, the cells meeting the clip with their grid lines,
    // numbers, characters and "Remove".
    void paint (juce::Graphics& g) override;
    // The cell pressed becomes current; a double click ends the dialog
    // with 1.
    void mouseDown (const juce::MouseEvent& event) override;
    // Delete (no Shift, Ctrl or Alt) picks none and is not used; every
    // other key is used and does nothing.
    bool keyPressed (const juce::KeyPress& key) override;

    static bool IsCollected (juce::juce_wchar code);

    int m_symbol = 0;
    int m_cellHeight = 90;
    int m_cellWidth = 70;
    int m_columns = 10;
    bool m_bSpaceMeansRemove = false;
    CDialog* m_pDialog = nullptr;
    juce::Font m_font;
    std::vector<int> m_codes;

private:
    TFontInfo m_collectedFor {};
    bool m_bCollected = false;
};
