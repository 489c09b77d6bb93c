/*
 * Keeps a font for each stretch of characters beside the plain text of a JUCE text editor. The
 * runs in m_runs describe the text in m_shown, and m_typingFont is for new characters. The editor
 * can change its text without passing through insertTextAtCaret, by an undo for instance, so the
 * methods that read or edit the content first call Follow, which repairs the runs. Edits spread
 * the runs into one font per character, change that list and merge it again. An insertion that
 * does not fit is cut short or refused with an alert sound.
 */
#include "ui/itemdialogs/CTextField.h"

#include "render/FontTable.h"

#include <algorithm>

namespace
{
    using TTextFieldRuns = std::vector<TextComposition::TRun>;

    // Id, size and style (the spare byte is no part of a font).
    bool TextFieldSameFont (const TFontInfo& a, const TFontInfo& b)
    {
        return a.m_id == b.m_id && a.m_size == b.m_size && a.m_style == b.m_style;
    }

    // One font per character of a text of the length.
    std::vector<TFontInfo> TextFieldExpand (const TTextFieldRuns& runs, int length, const TFontInfo& fallback)
    {
        // The fallback stays on characters before the first run, or on all of them when there are
        // no runs.
        std::vector<TFontInfo> fonts (static_cast<std::size_t> (std::max (0, length)), fallback);
        for (std::size_t r = 0; r < runs.size(); ++r)
        {
            const int from = std::clamp (runs[r].start, 0, length);
            // A run reaches to the next one's start, the last to the end of the text: starts 0 and
            // 3 in a length of 5 cover 0 to 2 and 3 to 4. The clamps keep runs beyond the text
            // from writing past the list.
            const int to = r + 1 < runs.size() ? std::clamp (runs[r + 1].start, from, length) : length;
            std::fill (fonts.begin() + from, fonts.begin() + to, runs[r].font);
        }
        return fonts;
    }

    // The runs of per-character fonts, neighbours of one font merged.
    TTextFieldRuns TextFieldCompress (const std::vector<TFontInfo>& fonts)
    {
        TTextFieldRuns runs;
        // Fonts A A B B A give runs at 0, 2 and 4. An empty text gives no runs.
        for (std::size_t i = 0; i < fonts.size(); ++i)
            if (runs.empty() || ! TextFieldSameFont (runs.back().font, fonts[i]))
                runs.push_back ({ static_cast<int> (i), fonts[i] });
        return runs;
    }

    // The runs after the characters [start, start + removed) of a text of
    // the length gave way to inserted characters in the font.
    TTextFieldRuns TextFieldReplaced (const TTextFieldRuns& runs, int length, int start, int removed, int inserted,
                                      const TFontInfo& font)
    {
        std::vector<TFontInfo> fonts = TextFieldExpand (runs, length, font);
        // The start is clamped first because the removable count depends on it. With length 5,
        // start 1, 2 removed and 3 inserted, the list ends with 6 fonts.
        start = std::clamp (start, 0, length);
        removed = std::clamp (removed, 0, length - start);
        fonts.erase (fonts.begin() + start, fonts.begin() + start + removed);
        fonts.insert (fonts.begin() + start, static_cast<std::size_t> (std::max (0, inserted)), font);
        return TextFieldCompress (fonts);
    }
}

// Multi-line; Return starts a new line.
CTextField::CTextField()
{
    setMultiLine (true, true);
    setReturnKeyStartsNewLine (true);
    setScrollbarsShown (true);
}

// See the header.
void CTextField::SetContent (const TextComposition::TContent& content)
{
    TextEditor::setText ({}, false);
    const int length = content.text.length();
    TTextFieldRuns runs = content.runs;
    if (runs.empty() && length > 0)
        runs.push_back ({ 0, content.font });
    // Spreading and merging puts the runs in regular form: the first starts at 0, neighbours
    // differ and none lies past the end. The loop below relies on this to insert every character
    // once.
    runs = TextFieldCompress (TextFieldExpand (runs, length, content.font));
    for (std::size_t r = 0; r < runs.size(); ++r)
    {
        const int to = r + 1 < runs.size() ? runs[r + 1].start : length;
        // The editor's font affects only what is inserted next, so it is set before each piece.
        // The base class's insertion is called directly, as the override would test the fit and
        // use the typing font.
        TextEditor::setFont (MakeFont (runs[r].font));
        TextEditor::insertTextAtCaret (content.text.substring (runs[r].start, to));
    }
    m_runs = std::move (runs);
    // Taken from the editor itself, so that the next Follow finds no difference.
    m_shown = getText();
    SetTypingFont (content.font);
    setCaretPosition (0);
}

// See the header.
TextComposition::TContent CTextField::GetContent()
{
    Follow();
    return { m_shown, m_runs, m_typingFont };
}

// See the header.
TFontInfo CTextField::GetFontAt (int index)
{
    Follow();
    return TextComposition::FontAt ({ m_shown, m_runs, m_typingFont }, index);
}

