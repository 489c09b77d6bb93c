// The chord page's frame grid, on its own and on the real chord page, over
// a hand-made chord library: which frames the cells show and where a frame
// stands in its cell, what a press chooses and applies to the selected
// chord symbol, when a drag starts, which drops reorder the library, the
// right button's "Edit Frame" and "Remove Frame", and when an edited frame
// is written to the user's library file.

#include "app/ProgramGlobals.h"
#include "commands/CommandLinks.h"
#include "items/CGuitarLib.h"
#include "items/ChordRecognition.h"
#include "model/items/CItemArray.h"
#include "model/items/CTrkBar.h"
#include "model/score/CScore.h"
#include "model/score/CScoreTask.h"
#include "model/items/AlertLinks.h"
#include "model/items/ItemTypes.h"
#include "platform/CSystemFolders.h"
#include "platform/DataFolders.h"
#include "prefs/TPrefs.h"
#include "render/CArtist.h"
#include "support/CRecordingArtist.h"
#include "support/MouseEvents.h"
#include "support/TaskFixture.h"
#include "tasks/core/CSelect.h"
#include "tasks/edit/PageItemDialogLinks.h"
#include "support/TestEnvironment.h"
#include "ui/palettes/CChordBox.h"
#include "ui/palettes/CChordPanel.h"
#include "ui/palettes/CChordView.h"
#include "ui/palettes/CDragFrame.h"
#include "ui/palettes/CToolPanel.h"
#include "ui/palettes/ToolMenus.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>

namespace
{
    juce::StringArray gGridAlerts;

    const juce::ModifierKeys LEFT_BUTTON (juce::ModifierKeys::leftButtonModifier);
    const juce::ModifierKeys RIGHT_BUTTON (juce::ModifierKeys::rightButtonModifier);

    // A six-string guitar frame of a chord; the start fret tells frames of
    // one chord apart.
    CGuitarFrame MakeChord (int root, int type, int startFret, bool factory = false)
    {
        CGuitarFrame frame;
        frame.Init (GUITARFRAME_OBJ, CGuitarFrame::RECORD_LENGTH);
        frame.InitNew();
        frame.m_root = static_cast<std::uint8_t> (root);
        frame.m_bass = static_cast<std::uint8_t> (root);
        frame.m_chordType = static_cast<std::uint8_t> (type);
        frame.m_startFret = static_cast<std::uint8_t> (startFret);
        frame.SetFactoryChord (factory);
        return frame;
    }

    // A grid of 50-pixel cells on C major in the guitar tuning, the drag
    // pane made as start-up makes it, the user's files in a folder of the
    // test's own.
    class ChordViewTest : public ::testing::Test
    {
    protected:
        static constexpr int C = 0;
        static constexpr int G = 7;
        static constexpr int MAJOR = 0;

        void SetUp() override
        {
            ResetProgramGlobals();
            CSystemFolders::PointAt (TestEnvironment::MakeTempFolder ("chordgrid"));
            SetProgramNames ("Kestrelbay", "Staverly 5");
            gGridAlerts.clear();
            gAlertLinks.showMessage = [] (const juce::String& m) { gGridAlerts.add (m); };
            gGuitarLib.ClearChords();
            MakeDragFramePane();
            m_grid.setBounds (0, 0, 4 * 50 + 4, 5 * 50 + 4);
            gToolMenuLinks.showMenu = [this] (const juce::PopupMenu& menu) {
                m_menu.clear();
                m_menuEnabled.clear();
                for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
                {
                    m_menu.add (it.getItem().text);
                    m_menuEnabled.push_back (it.getItem().isEnabled);
                }
                return m_menuAnswer;
            };
        }

        void TearDown() override
        {
            ResetProgramGlobals();
            DeleteDragFramePane();
        }

