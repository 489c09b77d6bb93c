// Editing while a part is shown, in the running program: a Flute and Piano
// score with notes in both tracks, the piano's part shown through the
// "Switch between Score and Parts" command, its notes selected with
// Edit > Select All. Of a table of editing commands of different kinds, the
// edits of the part's copy of the music (a stem flip, a nudge, deletions,
// pastes, measures moved between systems, locked spacing, hidden rests) are
// disabled there, and the breaks, which the main score keeps for the part,
// file one step on the list Edit > Undo works on: the part shown after the
// edit, after Undo and after Redo is the part built again from the main
// score, and Undo and Redo walk it between the exact states before and
// after the edit. Nothing is filed on the part's own list, which Edit > Undo
// never reaches.
// File > Save As while a part is shown saves the document, the main score:
// it is no longer marked changed, and closing it asks nothing.
// On an imported duet with a forte, words and a title, the item editors
// and the palette on the piano's part (a double click on the forte or the
// words, a palette cell applied to the selected notes, an entry chosen from
// the forte's menu or the page's menu) leave the part as the main score
// makes it and file nothing: the part's copy of the music is built again at
// each showing and its own list is out of Undo's reach. The title's dialog
// on the part keeps "All pages" in the part's record: one step on the main
// score's list, exact under Undo and Redo.
// A drag of the forte, the words or the title on the part files one step
// on the main score's list, which Edit > Undo and Redo walk exactly, also
// after the full score is shown again; a note of the part does not move.

