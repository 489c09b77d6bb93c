// Double-click edits, the expression menu and chord frames and expressions
// dropped on a page: what each hands its editor or task and what lands in
// the score.

#include "app/CAlert.h"
#include "app/CPagePane.h"
#include "app/PageEditing.h"
#include "app/PageMouseState.h"
#include "app/PageTextEntry.h"
#include "commands/ItemContextMenu.h"
#include "items/CExpression.h"
#include "items/CGuitarFrame.h"
#include "model/items/CItemArray.h"
#include "model/items/CTrkBar.h"
#include "model/items/ExpressionLibrary.h"
#include "model/items/HitState.h"
#include "model/items/ItemTypes.h"
#include "model/score/CBar.h"
#include "model/score/CPage.h"
#include "model/score/CScore.h"
#include "model/score/CScoreHitTest.h"
#include "model/score/CScoreTask.h"
#include "model/score/CStaff.h"
#include "music/PitchTables.h"
#include "notation/TToolState.h"
#include "ui/controls/CTextInputBox.h"
#include "support/CFontTestSetup.h"
#include "support/MouseEvents.h"
#include "support/RecordingRoutes.h"
#include "support/TaskFixture.h"
#include "support/ToolPress.h"
#include "tasks/core/CInsertExpression.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <optional>
#include <vector>

namespace
{
    using TaskFixture::TNote;

    // Sends double clicks, mouse presses and drops to a pane over a score of one track and two
    // measures, then checks what reached the editors and what landed in the score. SetUp puts
    // lambdas into gPageEditLinks that write to the fixture's fields, so a test sets m_choice
    // before an action and reads m_requests or m_menu after it. Commands show up in gRoutedCalls
    // instead, and placed items in the bar, the page item list and the undo count. The pane's hit
    // kind, gHitIndex, gToolState and the score's context are shared state that a test must set
    // before the action that depends on them.
    class PageEditingTest : public TaskFixture::TTaskTest
    {
    protected:
        void SetUp() override
        {
            TaskFixture::TTaskTest::SetUp();
            m_pFonts = std::make_unique<CFontTestSetup>();
            InstallRecordingRoutes();
            // One quarter note in each measure of the single track. Tests find them again with
            // HeadAt: 0, 0, 0 is the note in the first measure, 0, 1, 0 the one in the second.
            TaskFixture::Build (m_score, 1, 2, { TNote { 0, 0, 0, QUARTER_NOTE_INDEX, 72 }, TNote { 0, 1, 0, QUARTER_NOTE_INDEX, 72 } });
            CAlert::StartRecording();
            m_pane.SetPage (0, false);
            m_pane.setSize (m_score.GetPageWidth() + 2, m_score.GetPageHeight() + 2);
            // The pane is painted once before a test acts on it. No test looks at the pixels, and
            // the small image goes away when SetUp ends.
            juce::Image image (juce::Image::ARGB, 8, 8, true);
            juce::Graphics g (image);
            m_pane.paint (g);
            // Both title and header requests go into the same vector, so a test tells them apart
            // by the request's name. Returning true reports the edit as done.
            gPageEditLinks.editTitleBlock = [this] (const TPageEditRequest& r) { m_requests.push_back (r); return true; };
            gPageEditLinks.editHeader = [this] (const TPageEditRequest& r) { m_requests.push_back (r); return true; };
            // Nothing is shown: the menu is copied for the test to read and m_choice comes back as
            // if the user had picked that id. A later call overwrites m_menu, so it holds the
            // latest menu only.
            gPageEditLinks.runExpressionMenu = [this] (const TContextMenu& menu, juce::Point<int>, int columns) {
                m_menu = menu;
                m_columns = columns;
                return m_choice;
            };
        }

        void TearDown() override
        {
            // Undoes SetUp in reverse: the fonts were made after the base class was set up, so
            // they go before it is torn down.
            m_pFonts = nullptr;
            TaskFixture::TTaskTest::TearDown();
        }

        // Keeps the order of the list and returns pointers to items the list still owns. Call it
        // again after a drop or a purge instead of keeping an old result.
        std::vector<CBarItem*> ItemsOf (CItemArray& list, TItemType type)
        {
            std::vector<CBarItem*> found;
            for (CBarItem* item : list.GetLiveRecords())
                if (item->m_type == type)
                    found.push_back (item);
            return found;
        }

