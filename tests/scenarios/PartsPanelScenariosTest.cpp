// The parts page of the layout panel in the running program, String
// Quartet (one part per track): a click on the "Active Parts" tab shows
// the master score and the four parts; a click on the second part's row
// shows that part; "Add Instrument to part" with the Viola chosen adds the
// line and names the part after both tracks, as one step that Edit > Undo
// takes back; a click on "Master Score" shows the full score again.
// "Print Part" on the cello's row prints the part's pages to a PDF file.
// An instrument chosen from the inspector while the second part is shown
// changes the second track of the main score and no other, the part shown
// with it, through Undo and Redo.
// A part's chord track, which the score file has no field for, reopens as
// the "Include chords from" tick with no track, in the record and on the
// panel alike.
// A part's page edits are undo steps of their own, so that undoing an
// older part step neither loses them nor leaves them standing alone.

#include "app/CMainView.h"
#include "app/CommandIds.h"
#include "commands/OpenScores.h"
#include "model/items/CTrack.h"
#include "model/items/CTrackNames.h"
#include "model/score/CScore.h"
#include "model/score/TPart.h"
#include "model/score/THeaderFooter.h"
#include "model/score/TTextBlock.h"
#include "platform/CPrintDestinations.h"
#include "support/PdfTools.h"
#include "support/ProgramFixture.h"
#include "support/ScenarioClicks.h"
#include "support/TestEnvironment.h"
#include "ui/dialogs/CPickInstrument.h"
#include "ui/dialogs/CPrintDialog.h"
#include "ui/panels/CInfoPanel.h"
#include "ui/panels/CLayoutPanel.h"
#include "ui/panels/CPartsPanel.h"
#include "ui/panels/CPartsTable.h"

#include <gtest/gtest.h>

#include <functional>
#include <tuple>

namespace
{
    class PartsPanelScenariosTest : public ProgramFixture
    {
    protected:
        // A tab of the layout panel's strip clicked with the pointer.
        static void ClickLayoutTab (int tab)
        {
            CLayoutPanel& panel = *gLayoutPanel;
            const int width = panel.getWidth() / CLayoutPanel::NUM_LAYOUT_TABS;
            EXPECT_TRUE (ClickNow (panel, { width * tab + width / 2, 10 })) << "tab " << tab;
            RunLoopUntil ([] { return PanelInPlace (gLayoutPanel); });
        }

        // A tab of a tabbed page clicked with the pointer, waited for until
        // its page is the current one.
        static void ClickTabOf (juce::TabbedComponent& tabs, int tab)
        {
            auto* button = tabs.getTabbedButtonBar().getTabButton (tab);
            ASSERT_NE (button, nullptr) << "tab " << tab;
            EXPECT_TRUE (ClickNow (*button)) << "tab " << tab;
            EXPECT_TRUE (RunLoopUntil ([&tabs, tab] { return tabs.getCurrentTabIndex() == tab; })) << "tab " << tab;
        }

        // A row of a list clicked with the pointer, the list scrolled to it
        // first as a person scrolls to what they look for.
        static void ClickListRow (juce::ListBox& list, int row)
        {
            list.scrollToEnsureRowIsOnscreen (row);
            EXPECT_TRUE (ClickNow (list, list.getRowPosition (row, true).getCentre())) << "row " << row;
            EXPECT_TRUE (list.isRowSelected (row)) << "row " << row;
        }

        // The layout panel opened from the menu when it is not showing, its
        // "Active Parts" tab clicked and, when a row is given, that row of
        // the parts table (0 the master score, 1 the first part ...).
        void OpenPartsPage (int row = -1)
        {
            if (gLayoutPanel == nullptr || ! gLayoutPanel->isShowing())
            {
                ASSERT_TRUE (Perform (CMD_LAYOUT_PANEL));
                ASSERT_TRUE (RunLoopUntil ([] { return gLayoutPanel != nullptr && gLayoutPanel->isShowing() && gSlidingPanel == nullptr; }))
                    << "the layout panel";
            }
            ClickLayoutTab (CLayoutPanel::PARTS_TAB);
            ASSERT_TRUE (gPartsPanel != nullptr && gPartsPanel->isShowing()) << "the parts page";
            if (row >= 0)
            {
                ClickRow (row);
                ASSERT_EQ (gMainScore->m_curPart, row - 1) << "row " << row << " shown";
            }
        }

