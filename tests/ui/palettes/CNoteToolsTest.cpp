// The note box: its cells' effect on the tool record (values, dots, tuplet,
// grace, accidentals, heads) as clicks make them, the tuplet dialog and the
// status row, the empty cell 33, the buttons of the extra row, the refresh
// the tool record calls, and applying a head cell to a selection.

#include "app/ProgramGlobals.h"
#include "commands/EditKeys.h"
#include "model/score/CScore.h"
#include "music/PitchTables.h"
#include "notation/TToolState.h"
#include "notation/TTupletInfo.h"
#include "prefs/TPrefs.h"
#include "support/MouseEvents.h"
#include "support/RecordingTaskMaker.h"
#include "support/TaskFixture.h"
#include "support/ToolBoxShelf.h"
#include "tasks/edit/CAddTupletTask.h"
#include "ui/palettes/CNoteTools.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace
{
    // The note fields of the record, in one comparable row.
    struct TNoteFields
    {
        int noteCell = 3;
        int dots = 0;
        int tupletNum = 0;
        int tupletIn = 0;
        int accidental = 0;
        bool cautionary = false;
        bool grace = false;
        int headStyle = 0;
        int sub = 0;

        friend bool operator== (const TNoteFields&, const TNoteFields&) = default;
    };

    void PrintTo (const TNoteFields& f, std::ostream* os)
    {
        *os << "cell " << f.noteCell << " dots " << f.dots << " tuplet " << f.tupletNum << ":" << f.tupletIn
            << " accidental " << f.accidental << (f.cautionary ? " cautionary" : "") << (f.grace ? " grace" : "")
            << " head " << f.headStyle << " sub " << f.sub;
    }

    TNoteFields NoteFields()
    {
        const auto& s = gToolState;
        return { s.m_noteCell, s.m_dots, s.m_tupletNum, s.m_tupletIn, s.m_accidental, s.m_bCautionary, s.m_bGrace,
                 s.m_headStyle, s.m_sub };
    }

    class CNoteToolsTest : public testing::Test
    {
    protected:
        void SetUp() override
        {
            ResetProgramGlobals();
            m_shelf.Install();
            m_box = std::make_unique<CNoteTools>();
            m_box->InitBox ({ 8, 8 }, CToolBox::NOTES_KIND, 36, 9, 3);
            m_box->Layout();
            m_shelf.Add (*m_box);
            InstallPaletteNoteTools (m_box.get());
        }

        void TearDown() override
        {
            m_box.reset();
            ResetProgramGlobals();
        }

        void Press (int cell, int clicks = 1, juce::ModifierKeys mods = {})
        {
            m_box->mouseDown (MouseEvents::At (*m_box, m_box->GetCellRect (cell).getCentre(), mods, clicks));
        }

        // The cells lit, in order.
        std::set<int> Lit() const
        {
            std::set<int> lit;
            for (int cell = 0; cell < m_box->m_count; ++cell)
                if (m_box->m_selected[static_cast<size_t> (cell)] != 0)
                    lit.insert (cell);
            return lit;
        }

        CToolBoxShelf m_shelf;
        std::unique_ptr<CNoteTools> m_box;
    };

    // Clicks from the start state (quarter note), the record and the lit
    // cells they leave.
    struct TClickCase
    {
        const char* what;
        std::vector<int> clicks;
        TNoteFields fields;
        std::set<int> lit;
    };
}