        std::unique_ptr<CFontTestSetup> m_pFonts;
        CScore m_score;
        // Declared after m_score, so it is destroyed first and the score outlives the pane that
        // shows it.
        CPagePane m_pane;
        std::vector<TPageEditRequest> m_requests;
        TContextMenu m_menu;
        int m_columns = 0;
        // The id the menu lambda returns; 0 stands for a dismissed menu.
        int m_choice = 0;
    };
}

// A double click on a title block or header opens its task under its own
// name in a box around the block grown by 4: the title's moved 10 down,
// the copyright's 10 up.
TEST_F (PageEditingTest, DoubleClickOnPageBlocks)
{
    // block indexes m_titleRects for the title kind and m_headerFooterRects for the other, where
    // the cases use 1 and 2. shift moves the expected box in y only.
    struct { int kind; int block; const char* name; int shift; } const cases[] = {
        { CScoreHitTest::HIT_TITLE_BLOCK, 0, "Edit Title", 10 },
        { CScoreHitTest::HIT_TITLE_BLOCK, 1, "Edit Instructions", 0 },
        { CScoreHitTest::HIT_TITLE_BLOCK, 2, "Composer", 0 },
        { CScoreHitTest::HIT_TITLE_BLOCK, 3, "Copyright", -10 },
        { CScoreHitTest::HIT_HEADER_FOOTER, 1, "Edit Header", 0 },
        { CScoreHitTest::HIT_HEADER_FOOTER, 2, "Edit Footer", 0 },
    };
    CPage& page = *m_pane.FindPage (&m_score);
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const CRect rect { 100, 200, 300, 40 };
        (c.kind == CScoreHitTest::HIT_TITLE_BLOCK ? page.m_titleRects : page.m_headerFooterRects)[c.block] = rect;
        // No mouse press runs here, so the hit is set by hand: the kind picks the group of blocks
        // and gHitIndex the block within it.
        m_pane.m_hitKind = c.kind;
        gHitIndex = c.block;
        m_requests.clear();
        EXPECT_TRUE (PageEditing::DoubleClickEdit (m_pane, { 150, 210 }, nullptr));
        ASSERT_EQ (m_requests.size(), 1u);
        EXPECT_EQ (m_requests[0].name, c.name);
        EXPECT_EQ (m_requests[0].box, juce::Rectangle<int> (96, 196 + c.shift, 308, 48));
        EXPECT_EQ (m_requests[0].pane, &m_pane);
    }

    // These kinds open nothing, although gHitIndex still names a block from the last case and the
    // point is the same.
    m_pane.m_hitKind = CScoreHitTest::HIT_INSTRUMENT_NAMES;
    EXPECT_FALSE (PageEditing::DoubleClickEdit (m_pane, { 150, 210 }, nullptr));
    m_pane.m_hitKind = CScoreHitTest::HIT_NONE;
    EXPECT_FALSE (PageEditing::DoubleClickEdit (m_pane, { 150, 210 }, nullptr));
}