#include "app/CMainWindow.h"
#include "app/CPagePane.h"
#include "app/CommandIds.h"
#include "app/PageContextMenu.h"
#include "commands/OpenScores.h"
#include "files/ScoreFileOpen.h"
#include "files/ScoreXmlFile.h"
#include "items/CDynamic.h"
#include "model/items/CItemArray.h"
#include "model/items/CTrkBar.h"
#include "model/items/ItemTypes.h"
#include "model/score/CBar.h"
#include "model/score/CLine.h"
#include "model/score/CPage.h"
#include "model/score/CScore.h"
#include "notation/CRawNote.h"
#include "support/MouseEvents.h"
#include "support/NativeFileText.h"
#include "support/NoteToolEntry.h"
#include "support/ProgramFixture.h"
#include "support/ScenarioClicks.h"
#include "support/TestEnvironment.h"
#include "tasks/core/CSelect.h"
#include "ui/itemdialogs/CTitleItemDlg.h"
#include "ui/palettes/CSymbolPanel.h"
#include "ui/palettes/CTBContainer.h"
#include "ui/palettes/CToolBox.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{
    // "Make Symbol Invisible" of the Edit menu, as an item's menu sends it.
    constexpr int MAKE_SYMBOL_INVISIBLE = 0x2161;

    class PartEditScenariosTest : public ProgramFixture
    {
    protected:
        // The music and layout of a score as text: per track and measure
        // the live notes and rests (kind, voice, stem, marks, heads' staff
        // positions) and other items by kind, per measure its break, and
        // the measures of each system. Selection marks are left out.
        static juce::String Digest (CScore& score)
        {
            juce::String text;
            for (int t = 0; t < score.GetNumTracks(); ++t)
                for (int b = 0; b < score.GetNumBars(); ++b)
                {
                    CTrkBar* trkBar = score.GetTrkBar (t, b);
                    CItemArray* items = trkBar != nullptr ? trkBar->GetItems() : nullptr;
                    if (items == nullptr)
                        continue;
                    text << "t" << t << "b" << b << ":";
                    for (CBarItem* item : items->GetLiveRecords())
                    {
                        text << " " << static_cast<int> (item->m_type) << "v" << item->GetVoice();
                        if (item->m_type == NOTE_OBJ || item->m_type == RAWNOTE_OBJ)
                        {
                            const auto& note = reinterpret_cast<const CRawNote&> (*item);
                            text << (note.StemIsUp() ? "u" : "d") << "m" << note.GetNumMarks();
                            for (int p = 0; p < note.m_numParts; ++p)
                                if (const THeadPart* head = note.GetPart (p))
                                    text << "," << static_cast<int> (head->m_sPos);
                        }
                    }
                    text << "\n";
                }
            for (int b = 0; b < score.GetNumBars(); ++b)
                text << "break" << b << "=" << static_cast<int> (score.GetBar (b)->m_lineBreak) << (score.GetBar (b)->IsLocked() ? "L " : " ");
            text << "\n";
            for (int l = 0; l < score.GetNumLines(); ++l)
                text << "line" << l << "=" << static_cast<int> (score.GetLine (l)->m_firstBar) << "+" << static_cast<int> (score.GetLine (l)->m_numBars) << " ";
            return text;
        }

        // The shown part agrees with the part the main score makes now.
        void ExpectPartAgrees (const juce::String& shown, const juce::String& when)
        {
            ASSERT_NO_FATAL_FAILURE (ShowPartAgain());
            EXPECT_EQ (Digest (*Score()), shown) << "the part built again from the main score " << when;
        }

        // --- The imported duet ---

        // Flute and piano, two measures of quarters each; the piano's first
        // measure has a forte below and "dolce" above; the title "Duet".
        static juce::String DuetDocument()
        {
            const auto quarters = [] (const char* a, const char* b, const char* c, const char* d) {
                juce::String notes;
                for (const char* step : { a, b, c, d })
                    notes << "<note><pitch><step>" << step << "</step><octave>5</octave></pitch><duration>1</duration>"
                          << "<voice>1</voice><type>quarter</type></note>";
                return notes;
            };
            const juce::String attributes = "<attributes><divisions>1</divisions><key><fifths>0</fifths></key>"
                                            "<time><beats>4</beats><beat-type>4</beat-type></time>"
                                            "<clef><sign>G</sign><line>2</line></clef></attributes>";
            const juce::String directions = "<direction placement=\"below\"><direction-type><dynamics><f/></dynamics></direction-type></direction>"
                                            "<direction placement=\"above\"><direction-type><words>dolce</words></direction-type></direction>";
            return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><score-partwise version=\"3.1\"><movement-title>Duet</movement-title>"
                   "<part-list><score-part id=\"P1\"><part-name>Flute</part-name></score-part>"
                   "<score-part id=\"P2\"><part-name>Piano</part-name></score-part></part-list>"
                   "<part id=\"P1\"><measure number=\"1\">" + attributes + quarters ("C", "E", "G", "E")
                   + "</measure><measure number=\"2\">" + quarters ("D", "F", "A", "F") + "</measure></part>"
                   "<part id=\"P2\"><measure number=\"1\">" + attributes + directions + quarters ("E", "G", "C", "G")
                   + "</measure><measure number=\"2\">" + quarters ("F", "A", "D", "A") + "</measure></part></score-partwise>";
        }

        // The duet imported, the piano's part shown and drawn.
        void ShowThePianoPartOfTheDuet()
        {
            const auto source = m_root.getChildFile ("Duet.xml");
            ASSERT_TRUE (source.replaceWithText (DuetDocument()));
            ASSERT_TRUE (ImportFile (source));
            ASSERT_NE (PaintedPagePane (0), nullptr);
            ASSERT_TRUE (RunLoopUntil ([] { return juce::ModalComponentManager::getInstance()->getNumModalComponents() == 0; }));
            CScore& main = *Score();
            ASSERT_EQ (main.GetNumTracks(), 2);
            main.SetCurPosition (1, -1, 0, -1);
            ASSERT_TRUE (Perform (CMD_PARTS_VIEW));
            ASSERT_TRUE (RunLoopUntil ([] { return PartShown(); }));
            ASSERT_EQ (main.m_curPart, 1) << "the piano's part";
            // The inspector's Tuning page gives the tracks it shows their
            // default tuning the first time it is filled: once the full
            // score and the part were shown again, the main score's text
            // changes only with an edit.
            ASSERT_NO_FATAL_FAILURE (ShowPartAgain());
            ASSERT_NE (PaintedPagePane (0), nullptr);
        }

        // The first live item of a type in a measure of the part's one track.
        static CBarItem* PartItem (int bar, TItemType type)
        {
            CTrkBar* trkBar = Score()->GetTrkBar (0, bar);
            if (trkBar == nullptr || trkBar->GetItems() == nullptr)
                return nullptr;
            for (CBarItem* item : trkBar->GetItems()->GetLiveRecords())
                if (item->m_type == type)
                    return item;
            return nullptr;
        }

        // "dolce" as the import made it: a text or an expression.
        static TItemType WordsType()
        {
            return PartItem (0, TEXT_OBJ) != nullptr ? TEXT_OBJ : EXPRESSION_OBJ;
        }

        // The middle of an item of the part's track as the page shows it;
        // the origin when there is no such item.
        static juce::Point<int> ItemMiddle (int bar, TItemType type)
        {
            CBarItem* item = PartItem (bar, type);
            if (item == nullptr)
                return {};
            Score()->GetTrkBar (0, bar)->LinkChain();
            juce::Rectangle<int> box;
            item->GetBounds (box);
            return box.getCentre();
        }

        // The middle of the title as the first page drew it.
        static juce::Point<int> TitleMiddle()
        {
            const CRect& title = Score()->GetPage (0)->m_titleRects[0];
            return { title.m_x + title.m_width / 2, title.m_y + title.m_height / 2 };
        }

        // Where the shown score places what a drag moves: per measure of
        // each track the items other than notes, rests and beams by kind,
        // clock, offsets (a dynamic's part offset too) and whether hidden,
        // and the title's offsets.
        static juce::String Placements (CScore& score)
        {
            juce::String text;
            for (int t = 0; t < score.GetNumTracks(); ++t)
                for (int b = 0; b < score.GetNumBars(); ++b)
                {
                    CTrkBar* trkBar = score.GetTrkBar (t, b);
                    if (trkBar == nullptr || trkBar->GetItems() == nullptr)
                        continue;
                    trkBar->LinkChain();
                    for (CBarItem* item : trkBar->GetItems()->GetLiveRecords())
                    {
                        const TItemType type = item->m_type;
                        if (type == NOTE_OBJ || type == RAWNOTE_OBJ || type == REST_OBJ || type == BEAM_OBJ)
                            continue;
                        text << "t" << t << "b" << b << " " << static_cast<int> (type) << "@" << item->GetClock() << " "
                             << item->GetHOffset() << "," << item->GetVOffset() << (item->IsHidden() ? " hidden" : "");
                        if (type == DYNAMIC_OBJ)
                        {
                            const auto& dynamic = static_cast<const CDynamic&> (*item);
                            text << " part " << dynamic.m_childOffset[0] << "," << dynamic.m_childOffset[1];
                        }
                        text << "\n";
                    }
                }
            TTextBlock title;
            score.GetTitleText (0, title);
            text << "title " << title.m_xOffset << "," << title.m_yOffset;
            return text;
        }

        // The music and the placements of the shown score.
        static juce::String Shown()
        {
            return Digest (*Score()) + "\n" + Placements (*Score());
        }

        // A press, a drag in a few steps and the release on the first page.
        static void DragOnPage (juce::Point<int> from, juce::Point<int> by)
        {
            CPagePane& pane = *PaintedPagePane (0);
            const auto button = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier);
            pane.mouseDown (MouseEvents::At (pane, from, button));
            for (int step = 1; step <= 4; ++step)
                pane.mouseDrag (MouseEvents::At (pane, from + by * step / 4, button, 1, from));
            pane.mouseUp (MouseEvents::At (pane, from + by, button, 1, from));
            RunPostedMessages();
        }
    };
}