// Each click sequence from the quarter note, as a user makes it.
TEST_F (CNoteToolsTest, ClicksSetTheNoteTool)
{
    const TClickCase cases[] = {
        { "sharp", { 23 }, { .accidental = 1 }, { 3, 23 } },
        { "sharp twice", { 23, 23 }, {}, { 3 } },
        { "sharp then flat", { 23, 24 }, { .accidental = 2 }, { 3, 24 } },
        { "sharp on the quarter rest", { 12, 23 }, { .noteCell = 12, .sub = 13 }, { 12 } },
        { "cautionary sharp", { 28 }, { .accidental = 1, .cautionary = true }, { 3, 28 } },
        { "sharp then a dot", { 23, 18 }, { .dots = 1 }, { 3, 18 } },
        { "one dot twice", { 18, 18 }, {}, { 3 } },
        { "one dot then two", { 18, 19 }, { .dots = 2 }, { 3, 19 } },
        { "tuplet", { 21 }, { .tupletNum = 3, .tupletIn = 2 }, { 3, 21 } },
        { "tuplet then a dot", { 21, 18 }, { .dots = 1 }, { 3, 18 } },
        { "dots then a tuplet", { 20, 21 }, { .tupletNum = 3, .tupletIn = 2 }, { 3, 21 } },
        { "tuplet twice", { 21, 21 }, {}, { 3 } },
        { "grace", { 22 }, { .grace = true }, { 3, 22 } },
        { "grace then a dot", { 22, 18 }, { .dots = 1 }, { 3, 18 } },
        { "slash heads, then rhythmic", { 34, 35 }, { .headStyle = 2 }, { 3, 35 } },
        { "slash heads twice", { 34, 34 }, {}, { 3 } },
        { "a new value clears the options", { 18, 22, 5 }, { .noteCell = 5 }, { 5 } },
        { "a rest value", { 21, 14 }, { .noteCell = 14, .sub = 13 }, { 14 } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        ResetToolState();
        InstallPaletteNoteTools (m_box.get());
        m_box->InitBox ({ 8, 8 }, CToolBox::NOTES_KIND, 36, 9, 3);
        for (const int cell : c.clicks)
            Press (cell);

        EXPECT_EQ (NoteFields(), c.fields);
        EXPECT_EQ (Lit(), c.lit);
        EXPECT_EQ (gToolState.m_tool, 1);
        EXPECT_EQ (gToolState.m_kind, CToolBox::NOTES_KIND);
        EXPECT_EQ (gToolState.m_code, c.fields.noteCell);
    }
}

// A double click on "Tuplet" asks the dialog: 5:4 confirmed shows "Tuplet
// 5:4"; a single click clears it and another brings 5:4 back. A cancelled
// dialog switches the last tuplet on as a single click does.
TEST_F (CNoteToolsTest, TupletDialogAndStatusRow)
{
    static bool answer;
    answer = true;
    gTupletDialogLinks.runTupletDlg = [] (TTupletInfo& info) {
        if (answer)
        {
            info.top = 5;
            info.bottom = 4;
        }
        return answer;
    };

    Press (21, 2);
    EXPECT_EQ (m_box->GetStatusText(), "Tuplet 5:4");
    Press (21);
    EXPECT_EQ (m_box->GetStatusText(), "");
    Press (21);
    EXPECT_EQ (m_box->GetStatusText(), "Tuplet 5:4");

    Press (21);
    answer = false;
    gTupletInfo.top = 7;
    gTupletInfo.bottom = 4;
    Press (21, 2);
    EXPECT_EQ (std::make_pair (gToolState.m_tupletNum, gToolState.m_tupletIn), std::make_pair (7, 4));

    // A detached box never shows the tuplet.
    m_box->m_bDetached = true;
    EXPECT_EQ (m_box->GetStatusText(), "");
}

// Cell 33 has code -1: it is never hit, and never lit even when its flag is
// set in the current box.
TEST_F (CNoteToolsTest, EmptyCellIsNeitherHitNorDrawn)
{
    EXPECT_EQ (m_box->m_codes[33], CToolBox::EMPTY_CELL);
    EXPECT_EQ (m_box->HitCell (m_box->GetCellRect (33).getCentre()), -1);
    EXPECT_EQ (m_box->FindCell (-1), 33);
    Press (33);
    EXPECT_EQ (NoteFields(), TNoteFields {});
    EXPECT_EQ (gToolState.m_tool, 0);

    m_box->SelectCell (3);
    m_box->m_selected[33] = 1;
    juce::Image image (juce::Image::ARGB, m_box->getWidth(), m_box->getHeight(), true);
    {
        juce::Graphics g (image);
        m_box->paint (g);
    }
    const auto rect = m_box->GetCellRect (33);
    EXPECT_EQ (image.getPixelAt (rect.getX() + 14, rect.getY() + 2), juce::Colour (gPrefs.m_theme.toolBoxBackC));
    EXPECT_NE (image.getPixelAt (m_box->GetCellRect (3).getX() + 14, 2), juce::Colour (gPrefs.m_theme.toolBoxBackC));
}

// One row taller than the articulation box (the status row); the three
// buttons sit in it from the right edge; the step-input button shows step
// input off and says a click enables it; a detached box hides the
// articulation button.
TEST_F (CNoteToolsTest, StatusRowAndButtons)
{
    for (const bool large : { false, true })
    {
        gPrefs.m_largeTools = large;
        const auto bounds = m_box->Layout();
        EXPECT_EQ (bounds.getWidth(), large ? 270 : 252);
        EXPECT_EQ (bounds.getHeight(), large ? 150 : 140);

        const int y = 4 * m_box->m_cellSize + (m_box->m_cellSize - 22) / 2;
        EXPECT_EQ (m_box->m_stepInputBtn.getBounds(), juce::Rectangle<int> (bounds.getWidth() - 44, y, 22, 22));
        EXPECT_EQ (m_box->m_settingsBtn.getBounds(), juce::Rectangle<int> (bounds.getWidth() - 23, y, 22, 22));
        EXPECT_EQ (m_box->m_articulationBtn.getBounds(), juce::Rectangle<int> (bounds.getWidth() - 68, y, 22, 22));
    }

    EXPECT_TRUE (m_box->m_stepInputBtn.isEnabled());
    EXPECT_FALSE (m_box->m_stepInputBtn.getToggleState());
    EXPECT_TRUE (m_box->m_settingsBtn.isEnabled());
    EXPECT_EQ (m_box->m_stepInputBtn.getTooltip(), "Enable Step Input");
    EXPECT_TRUE (m_box->m_articulationBtn.isVisible());

    m_box->buttonClicked (&m_box->m_articulationBtn);
    EXPECT_TRUE (gToolState.m_bStepArticulation);
    EXPECT_TRUE (m_box->m_articulationBtn.getToggleState());

    m_box->m_bDetached = true;
    m_box->Layout();
    EXPECT_FALSE (m_box->m_articulationBtn.isVisible());
}

// Building another note box, as the quick symbols do with their copy,
// leaves the step-input switch as it was (the copy's button shows it on),
// and refreshing the copy leaves the current tool (here an articulation,
// the selection tool) alone.
TEST_F (CNoteToolsTest, BuildingACopyLeavesStepInputAndToolAlone)
{
    Press (18);
    gStepInputOn = true;
    gToolState.m_tool = 0;
    gToolState.m_kind = CToolBox::ARTICULATIONS_KIND;
    gToolState.m_code = 7;
    gToolState.m_sub = 7;

    CNoteTools copy;
    copy.InitBox ({ 0, 0 }, CToolBox::NOTES_KIND, 36, 9, 3);
    CToolBox::CopyState (*m_box, copy);
    copy.UpdateCells();
    copy.m_bDetached = true;

    EXPECT_TRUE (gStepInputOn);
    EXPECT_TRUE (copy.m_stepInputBtn.getToggleState());
    EXPECT_EQ (gToolState.m_tool, 0);
    EXPECT_EQ (std::make_pair (gToolState.m_kind, gToolState.m_code), std::make_pair (2, 7));
    EXPECT_EQ (gToolState.m_sub, 7);
    EXPECT_EQ (copy.m_selected[18], 1);
    gStepInputOn = false;
}

// The record's refresh lights what the record holds without changing the
// tool; it goes with the box.
TEST_F (CNoteToolsTest, RecordRefreshLightsTheCells)
{
    ASSERT_NE (gRefreshNoteTools, nullptr);
    gToolState.m_kind = CToolBox::ARTICULATIONS_KIND;
    gToolState.m_code = 9;
    gToolState.m_noteCell = 13;
    gToolState.m_dots = 2;
    gToolState.m_accidental = 2;
    gToolState.m_bCautionary = true;
    gToolState.m_headStyle = 3;
    gRefreshNoteTools();
    EXPECT_EQ (Lit(), (std::set<int> { 13, 19, 29, 34 }));
    EXPECT_EQ (gToolState.m_kind, CToolBox::ARTICULATIONS_KIND);
    EXPECT_EQ (gToolState.m_code, 9);

    gToolState.ClearPendingAccidental();
    EXPECT_EQ (Lit(), (std::set<int> { 13, 19, 34 }));

    m_box.reset();
    EXPECT_EQ (gRefreshNoteTools, nullptr);
    EXPECT_EQ (gPaletteNoteTools, nullptr);
}

// Ctrl-click on the slash-head cell with notes selected sends the slash
// heads command; the tool record and the box's value stay as they were.
TEST_F (CNoteToolsTest, ApplyingAHeadCellKeepsTheTool)
{
    CScore score;
    TaskFixture::Build (score, 1, 1, { { 0, 0, 0, QUARTER_NOTE_INDEX, 72 }, { 0, 0, 480, QUARTER_NOTE_INDEX, 74 } });
    TaskFixture::Select (score, 0, 0, 0);
    TaskFixture::Select (score, 0, 0, 480);
    InstallRecordingMakers();
    gRecordedTasks.clear();

    Press (5);
    Press (18);
    gToolState.m_tool = 0;
    const auto before = NoteFields();
    const auto lit = Lit();

    Press (34, 1, juce::ModifierKeys (juce::ModifierKeys::ctrlModifier));
    ASSERT_EQ (gRecordedTasks.size(), 1u);
    EXPECT_EQ (gRecordedTasks[0].cmd, 0x3531);
    EXPECT_EQ (NoteFields(), before);
    EXPECT_EQ (gToolState.m_tool, 0);
    EXPECT_EQ (Lit(), lit);
}
