#include "ui/palettes/CLyricPanel.h"

#include "commands/DocumentLinks.h"
#include "commands/LyricInsertion.h"
#include "commands/ScoreAccessors.h"
#include "items/CLyric.h"
#include "model/items/CTrkBar.h"
#include "model/items/CTrkBarSearch.h"
#include "model/items/ItemTypes.h"
#include "model/score/CBar.h"
#include "model/score/CScore.h"
#include "model/score/CScoreTask.h"
#include "model/score/TFontSet.h"
#include "notation/CRawNote.h"
#include "notation/TToolState.h"
#include "prefs/PreferencesStore.h"
#include "prefs/TEngraverSettings.h"
#include "prefs/TPrefs.h"
#include "render/FontTable.h"
#include "ui/controls/ControlFonts.h"
#include "ui/palettes/CToolBox.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

CLyricPanel* gLyricPanel = nullptr;

namespace
{
    // The text box's top and height; the controls below it start v = 274.
    constexpr int LYRICPANEL_EDITOR_Y = 84;
    constexpr int LYRICPANEL_EDITOR_HEIGHT = 180;
    constexpr int LYRICPANEL_V = LYRICPANEL_EDITOR_Y + LYRICPANEL_EDITOR_HEIGHT + 10;
    // The first search for a syllable's note starts this many slots before
    // the cursor, so that the note at the cursor is found.
    constexpr int LYRICPANEL_SEARCH_BACK = 20;
    // The range of the hyphen field.
    constexpr int LYRICPANEL_MIN_HYPHENS = 1;
    constexpr int LYRICPANEL_MAX_HYPHENS = 12;
    constexpr int LYRICPANEL_MAX_VOICES = 8;
    constexpr int LYRICPANEL_MAX_VERSES = 8;

    // The current score when it has tracks and measures.
    CScore* LyricPanelScore()
    {
        CScore* score = gScore;
        return score != nullptr && score->GetNumTracks() > 0 && score->GetNumBars() > 0 ? score : nullptr;
    }

    // The main view repainted when it is there.
    void LyricPanelRepaint()
    {
        if (gDocumentLinks.repaintMainView)
            gDocumentLinks.repaintMainView();
    }

    // Both changed marks of a score changed without an undo step.
    void LyricPanelMarkChanged (CScore& score)
    {
        score.m_bModified = true;
        score.m_bAutoSaveDirty = true;
    }

    // The context's staff and voice.
    TItemSV LyricPanelFilter (const TScoreContext& context)
    {
        return TItemSV { context.m_staff, context.m_voice };
    }

    // The context made current at a measure.
    void LyricPanelGoTo (CScore& score, int measure)
    {
        TScoreContext& context = score.m_context;
        if (measure != context.m_measure)
            score.SetCurPosition (context.m_track, -1, measure, -1);
        context.m_measure = measure;
    }
}

