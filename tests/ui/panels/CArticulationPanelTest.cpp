// The inspector's "Articulations" page on a small score: the entries'
// track slots and mark codes, clicks in the grid showing the entry read from
// its slot and edits written back into that slot at once, the empty table
// of a score without tracks, "Apply" on the selected notes or the whole
// track as one undoable "Add Mark", and a staccato set to half its length
// that then plays half as long.

#include "audio/CScorePlayer.h"
#include "audio/TapeDeckSeams.h"
#include "model/items/CItemArray.h"
#include "model/items/CTrack.h"
#include "model/items/CTrkBar.h"
#include "model/items/TSoundMap.h"
#include "model/score/CScore.h"
#include "model/score/TScoreContext.h"
#include "music/PitchTables.h"
#include "model/items/CurrentChain.h"
#include "notation/CNote.h"
#include "notation/CRawHead.h"
#include "notation/TNoteMark.h"
#include "support/CCaptureMidi.h"
#include "support/LoopUntil.h"
#include "support/MouseEvents.h"
#include "support/PlayingScore.h"
#include "support/TaskFixture.h"
#include "tasks/core/CSelect.h"
#include "ui/panels/CArticulationPanel.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <stdexcept>

namespace
{
    constexpr int ARTPANEL_STACCATO = 25;
    constexpr int ARTPANEL_ACCENT = 16;
    constexpr int ARTPANEL_STACCATO_ENTRY = 9;

    // Two tracks of two measures of quarters on beats 1 and 3; the page
    // made and filled for the first track.
    class CArticulationPanelTest : public TaskFixture::TTaskTest
    {
    protected:
        void SetUp() override
        {
            TaskFixture::TTaskTest::SetUp();
            std::vector<TaskFixture::TNote> notes;
            for (int t = 0; t < 2; ++t)
                for (int b = 0; b < 2; ++b)
                    for (const int clock : { 0, 960 })
                        notes.push_back ({ .track = t, .bar = b, .clock = clock, .value = QUARTER_NOTE_INDEX, .pitch = 72 });
            TaskFixture::Build (m_score, 2, 2, notes);
            m_score.GetContext().m_track = 0;
            m_page = std::make_unique<CArticulationPanel>();
            m_page->setSize (300, 660);
            m_page->UpdateFromTrack();
        }

        void TearDown() override
        {
            m_page.reset();
            TaskFixture::TTaskTest::TearDown();
        }

        CRawHead& Head (int track, int bar, int clock)
        {
            CBarItem* item = TaskFixture::HeadAt (m_score, track, bar, clock);
            if (item == nullptr)
                throw std::runtime_error ("no note there");
            return reinterpret_cast<CRawHead&> (*item);
        }

        // A mark of the code (its playback all zero) behind the note's marks.
        void AddMark (int track, int bar, int clock, int code)
        {
            TNoteMark mark = TNoteMark::Make();
            mark.m_code = static_cast<std::uint8_t> (code);
            mark.m_length = static_cast<std::int16_t> (TNoteMark::GetLengthForCode (code));
            if (Head (track, bar, clock).AddMark (*m_score.GetTrkBar (track, bar)->GetItems(), mark) == nullptr)
                throw std::runtime_error ("the mark was not added");
        }

        const TPlayback& MarkPlayback (int track, int bar, int clock, int n = 0)
        {
            return Head (track, bar, clock).GetMark (n)->m_playback;
        }

        // A click on a cell of the table shown, as the mouse makes it; the
        // page hears of it on the next message round.
        void ClickCell (int cell)
        {
            CMarkTablePane& table = m_page->m_table;
            const juce::Point<int> at { 5 + 24 * (cell % 11), 40 + 24 * (cell / 11) };
            table.mouseDown (MouseEvents::At (table, at, juce::ModifierKeys::leftButtonModifier));
            ASSERT_TRUE (LoopUntil::MessagesDelivered());
        }

        void ShowTable (bool jazz)
        {
            m_page->m_table.buttonClicked (jazz ? &m_page->m_table.m_jazzBtn : &m_page->m_table.m_normalBtn);
            ASSERT_TRUE (LoopUntil::MessagesDelivered());
        }