        // The library's frames of the grid's chord, as the chord page lists
        // them.
        void ListMatches()
        {
            m_grid.m_matchIndices.clear();
            for (int i = 0; i < gGuitarLib.GetNumRecords(); ++i)
            {
                const CGuitarFrame& f = *gGuitarLib.GetChord (i);
                if (f.m_root == m_grid.m_chordRoot && f.m_bass == m_grid.m_chordBass && f.m_chordType == m_grid.m_chordSuffix
                    && f.m_tuning == m_grid.m_chordTuning)
                    m_grid.m_matchIndices.push_back (i);
            }
            m_grid.m_matchCount = static_cast<int> (m_grid.m_matchIndices.size());
        }

        // The library C, G, C, C, G, C: the C frames (start frets 0-3) are
        // entries 0, 2, 3 and 5.
        void MixedLibrary()
        {
            gGuitarLib.AddChord (MakeChord (C, MAJOR, 0));
            gGuitarLib.AddChord (MakeChord (G, MAJOR, 0));
            gGuitarLib.AddChord (MakeChord (C, MAJOR, 1));
            gGuitarLib.AddChord (MakeChord (C, MAJOR, 2));
            gGuitarLib.AddChord (MakeChord (G, MAJOR, 1));
            gGuitarLib.AddChord (MakeChord (C, MAJOR, 3));
            ListMatches();
        }

        // The start frets of the library's entries in order, with "G" for
        // the G frames: the library's order at a glance.
        static juce::String LibraryOrder()
        {
            juce::StringArray order;
            for (int i = 0; i < gGuitarLib.GetNumRecords(); ++i)
            {
                const CGuitarFrame& f = *gGuitarLib.GetChord (i);
                order.add ((f.m_root == G ? "G" : "C") + juce::String (f.m_startFret));
            }
            return order.joinIntoString (" ");
        }

        juce::Point<int> CellCentre (int cell) const { return m_grid.GetCellRect (cell).getCentre(); }

        void Press (juce::Point<int> at, juce::ModifierKeys mods = LEFT_BUTTON, int clicks = 1)
        {
            m_grid.mouseDown (MouseEvents::At (m_grid, at, mods, clicks));
        }

        // A press on a cell and a drag by an offset from it.
        void PressAndDrag (int cell, juce::Point<int> offset)
        {
            Press (CellCentre (cell));
            m_grid.mouseDrag (MouseEvents::At (m_grid, CellCentre (cell) + offset, LEFT_BUTTON, 1, CellCentre (cell)));
        }

        // A frame drop at a point of the grid from a component.
        void DropOn (juce::Point<int> at, juce::Component* source)
        {
            m_grid.itemDropped (juce::DragAndDropTarget::SourceDetails (juce::var ("FrameDrop"), source, at));
        }

        // The grid painted on the recording artist.
        void PaintGrid()
        {
            CArtist* saved = gArtist;
            gArtist = &m_artist;
            m_artist.Clear();
            juce::Image image (juce::Image::ARGB, m_grid.getWidth(), m_grid.getHeight(), true);
            juce::Graphics g (image);
            m_grid.paint (g);
            gArtist = saved;
        }

        // How many frames the last paint drew: each is drawn in the
        // theme's chord text colour.
        int FramesDrawn() const
        {
            const auto colours = m_artist.Named ("SetColour");
            return static_cast<int> (std::count_if (colours.begin(), colours.end(), [] (const CRecordingArtist::TCall& call) {
                return static_cast<juce::uint32> (call.m_args[0]) == gPrefs.m_theme.chordTextC;
            }));
        }

        // The left edge of the leftmost string the last paint drew.
        double LeftString() const
        {
            double left = 1.0e9;
            for (const CRecordingArtist::TCall& call : m_artist.Named ("FillRectF"))
                if (call.m_args[3] > call.m_args[2])
                    left = std::min (left, call.m_args[0]);
            return left;
        }

        // The frame dialog behind the program's frame editor: accepts or
        // cancels after a change of the frame.
        void InstallEditor (bool accept, std::function<void (CGuitarFrame&)> change = {})
        {
            gPageItemDialogLinks.runGuitarFrameDlg = [this, accept, change] (CGuitarFrame& frame, CScoreTask* task, juce::Rectangle<int>) {
                ++m_edits;
                m_editedWithScore = task != nullptr;
                if (change)
                    change (frame);
                return accept;
            };
        }