// A Shift-click of the expression tool shows the menu with "New
// Expression" first, a separator, then the library; the chosen entry is
// placed at the click as one undo step; a dismissed menu places nothing.
TEST_F (PageEditingTest, ShiftClickWithTheExpressionToolShowsTheMenu)
{
    TExpressionDef entry;
    entry.Init();
    entry.SetName ("dolce");
    // The index is taken from the library rather than assumed to be 0, so the test holds if the
    // library already has entries.
    const int index = AddExpression (entry);
    gToolState.m_tool = 1;
    gToolState.m_tab = 1;
    gToolState.m_code = 4;
    const juce::ModifierKeys shift (juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::shiftModifier);
    const juce::Point<int> at = ToolPress::PressAt (m_score, 1, 600, 0, 0);

    // The dismissed menu comes first, while the bar has no expression yet; after the other choice
    // the check for an empty bar would fail. An index of 0 makes the second choice id 2, since
    // "New Expression" has id 1.
    for (int choice : { 0, 2 + index })
    {
        m_choice = choice;
        const int undo = m_score.GetNumUndoTasks();
        m_pane.mouseDown (MouseEvents::At (m_pane, at, shift));
        m_pane.mouseUp (MouseEvents::At (m_pane, at, shift));
        ASSERT_GE (m_menu.size(), 3u);
        EXPECT_EQ (m_menu[0].id, 1);
        EXPECT_EQ (m_menu[0].text, "New Expression");
        EXPECT_TRUE (m_menu[1].IsSeparator());
        EXPECT_EQ (m_menu[2 + index].text, "dolce");
        EXPECT_EQ (m_menu[2 + index].id, 2 + index);
        const auto placed = ItemsOf (*m_score.GetTrkBar (0, 1)->GetItems(), EXPRESSION_OBJ);
        if (choice == 0)
        {
            EXPECT_TRUE (placed.empty());
            EXPECT_EQ (m_score.GetNumUndoTasks(), undo);
        }
        else
        {
            ASSERT_EQ (placed.size(), 1u);
            EXPECT_EQ (static_cast<CExpression*> (placed[0])->GetText(), "dolce");
            EXPECT_EQ (m_score.GetNumUndoTasks(), undo + 1);
        }
    }

    // The first flag asks for "New Expression", the second for "Remove". With neither there is no
    // separator, so the entry's row equals its library index and its id is one more.
    const TContextMenu remove = PageEditing::BuildExpressionMenu (false, true);
    EXPECT_EQ (remove[0].text, "Remove");
    const TContextMenu plain = PageEditing::BuildExpressionMenu (false, false);
    EXPECT_EQ (plain[static_cast<std::size_t> (index)].id, 1 + index) << "without a first entry the library starts at 1";
}

// "New Expression" opens the expression dialog: without one it is offered
// disabled, the library's entries stay chosen as before.
TEST_F (PageEditingTest, NewExpressionWaitsForItsDialog)
{
    gPageEditLinks.editExpression = nullptr;
    EXPECT_FALSE (PageEditing::BuildExpressionMenu (true, false)[0].enabled);
    EXPECT_TRUE (PageEditing::BuildExpressionMenu (false, true)[0].enabled) << "Remove";
    // The entry is enabled although this function returns false: what counts is that the link is
    // set, not what the dialog answers.
    gPageEditLinks.editExpression = [] (TExprAttributes&, const juce::String&, juce::Rectangle<int>) { return false; };
    EXPECT_TRUE (PageEditing::BuildExpressionMenu (true, false)[0].enabled);
}

// A chord frame dropped inside the chord chart above the first system,
// with the chart shown, becomes a page item on the 600 x 720 grid; below
// the chart it becomes a bar item at the note.
TEST_F (PageEditingTest, ChordFrameDropsOnTheChartGrid)
{
    // The frame is built as a record in a zeroed buffer, aligned for the class. Init gives it its
    // type and length before InitNew and SetName fill it, and the buffer must last as long as the
    // drops that take the frame by reference.
    alignas (CGuitarFrame) std::uint8_t storage[CGuitarFrame::RECORD_LENGTH] = {};
    auto& frame = *reinterpret_cast<CGuitarFrame*> (storage);
    frame.Init (GUITARFRAME_OBJ, CGuitarFrame::RECORD_LENGTH);
    frame.InitNew();
    frame.SetName ("Am");

    m_score.m_settings.showLegend = true;
    CPage& page = *m_pane.FindPage (&m_score);
    CRect chart;
    // Fills chart in view coordinates but returns the row height in score units, hence the
    // conversion below. The lower limit of 1 keeps a small scale from rounding a cell to nothing.
    const int rowUnits = page.GetLegendRect (chart);
    ASSERT_GT (chart.m_width, 0);
    ASSERT_GT (chart.m_height, 0);
    const int h = std::max (1, static_cast<int> (m_score.ScoreToViewF (static_cast<float> (rowUnits))));
    const int column = std::max (1, static_cast<int> (m_score.ScoreToViewF (600.0f)));
    // One whole cell plus a half in both directions: the middle of the second column and second
    // row.
    const juce::Point<int> point { chart.m_x + column + column / 2, chart.m_y + h + h / 2 };
    // A point outside the chart would take the bar item path and test something else, so the test
    // stops here.
    ASSERT_LT (point.y, chart.m_y + chart.m_height);
    ASSERT_LT (point.x, chart.m_x + chart.m_width);

    const int items = m_score.GetNumPageItems();
    PageEditing::DropChordSymbol (m_pane, frame, point);
    ASSERT_EQ (m_score.GetNumPageItems(), items + 1);
    // The new item is appended, so the count before the drop is its index.
    const auto& placed = *static_cast<CGuitarFrame*> (m_score.GetPageItem (items));
    // Counting from 0, the point is in row 1 and column 1. The frame gets the bottom of that row,
    // 720 * 2 = 1440, and the middle of that column, 600 + 300 = 900.
    EXPECT_EQ (placed.m_vOffset, 720 * 2);
    EXPECT_EQ (placed.m_hOffset, 600 * 1 + 300);
    EXPECT_EQ (placed.m_pageNumber, 0);
    EXPECT_EQ (m_score.GetUndoTask (m_score.GetNumUndoTasks() - 1)->GetName(), "Insert Chord Symbol");

    m_score.m_settings.showLegend = false;
    PageEditing::DropChordSymbol (m_pane, frame, point);
    EXPECT_EQ (m_score.GetNumPageItems(), items + 1) << "without the chart no page item";

    // Aims 10 units to the right of the second measure's note, so the slot check below passes only
    // if the drop moves the frame back to the note.
    const juce::Point<int> onStaff = ToolPress::PressAt (m_score, 1, TaskFixture::HeadAt (m_score, 0, 1, 0)->m_slot + 10, 0, 0);
    PageEditing::DropChordSymbol (m_pane, frame, onStaff);
    const auto frames = ItemsOf (*m_score.GetTrkBar (0, 1)->GetItems(), GUITARFRAME_OBJ);
    ASSERT_EQ (frames.size(), 1u);
    EXPECT_EQ (frames[0]->m_slot, TaskFixture::HeadAt (m_score, 0, 1, 0)->m_slot) << "snapped to the note";
    EXPECT_EQ (frames[0]->m_clock, 0);
}