        // A tab of the page of the part shown chosen (0 "Page", 1 "Layout" ...).
        static void ChoosePartTab (int tab)
        {
            ClickTabOf (*gPartsPanel->m_tabs, tab);
        }

        // Edit > Undo or Redo, the panel's update posted by it handled.
        void UndoOrRedo (int command)
        {
            ASSERT_TRUE (Perform (command));
            RunPostedMessages();
        }

        // A click on a component as the window system sends it, waited for.
        static void Click (juce::Component& component)
        {
            bool done = false;
            ScenarioClicks::ClickThroughPeer (component, [&done] { done = true; });
            ASSERT_TRUE (RunLoopUntil ([&done] { return done; }));
            RunPostedMessages();
        }

        // A click on a row of the parts table.
        static void ClickRow (int row)
        {
            juce::TableListBox& list = gPartsPanel->m_table.m_list;
            juce::Component* rowComponent = list.getComponentForRowNumber (row);
            ASSERT_NE (rowComponent, nullptr) << "row " << row << " is not on the screen";
            Click (*rowComponent);
        }

        // What the "Page" and "Layout" tabs write into a part's record.
        static auto PageAndLayout (const TPart& part)
        {
            return std::make_tuple (part.width, part.height, part.topMargin, part.leftMargin, part.rightMargin,
                                    part.bottomMargin, static_cast<int> (part.landScape), part.marginType,
                                    part.size, part.scoreSize);
        }
    };
}

TEST_F (PartsPanelScenariosTest, AddAnInstrumentToAPartAndUndo)
{
    ASSERT_TRUE (NewScoreFromTemplate ("String Quartet"));
    CScore& score = *Score();
    ASSERT_EQ (score.CountParts(), 4);
    ASSERT_NO_FATAL_FAILURE (OpenPartsPage());
    CPartsPanel& panel = *gPartsPanel;
    EXPECT_EQ (panel.m_table.getNumRows(), 5);
    EXPECT_EQ (CPartsTable::CellText (0, CPartsTable::NAME_COLUMN), "Master Score");
    EXPECT_EQ (panel.GetTabNames(), juce::StringArray ({ "Page", "Layout", "Title Page", "Header", "Footer" }));

    ClickRow (2);
    EXPECT_EQ (panel.m_selectedRow, 2);
    EXPECT_EQ (score.m_curPart, 1);
    EXPECT_EQ (gScore, score.GetPart (1)->partScore) << "the second part is shown";
    EXPECT_EQ (panel.GetTabNames(), juce::StringArray ({ "Page", "Layout", "Text" }));

    CImageBtn& add = panel.m_tools[CPartsPanel::ADD_INSTRUMENT];
    ASSERT_TRUE (RunLoopUntil ([&add] { return add.isEnabled(); })) << "the tool bar's timer enables it";
    const juce::String violinII = CPartsTable::CellText (2, CPartsTable::NAME_COLUMN);
    const juce::String viola = CPartsTable::CellText (3, CPartsTable::NAME_COLUMN);
    // The tool's menu of the score's tracks, the third one clicked in it.
    juce::StringArray offered;
    AnswerModal ("the menu of tracks", [&offered, &score] (juce::Component&) {
        offered = ScenarioClicks::ShownMenuEntries();
        ScenarioClicks::ClickThroughMenu ({ CTrackNames::GetName (*score.GetTrack (2), true) }, [] {});
    });
    ASSERT_TRUE (InFront());
    Click (add);
    ASSERT_TRUE (RunLoopUntil ([&score] { return score.GetPart (1)->numTracks == 2; })) << offered.joinIntoString (", ");
    EXPECT_EQ (offered.size(), 4) << "every track of the score";
    const TPart& part = *score.GetPart (1);
    ASSERT_EQ (part.numTracks, 2);
    EXPECT_EQ (part.GetName(), violinII + ", " + viola);
    EXPECT_EQ (panel.m_table.getNumRows(), 6);
    EXPECT_EQ (CPartsTable::CellText (3, CPartsTable::NAME_COLUMN), viola) << "the new line under its part";
    EXPECT_EQ (score.GetUndoText(), "Undo Add Instrument") << "the step is the main score's";
    EXPECT_TRUE (IsCommandEnabled (CMD_UNDO));
    EXPECT_EQ (score.m_curPart, 1);
    ASSERT_NE (score.GetPart (1)->partScore, nullptr);
    EXPECT_EQ (score.GetPart (1)->partScore->GetNumTracks(), 2) << "the part shown again with both tracks";
    TestEnvironment::WritePictureBesideProgram (panel.createComponentSnapshot (panel.getLocalBounds(), true, 1.0f),
                                                "scenario-parts-panel.png");

    ASSERT_NO_FATAL_FAILURE (UndoOrRedo (CMD_UNDO));
    EXPECT_EQ (score.GetPart (1)->numTracks, 1);
    EXPECT_EQ (score.GetPart (1)->GetName(), violinII);
    EXPECT_EQ (panel.m_table.getNumRows(), 5);

    ClickRow (0);
    EXPECT_EQ (score.m_curPart, -1);
    EXPECT_EQ (gScore, &score) << "the full score is shown";
    EXPECT_EQ (panel.GetTabNames(), juce::StringArray ({ "Page", "Layout", "Title Page", "Header", "Footer" }));
}