        // The staccato entry with "Duration to" on at a typed percentage.
        void SetStaccatoDuration (const juce::String& percent)
        {
            ShowTable (false);
            ClickCell (ARTPANEL_STACCATO_ENTRY);
            CMarkPlaybackPane& pane = m_page->m_playback;
            if (! pane.m_durationBox.getToggleState())
                pane.m_durationBox.triggerClick();
            ASSERT_TRUE (LoopUntil::MessagesDelivered());
            pane.m_duration.setText (percent, juce::sendNotificationSync);
        }

        // "Apply" clicked; the click arrives on the next message round.
        void ClickApply()
        {
            m_page->m_applyBtn.triggerClick();
            ASSERT_TRUE (LoopUntil::MessagesDelivered());
        }

        TPlayback& Slot (int track, int slot) { return m_score.GetTrack (track)->m_articulationMap.m_entries[slot]; }

        CScore m_score;
        std::unique_ptr<CArticulationPanel> m_page;
    };

    // Every note-off tick minus its note-on tick while the first track
    // plays its two measures.
    std::vector<int> ArtPanelPlayedLengths (CScore& score)
    {
        PlayingScore::TimeBars (score, 12000);
        PlayingScore::PlayTrack (*score.GetTrack (0), 2, 0);
        score.GetTrack (1)->SetMute (-1, true);
        gPlayState = 1;
        CCaptureMidi hub;
        gScorePlayer.StartAt (&score, TPlayerRange {}, 0, 0, 0, false, true);
        for (int t = 0; t < 4000; ++t)
        {
            gScorePlayer.Pack (480);
            gScorePlayer.PlayDueEvents();
        }
        gScorePlayer.Reset();
        gPlayState = 0;
        const auto ons = hub.WithStatus (0x90, true);
        const auto offs = hub.WithStatus (0x80, true);
        std::vector<int> lengths;
        for (std::size_t i = 0; i < ons.size() && i < offs.size(); ++i)
            lengths.push_back (offs[i].tick - ons[i].tick);
        return lengths;
    }
}

// The entries' track slots and mark codes: the articulation palette's
// marks in its cell order, the trills in slots 40 and 41, the jazz marks in
// slots 24-35; each slot is the one a new mark of that code takes its
// playback from.
TEST_F (CArticulationPanelTest, EntriesMapOntoSlotsAndCodes)
{
    struct TCase
    {
        int entry, slot, code;
    };
    const TCase cases[] = { { 0, 0, 16 },   { 9, 9, ARTPANEL_STACCATO }, { 14, 14, 30 }, { 15, 15, 52 }, { 16, 16, 36 },
                            { 19, 19, 32 }, { 23, 23, 31 },     { 24, 40, 0 },   { 25, 41, 1 },  { 26, 24, 70 },
                            { 37, 35, 81 }, { -1, -1, -1 },     { 38, -1, -1 } };
    for (const auto& c : cases)
    {
        EXPECT_EQ (CArticulationPanel::SlotOfEntry (c.entry), c.slot) << "entry " << c.entry;
        EXPECT_EQ (CArticulationPanel::CodeOfEntry (c.entry), c.code) << "entry " << c.entry;
    }
    for (int entry = 0; entry < CArticulationPanel::NUM_ENTRIES; ++entry)
        for (int other = 0; other < entry; ++other)
            EXPECT_NE (CArticulationPanel::SlotOfEntry (entry), CArticulationPanel::SlotOfEntry (other))
                << entry << " and " << other << " share a slot";
}