// An expression dropped from the panel is placed at once, above the staff
// when dropped over it, as one undo step.
TEST_F (PageEditingTest, DroppedExpressionIsPlacedAtOnce)
{
    TExprAttributes record {};
    record.hasText = 1;
    record.printText = 1;
    // The record starts zeroed and the copy stops one short of the buffer, so the text stays
    // terminated whatever its length.
    std::strncpy (record.text, "espr.", TExprAttributes::TEXT_SIZE - 1);
    struct { int pos; int vOffset; } const cases[] = { { 14, CInsertExpression::ABOVE_V_OFFSET }, { -2, CInsertExpression::BELOW_V_OFFSET } };
    for (const auto& c : cases)
    {
        // Read anew for each case, because the undo step of the previous drop stays in the count.
        const int undo = m_score.GetNumUndoTasks();
        const juce::Point<int> at = ToolPress::PressAt (m_score, 1, 600, c.pos, 0);
        PageEditing::DropExpression (m_pane, record, at);
        const auto placed = ItemsOf (*m_score.GetTrkBar (0, 1)->GetItems(), EXPRESSION_OBJ);
        ASSERT_EQ (placed.size(), 1u);
        EXPECT_EQ (static_cast<CExpression*> (placed[0])->GetText(), "espr.");
        EXPECT_EQ (static_cast<CExpression*> (placed[0])->m_vOffset, c.vOffset);
        EXPECT_EQ (m_score.GetNumUndoTasks(), undo + 1);
        // Empties the bar for the next case, which expects to find exactly one expression.
        placed[0]->Delete();
        m_score.GetTrkBar (0, 1)->PurgeDeletedItems();
    }
}

