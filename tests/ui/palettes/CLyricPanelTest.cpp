// The lyric page on the real tool panel's Lyrics tab over one track of two
// measures of four quarter notes: verses typed and applied as one undo
// step, read back with "Load from Score" in the same notation, where the
// reading stops, the verse-number switch, the character buttons, the
// lyric font handed to the score and the hyphen spacing.

#include "app/ProgramGlobals.h"
#include "commands/CurrentScore.h"
#include "commands/LyricInsertion.h"
#include "items/CLyric.h"
#include "model/items/CTrkBar.h"
#include "model/items/CTrkBarSearch.h"
#include "model/items/ItemTypes.h"
#include "model/score/CBar.h"
#include "model/score/CScore.h"
#include "model/score/TFontSet.h"
#include "notation/TToolState.h"
#include "prefs/TEngraverSettings.h"
#include "prefs/TPrefs.h"
#include "render/FontTable.h"
#include "support/TaskFixture.h"
#include "ui/palettes/CLyricPanel.h"
#include "ui/palettes/CToolPanel.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <vector>

namespace
{
    constexpr int LYRICTEST_QUARTER = 480;
    constexpr int LYRICTEST_NOTES = 8;

    class CLyricPanelTest : public TaskFixture::TTaskTest
    {
    protected:
        void SetUp() override
        {
            TaskFixture::TTaskTest::SetUp();
            const int pitches[] = { 67, 69, 71, 72 };
            std::vector<TaskFixture::TNote> notes;
            for (int bar = 0; bar < 2; ++bar)
                for (int beat = 0; beat < 4; ++beat)
                    notes.push_back ({ 0, bar, beat * LYRICTEST_QUARTER, QUARTER_NOTE_INDEX, pitches[beat] });
            TaskFixture::Build (m_score, 1, 2, notes);
            m_tools = std::make_unique<CToolPanel>();
            m_tools->setSize (280, 900);
            m_tools->SelectTab (CToolPanel::LYRICS_TAB, false);
            CursorToFirstNote();
        }

        void TearDown() override
        {
            juce::Desktop::getInstance().getAnimator().cancelAllAnimations (false);
            m_tools.reset();
            TaskFixture::TTaskTest::TearDown();
        }

        CLyricPanel& Page() { return m_tools->m_lyricPage; }

        // The cursor on the first note of the first measure.
        void CursorToFirstNote()
        {
            m_score.SetCurPosition (0, 0, 0, -1);
            TScoreContext& context = m_score.m_context;
            context.m_measure = 0;
            context.m_hPos = TaskFixture::HeadAt (m_score, 0, 0, 0)->m_slot;
            context.m_clock = 0;
            context.m_staff = 0;
            context.m_voice = 0;
        }

        // The text typed into the box and applied.
        void Apply (const juce::String& text)
        {
            Page().m_editor.setText (text, false);
            Page().buttonClicked (&Page().m_applyButton);
        }

        // The syllable of verse 0 on each of the eight notes: its text, "-"
        // for the dash, one "_" per extended note; "" for none.
        std::vector<juce::String> Syllables()
        {
            std::vector<juce::String> found;
            for (int n = 0; n < LYRICTEST_NOTES; ++n)
            {
                CTrkBar& trkBar = *m_score.GetTrkBar (0, n / 4);
                CBarItem* item = CTrkBarSearch (trkBar).FindItem (TItemSV { 0, 0 }, (n % 4) * LYRICTEST_QUARTER,
                                                                  LYRIC_OBJ, 0);
                juce::String text;
                if (item != nullptr)
                {
                    const auto& lyric = static_cast<const CLyric&> (*item);
                    text = lyric.GetText();
                    if (lyric.HasFlag (CLyric::IS_DASH))
                        text << "-";
                    if (lyric.HasFlag (CLyric::HAS_UNDERLINE))
                        text << juce::String::repeatedString ("_", lyric.m_numNotes);
                }
                found.push_back (text);
            }
            return found;
        }

        // The syllables joined by "|", as many as there are notes (the
        // missing ones empty).
        static juce::String Joined (std::vector<juce::String> syllables)
        {
            syllables.resize (LYRICTEST_NOTES);
            juce::StringArray parts;
            for (const auto& s : syllables)
                parts.add (s);
            return parts.joinIntoString ("|");
        }

        CScore m_score;
        std::unique_ptr<CToolPanel> m_tools;
    };
}

