// The corner above the track list: its row menu (rows shown or hidden, the
// track heights) and the box that adds a hit point at the cursor.

#include "model/items/CTrack.h"
#include "model/score/CScore.h"
#include "music/PitchTables.h"
#include "support/MouseEvents.h"
#include "support/TaskFixture.h"
#include "ui/graphic/CTrackData.h"
#include "ui/graphic/CTrackDataHeader.h"
#include "ui/graphic/CTrackList.h"
#include "ui/graphic/CTrackListHeader.h"
#include "ui/graphic/CTrackViewPort.h"
#include "ui/palettes/ToolMenus.h"

#include <gtest/gtest.h>

#include <juce_gui_basics/juce_gui_basics.h>

namespace
{
    class TrackListHeaderTest : public TaskFixture::TTaskTest
    {
    protected:
        void SetUp() override
        {
            TaskFixture::TTaskTest::SetUp();
            TaskFixture::Build (m_score, 3, 8, { { 0, 0, 0, WHOLE_NOTE_INDEX, 72 } });
            m_port.SetParts (&m_data, &m_list);
            m_list.SetViewPort (&m_port);
            m_port.setBounds (0, 0, 1000, 400);
            m_data.setSize (0, GetTotalTrackHeight());
            m_port.SetHorizontalZoom (CTrackViewPort::DEFAULT_ZOOM, 0);
            m_header.SetList (&m_list);
            m_header.m_rowsChanged = [this] { ++m_rowChanges; };
            m_header.setSize (280, 150);
        }

        void TearDown() override
        {
            m_port.SetParts (nullptr, nullptr);
            TaskFixture::TTaskTest::TearDown();
        }

        // The ids of the menu's items with their ticks.
        static std::vector<std::pair<int, bool>> Items (const juce::PopupMenu& menu)
        {
            std::vector<std::pair<int, bool>> items;
            for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
                if (it.getItem().itemID != 0)
                    items.emplace_back (it.getItem().itemID, it.getItem().isTicked);
            return items;
        }

        CScore m_score;
        CTrackData m_data;
        CTrackList m_list;
        CTrackViewPort m_port;
        CTrackListHeader m_header;
        int m_rowChanges = 0;
    };
}

// The menu holds all-rows, the five rows and the seven heights; a row
// toggles, and the heights go to every track.
TEST_F (TrackListHeaderTest, MenuShowsRowsAndSetsHeights)
{
    gShowTempoMarkings = true;
    m_list.SetTrackHeight (40);
    const std::vector<std::pair<int, bool>> expected { { 1000, false }, { 2000, false }, { 2, false }, { 3, true },
                                                       { 4, false },   { 5, false },    { 6, false }, { 20, false },
                                                       { 30, false },  { 40, true },    { 50, false }, { 60, false },
                                                       { 70, false },  { 80, false } };
    EXPECT_EQ (Items (m_header.MakeMenu()), expected);

    struct TCase
    {
        int id;
        int rowsHeight;
    };
    for (const auto& c : { TCase { 3, 0 }, TCase { 1000, 110 }, TCase { 6, 88 }, TCase { 2000, 0 }, TCase { 2, 22 } })
    {
        m_header.ApplyMenuChoice (c.id);
        EXPECT_EQ (CTrackDataHeader::GetRowsHeight(), c.rowsHeight) << c.id;
    }
    EXPECT_EQ (m_rowChanges, 5);

    m_header.ApplyMenuChoice (70);
    for (int t = 0; t < 3; ++t)
        EXPECT_EQ (m_score.GetTrack (t)->m_trackListHeight, 70) << t;
    EXPECT_EQ (m_data.getHeight(), 210);
    m_header.ApplyMenuChoice (0);
    EXPECT_EQ (m_rowChanges, 5) << "a dismissed menu does nothing";
}

// The arrow's corner runs the menu; with Ctrl every row shows at once.
TEST_F (TrackListHeaderTest, ArrowRunsTheMenu)
{
    gToolMenuLinks.showMenu = [] (const juce::PopupMenu&) { return 4; };
    m_header.mouseDown (MouseEvents::At (m_header, { 275, 8 }, juce::ModifierKeys::leftButtonModifier));
    EXPECT_TRUE (gShowTimeSignatures);
    EXPECT_EQ (CTrackDataHeader::GetRowsHeight(), 22);
    m_header.mouseDown (MouseEvents::At (m_header, { 275, 8 },
                                         juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::ctrlModifier)));
    EXPECT_EQ (CTrackDataHeader::GetRowsHeight(), 110);
    m_header.mouseDown (MouseEvents::At (m_header, { 100, 8 }, juce::ModifierKeys::leftButtonModifier));
    EXPECT_EQ (CTrackDataHeader::GetRowsHeight(), 110) << "elsewhere the title does nothing";
}

// The add box beside the markers heading sets a hit point at the cursor's
// time, one undo step.
TEST_F (TrackListHeaderTest, AddBoxSetsAHitPointAtTheCursor)
{
    gShowMarkers = true;
    juce::Image image (juce::Image::ARGB, 280, 150, true);
    {
        juce::Graphics g (image);
        m_header.paint (g);
    }
    ASSERT_FALSE (m_header.m_addHitPoint.isEmpty());
    m_score.SetCurPosition (0, 0, 3, 0);
    m_header.mouseDown (MouseEvents::At (m_header, m_header.m_addHitPoint.getCentre(), juce::ModifierKeys::leftButtonModifier));
    ASSERT_EQ (m_score.GetNumHitPoints(), 1);
    EXPECT_EQ (m_score.GetUndoText(), "Undo Set Hit Point");
}
