// The lyric page in the running program: in a new Piano score four quarter
// notes entered with the mouse, the tool panel's "Lyrics" tab opened on its
// strip, a verse typed on the keyboard into the page's text box (the keys
// reach the box, not the main window's bindings), "Apply" clicked: the
// syllables lie on the notes as one undo step; "Load from Score" gives the
// verse back; Undo of the Edit menu takes the syllables away again. The
// lyric and text pages show the fonts of the score chosen among the open
// ones and of a syllable opened with the lyric tool.

#include "app/CMainView.h"
#include "app/CTransport.h"
#include "app/CommandIds.h"
#include "commands/LyricInsertion.h"
#include "items/CLyric.h"
#include "model/items/CTrkBar.h"
#include "model/items/CTrkBarSearch.h"
#include "model/items/ItemTypes.h"
#include "model/score/CBar.h"
#include "model/score/CLine.h"
#include "model/score/CScore.h"
#include "model/score/CStaff.h"
#include "model/score/TFontSet.h"
#include "render/CArtist.h"
#include "render/TFontInfo.h"
#include "notation/TToolState.h"
#include "support/ProgramFixture.h"
#include "support/ScenarioClicks.h"
#include "support/TestEnvironment.h"
#include "tasks/core/CSelect.h"
#include "ui/controls/CTextInputBox.h"
#include "ui/palettes/CLyricPanel.h"
#include "ui/palettes/CTextPanel.h"
#include "ui/palettes/CToolPanel.h"

#include <gtest/gtest.h>

namespace
{
    class LyricPageScenariosTest : public ProgramFixture
    {
    protected:
        // The syllables of the first verse on the notes of measure 0 of the
        // first track, "-" after a dashed one.
        static juce::StringArray Syllables()
        {
            juce::StringArray found;
            CTrkBar& trkBar = *Score()->GetTrkBar (0, 0);
            for (int clock : { 0, 480, 960, 1440 })
            {
                const CBarItem* item = CTrkBarSearch (trkBar).FindItem (TItemSV { 0, 0 }, clock, LYRIC_OBJ, 0);
                juce::String text;
                if (item != nullptr)
                {
                    const auto& lyric = static_cast<const CLyric&> (*item);
                    text = lyric.GetText() + (lyric.HasFlag (CLyric::IS_DASH) ? "-" : "");
                }
                found.add (text);
            }
            return found;
        }

        // A tab of the tool panel clicked with the pointer; true once its
        // page shows and nothing slides.
        static bool ShowToolTab (int tabIndex, juce::Component& page)
        {
            CToolPanel& tools = *gToolPanelPane;
            const int tabWidth = tools.getWidth() / CToolPanel::NUM_TOOL_TABS;
            if (! ClickNow (tools, juce::Point<int> (tabIndex * tabWidth + tabWidth / 2, 9)))
                return false;
            return RunLoopUntil ([&page] { return page.isShowing() && ! juce::Desktop::getInstance().getAnimator().isAnimating(); });
        }

        // A click on a component through its window, waited for.
        static bool Click (juce::Component& component)
        {
            bool done = false;
            ScenarioClicks::ClickThroughPeer (component, [&done] { done = true; });
            return RunLoopUntil ([&done] { return done; });
        }
    };
}