TEST_F (PartEditScenariosTest, EditsOnAShownPartAreUndoneFromTheMainScoresList)
{
    ASSERT_TRUE (NewScoreFromTemplate ("Flute and Piano"));
    CScore& main = *Score();
    ASSERT_EQ (main.GetNumTracks(), 2);
    for (int track = 0; track < 2; ++track)
        for (int bar = 0; bar < 3; ++bar)
            for (int beat = 0; beat < 4; ++beat)
                ASSERT_TRUE (NoteToolEntry::Enter (main, track, bar, { beat * 480, 3, beat - 2 }));
    // A measure of the main score on the clipboard, for the paste.
    ASSERT_TRUE (Perform (CMD_SELECT_ALL));
    ASSERT_TRUE (Perform (0x2111));   // Copy
    ASSERT_TRUE (Perform (CMD_SELECT_NONE));
    main.SetCurPosition (1, -1, 0, -1);
    ASSERT_TRUE (Perform (CMD_PARTS_VIEW));
    ASSERT_TRUE (RunLoopUntil ([] { return PartShown(); }));
    ASSERT_EQ (main.m_curPart, 1) << "the piano's part";

    // Each command either waits for the full score or is exact on the part.
    struct TRow
    {
        int command;
        const char* name;
        bool exactOnPart;   // false: disabled while a part is shown
    };
    const TRow rows[] = {
        { CMD_FLIP_DIRECTION, "Flip", false },
        { 0x2192, "Nudge Up", false },
        { 0x2110, "Cut", false },
        { 0x2113, "Clear", false },
        { CMD_PASTE, "Paste", false },
        { 0x2114, "Quick Copy", false },
        { 0x2405, "Increase Measures on System", false },
        { CMD_DECREASE_MEASURES, "Decrease Measures on System", false },
        { CMD_LOCK_MEASURES, "Lock", false },
        { CMD_HIDE_REDUNDANT_RESTS, "Hide Redundant Rests", false },
        { 0x2413, "Make into a System", true },
        { CMD_SYSTEM_BREAK, "System Break After Measure", true },
        { CMD_PAGE_BREAK, "Page Break After Measure", true },
    };
    for (const TRow& row : rows)
    {
        SCOPED_TRACE (row.name);
        ASSERT_TRUE (PartShown());
        ASSERT_TRUE (Perform (CMD_SELECT_ALL));
        ASSERT_GT (CSelect::Of (*Score()).m_numSelected, 0);
        if (row.command == CMD_FLIP_DIRECTION)
        {
            ASSERT_TRUE (OpenMenuByKey ("Alt+n", 5));
            TestEnvironment::WritePictureBesideProgram (Screenshot(), "scenario-part-notes-menu.png");
            CloseMenus();
        }
        ASSERT_EQ (IsCommandEnabled (row.command), row.exactOnPart);
        if (! row.exactOnPart)
            continue;
        const juce::String before = Digest (*Score());
        const TUndoState undoBefore = UndoState();
        ASSERT_TRUE (Perform (row.command));
        ASSERT_TRUE (PartShown());
        const juce::String after = Digest (*Score());
        EXPECT_NE (after, before) << "an enabled command changes the part";
        EXPECT_EQ (Score()->GetNumUndoTasks(), 0) << "nothing on the part's own list";
        EXPECT_EQ (UndoState().done, undoBefore.done + 1) << "one step on the main score's list";
        EXPECT_EQ (UndoState().count, UndoState().done) << "the redo tail dropped";
        ASSERT_NO_FATAL_FAILURE (ExpectPartAgrees (after, "after the edit"));

        ASSERT_TRUE (Perform (CMD_UNDO));
        ASSERT_TRUE (PartShown());
        EXPECT_EQ (Digest (*Score()), before) << "Undo";
        EXPECT_EQ (UndoState().done, undoBefore.done);
        ASSERT_NO_FATAL_FAILURE (ExpectPartAgrees (before, "after Undo"));

        ASSERT_TRUE (Perform (CMD_REDO));
        ASSERT_TRUE (PartShown());
        EXPECT_EQ (Digest (*Score()), after) << "Redo";
        if (row.command == CMD_SYSTEM_BREAK)
            TestEnvironment::WritePictureBesideProgram (Screenshot(), "scenario-part-system-break.png");
        ASSERT_NO_FATAL_FAILURE (ExpectPartAgrees (after, "after Redo"));

        ASSERT_TRUE (Perform (CMD_UNDO));
        ASSERT_EQ (Digest (*Score()), before) << "back to the base for the next command";
    }
}