        CChordView m_grid;
        CRecordingArtist m_artist;
        juce::StringArray m_menu;
        std::vector<bool> m_menuEnabled;
        int m_menuAnswer = 0;
        int m_edits = 0;
        bool m_editedWithScore = false;
    };
}

// Twenty cells show the first twenty of 25 frames of a chord; a press below
// the last row or on a separator chooses nothing.
TEST_F (ChordViewTest, TwentyOfTwentyFiveFramesShow)
{
    for (int fret = 0; fret < 25; ++fret)
        gGuitarLib.AddChord (MakeChord (C, MAJOR, fret));
    ListMatches();
    ASSERT_EQ (m_grid.m_matchCount, 25);

    PaintGrid();
    EXPECT_EQ (FramesDrawn(), 20);

    m_grid.m_chosenFrame = 4;
    gCurChordIndex = 4;
    for (const juce::Point<int> outside : { juce::Point<int> (20, 5 * 50 + 3), juce::Point<int> (52, 20), juce::Point<int> (1, 1) })
    {
        Press (outside);
        EXPECT_EQ (m_grid.m_chosenFrame, 4) << outside.toString();
        EXPECT_EQ (gCurChordIndex, 4) << outside.toString();
    }
    Press (CellCentre (19));
    EXPECT_EQ (m_grid.m_chosenFrame, 19);
    EXPECT_EQ (gCurChordIndex, 19);
}

// A frame stands at its cell's centre, moved left for its fret number: 4
// pixels from fret 1 to 8, 6 above; without frames the chord's default
// frame fills the first cell.
TEST_F (ChordViewTest, FramesStandLeftOfTheCentreForTheirFretNumber)
{
    gGuitarLib.AddChord (MakeChord (C, MAJOR, 0));
    ListMatches();
    PaintGrid();
    const double atCentre = LeftString();
    // Five string spaces of 6 at 125 %, centred on the cell's centre.
    EXPECT_NEAR (atCentre + 15.0, m_grid.GetCellRect (0).getCentreX(), 1.0);

    const struct
    {
        int startFret, left;
    } cases[] = { { 1, 4 }, { 5, 4 }, { 8, 4 }, { 9, 6 }, { 12, 6 } };
    for (const auto& c : cases)
    {
        gGuitarLib.ClearChords();
        gGuitarLib.AddChord (MakeChord (C, MAJOR, c.startFret));
        PaintGrid();
        EXPECT_DOUBLE_EQ (atCentre - LeftString(), c.left) << "start fret " << c.startFret;
    }

    gGuitarLib.ClearChords();
    ListMatches();
    PaintGrid();
    EXPECT_DOUBLE_EQ (LeftString(), atCentre) << "the default frame stands at the first cell's centre";
}

// A press only chooses; the drag starts once the mouse is more than ten
// pixels (rounded) from the press, shows the pane in the grid, and the
// release puts it away. A drag from an empty cell carries nothing.
TEST_F (ChordViewTest, DragStartsBeyondTenPixels)
{
    MixedLibrary();
    const struct
    {
        juce::Point<int> offset;
        bool starts;
    } cases[] = { { { 10, 0 }, false }, { { 0, -10 }, false }, { { 7, 7 }, false },   // 9.9 rounds to 10
                  { { 8, 7 }, true }, { { 11, 0 }, true }, { { -20, 15 }, true } };
    for (const auto& c : cases)
    {
        PressAndDrag (1, c.offset);
        EXPECT_EQ (m_grid.m_chosenFrame, 1);
        EXPECT_EQ (gCurChordIndex, 2) << "the press chose the second C frame";
        EXPECT_EQ (gDragFramePane->isVisible(), c.starts) << c.offset.toString();
        EXPECT_EQ (gDragFramePane->getParentComponent() == &m_grid, c.starts) << c.offset.toString();
        if (c.starts)
        {
            EXPECT_EQ (gDragFramePane->getBounds(), m_grid.GetCellRect (1));
            EXPECT_EQ (gDragFramePane->m_frame.m_startFret, 1);
            EXPECT_EQ (gDragFramePane->m_frame.m_alwaysShow, 0);
        }
        m_grid.mouseUp (MouseEvents::At (m_grid, CellCentre (1) + c.offset, LEFT_BUTTON, 1, CellCentre (1)));
        EXPECT_FALSE (gDragFramePane->isVisible());
        EXPECT_EQ (gDragFramePane->getParentComponent(), nullptr);
    }

    PressAndDrag (7, { 30, 0 });
    EXPECT_EQ (m_grid.m_chosenFrame, 7);
    EXPECT_EQ (gCurChordIndex, -1);
    EXPECT_FALSE (gDragFramePane->isVisible()) << "an empty cell carries no frame";
}