// A click shows the entry's record read from its slot; an edit of the
// controls goes at once into that slot of the current track (no undo) and
// into no other.
TEST_F (CArticulationPanelTest, ClickedEntriesShowAndWriteTheirSlot)
{
    for (int slot = 0; slot < 42; ++slot)
        Slot (0, slot).m_durValue = static_cast<std::int16_t> (100 + slot);
    m_page->UpdateFromTrack();

    struct TCase
    {
        bool jazz;
        int cell, entry, slot;
    };
    const TCase cases[] = { { true, 11, 37, 35 }, { false, 25, 25, 41 }, { true, 0, 26, 24 }, { false, 9, 9, 9 } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.entry);
        ShowTable (c.jazz);
        ClickCell (c.cell);
        EXPECT_EQ (gCurMarkIndex, c.entry);
        EXPECT_EQ (m_page->m_playback.m_duration.GetValue(), 100 + c.slot);

        const TSoundMap before = m_score.GetTrack (0)->m_articulationMap;
        m_page->m_playback.m_duration.setText ("7", juce::sendNotificationSync);
        EXPECT_EQ (Slot (0, c.slot).m_durValue, 7);
        EXPECT_EQ (gMarkPlayback[static_cast<std::size_t> (c.entry)].m_durValue, 7);
        for (int slot = 0; slot < TSoundMap::NUM_ENTRIES; ++slot)
        {
            if (slot != c.slot)
            {
                EXPECT_EQ (std::memcmp (&before.m_entries[slot], &Slot (0, slot), sizeof (TPlayback)), 0) << slot;
            }
        }
        EXPECT_EQ (Slot (1, c.slot).m_durValue, m_score.GetTrack (1)->m_articulationMap.m_entries[c.slot].m_durValue);
        EXPECT_NE (Slot (1, c.slot).m_durValue, 7);
    }
    EXPECT_EQ (m_score.GetNumUndoTasks(), 0) << "edits of the controls are not undoable";

    // The entry shown stays across a change of track and reads the other
    // track's slot.
    m_score.GetContext().m_track = 1;
    Slot (1, 9).m_durValue = 33;
    m_page->UpdateFromTrack();
    EXPECT_EQ (gCurMarkIndex, ARTPANEL_STACCATO_ENTRY);
    EXPECT_EQ (m_page->m_playback.m_duration.GetValue(), 33);
}

// What the page sets for an entry is what a mark of its code takes when it
// is put on a note: the staccato, and the first and last jazz marks (the
// last one's slot, 35, is one the track keeps and saves).
TEST_F (CArticulationPanelTest, NewMarksPlayAsThePageSetThem)
{
    struct TCase
    {
        bool jazz;
        int cell, code;
        const char* typed;
    };
    const TCase cases[] = { { false, ARTPANEL_STACCATO_ENTRY, ARTPANEL_STACCATO, "31" }, { true, 0, 70, "32" },
                            { true, 11, 81, "33" } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.code);
        ShowTable (c.jazz);
        ClickCell (c.cell);
        m_page->m_playback.m_duration.setText (c.typed, juce::sendNotificationSync);

        CTrkBar& trkBar = *m_score.GetTrkBar (0, 0);
        trkBar.LinkChain();
        gCurTrack = m_score.GetTrack (0);
        TNoteMark mark = TNoteMark::Make();
        static_cast<CNote&> (reinterpret_cast<CBarItem&> (Head (0, 0, 0))).SetMark (mark, c.code, 0, false);
        gCurTrack = nullptr;
        EXPECT_EQ (mark.m_code, c.code);
        EXPECT_EQ (mark.m_playback.m_durValue, juce::String (c.typed).getIntValue());
    }
}

// A score without tracks: every record reads zero, entry 0 is current, the
// controls are disabled and clicks in the grid choose nothing.
TEST_F (CArticulationPanelTest, WithoutTracksTheTableIsEmpty)
{
    ClickCell (5);
    ASSERT_EQ (gCurMarkIndex, 5);
    CScore empty;
    gScore = &empty;
    m_page->UpdateFromTrack();
    for (const TPlayback& record : gMarkPlayback)
    {
        TPlayback zero;
        std::memset (&zero, 0, sizeof (zero));
        EXPECT_EQ (std::memcmp (&record, &zero, sizeof (TPlayback)), 0);
    }
    EXPECT_EQ (gCurMarkIndex, 0);
    EXPECT_FALSE (m_page->m_applyBtn.isEnabled());
    EXPECT_FALSE (m_page->m_playback.isEnabled());
    ClickCell (7);
    EXPECT_EQ (gCurMarkIndex, 0);
    EXPECT_FALSE (m_page->ApplyToMarks());
    EXPECT_EQ (m_score.GetNumUndoTasks(), 0);
}