TEST_F (PartEditScenariosTest, SaveAsWhileAPartIsShownSavesTheDocument)
{
    ASSERT_TRUE (NewScoreFromTemplate ("Flute and Piano"));
    CScore& main = *Score();
    ASSERT_TRUE (NoteToolEntry::Enter (main, 0, 0, { 0, 3, 0 }));
    ASSERT_TRUE (Perform (CMD_SELECT_ALL));
    ASSERT_TRUE (Perform (CMD_FLIP_DIRECTION));
    ASSERT_TRUE (main.m_bModified) << "the flip changed the document";
    main.SetCurPosition (1, -1, 0, -1);
    ASSERT_TRUE (Perform (CMD_PARTS_VIEW));
    ASSERT_TRUE (RunLoopUntil ([] { return PartShown(); }));

    const auto file = m_root.getChildFile ("Duet.stvx");
    AnswerFileChooser (file);
    ASSERT_TRUE (Perform (CMD_SAVE_AS));
    ASSERT_TRUE (file.existsAsFile());
    EXPECT_FALSE (main.m_bModified) << "the document was saved";
    EXPECT_EQ (main.GetFilePath(), file);
    EXPECT_TRUE (PartShown()) << "the part stays shown";
    EXPECT_TRUE (gMainWindow->getName().contains ("Duet - ")) << gMainWindow->getName();
    CScore saved;
    ASSERT_EQ (LoadScoreFile (saved, file), ERROR_NONE);
    EXPECT_EQ (saved.GetNumTracks(), 2) << "the whole score, not the part";

    // No question is queued: one would be dismissed and fail the test.
    ASSERT_TRUE (Perform (CMD_PARTS_VIEW));
    ASSERT_TRUE (RunLoopUntil ([] { return ! PartShown(); }));
    ASSERT_TRUE (Perform (CMD_CLOSE));
    EXPECT_TRUE (RunLoopUntil ([] { return gOpenScores.GetOpenScoreCount() == 0; }));
}