TEST_F (PartsPanelScenariosTest, PrintPartToAPdfFile)
{
    ASSERT_TRUE (NewScoreFromTemplate ("String Quartet"));
    CScore& score = *Score();
    ASSERT_NO_FATAL_FAILURE (OpenPartsPage (4));
    CPartsPanel& panel = *gPartsPanel;
    const CScore* part = gScore;
    ASSERT_NE (part, &score);
    const juce::String cello = CPartsTable::CellText (4, CPartsTable::NAME_COLUMN);

    const auto pdf = m_root.getChildFile ("Cello part.pdf");
    bool asked = false;
    AnswerPrintDialogToPdf (pdf, [&asked] { asked = true; });
    CImageBtn& print = panel.m_tools[CPartsPanel::PRINT_PART];
    ASSERT_TRUE (RunLoopUntil ([&print] { return print.isEnabled(); }));
    Click (print);
    ASSERT_TRUE (RunLoopUntil ([pdf] { return pdf.existsAsFile(); }));
    EXPECT_TRUE (asked);
    EXPECT_EQ (PdfTools::Info (pdf, "Pages").trim(), juce::String (part->GetNumPages()));
    EXPECT_TRUE (PdfTools::PageText (pdf, 1).contains (cello)) << PdfTools::PageText (pdf, 1);
    EXPECT_FALSE (PdfTools::PageText (pdf, 1).contains ("Viola")) << "only the part's staff";
}

