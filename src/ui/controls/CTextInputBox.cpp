/*
 * Turns typing into finish codes and manages the life of the box. Keys and the editor's return and
 * escape callbacks go through Finish, which picks a receiver from gTextInputLinks. The timer
 * started in the constructor ends the box once its tool is no longer chosen. gTextInputBox is the
 * shared state: only the box it points to reports text.
 */
#include "ui/controls/CTextInputBox.h"

#include "model/items/CBarItem.h"
#include "render/FontTable.h"

#include <cmath>

TTextInputLinks gTextInputLinks;
CTextInputBox* gTextInputBox = nullptr;

// Colours, the scaled font on all text, the 10 ms check.
CTextInputBox::CTextInputBox (const TFontInfo& font, bool isLyric) : m_font (font), m_bLyric (isLyric)
{
    setColour (juce::TextEditor::backgroundColourId, juce::Colour (0x00ffffff));
    setColour (juce::TextEditor::shadowColourId, juce::Colour (0x00ffffff));
    setColour (juce::TextEditor::textColourId, juce::Colours::black);
    setColour (juce::TextEditor::outlineColourId, juce::Colour (0xff4682b4));
    setColour (juce::TextEditor::focusedOutlineColourId, juce::Colour (0xff4682b4));

    float size = static_cast<float> (font.m_size);
    if (gTextInputLinks.scaledFontSize)
        size = gTextInputLinks.scaledFontSize (size);
    TFontInfo scaled = font;
    // The font size is rounded while m_fontHeight keeps the fraction: a scaled 12.6 gives size 13,
    // but FitToText works with 12.6.
    scaled.m_size = static_cast<std::int16_t> (std::lround (size));
    m_fontHeight = size;
    applyFontToAllText (MakeFont (scaled));

    addListener (this);
    startTimer (10);
}

// No longer the open box.
CTextInputBox::~CTextInputBox()
{
    // A box deleted after another has become the open one leaves the newer pointer alone.
    if (gTextInputBox == this)
        gTextInputBox = nullptr;
}

// The page view's receiver of the box's kind.
void CTextInputBox::Finish (const juce::String& text, int code)
{
    if (gTextInputBox != this)
        return;

    const auto& receiver = m_bLyric ? gTextInputLinks.lyricTyped : gTextInputLinks.chordTyped;
    if (receiver)
        receiver (text, code);
}

// Escape 1, Return 2, space 3, hyphen 4, Tab 6, Backspace at the start 7.
bool CTextInputBox::keyPressed (const juce::KeyPress& key)
{
    const auto mods = key.getModifiers();
    if (mods.isShiftDown() || mods.isCtrlDown() || mods.isAltDown() || mods.isCommandDown())
        return juce::TextEditor::keyPressed (key);

    const int code = key.getKeyCode();
    if (code == juce::KeyPress::escapeKey)
        Finish (getText(), 1);
    else if (code == juce::KeyPress::returnKey || code == 0x50003)
        Finish (getText(), 2);
    else if (code == juce::KeyPress::tabKey)
        Finish (getText(), 6);
    else if (code == juce::KeyPress::backspaceKey && (getText().isEmpty() || getCaretPosition() == 0))
        Finish (getText(), 7);
    else if (key.getTextCharacter() == ' ')
        Finish (getText(), 3);
    else if (key.getTextCharacter() == '-')
    {
        // The editor inserts the hyphen first so that getText() includes it: "la" is sent as
        // "la-".
        juce::TextEditor::keyPressed (key);
        Finish (getText(), 4);
    }
    else
        return juce::TextEditor::keyPressed (key);

    return true;
}

// Code 2.
void CTextInputBox::returnPressed()
{
    Finish (getText(), 2);
}

// Code 1.
void CTextInputBox::escapePressed()
{
    Finish (getText(), 1);
}

// Grown about the centre, the caret at the end.
void CTextInputBox::FitToText()
{
    const float textWidth = getFont().getStringWidthFloat (getText());
    // With height 12 and text 30 wide this is max(18, 36) = 36; a box at x 100, 20 wide, has
    // centre 110 and moves to x 92.
    const int width = juce::roundToInt (std::max (1.5f * m_fontHeight, textWidth + m_fontHeight / 2.0f));
    const int centre = getX() + getWidth() / 2;
    setBounds (centre - width / 2, getY(), width, getHeight());
    moveCaretToEnd();
}

// After every change.
void CTextInputBox::textEditorTextChanged (juce::TextEditor&)
{
    FitToText();
}

// Focus while the tool is chosen; otherwise closed.
void CTextInputBox::timerCallback()
{
    if (! gTextInputLinks.toolChosen || gTextInputLinks.toolChosen (m_bLyric))
    {
        if (isShowing() && ! hasKeyboardFocus (true))
            grabKeyboardFocus();
        return;
    }

    if (gTextInputBox == this)
        CloseTextInputBox();
    else
    {
        // CloseTextInputBox would act on a different box or none here, so this one frees itself;
        // nothing may touch a member afterwards.
        stopTimer();
        if (m_pItem != nullptr)
            m_pItem->SetHidden (false);
        delete this;
    }
}

// Forget, stop, show the item, delete.
void CloseTextInputBox()
{
    CTextInputBox* box = gTextInputBox;
    if (box == nullptr)
        return;

    // Cleared before the teardown, so that Finish, if reached during it, sends nothing and a
    // second call finds no box to close.
    gTextInputBox = nullptr;
    box->stopTimer();
    if (box->m_pItem != nullptr)
        box->m_pItem->SetHidden (false);
    box->m_pItem = nullptr;
    delete box;
}

// Nothing open, nothing installed.
void ResetTextInputGlobals()
{
    // Drops the pointer without deleting the box, so CloseTextInputBox comes first where one may
    // be open.
    gTextInputBox = nullptr;
    gTextInputLinks = {};
}
