// The drum map page on a percussive track: the entry under a staff press
// (none beyond the 48th), the staff position of a drag, a pitch chosen for
// an entry that another entry has (the two swap, one Undo brings every note
// back), a dismissed menu or a page gone, and a drum note chosen on the page.

#include "model/items/CTrack.h"
#include "model/score/CScore.h"
#include "model/score/TScoreContext.h"
#include "music/PitchTables.h"
#include "notation/CRawNote.h"
#include "ui/controls/CColorListener.h"
#include "support/MouseEvents.h"
#include "support/TaskFixture.h"
#include "ui/panels/CTrackInfoPanel.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace
{
    // One percussive track of two measures whose notes play the pitches of
    // drum-map entries 0 and 1.
    class CDrumStaffTest : public TaskFixture::TTaskTest
    {
    protected:
        void SetUp() override
        {
            TaskFixture::TTaskTest::SetUp();
            TaskFixture::Build (m_score, 1, 2, { { .track = 0, .clock = 0, .value = QUARTER_NOTE_INDEX, .pitch = 72 },
                                                 { .track = 0, .clock = 480, .value = QUARTER_NOTE_INDEX, .pitch = 74 } });
            m_score.m_context.m_track = 0;
            m_page = std::make_unique<CTrackInfoPanel>();
            m_page->setSize (300, 640);
            m_page->UpdateFromTrack();
            m_page->SetStaffStyle (3);
            ASSERT_TRUE (Track().IsDrumTrack());
            Track().SetDrumPart (0, { 72, 0, 2, 0, 9 });
            Track().SetDrumPart (1, { 74, 2, -2, 0, 9 });
            Track().RenotateTrack();
        }

        void TearDown() override
        {
            m_page.reset();
            TaskFixture::TTaskTest::TearDown();
        }

        CTrack& Track() { return *m_score.GetTrack (0); }

        CScore m_score;
        std::unique_ptr<CTrackInfoPanel> m_page;
    };
}

// (x - 20) / 24 within the 48 entries.
TEST (DrumStaffGeometryTest, EntriesAndPositions)
{
    for (const auto& [x, entry] : { std::pair { 0, -1 }, std::pair { 19, -1 }, std::pair { 20, 0 }, std::pair { 44, 1 },
                                    std::pair { 1171, 47 }, std::pair { 1172, -1 }, std::pair { 1173, -1 }, std::pair { 1175, -1 } })
        EXPECT_EQ (CDrumStaff::EntryAt (x), entry) << "x " << x;
    for (const auto& [y, position] : { std::pair { 50, 0 }, std::pair { 46, 1 }, std::pair { 54, -1 }, std::pair { 8, 10 },
                                       std::pair { -30, 10 }, std::pair { 130, -10 } })
        EXPECT_EQ (CDrumStaff::PositionAt (y, 100), position) << "y " << y;
}

// Presses left of the first entry or beyond the last keep the picked entry.
TEST_F (CDrumStaffTest, PressesBesideTheEntriesKeepThePick)
{
    CDrumStaff& staff = m_page->m_drumStaff;
    staff.mouseDown (MouseEvents::At (staff, { 20 + 24 * 5 + 3, 50 }));
    EXPECT_EQ (m_page->m_curDrumPart, 5);
    for (const int x : { 10, 1173 })
    {
        staff.mouseDown (MouseEvents::At (staff, { x, 50 }));
        EXPECT_EQ (m_page->m_curDrumPart, 5) << "x " << x;
    }
}

// A drag high above the staff stops at position 10, as one step.
TEST_F (CDrumStaffTest, DragStopsAtTheTenthHalfSpace)
{
    CDrumStaff& staff = m_page->m_drumStaff;
    const int tasks = m_score.GetNumUndoTasks();
    staff.mouseDown (MouseEvents::At (staff, { 20 + 3, 50 }));
    staff.mouseDrag (MouseEvents::At (staff, { 23, 20 }, {}, 1, juce::Point<int> (23, 50)));
    staff.mouseDrag (MouseEvents::At (staff, { 23, -40 }, {}, 1, juce::Point<int> (23, 50)));
    EXPECT_EQ (Track().m_drumMap[0].staffPos, 10);
    EXPECT_EQ (m_score.GetNumUndoTasks(), tasks + 1);
}

// Entry A takes the pitch of entry B: they swap, the track is notated again,
// and one Undo gives back every note of both pitches.
TEST_F (CDrumStaffTest, PitchOfAnotherEntrySwapsAndUndoesWhole)
{
    const int a = 0;
    const int b = 1;
    const int pitchA = Track().m_drumMap[a].pitch;
    const int pitchB = Track().m_drumMap[b].pitch;
    ASSERT_NE (pitchA, pitchB);
    m_page->PickDrumEntry (a);
    TaskFixture::ExpectUndoRedoExact (m_score, [&] {
        CTrackInfoPanel::DrumMenuChosen (pitchB + 1, m_page.get(), CTrackInfoPanel::PITCH_MENU);
    });
    EXPECT_EQ (Track().m_drumMap[a].pitch, pitchB);
    EXPECT_EQ (Track().m_drumMap[b].pitch, pitchA);
}