// The full score's title, header and footer typed on the parts panel's
// Title Page, Header and Footer tabs (a part shows none of these tabs): the
// score takes each at once, but none is a step of Undo (the undo list stays
// as it was), so an old text comes back only by typing it again.
TEST_F (PartsPanelScenariosTest, TitleHeaderAndFooterTabEditsAreNoUndoSteps)
{
    ASSERT_TRUE (NewScoreFromTemplate ("String Quartet"));
    CScore& score = *Score();
    ASSERT_NO_FATAL_FAILURE (OpenPartsPage (0));
    CPartsPanel& panel = *gPartsPanel;
    ASSERT_EQ (gScore, &score) << "the full score is shown";
    EXPECT_EQ (panel.GetTabNames(), juce::StringArray ({ "Page", "Layout", "Title Page", "Header", "Footer" }));
    const int stepsBefore = score.GetNumUndoTasks();
    const TUndoState undoBefore = UndoState();

    const struct
    {
        const char* what;
        int tab;
        juce::Label& field;
        std::function<juce::String()> stored;
    } edits[] = {
        { "title", 2, panel.m_title.lines[0], [] {
             TTextBlock title;
             gScore->GetTitleText (0, title);
             return GetScoreInfoText (title, 0);
         } },
        { "header", 3, panel.m_header.text, [&panel] {
             THeaderFooter header;
             gScore->GetHeaderFooter (panel.m_headerIndex, header);
             return header.GetText();
         } },
        { "footer", 4, panel.m_footer.text, [&panel] {
             THeaderFooter footer;
             gScore->GetHeaderFooter (2 + panel.m_footerIndex, footer);
             return footer.GetText();
         } },
    };
    for (const auto& edit : edits)
    {
        ChoosePartTab (edit.tab);
        ASSERT_TRUE (edit.field.isShowing()) << edit.what;
        const juce::String typed = juce::String ("Quartet ") + edit.what;
        TypeInto (edit.field, typed);
        EXPECT_EQ (edit.stored(), typed) << edit.what;
        EXPECT_EQ (score.GetNumUndoTasks(), stepsBefore) << edit.what;
        EXPECT_EQ (UndoState(), undoBefore) << "no Undo for the " << edit.what;
    }
    TestEnvironment::WritePictureBesideProgram (Screenshot(), "scenario-score-footer-typed.png");
}

// A layout step on the second part, then its top margin, its paper size
// and its orientation from the "Page" tab: each page edit is one step, and
// Undo and Redo walk the four back and forth through exact states of the
// record and of the part shown.
TEST_F (PartsPanelScenariosTest, PartPageEditsAreUndoSteps)
{
    ASSERT_TRUE (NewScoreFromTemplate ("String Quartet"));
    CScore& score = *Score();
    ASSERT_NO_FATAL_FAILURE (OpenPartsPage (2));
    CPartsPanel& panel = *gPartsPanel;
    const auto record = [&score] { return PageAndLayout (*score.GetPart (1)); };
    std::vector<decltype (record())> states { record() };
    std::vector<juce::String> names;

    ChoosePartTab (1);
    TypeInto (panel.m_layout.pointSize, "18");
    states.push_back (record());
    names.push_back ("Change Layout");

    ChoosePartTab (0);
    ASSERT_TRUE (panel.m_page.margins[0].isShowing());
    TypeInto (panel.m_page.margins[0], "1.5");
    states.push_back (record());
    names.push_back (UndoState().undoText.fromFirstOccurrenceOf ("Undo ", false, false));
    Click (panel.m_page.landscape);
    states.push_back (record());
    names.push_back (UndoState().undoText.fromFirstOccurrenceOf ("Undo ", false, false));
    for (std::size_t i = 1; i < states.size(); ++i)
        ASSERT_NE (states[i], states[i - 1]) << "edit " << i << " changed the part's record";
    EXPECT_EQ (score.GetPart (1)->topMargin, 1800);
    EXPECT_EQ (score.GetPart (1)->landScape, 1);
    EXPECT_EQ (score.GetNumUndoTasks(), 3) << "one step per edit";
    EXPECT_EQ (names.back(), names[1]) << "the page edits share one name";
    EXPECT_NE (names[1], "Change Layout");

    // The part shown follows its record: its paper is the record's.
    const auto shownPaper = [&score] {
        const CScore* part = score.GetPart (1)->partScore;
        return part == nullptr ? std::make_tuple (-1, -1) : std::make_tuple (part->m_paper.topMargin, static_cast<int> (part->m_settings.landScape));
    };
    const auto expectShown = [&] (std::size_t state) {
        EXPECT_EQ (record(), states[state]) << "state " << state;
        EXPECT_EQ (shownPaper(), std::make_tuple (std::get<2> (states[state]), std::get<6> (states[state])))
            << "the part shown from the record of state " << state;
        EXPECT_EQ (gScore, score.GetPart (1)->partScore) << "the part stays shown";
    };
    expectShown (3);
    for (std::size_t state = 3; state-- > 0;)
    {
        ASSERT_EQ (UndoState().undoText, "Undo " + (state == 0 ? juce::String ("Change Layout") : names[state]));
        ASSERT_NO_FATAL_FAILURE (UndoOrRedo (CMD_UNDO));
        expectShown (state);
    }
    for (std::size_t state = 1; state <= 3; ++state)
    {
        ASSERT_NO_FATAL_FAILURE (UndoOrRedo (CMD_REDO));
        expectShown (state);
    }
}