// Dropping the fourth C frame on the first makes it the chord's first
// frame in the library; the G frames keep their places.
TEST_F (ChordViewTest, DropOnAnotherFrameReordersTheLibrary)
{
    MixedLibrary();
    ASSERT_EQ (LibraryOrder(), "C0 G0 C1 C2 G1 C3");
    PressAndDrag (3, { 0, -30 });
    ASSERT_TRUE (gDragFramePane->StartedIn (m_grid));
    DropOn (CellCentre (0), gDragFramePane.get());
    EXPECT_EQ (LibraryOrder(), "C3 C0 G0 C1 C2 G1");

    ListMatches();
    PressAndDrag (0, { 30, 0 });
    DropOn (CellCentre (2), gDragFramePane.get());
    EXPECT_EQ (LibraryOrder(), "C0 G0 C1 C3 C2 G1") << "a frame dropped further on takes that frame's place";
}

// Drops that name no frame of the chord move nothing: from the chord box,
// from another component, with no frame chosen or the chosen position past
// the frames, onto an empty cell or outside the cells.
TEST_F (ChordViewTest, DropsFromElsewhereMoveNothing)
{
    MixedLibrary();
    const juce::String before = LibraryOrder();

    CChordBox box;
    box.setBounds (0, 0, 212, 100);
    gCurChordIndex = 5;
    m_grid.m_chosenFrame = 3;
    box.mouseDown (MouseEvents::At (box, { 100, 50 }, LEFT_BUTTON));
    box.mouseDrag (MouseEvents::At (box, { 130, 50 }, LEFT_BUTTON, 1, juce::Point<int> (100, 50)));
    ASSERT_TRUE (gDragFramePane->StartedIn (box));
    ASSERT_EQ (gDragFramePane->getParentComponent(), &box);
    DropOn (CellCentre (0), gDragFramePane.get());
    EXPECT_EQ (LibraryOrder(), before) << "from the chord box";
    box.mouseUp (MouseEvents::At (box, { 130, 50 }, LEFT_BUTTON, 1, juce::Point<int> (100, 50)));

    PressAndDrag (3, { 0, -30 });
    juce::Component stranger;
    DropOn (CellCentre (0), &stranger);
    EXPECT_EQ (LibraryOrder(), before) << "from another component";

    for (const int chosen : { -1, 4, 19, 1000 })
    {
        m_grid.m_chosenFrame = chosen;
        DropOn (CellCentre (0), gDragFramePane.get());
        EXPECT_EQ (LibraryOrder(), before) << "chosen position " << chosen;
    }

    m_grid.m_chosenFrame = 3;
    DropOn (CellCentre (6), gDragFramePane.get());
    DropOn ({ 1, 1 }, gDragFramePane.get());
    EXPECT_EQ (LibraryOrder(), before) << "onto an empty cell or outside";
}