// Each text as one "Insert Lyric" step (undone and redone exactly): where
// its syllables land, and "Load from Score" giving the same text back.
TEST_F (CLyricPanelTest, VersesLandOnTheNotesAndLoadBack)
{
    const juce::String nbsp = juce::String::charToString (CLyricPanel::NON_BREAKING_SPACE);
    const juce::String soft = juce::String::charToString (CLyricPanel::SOFT_HYPHEN);
    struct TCase
    {
        juce::String typed;
        std::vector<juce::String> expected;   // the notes' syllables from the first
        juce::String loaded;     // what Load from Score gives back
    };
    const TCase cases[] = {
        { "Hel-lo world", { "Hel-", "lo", "world" }, "Hel-lo world" },
        { "love__me", { "love__", "", "", "me" }, "love__me" },
        { "love__ me", { "love__", "", "", "", "me" }, "love__ me" },
        { "a  b", { "a", "", "b" }, "a  b" },
        { "a ", { "a" }, "a" },
        { "one\ntwo three", { "one\ntwo", "three" }, "one\ntwo three" },
        { "a" + nbsp + "b c" + soft + "d", { "a" + nbsp + "b", "c" + soft + "d" }, "a" + nbsp + "b c" + soft + "d" },
        { "word -x", { "word", "-", "x" }, "word -x" },
        { "a b c d e", { "a", "b", "c", "d", "e" }, "a b c d e" },
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE (c.typed.toStdString());
        const int tasks = m_score.GetUndoIndex();
        TaskFixture::ExpectUndoRedoExact (m_score, [&] { Apply (c.typed); });
        EXPECT_EQ (m_score.GetUndoIndex(), tasks + 1);
        EXPECT_EQ (m_score.GetUndoText(), "Undo Insert Lyric");
        EXPECT_EQ (Joined (Syllables()), Joined (c.expected));
        EXPECT_EQ (m_score.m_context.m_measure, 0);

        Page().m_editor.clear();
        Page().buttonClicked (&Page().m_loadButton);
        EXPECT_EQ (Page().m_editor.getText(), c.loaded);

        // The next case starts on bare notes.
        m_score.Undo();
        CursorToFirstNote();
    }
}

// Separators over notes that carry syllables of the verse take them away:
// two spaces empty the skipped note, a trailing space the next note, an
// extender the notes it covers.
TEST_F (CLyricPanelTest, SkippedNotesLoseTheirSyllables)
{
    struct TCase
    {
        juce::String typed;
        juce::String expected;
    };
    const TCase cases[] = {
        { "a  b", "a||b|s|t|u|v|w" },
        { "a ", "a||r|s|t|u|v|w" },
        { "a__ b", "a__||||b|u|v|w" },
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE (c.typed.toStdString());
        Apply ("p q r s t u v w");
        ASSERT_EQ (Joined (Syllables()), "p|q|r|s|t|u|v|w");
        CursorToFirstNote();
        TaskFixture::ExpectUndoRedoExact (m_score, [&] { Apply (c.typed); });
        EXPECT_EQ (Joined (Syllables()), c.expected);
        m_score.Undo();
        m_score.Undo();
        CursorToFirstNote();
    }
}

// An empty text files nothing; syllables beyond the last note are dropped
// rather than put over the last note's syllable.
TEST_F (CLyricPanelTest, EmptyTextAndTooManySyllables)
{
    const int before = m_score.GetUndoIndex();
    Apply ("");
    EXPECT_EQ (m_score.GetUndoIndex(), before);
    Apply ("   ");
    EXPECT_EQ (m_score.GetUndoIndex(), before + 1);   // the spaces reach notes

    m_score.Undo();
    CursorToFirstNote();
    TaskFixture::ExpectUndoRedoExact (m_score, [&] { Apply ("a b c d e f g h i j"); });
    EXPECT_EQ (Joined (Syllables()), "a|b|c|d|e|f|g|h");
}

// With "Include verse number" on only the first syllable of an Apply shows
// the number, and the switch stays on.
TEST_F (CLyricPanelTest, VerseNumberOnTheFirstSyllableOnly)
{
    Page().m_verseNumberBox.setToggleState (true, juce::sendNotificationSync);
    EXPECT_TRUE (gIncludeVerseNumber);
    Apply ("a b c");
    std::vector<bool> shown;
    for (int n = 0; n < 3; ++n)
    {
        CBarItem* item = CTrkBarSearch (*m_score.GetTrkBar (0, 0)).FindItem (TItemSV { 0, 0 }, n * LYRICTEST_QUARTER,
                                                                             LYRIC_OBJ, 0);
        ASSERT_NE (item, nullptr);
        shown.push_back (static_cast<CLyric*> (item)->HasFlag (CLyric::SHOW_VERSE));
    }
    EXPECT_EQ (shown, (std::vector<bool> { true, false, false }));
    EXPECT_TRUE (Page().m_verseNumberBox.getToggleState());
    EXPECT_TRUE (gIncludeVerseNumber);
}