// A double click on an item by the pane's hit kind: the key and time
// signature areas run their Measures commands, the system's left area its
// command, a name opens the inspector, a syllable the lyric box.
TEST_F (PageEditingTest, DoubleClickOnItemsAndNames)
{
    CBarItem* note = TaskFixture::HeadAt (m_score, 0, 0, 0);
    int inspectors = 0;
    // Captures a local by reference, so the link may be called only while this test is running.
    gPageEditLinks.openInspector = [&inspectors] { ++inspectors; };
    struct { int kind; const char* routed; } const cases[] = {
        { CScoreHitTest::HIT_KEY_SIG, "DoMeasuresCommand 2420" },
        { CScoreHitTest::HIT_METER, "DoMeasuresCommand 2421" },
        { CScoreHitTest::HIT_LARGE_METER, "DoCommand 3408" },
    };
    // The same note is passed in each case, so the hit kind alone decides which command runs.
    for (const auto& c : cases)
    {
        gRoutedCalls.clear();
        m_pane.m_hitKind = c.kind;
        EXPECT_TRUE (PageEditing::DoubleClickEdit (m_pane, { 10, 10 }, note));
        ASSERT_EQ (gRoutedCalls.size(), 1) << c.routed;
        EXPECT_TRUE (gRoutedCalls[0].startsWith (c.routed)) << gRoutedCalls[0];
    }
    for (int kind : { CScoreHitTest::HIT_TRACK_NAME, CScoreHitTest::HIT_CLEF })
    {
        m_pane.m_hitKind = kind;
        EXPECT_TRUE (PageEditing::DoubleClickEdit (m_pane, { 10, 10 }, nullptr));
    }
    EXPECT_EQ (inspectors, 2);

    gToolState.m_tool = 1;
    gToolState.m_tab = 3;
    // InsertLyric gets only the text, so the place must come from the score: position and context
    // are both set to the first note before the call.
    m_score.SetCurPosition (0, 0, 0, -1);
    m_score.m_context.m_measure = 0;
    m_score.m_context.m_hPos = note->m_slot;
    m_score.m_context.m_clock = 0;
    m_score.m_context.m_staff = 0;
    m_score.m_context.m_voice = 0;
    ASSERT_NE (PageTextEntry::InsertLyric ("la"), nullptr);
    // If no syllable was made, at throws and the test fails instead of reading from an empty
    // vector.
    CBarItem* lyric = ItemsOf (*m_score.GetTrkBar (0, 0)->GetItems(), LYRIC_OBJ).at (0);
    m_score.m_context.m_pItem = lyric;
    m_pane.m_hitKind = CScoreHitTest::HIT_PAGE_ITEM;
    EXPECT_TRUE (PageEditing::DoubleClickEdit (m_pane, { 10, 10 }, lyric));
    ASSERT_NE (gTextInputBox, nullptr);
    EXPECT_EQ (gTextInputBox->getText(), "la");
    // The box is reached through a global, so it is closed here and not left open for the next
    // test.
    CloseTextInputBox();
}

// A frame dropped onto a staff of two chord rows stands on the second row
// when dropped below that row's line, else on the first.
TEST_F (PageEditingTest, DroppedFrameTakesTheChordRowUnderThePoint)
{
    alignas (CGuitarFrame) std::uint8_t storage[CGuitarFrame::RECORD_LENGTH] = {};
    auto& frame = *reinterpret_cast<CGuitarFrame*> (storage);
    frame.Init (GUITARFRAME_OBJ, CGuitarFrame::RECORD_LENGTH);
    frame.InitNew();
    frame.SetName ("G");
    const juce::Point<int> base = ToolPress::PressAt (m_score, 1, 600, 0, 0);
    // The staff comes from the score's context, so this follows the PressAt on the second measure.
    CStaff* staff = m_score.m_context.GetStaff (m_score);
    staff->m_numChordRows = 2;
    staff->m_chordVOffsets[1] = -400;
    // The boundary lies at offset -400 + 100 = -300, turned into a y of the pane. Since y grows
    // downwards, 2 more is below the line and gives row 1, 2 less gives row 0.
    const int rowLine = staff->OffsetToY (-400 + 100, 0);
    struct { int y; int row; } const cases[] = { { rowLine + 2, 1 }, { rowLine - 2, 0 } };
    for (const auto& c : cases)
    {
        // The returned point is not used; the press is repeated so that both drops start from the
        // same state of the score. Only y differs between the cases.
        ToolPress::PressAt (m_score, 1, 600, 0, 0);
        PageEditing::DropChordSymbol (m_pane, frame, { base.x, c.y });
        auto frames = ItemsOf (*m_score.GetTrkBar (0, 1)->GetItems(), GUITARFRAME_OBJ);
        ASSERT_EQ (frames.size(), 1u);
        EXPECT_EQ (static_cast<CGuitarFrame*> (frames[0])->m_row, c.row) << "y " << c.y;
        frames[0]->Delete();
        m_score.GetTrkBar (0, 1)->PurgeDeletedItems();
    }
}
