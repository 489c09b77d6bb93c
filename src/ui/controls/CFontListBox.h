#pragma once

#include "ui/controls/CScroLLBarLF.h"

#include <juce_gui_basics/juce_gui_basics.h>

// The drop-down list of installed typefaces (gFontNames, row = font id) that
// opens below a font button, runs modally and ends with the chosen row:
// a click on a row ends with it at once, Return or the keypad Enter with
// the selected row, Escape or a click outside the list with -1. Typing a
// letter selects the first name that begins with it, upper-cased.
class CFontListBox : public juce::ListBox, public juce::ListBoxModel
{
public:
    static constexpr int ROW_HEIGHT = 16;
    // The height a font button's list takes unless its caller says otherwise.
    static constexpr int DEFAULT_HEIGHT = 256;

    CFontListBox();
    ~CFontListBox() override;

    // ListBoxModel
    int getNumRows() override;
    // The selected row in the theme's selection colour; the name in white
    // bold "Arial" 14 from x 5.
    void paintListBoxItem (int row, juce::Graphics& g, int width, int height, bool selected) override;
    // Ends the modal run with the row.
    void listBoxItemClicked (int row, const juce::MouseEvent& event) override;

    // Escape ends with -1; Return or the keypad Enter (no Shift, Ctrl or
    // Alt) ends with the selected row; then the list's own keys; otherwise
    // the typed character, upper-cased, selects the first name that begins
    // with exactly it, and a character no name begins with changes nothing.
    // Every key is used.
    bool keyPressed (const juce::KeyPress& key) override;
    // A click elsewhere while the list runs ends it with -1.
    void inputAttemptWhenModal() override;
    // The release of a click that went outside ends it with -1 too.
    void mouseUp (const juce::MouseEvent& event) override;

    // The first row whose name begins with the character; -1 when none does.
    static int FindRowStartingWith (juce::juce_wchar character);

    // Opens a list as a child of the button's parent, right under the button
    // and as wide as it, with the font id's row selected, runs it and takes
    // it away again: the chosen font id, or -1 when nothing was chosen.
    static int RunBelow (juce::Component& button, int fontId, int height = DEFAULT_HEIGHT);

    CScroLLBarLF m_scrollBarLF;         // the list's own scroll-bar look
    bool m_bClickedOutside = false;     // a click went outside while it ran
};