// Where reading stops without "LyricsToEOS": after a measure ending with
// a barline of its own, unless reading started in a pickup measure; an
// extender into the next measure leaves a space for each covered note.
TEST_F (CLyricPanelTest, LoadStopsAtBarlinesAndGoesOnFromPickups)
{
    Apply ("a b c d e f g h");
    CBar& first = *m_score.GetBar (0);
    struct TCase
    {
        std::uint8_t barTypes;
        bool pickup;
        bool toEnd;
        juce::String loaded;
    };
    const TCase cases[] = {
        { 0x00, false, false, "a b c d e f g h" },
        { 0x10, false, false, "a b c d" },
        { 0x10, false, true, "a b c d e f g h" },
        { 0x10, true, false, "a b c d e f g h" },
    };
    for (const TCase& c : cases)
    {
        first.m_barTypes = c.barTypes;
        first.m_flags = static_cast<std::uint8_t> (c.pickup ? (first.m_flags | CBar::PICKUP) : (first.m_flags & ~CBar::PICKUP));
        gPrefs.m_lyricsToEOS = c.toEnd;
        EXPECT_EQ (Page().ReadVerseText(), c.loaded) << int (c.barTypes) << c.pickup << c.toEnd;
    }
    first.m_barTypes = 0;
    first.m_flags = static_cast<std::uint8_t> (first.m_flags & ~CBar::PICKUP);
    gPrefs.m_lyricsToEOS = false;

    // "Through end" is the same switch.
    Page().m_throughEndBox.setToggleState (true, juce::sendNotificationSync);
    EXPECT_TRUE (gPrefs.m_lyricsToEOS);
    Page().m_throughEndBox.setToggleState (false, juce::sendNotificationSync);
    EXPECT_FALSE (gPrefs.m_lyricsToEOS);

    m_score.Undo();
    CursorToFirstNote();
    Apply ("a b c d__g h");
    EXPECT_EQ (Joined (Syllables()), "a|b|c|d__|||g|h");
    EXPECT_EQ (Page().ReadVerseText(), "a b c d__  g h");
}

// The character buttons add at the very end wherever the caret is.
TEST_F (CLyricPanelTest, CharacterButtonsAppendAtTheEnd)
{
    Page().m_editor.setText ("ab", false);
    Page().m_editor.setCaretPosition (1);
    Page().buttonClicked (&Page().m_spaceButton);
    EXPECT_EQ (Page().m_editor.getText(), "ab" + juce::String::charToString (CLyricPanel::NON_BREAKING_SPACE));
    Page().m_editor.setCaretPosition (0);
    Page().buttonClicked (&Page().m_dashButton);
    EXPECT_EQ (Page().m_editor.getText(), "ab" + juce::String::charToString (CLyricPanel::NON_BREAKING_SPACE)
                                              + juce::String::charToString (CLyricPanel::SOFT_HYPHEN));
    EXPECT_EQ (Page().m_editor.getCaretPosition(), 4);
}

// Every change in the lyric font section is the score's lyric font at
// once: no undo step, the score marked changed; new syllables take it.
TEST_F (CLyricPanelTest, LyricFontGoesToTheScore)
{
    gFontNames = { "Arial", "Courier New", "Times New Roman" };
    CLyricFontPanel& section = Page().m_fontSection;
    const int before = m_score.GetUndoIndex();
    const TFontSet& set = m_score.m_fontSets[m_score.m_fontType];

    struct TCase
    {
        const char* what;
        std::function<void()> change;
        int style, size;
    };
    const TCase cases[] = {
        { "Bold Italic", [&] { section.m_styleBox.setSelectedItemIndex (3, juce::sendNotificationSync); }, 3, -1 },
        { "Regular", [&] { section.m_styleBox.setSelectedItemIndex (0, juce::sendNotificationSync); }, 0, -1 },
        { "size 18", [&] { section.m_sizeField.setText ("18", juce::sendNotificationSync); }, 0, 18 },
        { "size 99 kept in range", [&] { section.m_sizeField.setText ("99", juce::sendNotificationSync); }, 0, 72 },
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE (c.what);
        m_score.m_bModified = false;
        c.change();
        EXPECT_EQ (section.GetFont().m_style, c.style);
        EXPECT_EQ (set.m_fonts[TFontSet::LYRIC].m_style, c.style);
        if (c.size > 0)
        {
            EXPECT_EQ (set.m_fonts[TFontSet::LYRIC].m_size, c.size);
        }
        EXPECT_TRUE (m_score.m_bModified);
        EXPECT_EQ (m_score.GetUndoIndex(), before);
    }

    // The wheel's font steps stay inside the font list.
    TFontInfo last = section.GetFont();
    last.m_id = static_cast<std::int16_t> (gFontNames.size() - 1);
    section.SetFont (last);
    section.StepFont (1);
    EXPECT_EQ (section.GetFont().m_id, gFontNames.size() - 1);
    section.StepFont (-1);
    EXPECT_EQ (section.GetFont().m_id, gFontNames.size() - 2);
    EXPECT_EQ (set.m_fonts[TFontSet::LYRIC].m_id, gFontNames.size() - 2);

    Apply ("la");
    CBarItem* item = CTrkBarSearch (*m_score.GetTrkBar (0, 0)).FindItem (TItemSV { 0, 0 }, 0, LYRIC_OBJ, 0);
    ASSERT_NE (item, nullptr);
    EXPECT_EQ (static_cast<CLyric*> (item)->m_font.m_id, gFontNames.size() - 2);
    EXPECT_EQ (static_cast<CLyric*> (item)->m_font.m_size, 72);
}