// The right button offers "Edit Frame" (only while the frame editor is
// there) and "Remove Frame", which takes a user frame out and leaves a
// factory frame; a dismissed menu changes nothing. An empty cell gets no
// menu.
TEST_F (ChordViewTest, RightButtonMenu)
{
    gGuitarLib.AddChord (MakeChord (C, MAJOR, 0, true));
    gGuitarLib.AddChord (MakeChord (C, MAJOR, 1));
    ListMatches();

    gPageItemDialogLinks.runGuitarFrameDlg = nullptr;
    Press (CellCentre (1), RIGHT_BUTTON);
    EXPECT_EQ (m_menu, juce::StringArray ({ "Edit Frame", "Remove Frame" }));
    EXPECT_EQ (m_menuEnabled, std::vector<bool> ({ false, true })) << "no frame editor";
    EXPECT_EQ (gGuitarLib.GetNumRecords(), 2) << "dismissed";

    InstallEditor (false);
    m_menuAnswer = CChordView::REMOVE_FRAME_ITEM;
    Press (CellCentre (0), RIGHT_BUTTON);
    EXPECT_EQ (m_menuEnabled, std::vector<bool> ({ true, true }));
    EXPECT_EQ (gGuitarLib.GetNumRecords(), 2) << "a factory frame stays";
    EXPECT_EQ (gCurChordIndex, 0);

    Press (CellCentre (1), RIGHT_BUTTON);
    ASSERT_EQ (gGuitarLib.GetNumRecords(), 1);
    EXPECT_EQ (gGuitarLib.GetChord (0)->m_startFret, 0) << "the user frame went";
    EXPECT_EQ (gCurChordIndex, -1) << "the removed index is not kept";

    m_menu.clear();
    Press (CellCentre (5), RIGHT_BUTTON);
    EXPECT_TRUE (m_menu.isEmpty());
    EXPECT_EQ (m_grid.m_chosenFrame, 5);

    m_menuAnswer = CChordView::EDIT_FRAME_ITEM;
    Press (CellCentre (0), RIGHT_BUTTON);
    EXPECT_EQ (m_edits, 1);
    EXPECT_FALSE (m_editedWithScore) << "a library frame is edited without a score";
}

// Accepting the editor: a factory frame without other changes loses its
// mark, which counts as a change and writes the user library; an
// unchanged user frame writes nothing; a changed one is written; a
// cancelled edit changes and writes nothing. Indices that name no frame
// open no editor.
TEST_F (ChordViewTest, EditedFramesAreSavedOnlyWhenChanged)
{
    const struct
    {
        bool factory, change, accept;
        bool saved;
    } cases[] = {
        { true, false, true, true },
        { false, false, true, false },
        { false, true, true, true },
        { true, true, false, false },
    };
    const juce::File user = GetChordLibraryPath (false);
    for (const auto& c : cases)
    {
        user.deleteFile();
        gGuitarLib.ClearChords();
        gGuitarLib.AddChord (MakeChord (C, MAJOR, 2, c.factory));
        ListMatches();
        m_grid.m_chosenFrame = 0;
        InstallEditor (c.accept, [&c] (CGuitarFrame& frame) {
            if (c.change)
                frame.m_fretPos[1] = 3;
        });
        const std::string label = std::string (c.factory ? "factory" : "user") + (c.change ? " changed" : "") + (c.accept ? "" : " cancelled");

        EXPECT_EQ (m_grid.EditLibraryFrame (0, m_grid.GetCellRect (0)), c.accept) << label;
        EXPECT_EQ (user.existsAsFile(), c.saved) << label;
        const CGuitarFrame& entry = *gGuitarLib.GetChord (0);
        EXPECT_EQ (entry.IsFactoryChord(), c.factory && ! c.accept) << label;
        EXPECT_EQ (entry.m_fretPos[1], c.change && c.accept ? 3 : 0) << label;
        EXPECT_EQ (gGuitarLib.GetNumRecords(), 1) << label;
        if (c.saved)
        {
            const auto xml = juce::parseXML (user);
            ASSERT_NE (xml, nullptr);
            int frames = 0;
            for (auto* tuning : xml->getChildIterator())
                if (auto* chords = tuning->getChildByName ("Chords"))
                    for (auto* type : chords->getChildIterator())
                        for (auto* chord : type->getChildIterator())
                            frames += chord->getNumChildElements();
            EXPECT_EQ (frames, 1) << label << ": the edited frame is in the user's file";
        }
    }

    m_edits = 0;
    for (const int index : { -1, 1, 5000 })
        EXPECT_FALSE (m_grid.EditLibraryFrame (index, m_grid.GetCellRect (0))) << index;
    EXPECT_EQ (m_edits, 0);
}

