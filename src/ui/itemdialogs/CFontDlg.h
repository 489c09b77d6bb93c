#pragma once

// "Choose Font": a typeface, a style and a point size for one font record,
// with a live "Music" sample. The choices are read into the working record
// on every paint (and once more on confirming), so the result is what the
// lists showed. Done and Return end with 1, Cancel with 0, Escape with -1;
// only 1 hands the choice back.

#include "render/TFontInfo.h"
#include "ui/controls/CDialog.h"
#include "ui/controls/CListBox.h"

#include <array>

class CFontDlg : public CDialog
{
public:
    static constexpr int FRAME_WIDTH = 520;
    static constexpr int FRAME_HEIGHT = 366;
    // Sizes a typed caption may hold, in points; others keep the last size.
    static constexpr int MIN_SIZE = 1;
    static constexpr int MAX_SIZE = 999;
    // The sizes offered in the size list, in points.
    static constexpr std::array<int, 20> SIZES { 6, 7, 8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 30, 32, 36, 48, 72 };

    // Repaints the dialog, and so the sample, whenever a list is clicked or
    // sent a key: the lists repaint only themselves.
    class CSampleRefresher : public juce::MouseListener, public juce::KeyListener
    {
    public:
        explicit CSampleRefresher (CFontDlg& owner) : m_owner (owner) {}
        void mouseDown (const juce::MouseEvent&) override { m_owner.repaint(); }
        void mouseUp (const juce::MouseEvent&) override { m_owner.repaint(); }
        bool keyPressed (const juce::KeyPress&, juce::Component*) override
        {
            m_owner.repaint();
            return false;
        }

    private:
        CFontDlg& m_owner;
    };

    CFontDlg();
    ~CFontDlg() override;

    // The three lists and their headings' room, then Done and Cancel; the
    // rows matching the working record are selected.
    void BuildControls() override;

    // Done reads the lists and ends with 1; Cancel ends with 0.
    void buttonClicked (juce::Button* button) override;

    // Escape ends with -1; Return or keypad Enter (no Shift, Ctrl or Alt)
    // ends with 1; the font list gets the key next; otherwise a character
    // selects the first font whose name starts with it, upper-cased. Every
    // key is consumed.
    bool keyPressed (const juce::KeyPress& key) override;

    // A size typed into the caption shows in the sample at once.
    void labelTextChanged (juce::Label* label) override;

    // The headings, then the sample box with "Music" in the chosen font.
    void paint (juce::Graphics& g) override;

    // Copies the lists into the working record: the font row (none selected
    // keeps the id, so a font beyond the list survives Done), the style row
    // (likewise) and the caption's size when it is a number of 1 to 999.
    void ReadChoices();

    // The sample box, below the lists from the font list's left edge to the
    // size list's right edge.
    juce::Rectangle<int> GetSampleBox() const;

    juce::StringArray m_fontNames;   // the installed typefaces; row = font id
    CListBox m_fontList;
    CListBox m_styleList;
    CListBox m_sizeList;             // its caption holds the size as text
    CSampleRefresher m_sampleRefresher { *this };
    TFontInfo m_chosen;              // the working record
};

// Gives the dialog the font to start from and builds its controls.
void BuildFontDlg (CFontDlg& dialog, const TFontInfo& font);

// Runs "Choose Font" on a font (the entry of gFontDialogLinks): true, with
// the dialog's id, size and style in font, only when it ended with 1.
bool RunFontDlg (const juce::String& title, TFontInfo& font);