// The section with its position fields, the text box, the buttons, the
// font section and the hyphen field.
CLyricPanel::CLyricPanel()
{
    gLyricPanel = this;
    const int v = LYRICPANEL_V;
    const juce::Font font = InterfaceFont (15.0f);

    AddChild (&m_section, 8, 10, 232, 410);
    m_section.SetTitle ("Enter Lyrics");
    m_section.AddLabel (m_trackLabel, { 28, 34, 50, 16 }, false, TRANS ("Track") + ":", juce::Justification::centredRight);
    m_section.AddLabel (m_measureLabel, { 28, 55, 50, 16 }, false, TRANS ("Measure") + ":",
                        juce::Justification::centredRight);
    m_section.AddLabel (m_voiceLabel, { 118, 34, 50, 16 }, false, TRANS ("Voice") + ":", juce::Justification::centredRight);
    m_section.AddLabel (m_verseLabel, { 118, 55, 50, 16 }, false, TRANS ("Verse") + ":", juce::Justification::centredRight);
    m_section.AddNumeric (m_trackField, this, { 80, 34, 30, 19 }, false, 0);
    m_section.AddNumeric (m_measureField, this, { 80, 55, 30, 19 }, false, 0);
    m_section.AddNumeric (m_voiceField, this, { 170, 34, 30, 19 }, false, 0);
    m_section.AddNumeric (m_verseField, this, { 170, 55, 30, 19 }, false, 0);
    m_trackField.SetRange (1, 1, 1);
    m_measureField.SetRange (1, 1, 1);
    m_voiceField.SetRange (1, LYRICPANEL_MAX_VOICES, 1);
    m_verseField.SetRange (1, LYRICPANEL_MAX_VERSES, 1);

    m_editor.setMultiLine (true, true);
    m_editor.m_pClickArea = this;
    m_editor.setReturnKeyStartsNewLine (true);
    m_section.AddChild (&m_editor, 10, LYRICPANEL_EDITOR_Y, 220, LYRICPANEL_EDITOR_HEIGHT);

    const juce::String loadText = TRANS ("Load from Score");
    const int loadWidth = static_cast<int> (std::ceil (font.getStringWidthFloat (loadText))) + 4;
    m_section.AddButton (m_loadButton, this, { 10, v, loadWidth, 20 }, 0, loadText);
    m_section.AddButton (m_throughEndBox, this, { 10 + loadWidth + 6, v + 2, 150, 16 }, 0, TRANS ("Through end"));
    m_section.AddButton (m_applyButton, this, { 156, v + 30, 60, 20 }, 0, TRANS ("Apply"));
    m_section.AddButton (m_deleteButton, this, { 156, v + 56, 60, 20 }, 0, TRANS ("Delete"));
    m_section.AddButton (m_spaceButton, this, { 10, v + 30, 140, 20 }, 0, TRANS ("Non-Breaking Space"));
    m_section.AddButton (m_dashButton, this, { 10, v + 56, 140, 20 }, 0, TRANS ("Non-Breaking Dash"));
    m_section.AddButton (m_verseNumberBox, this, { 10, v + 90, 160, 16 }, 0, TRANS ("Include verse number"));
    m_verseNumberBox.setToggleState (gIncludeVerseNumber, juce::dontSendNotification);
    // "Through end" shows and sets "LyricsToEOS"; "Delete" has nothing to
    // remove yet and stays disabled.
    m_throughEndBox.setToggleState (gPrefs.m_lyricsToEOS, juce::dontSendNotification);
    m_deleteButton.setEnabled (false);

    const juce::String hyphenText = TRANS ("Spaces between hyphens");
    const int hyphenWidth = std::min (204, static_cast<int> (std::ceil (font.getStringWidthFloat (hyphenText))));
    m_section.AddLabel (m_hyphenLabel, { 10, v + 110, hyphenWidth, 24 }, false, hyphenText,
                        juce::Justification::centredLeft);
    m_section.AddNumeric (m_hyphenField, this, { 10 + hyphenWidth + 4, v + 112, 36, 19 }, false, 0);
    m_hyphenField.SetRange (LYRICPANEL_MIN_HYPHENS, LYRICPANEL_MAX_HYPHENS, gPrefs.m_engraver.hyphenSpaces);

    AddChild (&m_fontSection, 8, 430, 232, 180);
    m_fontSection.m_onFontChanged = [this] (const TFontInfo& chosen) { SetLyricFont (chosen); };
    m_lyricFont = m_fontSection.GetFont();
    m_editor.setFont (MakeFont (m_lyricFont));
}

// No page is published any more.
CLyricPanel::~CLyricPanel()
{
    if (gLyricPanel == this)
        gLyricPanel = nullptr;
}

// Track, measure, voice and verse plus 1, nothing notified.
void CLyricPanel::UpdatePosition()
{
    const CScore* score = LyricPanelScore();
    if (score == nullptr)
        return;
    const TScoreContext& context = score->m_context;
    m_trackField.SetValue (context.m_track + 1);
    m_measureField.SetValue (context.m_measure + 1);
    m_voiceField.SetValue (context.m_voice + 1);
    m_verseField.SetValue (gLyricVerse + 1);
}

// The position, then the font through the font section, which hands it
// back to SetLyricFont.
void CLyricPanel::ShowLyric (const TFontInfo& font)
{
    UpdatePosition();
    m_lyricFont = font;
    m_fontSection.SetFont (font);
}

// The page's font, the box's font and the score's lyric font; the score is
// marked changed only when its font is another one (a score shown or a
// lyric opened in the score's own font changes nothing). A part's copy of
// the fonts is left as its main score makes it.
void CLyricPanel::SetLyricFont (const TFontInfo& font)
{
    m_lyricFont = font;
    m_editor.setFont (MakeFont (font));
    m_editor.applyFontToAllText (MakeFont (font));
    if (CScore* score = LyricPanelScore(); score != nullptr && ! score->IsPartScore())
    {
        TFontInfo& stored = score->m_fontSets[std::clamp<int> (score->m_fontType, 0, CScore::NUM_FONT_SETS - 1)].m_fonts[TFontSet::LYRIC];
        if (std::memcmp (&stored, &font, sizeof (TFontInfo)) == 0)
            return;
        stored = font;
        LyricPanelMarkChanged (*score);
    }
}

