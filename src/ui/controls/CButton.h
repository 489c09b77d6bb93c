#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The program's push button: a framework text button with its own faces.
// The dialog face (m_bDlgStyle) is drawn by DrawDlgButton, otherwise the
// panel box with the text fitted in. The last mouse press is kept for the
// owners that look at it. Keyboard focus is off until a pane or a dialog
// turns it on.
class CButton : public juce::TextButton
{
public:
    CButton();

    // Keeps the press, when the button and its parent are enabled.
    void mouseDown (const juce::MouseEvent& event) override;

    // The dialog face or the panel face with the text.
    void paintButton (juce::Graphics& g, bool isMouseOver, bool isButtonDown) override;

    // Whether the panel face shows a drop-down arrow.
    virtual bool HasDropArrow() const { return false; }

    // Enabled, with an enabled parent (or none).
    bool IsEnabledWithParent() const;

    // The text with the accidental tokens "[#]", "[b]", "[n]" (any case)
    // each replaced by one space.
    static juce::String BlankTokens (const juce::String& text);

    int m_justify = 4;         // 1 left, 2 right, otherwise centred
    int m_fontHeight = 14;     // text height (the glyph height of glyph buttons)
    int m_glyphOffset = 5;     // vertical glyph offset of glyph buttons
    bool m_bOn = false;        // the panel face drawn on
    bool m_bRounded = true;    // the panel face's corners rounded
    bool m_bTokens = false;    // blank the accidental tokens of the text
    bool m_bDefault = false;   // default button of a dialog
    bool m_bDlgStyle = false;  // dialog face; a highlight for picture and glyph buttons

    int m_pressX = 0;
    int m_pressY = 0;
    int m_pressMods = 0;
    int m_pressClicks = 0;
};
