#pragma once

// The text dialog's field: the framework's multi-line text editor, which
// draws each character in the font it was typed in, plus the field's own
// list of runs (start index and font, in order, the first at 0) kept beside
// it, since the editor does not let its runs be read. The list follows
// every insertion, deletion and font change, so that GetFontAt and the
// composition of the record read what the editor shows.
//
// Typing that would make the text's record pass the composition's limits
// (its length, runs or lines) is refused: as much of an insertion is taken
// as fits, with the alert sound when anything was cut.

#include "items/TextComposition.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <vector>

class CTextField : public juce::TextEditor
{
public:
    CTextField();

    // The text shown with each run in its font, the runs taken as the
    // field's list and the content's font as the typing font; the caret at
    // the start, nothing told to the listeners.
    void SetContent (const TextComposition::TContent& content);
    // The text, the runs (neighbours of one font merged; none for an empty
    // text) and the typing font.
    TextComposition::TContent GetContent();

    // The font of the run that holds the character; the typing font when
    // none does.
    TFontInfo GetFontAt (int index);
    // The font new characters get.
    void SetTypingFont (const TFontInfo& font);
    const TFontInfo& GetTypingFont() const { return m_typingFont; }

    // The font becomes the typing font; the selected characters, when there
    // are any, are taken out and put back in it (still selected). Refused,
    // with the alert sound, when the extra runs would not fit.
    void ApplyFont (const TFontInfo& font);

    // The insertion, cut to what fits, in the typing font; the list follows.
    void insertTextAtCaret (const juce::String& text) override;
    // The framework's handling; then, with nothing selected, the owner's call.
    void mouseUp (const juce::MouseEvent& event) override;

    // Told after a click that leaves no selection (the dialog shows the
    // caret's font).
    std::function<void()> m_onCaretPlaced;

private:
    // Changes the editor made by itself (deletions, cuts, its own undo)
    // carried into the list: the text between the unchanged beginning and
    // end is replaced, new characters in the typing font.
    void Follow();

    std::vector<TextComposition::TRun> m_runs;
    juce::String m_shown;           // the text the list describes
    TFontInfo m_typingFont;
};