// The text read once: each syllable placed on the next note of the voice
// (rests and other items passed over), separators skipping notes; the
// touched measures spaced again; the cursor put back.
void CLyricPanel::InsertLyrics (const juce::String& text)
{
    CScore* score = LyricPanelScore();
    if (score == nullptr)
        return;
    TScoreContext& context = score->m_context;
    const bool showVerse = m_verseNumberBox.getToggleState();
    gIncludeVerseNumber = showVerse;

    CScoreTask* task = CreateUndoTask ("Insert Lyric", context.m_track, -1, context.m_track, -1);
    if (task == nullptr)
        return;

    const int startMeasure = context.m_measure;
    const int startSlot = context.m_hPos;
    const double startClock = context.m_clock;
    const bool skipTied = gPrefs.m_skipTiedNotes;
    const TItemSV filter = LyricPanelFilter (context);
    juce::String syllable;
    int skip = 1;
    bool separated = false;
    std::vector<int> touched;

    const int length = text.length();
    for (int j = 0; j < length; ++j)
    {
        const juce::juce_wchar c = text[j];
        if (c == ' ' || c == '\t')
        {
            separated = true;
            if (j + 1 < length && text[j + 1] == '-')
                syllable << juce::String::charToString (c);
        }
        else if (c == '-')
        {
            syllable << "-";
            separated = true;
        }
        else if (c == '_')
        {
            syllable << "_";
            ++skip;
            while (j + 1 < length && text[j + 1] == '_')
            {
                ++skip;
                ++j;
            }
            separated = true;
        }
        else
        {
            syllable << juce::String::charToString (c);
            if (j + 1 < length && ! separated)
                continue;
        }

        // The syllable's note.
        CTrkBar* trkBar = context.GetTrkBar (*score);
        if (trkBar == nullptr)
            break;
        int measure = context.m_measure;
        CBarItem* target = CTrkBarSearch (*trkBar).FindNextLyricSlot (filter, context.m_hPos - LYRICPANEL_SEARCH_BACK,
                                                                      gLyricVerse, &measure, skipTied);
        if (target == nullptr)
            break;
        LyricPanelGoTo (*score, measure);
        context.m_hPos = target->m_slot;
        context.m_clock = target->m_clock;
        if (target->m_type == LYRIC_OBJ)
            target->Delete();
        if (syllable.isNotEmpty())
        {
            if (CLyric* lyric = InsertLyricAtCursor (syllable))
            {
                context.m_hPos = lyric->m_slot;
                context.m_clock = lyric->m_clock;
                lyric->m_font = m_lyricFont;
                lyric->m_numNotes = static_cast<std::uint8_t> (skip >= 2 ? std::min (skip - 1, 255) : 0);
            }
            gIncludeVerseNumber = false;
        }
        if (touched.empty() || touched.back() != context.m_measure)
            touched.push_back (context.m_measure);

        if (! separated)
            continue;
        // On past the syllable's note and the notes it covers or skips.
        separated = false;
        syllable.clear();
        bool measureChanged = false;
        bool outOfNotes = false;
        for (int step = 0; step < skip; ++step)
        {
            CTrkBar* current = context.GetTrkBar (*score);
            if (current == nullptr)
                break;
            int next = context.m_measure;
            CBarItem* found = CTrkBarSearch (*current).FindNextLyricSlot (filter, context.m_hPos, gLyricVerse, &next,
                                                                         skipTied);
            if (found == nullptr)
            {
                outOfNotes = true;
                break;
            }
            if (next != context.m_measure)
            {
                LyricPanelGoTo (*score, next);
                measureChanged = true;
            }
            context.m_hPos = found->m_slot;
            context.m_clock = found->m_clock;
            if (found->m_type == LYRIC_OBJ)
                found->Delete();
        }
        if (measureChanged)
            if (CTrkBar* current = context.GetTrkBar (*score))
                current->LinkChain();
        skip = 1;
        // Past the last note the remaining syllables are dropped; they
        // would otherwise replace the last note's syllable one by one.
        if (outOfNotes)
            break;
    }

    for (int measure : touched)
        score->RespaceBar (measure);
    if (touched.empty())
        score->DropLastTask();

    m_verseNumberBox.setToggleState (showVerse, juce::dontSendNotification);
    gIncludeVerseNumber = showVerse;
    context.m_hPos = startSlot;
    context.m_clock = startClock;
    LyricPanelGoTo (*score, startMeasure);
    if (gTaskLinks.scrollToPosition != nullptr)
        gTaskLinks.scrollToPosition (*score, false);
    UpdatePosition();
    LyricPanelRepaint();
}