// The editor draws what is typed next in it.
void CTextField::SetTypingFont (const TFontInfo& font)
{
    m_typingFont = font;
    TextEditor::setFont (MakeFont (font));
}

// See the header.
void CTextField::ApplyFont (const TFontInfo& font)
{
    Follow();
    const juce::Range<int> selection = getHighlightedRegion();
    if (selection.isEmpty())
    {
        SetTypingFont (font);
        return;
    }
    // As many characters go in as come out, so only the runs differ. The fit is tested before the
    // editor is touched, and a refusal leaves text, runs and typing font as they were.
    TextComposition::TContent after { m_shown, TextFieldReplaced (m_runs, m_shown.length(), selection.getStart(), selection.getLength(),
                                                                  selection.getLength(), font), font };
    if (! TextComposition::Fits (after))
    {
        juce::LookAndFeel::getDefaultLookAndFeel().playAlertSound();
        return;
    }
    SetTypingFont (font);
    // Puts the same characters back over the selection so the editor draws them in the new font.
    TextEditor::insertTextAtCaret (m_shown.substring (selection.getStart(), selection.getEnd()));
    m_runs = std::move (after.runs);
    m_shown = getText();
    // The insertion drops the selection; restoring it lets a further font change reach the same
    // characters.
    setHighlightedRegion (selection);
}

// The longest beginning of the insertion that fits is found by halving.
void CTextField::insertTextAtCaret (const juce::String& typed)
{
    Follow();
    // Line ends are converted before counting, so that one line break counts as one character in
    // the runs as in the editor.
    const juce::String text = isMultiLine() ? typed.replace ("\r\n", "\n") : typed.replaceCharacters ("\r\n", "  ");
    const juce::Range<int> selection = getHighlightedRegion();
    const int length = m_shown.length();
    // Tests the content as it would be if the first count characters had replaced the selection,
    // without changing anything.
    auto fits = [&] (int count) {
        const TextComposition::TContent after {
            m_shown.substring (0, selection.getStart()) + text.substring (0, count) + m_shown.substring (selection.getEnd()),
            TextFieldReplaced (m_runs, length, selection.getStart(), selection.getLength(), count, m_typingFont), m_typingFont
        };
        return TextComposition::Fits (after);
    };
    int count = text.length();
    if (! fits (count))
    {
        juce::LookAndFeel::getDefaultLookAndFeel().playAlertSound();
        // The search assumes that any beginning shorter than a fitting one fits too. If 6 of 10
        // characters fit, it tries 4, 7, 5 and 6 and keeps 6; the full length has already failed,
        // so the range ends at 9.
        int low = 0;
        int high = count - 1;
        count = -1;
        while (low <= high)
        {
            const int middle = (low + high) / 2;
            if (fits (middle))
            {
                count = middle;
                low = middle + 1;
            }
            else
                high = middle - 1;
        }
        // Nothing fits, or only the selection's removal: the typing is refused whole.
        if (count <= 0)
            return;
    }
    TextEditor::setFont (MakeFont (m_typingFont));
    TextEditor::insertTextAtCaret (text.substring (0, count));
    // Length and selection are the values from before the insertion, which is what the old runs
    // describe.
    m_runs = TextFieldReplaced (m_runs, length, selection.getStart(), selection.getLength(), count, m_typingFont);
    m_shown = getText();
}

// See the header.
void CTextField::mouseUp (const juce::MouseEvent& event)
{
    // The base class goes first, so the selection is settled when it is tested. A drag that
    // selects text does not call back.
    TextEditor::mouseUp (event);
    if (getHighlightedRegion().isEmpty() && m_onCaretPlaced)
        m_onCaretPlaced();
}

// The common beginning and end of the old and new text stay.
void CTextField::Follow()
{
    const juce::String now = getText();
    if (now == m_shown)
        return;
    const juce::String old = m_shown;
    // Both pointers refer to storage held by the two strings, which must stay alive and unchanged
    // until the comparison is done.
    const auto before = old.toUTF32();
    const auto after = now.toUTF32();
    const int oldLength = static_cast<int> (before.length());
    const int newLength = static_cast<int> (after.length());
    int prefix = 0;
    while (prefix < oldLength && prefix < newLength && before[prefix] == after[prefix])
        ++prefix;
    // The end may not reach into the common beginning: from "aa" to "aaa" the prefix is 2 and the
    // suffix 0, so one character was inserted. Without the limit the removed count would fall
    // below zero.
    int suffix = 0;
    while (suffix < oldLength - prefix && suffix < newLength - prefix
           && before[oldLength - 1 - suffix] == after[newLength - 1 - suffix])
        ++suffix;
    // From "abcd" to "abXd" the prefix is 2 and the suffix 1, so one character gives way to one in
    // the typing font, and the others keep their fonts.
    m_runs = TextFieldReplaced (m_runs, oldLength, prefix, oldLength - prefix - suffix, newLength - prefix - suffix, m_typingFont);
    m_shown = now;
}
