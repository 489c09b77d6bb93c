// The text page on the real tool panel's Text tab: the text types and the
// part each shows, the fonts of the types in the score and the defaults,
// the font section's buttons, the expression list over a small library
// (its grid, the separator, deleting, typed names, presses, drags and the
// double click) and the part-extraction words.

#include "app/ProgramGlobals.h"
#include "commands/PanelItemCommands.h"
#include "model/items/AlertLinks.h"
#include "model/items/ExpressionLibrary.h"
#include "model/items/ItemTypes.h"
#include "model/score/CScore.h"
#include "model/score/TFontSet.h"
#include "notation/TToolState.h"
#include "platform/CSystemFolders.h"
#include "prefs/TPrefs.h"
#include "render/FontTable.h"
#include "support/MouseEvents.h"
#include "support/TaskFixture.h"
#include "support/TestEnvironment.h"
#include "ui/controls/ControlFonts.h"
#include "ui/palettes/CTextPanel.h"
#include "ui/palettes/CToolPanel.h"
#include "ui/panels/CDragExprFrame.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace
{
    // A library entry, factory or the user's.
    TExpressionDef TextTestEntry (const char* name, bool factory)
    {
        TExpressionDef entry {};
        entry.Init();
        entry.SetName (name);
        entry.m_default = factory ? 1 : 0;
        return entry;
    }

    class CTextPanelTest : public TaskFixture::TTaskTest
    {
    protected:
        void SetUp() override
        {
            TaskFixture::TTaskTest::SetUp();
            CSystemFolders::PointAt (TestEnvironment::MakeTempFolder ("textpage"));
            gFontNames = { "Arial", "Courier New", "Times New Roman" };
            MakeDragExprFrame();
            m_tools = std::make_unique<CToolPanel>();
            m_tools->setSize (280, 900);
            m_tools->SelectTab (CToolPanel::TEXT_TAB, false);
        }

        void TearDown() override
        {
            juce::Desktop::getInstance().getAnimator().cancelAllAnimations (false);
            m_tools.reset();
            TaskFixture::TTaskTest::TearDown();
        }

        CTextPanel& Page() { return m_tools->m_textPage; }
        CExprPanel& List() { return Page().m_exprSection; }

        // One track of two measures with a quarter note.
        void OpenScore()
        {
            TaskFixture::Build (m_score, 1, 2, { TaskFixture::TNote { 0, 0, 0, QUARTER_NOTE_INDEX, 72 } });
        }

        // The library set and the list laid out and painted once.
        void UseLibrary (std::vector<TExpressionDef> entries)
        {
            gExpressionLibrary = std::move (entries);
            Page().SelectTextType (CTextPanel::EXPRESSION_TYPE);
            Page().resized();
            juce::Image image (juce::Image::ARGB, std::max (1, List().getWidth()), std::max (1, List().getHeight()), true);
            juce::Graphics g (image);
            List().paint (g);
        }

        // The centre of the cell of a library entry.
        juce::Point<int> CellOf (int entry)
        {
            for (const auto& [row, k] : List().m_rows)
                if (k == entry)
                    return List().GetCellRect (row).getCentre();
            ADD_FAILURE() << "no cell for " << entry;
            return {};
        }

        CScore m_score;
        std::unique_ptr<CToolPanel> m_tools;
    };
}

// Each type shows only its part below the type section and is published
// as the text tool's code; a press on a row chooses it.
TEST_F (CTextPanelTest, TypesShowTheirPart)
{
    struct TCase
    {
        int type;
        bool font, expressions, extraction;
    };
    const TCase cases[] = {
        { 0, true, false, false }, { 1, true, false, false }, { 2, true, false, false },
        { 3, true, false, false }, { 4, false, true, false }, { 5, false, false, true },
    };
    for (const TCase& c : cases)
    {
        const auto row = CTextSection::RowBounds (c.type, Page().m_typeSection.getWidth()).getCentre();
        Page().m_typeSection.mouseDown (MouseEvents::At (Page().m_typeSection, row));
        EXPECT_EQ (Page().m_textType, c.type);
        EXPECT_EQ (gToolState.m_code, c.type);
        EXPECT_EQ (gToolState.m_kind, CTextPanel::TEXT_TOOL_KIND);
        EXPECT_EQ (gToolState.m_tool, TToolState::INSERT_TOOL);
        EXPECT_EQ (Page().m_fontSection.isVisible(), c.font) << c.type;
        EXPECT_EQ (Page().m_exprSection.isVisible(), c.expressions) << c.type;
        EXPECT_EQ (Page().m_extractionSection.isVisible(), c.extraction) << c.type;
    }
    // Between the rows nothing is chosen.
    Page().m_typeSection.mouseDown (MouseEvents::At (Page().m_typeSection, { 15, 28 + 22 }));
    EXPECT_EQ (Page().m_textType, 5);
}