TEST_F (PartEditScenariosTest, ItemEditorsAndCellsOnAShownPartLeaveItAsTheMainScoreMakesIt)
{
    ASSERT_NO_FATAL_FAILURE (ShowThePianoPartOfTheDuet());
    ASSERT_NE (PartItem (0, DYNAMIC_OBJ), nullptr) << "the part's forte";
    ASSERT_NE (PartItem (0, WordsType()), nullptr) << "the part's words";
    ASSERT_GT (Score()->GetPage (0)->m_titleRects[0].m_width, 0) << "the part's title";
    ASSERT_NE (gSymbolPanel, nullptr);

    // The Guitar box's "Ring Finger" cell with Ctrl, as on the full score
    // it puts the finger on the selected notes.
    const auto ringFinger = [] {
        CTBContainer* guitar = nullptr;
        for (auto& section : gSymbolPanel->m_sections)
            if (section.m_kind == CToolBox::GUITAR_KIND)
                guitar = &section;
        ASSERT_NE (guitar, nullptr);
        const auto pressed = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier);
        if (! guitar->m_bOpen)
        {
            guitar->mouseDown (MouseEvents::At (*guitar, { 30, 10 }, pressed));
            guitar->mouseUp (MouseEvents::At (*guitar, { 30, 10 }, pressed));
        }
        ASSERT_TRUE (guitar->m_bOpen);
        CToolBox& box = *guitar->GetBox();
        const auto ctrl = pressed.withFlags (juce::ModifierKeys::ctrlModifier);
        const juce::Point<int> at = box.GetCellRect (3).getCentre();
        box.mouseDown (MouseEvents::At (box, at, ctrl));
        box.mouseUp (MouseEvents::At (box, at, ctrl));
    };

    struct TRoad
    {
        const char* name;
        std::function<void()> walk;
    };
    // A menu shown on the part offers none of its edits: the right button
    // of the server's pointer on the page opens it where the pointer
    // stands, as a person's does; it is read as a person sees it (a
    // disabled entry cannot be chosen), then closed with Escape, which only
    // closes it.
    const auto menuOffersNot = [&] (const juce::String& what, juce::Point<int> at, const juce::String& entry) {
        auto offered = std::make_shared<juce::StringArray>();
        auto read = std::make_shared<bool> (false);
        AnswerModal (what, [offered, read] (juce::Component&) {
            *offered = ScenarioClicks::ShownMenuEntries();
            *read = true;
            ScenarioClicks::CloseMenuWithEscape ([] {});
        });
        ASSERT_TRUE (InFront());
        ASSERT_NO_FATAL_FAILURE (RightClickPage (0, at));
        ASSERT_TRUE (RunLoopUntil ([read] { return *read; })) << what << " never showed";
        ASSERT_TRUE (RunLoopUntil (NoModal));
        EXPECT_FALSE (offered->contains (entry)) << what << " offers " << offered->joinIntoString (", ");
    };
    const TRoad roads[] = {
        { "a double click on the forte", [&] { ClickPage (0, ItemMiddle (0, DYNAMIC_OBJ), {}, 2); } },
        { "a double click on the words", [&] { ClickPage (0, ItemMiddle (0, WordsType()), {}, 2); } },
        { "Ctrl and the Ring Finger cell on the selected notes",
          [&] {
              ASSERT_TRUE (Perform (CMD_SELECT_ALL));
              ASSERT_GT (Selection().m_numSelected, 0);
              ringFinger();
          } },
        { "the forte's menu", [&] { menuOffersNot ("the forte's menu", ItemMiddle (0, DYNAMIC_OBJ), "Make Symbol Invisible"); } },
        { "the page's menu", [&] { menuOffersNot ("the page's menu", PagePoint (1, 0, -10), "Dynamic..."); } },
    };
    for (const TRoad& road : roads)
    {
        SCOPED_TRACE (road.name);
        ASSERT_TRUE (PartShown());
        ASSERT_NE (PaintedPagePane (0), nullptr);
        ASSERT_NO_FATAL_FAILURE (SelectNothing());
        const juce::String before = Shown();
        const juce::String mainBefore = MainScoreText();
        const TUndoState undoBefore = UndoState();
        road.walk();
        ASSERT_TRUE (RunLoopUntil (NoModal)) << "the road left a dialog or menu open";
        RunPostedMessages();
        if (road.name == roads[2].name)
            TestEnvironment::WritePictureBesideProgram (Screenshot(), "scenario-part-ring-finger.png");
        ASSERT_TRUE (PartShown());
        ASSERT_NO_FATAL_FAILURE (SelectNothing());
        EXPECT_EQ (Shown(), before) << "the part as the main score makes it";
        EXPECT_EQ (Score()->GetNumUndoTasks(), 0) << "nothing on the part's own list";
        EXPECT_TRUE (UndoState() == undoBefore) << UndoState().undoText;
        EXPECT_EQ (MainScoreText(), mainBefore) << "the main score untouched";
        ASSERT_NO_FATAL_FAILURE (ShowPartAgain());
        EXPECT_EQ (Shown(), before) << "the part built again from the main score";
    }
}