// With two notes selected "Apply" rewrites only their staccatos as one
// "Add Mark" that Undo and Redo take back and give again exactly (the
// selection aside, which they drop); with no
// selection every staccato of the current track, never the other track's
// or another kind's; a kind the track does not carry files nothing.
TEST_F (CArticulationPanelTest, ApplyToTheSelectionOrTheWholeTrack)
{
    AddMark (0, 0, 0, ARTPANEL_STACCATO);
    AddMark (0, 0, 960, ARTPANEL_STACCATO);
    AddMark (0, 1, 0, ARTPANEL_STACCATO);
    AddMark (0, 1, 960, ARTPANEL_ACCENT);
    AddMark (1, 0, 0, ARTPANEL_STACCATO);
    SetStaccatoDuration ("50");
    ASSERT_EQ (gMarkPlayback[ARTPANEL_STACCATO_ENTRY].m_durValue, 50);

    TaskFixture::Select (m_score, 0, 0, 960);
    TaskFixture::Select (m_score, 0, 1, 0);
    SCOPED_TRACE ("selection");
    // Undo and Redo of the score leave nothing selected.
    TaskFixture::ExpectUndoRedoExactUnselected (m_score, [&] { ClickApply(); });
    EXPECT_EQ (m_score.GetUndoText(), "Undo Add Mark");
    EXPECT_EQ (MarkPlayback (0, 0, 0).m_durValue, 0);
    EXPECT_EQ (MarkPlayback (0, 0, 960).m_durValue, 50);
    EXPECT_NE (MarkPlayback (0, 0, 960).m_flags & TPlayback::DURATION_FLAG, 0);
    EXPECT_EQ (MarkPlayback (0, 1, 0).m_durValue, 50);
    EXPECT_EQ (MarkPlayback (1, 0, 0).m_durValue, 0);

    CSelect::Of (m_score).DeselectItems();
    m_page->m_playback.m_duration.setText ("60", juce::sendNotificationSync);
    SCOPED_TRACE ("whole track");
    TaskFixture::ExpectUndoRedoExact (m_score, [&] { ClickApply(); });
    for (const int clock : { 0, 960 })
        EXPECT_EQ (MarkPlayback (0, 0, clock).m_durValue, 60) << clock;
    EXPECT_EQ (MarkPlayback (0, 1, 0).m_durValue, 60);
    EXPECT_EQ (MarkPlayback (0, 1, 960).m_durValue, 0) << "an accent is another kind";
    EXPECT_EQ (MarkPlayback (1, 0, 0).m_durValue, 0) << "another track";

    const int filed = m_score.GetNumUndoTasks();
    ClickCell (20);
    EXPECT_FALSE (m_page->ApplyToMarks());
    EXPECT_EQ (m_score.GetNumUndoTasks(), filed);
}

// Staccatos that play their notes whole, set through the page to 50 % of
// the note value and applied, sound half as long.
TEST_F (CArticulationPanelTest, StaccatoAtHalfDurationPlaysHalfAsLong)
{
    for (const int bar : { 0, 1 })
        for (const int clock : { 0, 960 })
            AddMark (0, bar, clock, ARTPANEL_STACCATO);
    const std::vector<int> whole = ArtPanelPlayedLengths (m_score);
    ASSERT_EQ (whole.size(), 4u);

    SetStaccatoDuration ("50");
    ASSERT_TRUE (m_page->ApplyToMarks());
    const std::vector<int> half = ArtPanelPlayedLengths (m_score);
    ASSERT_EQ (half.size(), 4u);
    for (std::size_t i = 0; i < half.size(); ++i)
    {
        EXPECT_GT (whole[i], 0);
        EXPECT_NEAR (half[i], whole[i] / 2, 1) << "note " << i;
    }
}