// The second part shown, the inspector's instrument button, "Brass" >
// "Trumpet" in the picker: the main score's second track becomes the
// trumpet, the first keeps its instrument and name, and so does every other
// track; the part shown plays the trumpet too.
TEST_F (PartsPanelScenariosTest, InstrumentChosenOnAPartChangesThatPartsTrack)
{
    ASSERT_TRUE (NewScoreFromTemplate ("String Quartet"));
    CScore& score = *Score();
    ASSERT_NO_FATAL_FAILURE (OpenPartsPage (2));
    ASSERT_NE (gScore, &score);
    const auto sound = [] (const CTrack& track) {
        return std::make_tuple (CTrackNames::GetName (track, true), track.m_voices[0].deviceId, track.GetVoicePatch (0));
    };
    // A part's track is named after its part; it plays what its twin plays.
    const auto played = [] (const CTrack& track) { return std::make_tuple (track.m_voices[0].deviceId, track.GetVoicePatch (0)); };
    std::vector<decltype (sound (*score.GetTrack (0)))> before;
    for (int t = 0; t < score.GetNumTracks(); ++t)
        before.push_back (sound (*score.GetTrack (t)));

    ASSERT_TRUE (Perform (CMD_INSPECTOR_PANEL));
    ASSERT_TRUE (RunLoopUntil ([] { return PanelInPlace (gInfoPanel); })) << "the inspector";
    CTrackInfoPanel& page = gInfoPanel->m_trackPage;
    bool picked = false;
    AnswerDialog<CPickInstrument> ("instrument picker", [&picked] (CPickInstrument& picker) {
        CBrowsePane& browser = picker.m_browser;
        const auto rowOf = [&browser] (int column, const juce::String& text) {
            const auto& rows = browser.m_columns[static_cast<std::size_t> (column)].rows;
            for (std::size_t r = 0; r < rows.size(); ++r)
                if (rows[r].text == text)
                    return static_cast<int> (r);
            return -1;
        };
        ASSERT_GE (rowOf (0, "Brass"), 0);
        ClickListRow (browser.m_lists[0], rowOf (0, "Brass"));
        ASSERT_TRUE (RunLoopUntil ([&rowOf] { return rowOf (1, "Trumpet") >= 0; })) << "the brass family is not listed";
        ClickListRow (browser.m_lists[1], rowOf (1, "Trumpet"));
        picked = true;
        ScenarioClicks::ClickWithPointer (picker.m_done, [] {});
    });
    ClickTabOf (*page.m_pTabs, 0);
    ASSERT_TRUE (page.m_deviceButton.isShowing()) << "the \"Playback\" tab's instrument button";
    Click (page.m_deviceButton);
    ASSERT_TRUE (RunLoopUntil ([] { return gOpenDialogs.isEmpty(); }));
    ASSERT_TRUE (picked);

    EXPECT_EQ (UndoState().undoText, "Undo Change Track's Instrument");
    for (int t = 0; t < score.GetNumTracks(); ++t)
    {
        if (t == 1)
            continue;
        EXPECT_EQ (sound (*score.GetTrack (t)), before[static_cast<std::size_t> (t)]) << "track " << t << " kept";
    }
    EXPECT_NE (sound (*score.GetTrack (1)), before[1]) << "the second track took the chosen instrument";
    EXPECT_EQ (std::get<0> (sound (*score.GetTrack (1))), "Trumpet");
    ASSERT_NE (score.GetPart (1)->partScore, nullptr);
    EXPECT_EQ (played (*score.GetPart (1)->partScore->GetTrack (0)), played (*score.GetTrack (1))) << "the part shown follows";
    EXPECT_EQ (gScore, score.GetPart (1)->partScore) << "the part stays shown";
    TestEnvironment::WritePictureBesideProgram (Screenshot(), "scenario-part-instrument.png");
    const auto after = sound (*score.GetTrack (1));

    for (const int command : { CMD_UNDO, CMD_REDO })
    {
        ASSERT_NO_FATAL_FAILURE (UndoOrRedo (command));
        for (int t = 0; t < score.GetNumTracks(); ++t)
            EXPECT_EQ (sound (*score.GetTrack (t)), t == 1 && command == CMD_REDO ? after : before[static_cast<std::size_t> (t)])
                << "track " << t << " after " << (command == CMD_UNDO ? "Undo" : "Redo");
        ASSERT_NE (score.GetPart (1)->partScore, nullptr);
        EXPECT_EQ (played (*score.GetPart (1)->partScore->GetTrack (0)), played (*score.GetTrack (1)))
            << "the part shown follows " << (command == CMD_UNDO ? "Undo" : "Redo");
    }
}