// A save that cannot be written keeps the old user file and says so.
TEST_F (ChordViewTest, FailedSaveKeepsTheOldFile)
{
    gGuitarLib.AddChord (MakeChord (C, MAJOR, 2));
    ListMatches();
    ASSERT_TRUE (SaveChordLibrary (gGuitarLib));
    const juce::File user = GetChordLibraryPath (false);
    const juce::String before = user.loadFileAsString();
    InstallEditor (true, [] (CGuitarFrame& frame) { frame.m_fretPos[0] = 5; });

    const juce::File folder = user.getParentDirectory();
    if (! TestEnvironment::LockFolder (folder, true))
        GTEST_SKIP() << "the folder cannot be locked here";
    const bool accepted = m_grid.EditLibraryFrame (0, m_grid.GetCellRect (0));
    TestEnvironment::LockFolder (folder, false);
    EXPECT_TRUE (accepted);
    EXPECT_EQ (gGuitarLib.GetChord (0)->m_fretPos[0], 5) << "the library keeps the edit";
    EXPECT_EQ (user.loadFileAsString(), before);
    EXPECT_EQ (gGridAlerts.size(), 1);
}

// A double click on an empty cell edits a new default frame of the current
// chord, added to the library and chosen when accepted; cancelled, nothing
// is added. On a filled cell it edits that frame.
TEST_F (ChordViewTest, DoubleClickEditsANewOrAChosenFrame)
{
    gGuitarLib.AddChord (MakeChord (C, MAJOR, 0));
    ListMatches();
    gCurChord = MakeChord (2, 4, 0);
    gCurChord.m_numStrings = 4;

    InstallEditor (false);
    Press (CellCentre (6), LEFT_BUTTON, 2);
    EXPECT_EQ (m_edits, 1);
    EXPECT_EQ (gGuitarLib.GetNumRecords(), 1) << "cancelled";

    InstallEditor (true, [] (CGuitarFrame& frame) { frame.m_fretPos[0] = 2; });
    Press (CellCentre (6), LEFT_BUTTON, 2);
    ASSERT_EQ (gGuitarLib.GetNumRecords(), 2);
    const CGuitarFrame& added = *gGuitarLib.GetChord (1);
    EXPECT_EQ (added.m_root, 2);
    EXPECT_EQ (added.m_chordType, 4);
    EXPECT_EQ (added.m_numStrings, 4);
    EXPECT_EQ (added.m_numFrets, 4);
    EXPECT_EQ (added.m_fretPos[0], 2);
    EXPECT_EQ (m_grid.m_chosenFrame, 1) << "the new frame follows the chord's frames";

    InstallEditor (true, [] (CGuitarFrame& frame) { frame.m_fretPos[2] = 1; });
    Press (CellCentre (0), LEFT_BUTTON, 2);
    EXPECT_EQ (gGuitarLib.GetChord (0)->m_fretPos[2], 1);
    EXPECT_EQ (gGuitarLib.GetNumRecords(), 2);
}