TEST_F (PartEditScenariosTest, DragsOnAShownPartAreUndoneExactlyFromTheMainScore)
{
    ASSERT_NO_FATAL_FAILURE (ShowThePianoPartOfTheDuet());
    ASSERT_TRUE (ChooseTool (CMD_SELECTION_TOOL));

    struct TDrag
    {
        const char* name;
        std::function<juce::Point<int>()> press;
        bool moves;   // false: the part's notes stay as the main score has them
    };
    const TDrag drags[] = {
        { "the forte", [] { return ItemMiddle (0, DYNAMIC_OBJ); }, true },
        { "the words", [] { return ItemMiddle (0, WordsType()); }, true },
        { "the title", [] { return TitleMiddle(); }, true },
        { "a note", [] { return ItemMiddle (1, NOTE_OBJ); }, false },
    };
    const juce::Point<int> by { 36, 24 };
    for (const TDrag& drag : drags)
    {
        SCOPED_TRACE (drag.name);
        ASSERT_TRUE (PartShown());
        ASSERT_NE (PaintedPagePane (0), nullptr);
        ASSERT_NO_FATAL_FAILURE (SelectNothing());
        const juce::Point<int> from = drag.press();
        ASSERT_NE (from, juce::Point<int>());
        const juce::String before = Shown();
        const juce::String mainBefore = MainScoreText();
        const TUndoState undoBefore = UndoState();

        DragOnPage (from, by);
        ASSERT_TRUE (RunLoopUntil (NoModal));
        ASSERT_TRUE (PartShown());
        ASSERT_NO_FATAL_FAILURE (SelectNothing());
        const juce::String after = Shown();
        EXPECT_EQ (Score()->GetNumUndoTasks(), 0) << "nothing on the part's own list";
        if (! drag.moves)
        {
            EXPECT_EQ (after, before);
            EXPECT_TRUE (UndoState() == undoBefore) << UndoState().undoText;
            EXPECT_EQ (MainScoreText(), mainBefore);
            continue;
        }
        EXPECT_NE (after, before) << "the drag moved it";
        ASSERT_EQ (UndoState().done, undoBefore.done + 1) << "one step on the main score's list";
        const juce::String mainAfter = MainScoreText();
        EXPECT_NE (mainAfter, mainBefore) << "the main score keeps the part's placement";
        const juce::String step = UndoState().undoText.fromFirstOccurrenceOf ("Undo ", false, false);
        if (drag.name == drags[0].name)
            TestEnvironment::WritePictureBesideProgram (Screenshot(), "scenario-part-forte-dragged.png");
        ASSERT_NO_FATAL_FAILURE (ShowPartAgain());
        EXPECT_EQ (Shown(), after) << "the part built again keeps the drag";

        ASSERT_TRUE (PickMenuItem ("Alt+e", 1, "Undo " + step));
        ASSERT_TRUE (PartShown());
        ASSERT_NO_FATAL_FAILURE (SelectNothing());
        EXPECT_EQ (Shown(), before) << "Undo";
        EXPECT_EQ (MainScoreText(), mainBefore) << "Undo gives the main score back";
        ASSERT_NO_FATAL_FAILURE (ShowPartAgain());
        EXPECT_EQ (Shown(), before) << "the part built again after Undo";

        ASSERT_TRUE (PickMenuItem ("Alt+e", 1, "Redo " + step));
        ASSERT_TRUE (PartShown());
        ASSERT_NO_FATAL_FAILURE (SelectNothing());
        EXPECT_EQ (Shown(), after) << "Redo";
        EXPECT_EQ (MainScoreText(), mainAfter) << "Redo";

        // The full score shown, the step undone there, the part again.
        ASSERT_TRUE (Perform (CMD_PARTS_VIEW));
        ASSERT_TRUE (RunLoopUntil ([] { return ! PartShown(); }));
        ASSERT_TRUE (Perform (CMD_UNDO));
        EXPECT_EQ (MainScoreText(), mainBefore) << "Undo on the full score";
        ASSERT_TRUE (Perform (CMD_PARTS_VIEW));
        ASSERT_TRUE (RunLoopUntil ([] { return PartShown(); }));
        ASSERT_NO_FATAL_FAILURE (SelectNothing());
        EXPECT_EQ (Shown(), before) << "the part after Undo on the full score";
        EXPECT_TRUE (UndoState().done == undoBefore.done);
    }
}

