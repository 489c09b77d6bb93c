#pragma once

#include "render/TFontInfo.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

struct CBarItem;

// The text box the page view puts on the page for typing a lyric syllable
// or a chord symbol. Each finished piece of text goes to the page view with
// a finish code: 1 Escape, 2 Return or Enter, 3 a space (not kept), 4 a
// hyphen (kept), 6 Tab, 7 Backspace at the start. It grows with its text
// about its centre. Every 10 ms it takes the focus back while the insert
// tool of its kind is chosen, and closes itself when it is not.
class CTextInputBox : public juce::TextEditor, private juce::TextEditor::Listener, public juce::Timer
{
public:
    CTextInputBox (const TFontInfo& font, bool isLyric);
    ~CTextInputBox() override;

    // The finishing keys (without modifiers); others as the editor.
    bool keyPressed (const juce::KeyPress& key) override;

    // The editor's own return and escape.
    void returnPressed() override;
    void escapePressed() override;

    // Width = max(1.5 x font height, text width + font height / 2),
    // centred on the old centre.
    void FitToText();

    TFontInfo m_font;
    bool m_bLyric;
    float m_fontHeight = 0.0f;
    CBarItem* m_pItem = nullptr;   // the item edited, hidden while the box is open

private:
    // The text and the code to the page view.
    void Finish (const juce::String& text, int code);

    void textEditorTextChanged (juce::TextEditor&) override;

public:
    // Focus back, or closed.
    void timerCallback() override;
};

// What the page view gives the box: its receivers of finished text, the
// staff-scaled size of the font, and whether the insert tool of a kind is
// chosen. Empty until the page view installs them: nothing receives the
// text, the size stays, the tool counts as chosen.
struct TTextInputLinks
{
    std::function<void (const juce::String&, int)> lyricTyped;
    std::function<void (const juce::String&, int)> chordTyped;
    std::function<float (float)> scaledFontSize;
    std::function<bool (bool isLyric)> toolChosen;
};

extern TTextInputLinks gTextInputLinks;

// The one open box (the page view sets it), null when none is open.
extern CTextInputBox* gTextInputBox;

// Closes the open box: forgets it, stops its timer, shows its item again,
// deletes it. Nothing when none is open.
void CloseTextInputBox();

// No box, no links.
void ResetTextInputGlobals();