// The fonts of the types: shown from the score's font set, changed there
// without an undo step (the score marked changed); "Replace in score" for
// page texts changes nothing; "Make default" sets the type's default, not
// for expressions.
TEST_F (CTextPanelTest, TypeFontsInTheScoreAndTheDefaults)
{
    OpenScore();
    TFontSet& set = m_score.m_fontSets[m_score.m_fontType];
    set.m_fonts[TFontSet::MEASURE + 3] = { 1, 14, 2, 0 };
    Page().SelectTextType (3);
    EXPECT_EQ (Page().m_fontSection.GetFont().m_size, 14);
    EXPECT_EQ (Page().m_fontSection.m_styleBox.getSelectedItemIndex(), 2);

    const int before = m_score.GetUndoIndex();
    m_score.m_bModified = false;
    Page().m_fontSection.m_styleBox.setSelectedItemIndex (3, juce::sendNotificationSync);
    EXPECT_EQ (set.m_fonts[TFontSet::MEASURE + 3].m_style, 3);
    EXPECT_TRUE (m_score.m_bModified);
    Page().m_fontSection.buttonClicked (&Page().m_fontSection.m_replaceButton);
    EXPECT_EQ (m_score.GetUndoIndex(), before);

    struct TCase
    {
        int type;
        int changedDefault;   // PREF_FONT_..., -1 none
    };
    const TCase cases[] = { { 4, -1 }, { 5, PREF_FONT_BAR_TEXT }, { 2, PREF_FONT_REHEARSAL_TEXT } };
    for (const TCase& c : cases)
    {
        const auto defaults = gPrefs.m_fonts;
        Page().SelectTextType (c.type);
        TFontInfo shown = Page().m_fontSection.GetFont();
        shown.m_size = 31;
        Page().m_fontSection.ShowFont (shown);
        Page().m_fontSection.buttonClicked (&Page().m_fontSection.m_defaultButton);
        for (int k = 0; k < NUM_PREF_FONTS; ++k)
            EXPECT_EQ (gPrefs.m_fonts[static_cast<std::size_t> (k)].m_size,
                       k == c.changedDefault ? 31 : defaults[static_cast<std::size_t> (k)].m_size)
                << c.type << " " << k;
    }
}

// Both font buttons are as wide as the wider text + 4; without a score the
// types show their defaults.
TEST_F (CTextPanelTest, FontSectionButtonsAndDefaultsWithoutScore)
{
    EXPECT_EQ (CTextFontPanel::ButtonWidthFor (80, 100), 104);
    EXPECT_EQ (CTextFontPanel::ButtonWidthFor (100, 80), 104);
    const juce::Font font = InterfaceFont (15.0f);
    const int wider = static_cast<int> (std::ceil (std::max (font.getStringWidthFloat ("Make default"),
                                                             font.getStringWidthFloat ("Replace in score"))));
    EXPECT_EQ (Page().m_fontSection.m_defaultButton.getWidth(), wider + 4);
    EXPECT_EQ (Page().m_fontSection.m_replaceButton.getWidth(), wider + 4);
    EXPECT_EQ (Page().m_fontSection.m_replaceButton.getY(), Page().m_fontSection.m_defaultButton.getY() + 24);

    gPrefs.m_fonts[PREF_FONT_SYSTEM_TEXT] = { 2, 17, 1, 0 };
    Page().SelectTextType (1);
    EXPECT_EQ (Page().m_fontSection.GetFont().m_size, 17);
    Page().m_fontSection.m_sizeField.setText ("20", juce::sendNotificationSync);
    EXPECT_EQ (gPrefs.m_fonts[PREF_FONT_SYSTEM_TEXT].m_size, 17);
}