// An empty library and match fields that disagree with it: the grid shows
// the chord's default frame, a press chooses no library frame, offers no
// menu and carries nothing, and nothing reads past the list (sanitizers).
TEST_F (ChordViewTest, EmptyLibraryAndStrayPositions)
{
    ListMatches();
    ASSERT_EQ (m_grid.m_matchCount, 0);
    PaintGrid();
    EXPECT_EQ (FramesDrawn(), 0) << "the default frame is drawn in black";
    EXPECT_LT (LeftString(), 1.0e9) << "a frame was drawn";

    Press (CellCentre (0), RIGHT_BUTTON);
    EXPECT_TRUE (m_menu.isEmpty());
    EXPECT_EQ (gCurChordIndex, -1);
    PressAndDrag (0, { 30, 30 });
    EXPECT_FALSE (gDragFramePane->isVisible());

    // A count beyond the list and chosen positions outside it.
    m_grid.m_matchCount = 12;
    for (const int chosen : { -1, 11, 25, 1 << 20 })
    {
        m_grid.m_chosenFrame = chosen;
        PaintGrid();
        EXPECT_EQ (FramesDrawn(), 0) << chosen;
        DropOn (CellCentre (0), gDragFramePane.get());
    }
    EXPECT_EQ (gGuitarLib.GetNumRecords(), 0);
    EXPECT_FALSE (m_grid.EditLibraryFrame (0, m_grid.GetCellRect (0)));
}

namespace
{
    // The grid of the real chord page on the tool panel's Chords tab, over
    // C major with two user fingerings and one of the factory's, and a score
    // whose one chord symbol (C major, the first fingering) is selected and
    // loaded into the page.
    class ChordViewOnPageTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            ResetProgramGlobals();
            CSystemFolders::PointAt (TestEnvironment::MakeTempFolder ("chordpage"));
            SetProgramNames ("Kestrelbay", "Staverly 5");
            gGuitarLib.ClearChords();
            gGuitarLib.AddChord (Fingered (MakeChord (0, 0, 0), 3));
            gGuitarLib.AddChord (MakeChord (7, 0, 0));
            gGuitarLib.AddChord (Fingered (MakeChord (0, 0, 3), 2));
            gGuitarLib.AddChord (Fingered (MakeChord (0, 0, 5, true), 1));
            MakeDragFramePane();
            m_tools = std::make_unique<CToolPanel>();
            m_tools->setSize (280, 900);
            m_tools->SelectTab (CToolPanel::CHORDS_TAB, false);
            gToolMenuLinks.showMenu = [this] (const juce::PopupMenu&) { return m_menuAnswer; };

            TaskFixture::Build (m_score, 1, 1, {});
            CGuitarFrame symbol = *gGuitarLib.GetChord (0);
            symbol.m_clock = 0;
            CBarItem* item = m_score.GetTrkBar (0, 0)->InsertItem (symbol, true);
            CSelect::Of (m_score).AddItem (item, CSelect::ALL_PARTS, m_score.GetTrkBar (0, 0), false);
            m_score.SetCurPosition (0, 0, 0, -1);
            Page().LoadFrame (Symbol());
        }

        void TearDown() override
        {
            juce::Desktop::getInstance().getAnimator().cancelAllAnimations (false);
            m_tools.reset();
            gScore = nullptr;
            gMainScore = nullptr;
            ResetProgramGlobals();
            DeleteDragFramePane();
        }

        // A frame with a fret on its first string, to tell fingerings apart.
        static CGuitarFrame Fingered (CGuitarFrame frame, int fret)
        {
            frame.m_fretPos[0] = static_cast<std::int8_t> (fret);
            return frame;
        }

        CChordPanel& Page() { return m_tools->m_chordPage; }
        CChordView& Grid() { return Page().GetFrameGrid(); }

        void Press (int cell, juce::ModifierKeys mods = LEFT_BUTTON)
        {
            Grid().mouseDown (MouseEvents::At (Grid(), Grid().GetCellRect (cell).getCentre(), mods));
            Grid().mouseUp (MouseEvents::At (Grid(), Grid().GetCellRect (cell).getCentre(), mods));
        }

        CGuitarFrame& Symbol()
        {
            for (CBarItem* item : m_score.GetTrkBar (0, 0)->GetItems()->GetLiveRecords())
                if (item->m_type == GUITARFRAME_OBJ)
                    return static_cast<CGuitarFrame&> (*item);
            throw std::runtime_error ("no chord symbol");
        }

        std::unique_ptr<CToolPanel> m_tools;
        CScore m_score;
        int m_menuAnswer = 0;
    };
}