// The hyphen field sets the score's hyphen spacing and only that field of
// the defaults for new scores; the score is marked changed, nothing filed.
TEST_F (CLyricPanelTest, HyphenFieldChangesOnlyTheHyphenSpacing)
{
    m_score.m_engraver.barsPerLine = static_cast<std::int16_t> (gPrefs.m_engraver.barsPerLine + 7);
    TEngraverSettings expected = gPrefs.m_engraver;
    expected.hyphenSpaces = 3;
    const int before = m_score.GetUndoIndex();
    m_score.m_bModified = false;

    Page().m_hyphenField.setText ("3", juce::sendNotificationSync);
    EXPECT_EQ (std::memcmp (&gPrefs.m_engraver, &expected, sizeof expected), 0);
    EXPECT_EQ (m_score.m_engraver.hyphenSpaces, 3);
    EXPECT_TRUE (m_score.m_bModified);
    EXPECT_EQ (m_score.GetUndoIndex(), before);
}

// Becoming the current page makes the insert tool a lyric tool and puts
// the fields in range at the cursor; the fields move the cursor.
TEST_F (CLyricPanelTest, PositionFields)
{
    m_score.m_context.m_voice = 1;
    gLyricVerse = 2;
    Page().PaneActivated (true);
    EXPECT_EQ (gToolState.m_kind, CLyricPanel::LYRIC_TOOL_KIND);
    EXPECT_EQ (gToolState.m_tool, TToolState::INSERT_TOOL);
    EXPECT_EQ (m_score.GetContext().m_flags[TScoreContext::FLAG_LYRICS], 1);
    EXPECT_EQ (Page().m_voiceField.GetValue(), 2);
    EXPECT_EQ (Page().m_verseField.GetValue(), 3);
    EXPECT_EQ (Page().m_measureField.m_max, 2);

    Page().m_measureField.setText ("2", juce::sendNotificationSync);
    EXPECT_EQ (m_score.m_context.m_measure, 1);
    Page().m_verseField.setText ("1", juce::sendNotificationSync);
    EXPECT_EQ (gLyricVerse, 0);

    // The cursor moved by the command layer shows in the fields.
    MoveCursor (false, 0, 0, 0);
    EXPECT_EQ (Page().m_measureField.GetValue(), 1);
    Page().PaneActivated (false);
    EXPECT_EQ (m_score.GetContext().m_flags[TScoreContext::FLAG_LYRICS], 0);
}

// The text box keeps the keyboard from the main window while it has the
// focus, and lets it go whenever its page stops being usable.
TEST_F (CLyricPanelTest, TheTextBoxGivesTheKeyboardBack)
{
    m_tools->addToDesktop (0);
    m_tools->setVisible (true);
    Page().setVisible (true);
    struct TCase
    {
        const char* what;
        std::function<void()> leave;
    };
    const TCase cases[] = {
        { "the page no longer current", [this] { Page().PaneActivated (false); } },
        { "the panel sliding out", [this] { m_tools->SlideStart (false); } },
        { "the box hidden", [this] { Page().m_editor.setVisible (false); } },
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE (c.what);
        Page().m_editor.setVisible (true);
        ASSERT_TRUE (Page().m_editor.isShowing());
        Page().m_editor.focusGained (juce::Component::focusChangedByMouseClick);
        ASSERT_TRUE (Page().m_editor.isCurrentlyModal (false));
        c.leave();
        EXPECT_FALSE (Page().m_editor.isCurrentlyModal (false));
        EXPECT_EQ (juce::Component::getCurrentlyModalComponent(), nullptr);
    }
    Page().m_editor.setVisible (true);
    m_tools->removeFromDesktop();
}