// A head chosen for the picked entry, as one step.
TEST_F (CDrumStaffTest, HeadMenuSetsTheEntryHead)
{
    m_page->PickDrumEntry (2);
    TaskFixture::ExpectUndoRedoExact (m_score, [&] {
        CTrackInfoPanel::DrumMenuChosen (5 + 1, m_page.get(), CTrackInfoPanel::HEAD_MENU);
    });
    EXPECT_EQ (Track().m_drumMap[2].head, 5);
    EXPECT_EQ (m_page->MakeDrumMenu (CTrackInfoPanel::HEAD_MENU).getNumItems(), 18);
    EXPECT_EQ (m_page->MakeDrumMenu (CTrackInfoPanel::PITCH_MENU).getNumItems(), 128);
}

// A dismissed menu, or a result for a page that is gone, changes nothing
// and files nothing.
TEST_F (CDrumStaffTest, DismissedMenuOrGonePageDoesNothing)
{
    const auto before = TaskFixture::Capture (m_score);
    const int tasks = m_score.GetNumUndoTasks();
    for (const int kind : { CTrackInfoPanel::PITCH_MENU, CTrackInfoPanel::HEAD_MENU })
    {
        CTrackInfoPanel::DrumMenuChosen (0, m_page.get(), kind);
        CTrackInfoPanel::DrumMenuChosen (-1, m_page.get(), kind);
        CTrackInfoPanel::DrumMenuChosen (40, nullptr, kind);
    }
    EXPECT_EQ (m_score.GetNumUndoTasks(), tasks);
    EXPECT_TRUE (TaskFixture::Capture (m_score) == before);
}

// A drum note chosen on the page picks its entry and centres the staff on
// it; a pitch without an entry changes nothing.
TEST_F (CDrumStaffTest, SelectDrumPartPicksAndScrolls)
{
    Track().m_drumMap[30].pitch = 99;
    m_page->SelectDrumPart (99);
    EXPECT_EQ (m_page->m_curDrumPart, 30);
    EXPECT_EQ (m_page->m_drumView.getViewPositionX(), 30 * 24 - m_page->m_drumView.getWidth() / 2);
    m_page->SelectDrumPart (200);
    EXPECT_EQ (m_page->m_curDrumPart, 30);
}

// A press on voice cell k moves the picked entry and its notes to voice k
// (the voice change files its own step, which Undo takes back); presses
// between the cells change nothing.
TEST_F (CDrumStaffTest, VoiceCellsMoveTheEntryAndItsNotes)
{
    m_page->PickDrumEntry (0);
    const auto before = TaskFixture::Capture (m_score);
    const int tasks = m_score.GetNumUndoTasks();
    m_page->DrumPanelPressed ({ 5, 50 });
    m_page->DrumPanelPressed (CDrumPanel::PitchBox().getBottomRight().translated (5, 5));
    EXPECT_EQ (m_score.GetNumUndoTasks(), tasks);
    EXPECT_TRUE (TaskFixture::Capture (m_score) == before);

    for (const int k : { 3, 7, 0 })
    {
        m_page->DrumPanelPressed (CDrumPanel::VoiceCell (k).getCentre());
        EXPECT_EQ (Track().m_drumMap[0].voice, k);
        EXPECT_EQ (Track().m_drumMap[1].voice, 0) << "the other entry keeps its voice";
        CTrkBar* bar = m_score.GetTrkBar (0, 0);
        ASSERT_NE (bar, nullptr);
        int ofEntry = 0;
        for (CBarItem* item = nullptr; bar->GetNextAnyNoteOrRaw (item);)
            if (static_cast<CRawNote*> (item)->GetPart (0)->m_pitch == 72)
            {
                EXPECT_EQ (item->GetVoice(), k) << "the entry's note in voice " << k;
                ++ofEntry;
            }
        EXPECT_EQ (ofEntry, 1);
    }
    EXPECT_GT (m_score.GetNumUndoTasks(), tasks);
}

// The pitch menu in five columns (half the root of its 128 items), the
// head menu in two.
TEST_F (CDrumStaffTest, MenusColumns)
{
    for (const auto& [kind, columns] : { std::pair { CTrackInfoPanel::PITCH_MENU, 5 }, std::pair { CTrackInfoPanel::HEAD_MENU, 2 } })
    {
        int counted = 1;
        const juce::PopupMenu menu = m_page->MakeDrumMenu (kind);
        for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
            if (it.getItem().shouldBreakAfter)
                ++counted;
        EXPECT_EQ (counted, columns) << "kind " << kind;
    }
}

// The staff and the note settings follow the theme: both join the main
// view's colour listeners, once the main view offers its list.
TEST_F (CDrumStaffTest, StaffAndPanelListenToTheColours)
{
    static std::vector<CColorListener*> joined;
    joined.clear();
    gColorListenerLinks.add = [] (CColorListener* listener) { joined.push_back (listener); };
    m_page->UpdateFromTrack();
    m_page->UpdateFromTrack();
    gColorListenerLinks.add = nullptr;
    const std::vector<CColorListener*> expected { &m_page->m_drumStaff, &m_page->m_drumPanel };
    EXPECT_EQ (joined, expected);
}