// The list's height follows the library: twenty pixels a row of three.
TEST_F (CTextPanelTest, ExpressionListHeight)
{
    EXPECT_EQ (CTextPanel::ExpressionListHeight (47), 378);
    gPrefs.m_largeTools = true;
    EXPECT_EQ (CTextPanel::ExpressionListHeight (47), 16 * 24 + 58);
    gPrefs.m_largeTools = false;
    std::vector<TExpressionDef> entries;
    for (int k = 0; k < 47; ++k)
        entries.push_back (TextTestEntry (("e" + juce::String (100 + k)).toRawUTF8(), true));
    UseLibrary (entries);
    EXPECT_EQ (List().getHeight(), 378);
}

// Factory entries in the first rows, the user's after the separator.
TEST_F (CTextPanelTest, FactoryEntriesFirstThenTheUsers)
{
    UseLibrary ({ TextTestEntry ("Allegro", false), TextTestEntry ("forte", true), TextTestEntry ("piano", true),
                  TextTestEntry ("poco", false), TextTestEntry ("rit.", true) });
    const std::vector<std::pair<int, int>> expected = { { 0, 1 }, { 1, 2 }, { 2, 4 }, { 3, 0 }, { 4, 3 } };
    EXPECT_EQ (List().m_rows, expected);
    EXPECT_EQ (List().GetSeparatorY(), List().GetCellRect (3).getY());
    EXPECT_EQ (List().GetCellRect (3).getY(), CExprPanel::GRID_TOP + 20);
    EXPECT_EQ (List().m_selected, 0);

    // The factory entries cannot be deleted.
    List().mouseDown (MouseEvents::At (List(), CellOf (1)));
    EXPECT_FALSE (List().m_deleteButton.isEnabled());
    List().mouseDown (MouseEvents::At (List(), CellOf (3)));
    EXPECT_TRUE (List().m_deleteButton.isEnabled());
    EXPECT_EQ (gToolState.m_sub, 3);
    EXPECT_EQ (gToolState.m_code, 4);
}

// "Delete" asks first; the selection stays at 0 or goes one back.
TEST_F (CTextPanelTest, DeletingKeepsASelection)
{
    bool answer = false;
    juce::String asked;
    static bool* answerOf = nullptr;
    static juce::String* askedOf = nullptr;
    answerOf = &answer;
    askedOf = &asked;
    gAlertLinks.askYesNo = [] (const juce::String& title, const juce::String& line, const juce::String&) {
        *askedOf = title + "/" + line;
        return *answerOf;
    };
    std::vector<TExpressionDef> entries;
    for (const char* name : { "a", "b", "c", "d", "e", "f", "g" })
        entries.push_back (TextTestEntry (name, false));
    UseLibrary (entries);

    List().m_selected = 0;
    List().buttonClicked (&List().m_deleteButton);
    EXPECT_EQ (asked, "Remove Expression/Are you sure you want to remove the expression?");
    EXPECT_EQ (CountExpressions(), 7);

    answer = true;
    struct TCase
    {
        int selected, after;
        const char* first;
    };
    const TCase cases[] = { { 0, 0, "b" }, { 5, 4, "b" } };
    for (const TCase& c : cases)
    {
        List().m_selected = c.selected;
        List().UpdateDeleteButton();
        List().buttonClicked (&List().m_deleteButton);
        EXPECT_EQ (List().m_selected, c.after);
        EXPECT_EQ (GetExpression (0).GetName(), c.first);
    }
    EXPECT_EQ (CountExpressions(), 5);
    EXPECT_TRUE (GetExpressionLibraryPath (false).existsAsFile());
}

// Typed letters select the first entry with the longest matching start;
// a pause over 750 ms begins a new search.
TEST_F (CTextPanelTest, TypedNamesSelectEntries)
{
    UseLibrary ({ TextTestEntry ("Allegro", false), TextTestEntry ("forte", true), TextTestEntry ("Piano", true),
                  TextTestEntry ("pizz.", true), TextTestEntry ("poco", false) });
    const auto key = [] (char c) { return juce::KeyPress (c, 0, static_cast<juce::juce_wchar> (c)); };
    struct TCase
    {
        char key;
        juce::int64 at;
        int selected;
    };
    const TCase cases[] = {
        { 'p', 1000, 2 },   // "Piano" is the first beginning with "p"
        { 'i', 1500, 2 },   // "pi": still "Piano"
        { 'z', 2000, 3 },   // "piz"
        { 'f', 2751, 1 },   // a new search
        { 'p', 4000, 2 },
        { 'o', 4700, 4 },   // "po"
        { 'x', 5000, 4 },   // nothing longer: kept
    };
    for (const TCase& c : cases)
    {
        EXPECT_TRUE (List().TypeAhead (key (c.key), c.at));
        EXPECT_EQ (List().m_selected, c.selected) << c.key << " at " << c.at;
        EXPECT_EQ (gToolState.m_sub, c.selected);
    }
    EXPECT_FALSE (List().TypeAhead (juce::KeyPress (juce::KeyPress::spaceKey), 5100));
    EXPECT_FALSE (List().TypeAhead (juce::KeyPress ('a', juce::ModifierKeys::ctrlModifier, 'a'), 5200));
}

