#pragma once

#include "render/TFontInfo.h"
#include "ui/controls/CButton.h"
#include "ui/controls/CCheckBox.h"
#include "ui/controls/CLabel.h"
#include "ui/controls/CNumeric.h"
#include "ui/controls/CSectionPane.h"
#include "ui/controls/CTextEditor.h"
#include "ui/palettes/CLyricFontPanel.h"
#include "ui/panels/CChildPanel.h"

struct TScoreContext;

// The "Lyrics" page of the tool panel: the user types one verse into the
// text box, picks track, measure, voice and verse and presses "Apply"; the
// text is cut into syllables at spaces, tabs, "-" and "_" and each syllable
// goes under the next note of the voice, the whole text one undo step
// "Insert Lyric". "Load from Score" reads the verse back in the same
// notation. The page also holds the lyric font section, the non-breaking
// space and dash buttons, "Include verse number" and the score's hyphen
// spacing. While the insert tool is refused (a part shown) the tool panel
// greys "Apply": the syllables would go into the part's copy of the music.
// One page, made by the tool panel and published in gLyricPanel.
class CLyricPanel : public CChildPanel
{
public:
    // The tool kind the page publishes while it is current.
    static constexpr int LYRIC_TOOL_KIND = 17;
    // The non-breaking space and the soft hyphen the buttons add.
    static constexpr juce::juce_wchar NON_BREAKING_SPACE = 0x00A0;
    static constexpr juce::juce_wchar SOFT_HYPHEN = 0x00AD;

    CLyricPanel();
    ~CLyricPanel() override;

    // The current score's track, measure, voice and verse in the fields
    // (shown plus 1, nothing notified).
    void UpdatePosition();
    // The fields and the lyric font of a lyric opened on the page.
    void ShowLyric (const TFontInfo& font);
    // The font new lyrics get: the text box's font and the lyric font of
    // the score's active font set (which marks the score changed).
    void SetLyricFont (const TFontInfo& font);
    // "Apply": the text's syllables on the notes from the cursor, one undo
    // step "Insert Lyric"; nothing filed when no syllable was placed.
    void InsertLyrics (const juce::String& text);
    // "Load from Score": the verse from the cursor's measure back into the
    // text box.
    void LoadFromScore();
    // The text "Load from Score" would put in the box.
    juce::String ReadVerseText();

    // The lyric-mode flag; when active the insert tool on the page and the
    // position fields in range.
    void PaneActivated (bool active) override;
    void resized() override;
    void buttonClicked (juce::Button* button) override;
    void labelTextChanged (juce::Label* label) override;

    CSectionPane m_section;
    CCheckBox m_verseNumberBox, m_throughEndBox;
    CLabel m_trackLabel, m_measureLabel, m_voiceLabel, m_verseLabel;
    CNumeric m_trackField, m_measureField, m_voiceField, m_verseField;
    CButton m_loadButton, m_applyButton, m_deleteButton, m_spaceButton, m_dashButton;
    CTextEditor m_editor;
    CLyricFontPanel m_fontSection;
    TFontInfo m_lyricFont {};
    CLabel m_hyphenLabel;
    CNumeric m_hyphenField;

private:
    // A character added at the very end of the text.
    void AppendToText (juce::juce_wchar character);
};

extern CLyricPanel* gLyricPanel;