// The second part's chords taken from the cello, the score saved, closed
// and opened again: the file keeps the tick but has no field for the track,
// so the part reopens ticked with "None" chosen, the record saying the same.
TEST_F (PartsPanelScenariosTest, ChordTrackOfAPartReopensAsTheTickAlone)
{
    ASSERT_TRUE (NewScoreFromTemplate ("String Quartet"));
    const auto openPartLayout = [this] {
        ASSERT_NO_FATAL_FAILURE (OpenPartsPage (2));
        ChoosePartTab (1);
        ASSERT_TRUE (gPartsPanel->m_layout.chordTrack.isShowing());
    };
    ASSERT_NO_FATAL_FAILURE (openPartLayout());
    CPartsPanel::TLayoutGroup& layout = gPartsPanel->m_layout;
    const int cello = gMainScore->GetTrack (3)->m_uniqueId;
    ASSERT_GE (layout.chordTrack.indexOfItemId (cello + 1), 0);
    ASSERT_TRUE (ChooseNow (layout.chordTrack, layout.chordTrack.getItemText (layout.chordTrack.indexOfItemId (cello + 1))));
    ASSERT_EQ (gMainScore->GetPart (1)->trackChords, 1);
    ASSERT_EQ (gMainScore->GetPart (1)->chordTrackId, cello);
    EXPECT_TRUE (layout.includeChords.getToggleState());

    ClickRow (0);
    ASSERT_EQ (gScore, gMainScore) << "the full score is the one saved";
    const auto file = m_root.getChildFile ("Chords from the cello.stvx");
    ASSERT_TRUE (SaveAsCloseAndOpen (file));

    ASSERT_NO_FATAL_FAILURE (openPartLayout());
    const TPart& part = *gMainScore->GetPart (1);
    EXPECT_EQ (part.trackChords, 1) << "the tick is filed";
    EXPECT_EQ (part.chordTrackId, -1) << "the track is not";
    EXPECT_TRUE (layout.includeChords.getToggleState());
    EXPECT_EQ (layout.chordTrack.getSelectedId(), -1);
    EXPECT_EQ (layout.chordTrack.getText(), "None");
}