TEST_F (LyricPageScenariosTest, AVerseTypedAppliedAndLoadedBack)
{
    ASSERT_TRUE (NewScoreFromTemplate ("Piano"));
    ASSERT_TRUE (ChooseTool (CMD_PENCIL_TOOL));
    for (int clock : { 0, 480, 960, 1440 })
        ClickPage (0, PagePoint (0, clock, 1));
    ASSERT_TRUE (RunLoopUntil ([] { return gToolPanelPane != nullptr && gToolPanelPane->isShowing() && gSlidingPanel == nullptr; }));

    CToolPanel& tools = *gToolPanelPane;
    ASSERT_TRUE (ShowToolTab (CToolPanel::LYRICS_TAB, tools.m_lyricPage));
    CLyricPanel& page = tools.m_lyricPage;
    ASSERT_EQ (gLyricPanel, &page);
    EXPECT_EQ (gToolState.m_kind, CLyricPanel::LYRIC_TOOL_KIND);
    EXPECT_EQ (gToolState.m_tool, TToolState::INSERT_TOOL);

    // Entering the notes left the cursor behind the last one: the measure
    // field, typed 2 and then 1, puts it at the start of the first measure.
    ASSERT_TRUE (TypeNow (page.m_measureField, "2"));
    ASSERT_TRUE (TypeNow (page.m_measureField, "1"));
    RunPostedMessages();
    EXPECT_EQ (Score()->m_context.m_measure, 0);
    EXPECT_EQ (Score()->m_context.m_hPos, 0);
    ASSERT_TRUE (Click (page.m_editor));
    ASSERT_TRUE (RunLoopUntil ([&page] { return page.m_editor.hasKeyboardFocus (true); }));
    for (const juce::juce_wchar c : juce::String ("Hel-lo world"))
        PressKey (c == ' ' ? juce::KeyPress (juce::KeyPress::spaceKey, 0, ' ') : juce::KeyPress (static_cast<int> (c), 0, c));
    EXPECT_EQ (page.m_editor.getText(), "Hel-lo world") << "the keys reach the text box";

    const TUndoState before = UndoState();
    ASSERT_TRUE (Click (page.m_applyButton));
    ASSERT_TRUE (RunLoopUntil ([] { return Syllables()[0].isNotEmpty(); }));
    EXPECT_EQ (Syllables().joinIntoString ("|"), "Hel-|lo|world|");
    EXPECT_EQ (Score()->GetUndoText(), "Undo Insert Lyric");
    EXPECT_FALSE (UndoState() == before);
    RunPostedMessages();
    TestEnvironment::WritePictureBesideProgram (Screenshot(), "scenario-lyric-page.png");

    page.m_editor.clear();
    ASSERT_TRUE (Click (page.m_loadButton));
    EXPECT_TRUE (RunLoopUntil ([&page] { return page.m_editor.getText() == "Hel-lo world"; }));

    // A click outside the page lets the keyboard go back to the main window.
    ASSERT_NE (gTransport, nullptr);
    ASSERT_TRUE (Click (gTransport->m_selectBtn));
    EXPECT_TRUE (RunLoopUntil ([&page] { return ! page.m_editor.isCurrentlyModal (false); }));

    ASSERT_TRUE (Perform (CMD_UNDO));
    EXPECT_EQ (Syllables().joinIntoString ("|"), "|||");
}