// The verse read back into the box.
void CLyricPanel::LoadFromScore()
{
    if (LyricPanelScore() == nullptr)
        return;
    m_editor.clear();
    m_editor.setText (ReadVerseText(), true);
}

// One space after a plain syllable, one for each note of the voice
// without a syllable of the verse, "-" after a dash syllable and one "_"
// per extended note; measure by measure from the cursor's until a
// barline or a pickup measure ends the verse (or to the end with
// "LyricsToEOS").
juce::String CLyricPanel::ReadVerseText()
{
    CScore* score = LyricPanelScore();
    if (score == nullptr)
        return {};
    const TScoreContext& context = score->m_context;
    const TItemSV filter = LyricPanelFilter (context);
    const bool skipTied = gPrefs.m_skipTiedNotes;
    const int startMeasure = std::max (0, static_cast<int> (context.m_measure));
    const int numBars = score->GetNumBars();
    juce::String text;
    bool firstLyric = true;

    for (int measure = startMeasure; measure < numBars; ++measure)
    {
        CTrkBar* trkBar = score->GetTrkBar (context.m_track, measure);
        if (trkBar == nullptr || trkBar->GetItems() == nullptr)
            break;
        trkBar->LinkChain();
        int skip = 0;
        CBarItem* cursor = nullptr;
        while (trkBar->GetNextItem (cursor, filter))
        {
            if (cursor->m_type == LYRIC_OBJ)
            {
                const auto& lyric = static_cast<const CLyric&> (*cursor);
                if (lyric.m_verse != gLyricVerse)
                    continue;
                text << lyric.GetText();
                if (lyric.HasFlag (CLyric::IS_DASH))
                    text << "-";
                else if (lyric.HasFlag (CLyric::HAS_UNDERLINE))
                {
                    text << juce::String::repeatedString ("_", lyric.m_numNotes);
                    skip = lyric.m_numNotes + 1;
                }
                else if (skip == 0)
                    text << " ";
                if (firstLyric)
                {
                    gPrefs.m_fonts[PREF_FONT_LYRIC_TEXT] = lyric.m_font;
                    gIncludeVerseNumber = lyric.HasFlag (CLyric::SHOW_VERSE);
                    m_verseNumberBox.setToggleState (gIncludeVerseNumber, juce::dontSendNotification);
                    firstLyric = false;
                }
            }
            else if (cursor->m_type == NOTE_OBJ)
            {
                if (skip > 0)
                    --skip;
                else if (skipTied && static_cast<CRawNote&> (*cursor).HasTieIn())
                    continue;
                else if (CTrkBarSearch (*trkBar).FindItem (filter, cursor->m_clock, LYRIC_OBJ, gLyricVerse) == nullptr)
                    text << " ";
            }
        }

        if (gPrefs.m_lyricsToEOS)
            continue;
        const CBar* bar = score->GetBar (measure);
        if (bar == nullptr)
            break;
        if (measure == startMeasure && bar->IsPickup())
            continue;
        if ((bar->m_barTypes >> 4) != 0 || measure == numBars - 1)
            break;
        const CBar* next = score->GetBar (measure + 1);
        if (next == nullptr || (next->m_barTypes & 0x0F) != 0 || next->IsPickup())
            break;
    }
    return text.trimEnd();
}