TEST_F (PartEditScenariosTest, TheTitleDialogOnAShownPartIsOneStepOfTheMainScore)
{
    ASSERT_NO_FATAL_FAILURE (ShowThePianoPartOfTheDuet());
    const auto allPages = [] {
        TTextBlock title;
        Score()->GetTitleText (0, title);
        return title.m_allPages;
    };
    ASSERT_EQ (allPages(), 0);
    const juce::String before = Shown();
    const juce::String mainBefore = MainScoreText();
    const TUndoState undoBefore = UndoState();

    const CScore* const partBefore = Score();
    bool done = false;
    AnswerDialog<CTitleItemDlg> ("Edit Title", [&done] (CTitleItemDlg& dialog) {
        ScenarioClicks::ClickWithPointer (dialog.m_boxes[CTitleItemDlg::ALL_PAGES], [&dialog, &done] {
            EXPECT_TRUE (dialog.m_boxes[CTitleItemDlg::ALL_PAGES].getToggleState()) << "the click on All pages was lost";
            ScenarioClicks::ClickWithPointer (dialog.m_done, [&done] { done = true; });
        });
    });
    ClickPage (0, TitleMiddle(), {}, 2);
    ASSERT_TRUE (RunLoopUntil ([&done] { return done && gOpenDialogs.isEmpty(); }));
    ASSERT_TRUE (RunLoopUntil ([partBefore] { return PartShown() && Score() != partBefore; })) << "the part shown again";
    ASSERT_NE (PaintedPagePane (0), nullptr);
    EXPECT_EQ (allPages(), 1) << "the part shown again from its record";
    EXPECT_EQ (Score()->GetNumUndoTasks(), 0) << "nothing on the part's own list";
    ASSERT_EQ (UndoState().done, undoBefore.done + 1);
    EXPECT_EQ (UndoState().undoText, "Undo Edit Title");
    const juce::String mainAfter = MainScoreText();
    EXPECT_NE (mainAfter, mainBefore) << "the main score's parts list keeps it";
    ASSERT_NO_FATAL_FAILURE (ShowPartAgain());
    EXPECT_EQ (allPages(), 1) << "the part built again";

    ASSERT_TRUE (PickMenuItem ("Alt+e", 1, "Undo Edit Title"));
    ASSERT_TRUE (PartShown());
    EXPECT_EQ (allPages(), 0);
    EXPECT_EQ (Shown(), before);
    EXPECT_EQ (MainScoreText(), mainBefore);
    ASSERT_TRUE (PickMenuItem ("Alt+e", 1, "Redo Edit Title"));
    ASSERT_TRUE (PartShown());
    EXPECT_EQ (allPages(), 1);
    EXPECT_EQ (MainScoreText(), mainAfter);
}