// The font sections follow the shown score: each score keeps its own lyric
// font and measure-text font, and the pages show them again when the score
// is chosen among the open ones, without marking it changed. A syllable
// opened on the page with the lyric tool shows its font on the lyric page.
TEST_F (LyricPageScenariosTest, FontsFollowTheShownScoreAndTheOpenedSyllable)
{
    ASSERT_TRUE (NewScoreFromTemplate ("Piano"));
    CScore* first = Score();
    ASSERT_TRUE (ChooseTool (CMD_PENCIL_TOOL));
    for (int clock : { 0, 480 })
        ClickPage (0, PagePoint (0, clock, 1));
    ASSERT_TRUE (RunLoopUntil ([] { return gToolPanelPane != nullptr && gToolPanelPane->isShowing() && gSlidingPanel == nullptr; }));
    CLyricPanel& lyrics = gToolPanelPane->m_lyricPage;
    CTextPanel& texts = gToolPanelPane->m_textPage;
    ASSERT_EQ (gLyricPanel, &lyrics);
    ASSERT_EQ (gTextPanel, &texts);

    // The first score: lyrics in 20 points, a syllable applied in it, then
    // 14 points; measure texts in 30 points.
    // Each size is typed into its page's field as a person does, the page
    // turned to with its tab first.
    ASSERT_TRUE (ShowToolTab (CToolPanel::LYRICS_TAB, lyrics));
    ASSERT_TRUE (TypeNow (lyrics.m_fontSection.m_sizeField, "20"));
    RunPostedMessages();
    // The syllable typed into the box a click under the first note opens
    // with the lyric tool, Return entering it.
    ClickPage (0, PagePoint (0, 0, -12));
    ASSERT_TRUE (RunLoopUntil ([] { return gTextInputBox != nullptr && gTextInputBox->m_bLyric && gTextInputBox->hasKeyboardFocus (true); }))
        << "the click opens the syllable's box";
    for (const char key : { 'l', 'a' })
        PressKey (juce::KeyPress (key, 0, static_cast<juce::juce_wchar> (key)));
    PressKey (juce::KeyPress (juce::KeyPress::returnKey));
    ASSERT_TRUE (RunLoopUntil ([] { return Syllables()[0] == "la"; })) << Syllables().joinIntoString ("|");
    ASSERT_TRUE (TypeNow (lyrics.m_fontSection.m_sizeField, "14"));
    ASSERT_TRUE (ShowToolTab (CToolPanel::TEXT_TAB, texts));
    ASSERT_TRUE (ClickNowAt (texts.m_typeSection, CTextSection::RowBounds (0, texts.m_typeSection.getWidth()).getCentre()));
    ASSERT_EQ (texts.m_textType, 0) << "the first row clicked";
    ASSERT_TRUE (TypeNow (texts.m_fontSection.m_sizeField, "30"));
    RunPostedMessages();
    EXPECT_EQ (first->GetActiveFont (TFontSet::LYRIC).m_size, 14);

    // A second score shows its own fonts.
    ASSERT_TRUE (NewScoreFromTemplate ("Piano"));
    CScore* second = Score();
    ASSERT_NE (second, first);
    const TFontInfo secondLyric = second->GetActiveFont (TFontSet::LYRIC);
    ASSERT_NE (secondLyric.m_size, 14);
    EXPECT_EQ (lyrics.m_fontSection.GetFont().m_size, secondLyric.m_size);
    EXPECT_EQ (lyrics.m_lyricFont.m_size, secondLyric.m_size);
    EXPECT_NE (texts.m_fontSection.GetFont().m_size, 30);
    EXPECT_EQ (texts.m_textType, 0) << "the type is kept";

    // Back to the first one through its menu entry, its changes as a save
    // leaves them: nothing to save, nothing for the automatic save either
    // (which marks a score it copied changed, and may come due in a long run).
    first->m_bModified = false;
    first->m_bAutoSaveDirty = false;
    ASSERT_TRUE (Perform (CMD_SCORE_FIRST));
    ASSERT_EQ (Score(), first);
    EXPECT_EQ (lyrics.m_fontSection.GetFont().m_size, 14);
    EXPECT_EQ (texts.m_fontSection.GetFont().m_size, 30);
    EXPECT_FALSE (first->m_bModified) << "showing a score's own fonts changes nothing";
    EXPECT_FALSE (first->m_bAutoSaveDirty);
    EXPECT_EQ (second->GetActiveFont (TFontSet::LYRIC).m_size, secondLyric.m_size);

    // The lyric tool clicked at the syllable's place: the page shows the
    // syllable's font and position.
    ASSERT_TRUE (ShowToolTab (CToolPanel::LYRICS_TAB, lyrics));
    ASSERT_EQ (gToolState.m_kind, CLyricPanel::LYRIC_TOOL_KIND);
    // The cursor sent to the second measure through the page's field, and
    // the view come to it: the click below brings the field back to the
    // syllable's measure (the click first brings its place into view).
    ASSERT_TRUE (TypeNow (lyrics.m_measureField, "2"));
    RunPostedMessages();
    ASSERT_TRUE (RunLoopUntil ([first] { return first->m_context.m_measure == 1; })) << "the cursor at the second measure";
    ASSERT_EQ (lyrics.m_measureField.GetValue(), 2);
    gArtist = &gScreenArtist;
    CTrkBar& trkBar = *first->GetTrkBar (0, 0);
    CBarItem* syllable = CTrkBarSearch (trkBar).FindItem (TItemSV { 0, 0 }, 0, LYRIC_OBJ, 0);
    ASSERT_NE (syllable, nullptr);
    juce::Rectangle<int> box;
    syllable->GetBounds (box);
    ASSERT_FALSE (box.isEmpty());
    // Under the syllable at its note's place: over it the tool would select it.
    ClickPage (0, { PagePoint (0, 0, 0).x, box.getBottom() + 20 });
    ASSERT_TRUE (RunLoopUntil ([&lyrics] { return lyrics.m_fontSection.GetFont().m_size == 20; }))
        << "the page shows " << lyrics.m_fontSection.GetFont().m_size << "; clicked " << box.toString() << ", slot "
        << first->m_context.m_hPos << " for " << syllable->m_slot;
    EXPECT_EQ (lyrics.m_measureField.GetValue(), 1);
    EXPECT_EQ (first->GetActiveFont (TFontSet::LYRIC).m_size, 20) << "new syllables follow the opened one";
    EXPECT_TRUE (first->m_bModified);

    // The program ends with the syllable's box open: the box closes with
    // the page it is open on, while the score is still there.
    EXPECT_NE (gTextInputBox, nullptr);
}