// A press selects and readies the drag; it starts only past ten pixels.
// A double click runs the expression dialog on the entry.
TEST_F (CTextPanelTest, PressesDragsAndDoubleClicks)
{
    UseLibrary ({ TextTestEntry ("forte", true), TextTestEntry ("piano", true), TextTestEntry ("poco", false) });
    const juce::Point<int> cell = CellOf (1);
    List().mouseDown (MouseEvents::At (List(), cell));
    EXPECT_EQ (List().m_selected, 1);
    EXPECT_EQ (gExprDrag.GetName(), "piano");
    ASSERT_NE (gDragExprFrame, nullptr);
    EXPECT_EQ (gDragExprFrame->getParentComponent(), &List());
    // No score: the pane has the unscaled bounds.
    EXPECT_EQ (gDragExprFrame->getWidth(), List().m_columnWidth);
    EXPECT_EQ (gDragExprFrame->getHeight(), 20);

    List().mouseDrag (MouseEvents::At (List(), cell + juce::Point<int> (10, 0), {}, 1, cell));
    EXPECT_FALSE (List().isDragAndDropActive());
    EXPECT_FALSE (gDragExprFrame->isVisible());
    List().mouseUp (MouseEvents::At (List(), cell));
    EXPECT_EQ (gDragExprFrame->getParentComponent(), nullptr);

    static juce::String edited;
    gPanelItemLinks.runExpressionDialog = [] (juce::Component*, const juce::String&, TExpressionDef& entry) {
        edited = entry.GetName();
        return 0;
    };
    List().mouseDown (MouseEvents::At (List(), CellOf (2), {}, 2));
    EXPECT_EQ (edited, "poco");
    EXPECT_EQ (List().m_selected, 2);
    EXPECT_EQ (gDragExprFrame->getParentComponent(), nullptr);
}

// The part-extraction words: the cell, its kind and its word for the text
// tool; a kind taken over from the page selects its cell.
TEST_F (CTextPanelTest, PartExtractionWords)
{
    Page().SelectTextType (CTextPanel::EXTRACTION_TYPE);
    Page().resized();
    CExtractionPanel& words = Page().m_extractionSection;
    struct TCase
    {
        int cell;
        const char* text;
        int kind;
    };
    const TCase cases[] = { { 0, "divisi", 0 }, { 1, "unison", 1 }, { 2, "tutti", 1 }, { 3, "solo", 2 }, { 7, "a4", 6 } };
    for (const TCase& c : cases)
    {
        const juce::Point<int> at = words.GetCellRect (c.cell).getCentre();
        words.mouseDown (MouseEvents::At (words, at));
        EXPECT_EQ (gToolState.m_sub, c.cell);
        EXPECT_EQ (gToolState.m_extractKind, c.kind);
        EXPECT_EQ (words.GetSelectedText(), c.text);
        EXPECT_EQ (gExprDrag.GetName(), c.text);
        EXPECT_EQ (gExprDrag.m_unisonType, c.kind);
        EXPECT_EQ (CExtractionPanel::CellOfKind (c.kind), c.cell == 2 ? 1 : c.cell);
        words.mouseUp (MouseEvents::At (words, at));
    }
    EXPECT_EQ (words.GetCellRect (4).getY(), 20 + 30);

    // "tutti" stays chosen when the type comes back; "solo" taken over
    // from the page selects cell 3.
    words.mouseDown (MouseEvents::At (words, words.GetCellRect (2).getCentre()));
    Page().SelectTextType (0);
    Page().SelectTextType (CTextPanel::EXTRACTION_TYPE);
    EXPECT_EQ (gToolState.m_sub, 2);
    gToolState.m_extractKind = 2;
    Page().SelectTextType (CTextPanel::EXTRACTION_TYPE);
    EXPECT_EQ (gToolState.m_sub, 3);
    EXPECT_EQ (words.m_selectedCell, 3);
}