// The lyric tool on the page; the fields in range at the cursor.
void CLyricPanel::PaneActivated (bool active)
{
    CScore* score = LyricPanelScore();
    if (score != nullptr)
        score->GetContext().m_flags[TScoreContext::FLAG_LYRICS] = active ? 1 : 0;
    if (active)
    {
        gToolState.m_code = 0;
        gToolState.m_sub = 0;
        CToolBox::SetMouseTool (TToolState::INSERT_TOOL);
        gToolState.m_kind = LYRIC_TOOL_KIND;
        m_verseNumberBox.setToggleState (gIncludeVerseNumber, juce::dontSendNotification);
        m_throughEndBox.setToggleState (gPrefs.m_lyricsToEOS, juce::dontSendNotification);
        if (score != nullptr)
        {
            const TScoreContext& context = score->m_context;
            m_verseField.SetRange (1, LYRICPANEL_MAX_VERSES, gLyricVerse + 1);
            m_voiceField.SetRange (1, LYRICPANEL_MAX_VOICES, context.m_voice + 1);
            m_measureField.SetRange (1, score->GetNumBars(), context.m_measure + 1);
            m_trackField.SetRange (1, score->GetNumTracks(), context.m_track + 1);
            UpdatePosition();
        }
    }
    else
    {
        m_editor.EndEditing();
    }
    LyricPanelRepaint();
}

// The section and the box follow the width; the buttons move right with
// "LargeTools".
void CLyricPanel::resized()
{
    if (auto* parent = getParentComponent())
        m_section.setSize (std::max (0, parent->getWidth() - 16), m_section.getHeight());
    const int width = m_section.getWidth();
    m_editor.setBounds (10, m_editor.getY(), std::max (0, width - 20), m_editor.getHeight());
    const int left = gPrefs.m_largeTools ? 35 : 10;
    const int right = gPrefs.m_largeTools ? 185 : 160;
    m_spaceButton.setTopLeftPosition (left, m_spaceButton.getY());
    m_dashButton.setTopLeftPosition (left, m_dashButton.getY());
    m_applyButton.setTopLeftPosition (right, m_applyButton.getY());
    m_deleteButton.setTopLeftPosition (right, m_deleteButton.getY());
    m_fontSection.setSize (width, m_fontSection.getHeight());
}

// Each button's action; every button hands the keyboard back to the box
// with the caret at the end.
void CLyricPanel::buttonClicked (juce::Button* button)
{
    if (button == &m_applyButton)
    {
        InsertLyrics (m_editor.getText());
        m_applyButton.setToggleState (false, juce::dontSendNotification);
    }
    else if (button == &m_verseNumberBox)
        gIncludeVerseNumber = m_verseNumberBox.getToggleState();
    else if (button == &m_throughEndBox)
        gPrefs.m_lyricsToEOS = m_throughEndBox.getToggleState();
    else if (button == &m_loadButton)
        LoadFromScore();
    else if (button == &m_spaceButton)
        AppendToText (NON_BREAKING_SPACE);
    else if (button == &m_dashButton)
        AppendToText (SOFT_HYPHEN);

    if (m_editor.isShowing())
        m_editor.grabKeyboardFocus();
    m_editor.setCaretPosition (m_editor.getTotalNumChars());
}

// The fields move the cursor; the hyphen field sets the hyphen spacing.
void CLyricPanel::labelTextChanged (juce::Label* label)
{
    CScore* score = LyricPanelScore();
    if (score == nullptr)
        return;
    TScoreContext& context = score->m_context;
    if (label == &m_verseField)
    {
        gLyricVerse = m_verseField.GetValue() - 1;
        LyricPanelRepaint();
    }
    else if (label == &m_voiceField)
    {
        score->SetVoice (m_voiceField.GetValue() - 1);
        LyricPanelRepaint();
    }
    else if (label == &m_measureField || label == &m_trackField)
    {
        const int track = label == &m_trackField ? m_trackField.GetValue() - 1 : static_cast<int> (context.m_track);
        const int measure = label == &m_measureField ? m_measureField.GetValue() - 1 : static_cast<int> (context.m_measure);
        context.m_hPos = 0;
        score->SetCurPosition (track, -1, measure, -1);
        if (gTaskLinks.scrollToPosition != nullptr)
            gTaskLinks.scrollToPosition (*score, false);
    }
    else if (label == &m_hyphenField)
    {
        // Only the hyphen spacing goes into the defaults of new scores.
        const auto spaces = static_cast<std::int16_t> (m_hyphenField.GetValue());
        score->m_engraver.hyphenSpaces = spaces;
        gEngraver.hyphenSpaces = spaces;
        gPrefs.m_engraver.hyphenSpaces = spaces;
        LyricPanelMarkChanged (*score);
        LyricPanelRepaint();
    }
}

// The whole text set again with the character at its end.
void CLyricPanel::AppendToText (juce::juce_wchar character)
{
    m_editor.setText (m_editor.getText() + juce::String::charToString (character), true);
}