// The page lists the three C frames; a press on the second makes it the
// current chord and changes the selected symbol's fingering as one "Change
// Chord" step, undone and redone exactly.
TEST_F (ChordViewOnPageTest, PressAppliesTheFrameToTheSelectedSymbol)
{
    ASSERT_EQ (Grid().m_matchIndices, std::vector<int> ({ 0, 2, 3 }));
    ASSERT_EQ (Grid().m_chosenFrame, 0);
    const int steps = m_score.GetNumUndoTasks();

    TaskFixture::ExpectUndoRedoExactUnselected (m_score, [this] { Press (1); });
    EXPECT_EQ (m_score.GetNumUndoTasks(), steps + 1);
    EXPECT_EQ (m_score.GetLastTask()->GetName(), "Change Chord");
    EXPECT_EQ (gCurChordIndex, 2);
    EXPECT_EQ (gCurChord.m_startFret, 3);
    EXPECT_EQ (Symbol().m_fretPos[0], 2);

    Press (7);
    EXPECT_EQ (gCurChordIndex, -1);
    EXPECT_EQ (m_score.GetNumUndoTasks(), steps + 1) << "an empty cell applies nothing";
}

// "Remove Frame" on the symbol's own fingering takes it out of the library
// and leaves the selected symbol as it was: neither the removed index (now
// the G chord's) nor the frame that moved into its place is applied. The
// page's index is the chosen position's frame again.
TEST_F (ChordViewOnPageTest, RemovedFrameAppliesNoOtherEntry)
{
    ASSERT_EQ (gCurChordIndex, 0);
    const TaskFixture::TState before = TaskFixture::Capture (m_score);
    const int steps = m_score.GetNumUndoTasks();

    m_menuAnswer = CChordView::REMOVE_FRAME_ITEM;
    Press (0, RIGHT_BUTTON);
    ASSERT_EQ (gGuitarLib.GetNumRecords(), 3);
    EXPECT_EQ (gGuitarLib.GetChord (0)->m_root, 7) << "the removed index now names the G chord";
    EXPECT_EQ (m_score.GetNumUndoTasks(), steps);
    EXPECT_EQ (TaskFixture::Describe (before, TaskFixture::Capture (m_score)), "");
    EXPECT_EQ (Grid().m_matchIndices, std::vector<int> ({ 1, 2 }));
    EXPECT_EQ (gCurChordIndex, 1) << "the first C frame now";

    Press (1, RIGHT_BUTTON);
    EXPECT_EQ (gGuitarLib.GetNumRecords(), 3) << "the factory frame stays";
    EXPECT_EQ (m_score.GetLastTask()->GetName(), "Change Chord") << "and is applied as a press would";
    EXPECT_EQ (Symbol().m_fretPos[0], 1);
}

// A reorder on the page lists the frames in their new order at once.
TEST_F (ChordViewOnPageTest, ReorderedFramesAreListedAgain)
{
    Grid().mouseDown (MouseEvents::At (Grid(), Grid().GetCellRect (2).getCentre(), LEFT_BUTTON));
    Grid().mouseDrag (MouseEvents::At (Grid(), Grid().GetCellRect (2).getCentre() + juce::Point<int> (0, 40), LEFT_BUTTON, 1,
                                       Grid().GetCellRect (2).getCentre()));
    Grid().itemDropped (juce::DragAndDropTarget::SourceDetails (juce::var ("FrameDrop"), gDragFramePane.get(),
                                                                Grid().GetCellRect (0).getCentre()));
    EXPECT_EQ (gGuitarLib.GetChord (0)->m_startFret, 5);
    EXPECT_EQ (Grid().m_matchIndices, std::vector<int> ({ 0, 1, 3 }));
}
