// Pasting the clipboard block into the score, run through CScore::DoTask
// and checked through undo and redo.

#include "app/CAlert.h"
#include "app/ProgramGlobals.h"
#include "commands/EditMenuDispatch.h"
#include "commands/OpenScores.h"
#include "model/items/CItemArray.h"
#include "model/items/CTrack.h"
#include "model/items/CTrkBar.h"
#include "model/score/CBar.h"
#include "model/score/CLine.h"
#include "model/score/CScore.h"
#include "notation/AutoBeam.h"
#include "notation/CBeam.h"
#include "notation/CNote.h"
#include "notation/CRawNote.h"
#include "notation/TNoteMark.h"
#include "notation/CTrkBarKeys.h"
#include "notation/CTrkBarServices.h"
#include "music/PitchTables.h"
#include "prefs/TEngraverSettings.h"
#include "prefs/TPrefs.h"
#include "support/TaskFixture.h"
#include "tasks/core/CClipboardWriter.h"
#include "tasks/core/CSelect.h"
#include "tasks/core/ClipboardBlock.h"
#include "tasks/edit/CPasteTask.h"
#include "tasks/edit/PasteOptions.h"
#include "items/CData.h"
#include "items/COttava.h"
#include "items/CPageText.h"
#include "items/CText.h"
#include "items/CTieType.h"
#include "tasks/edit/CAddTieTask.h"
#include "model/score/CScoreFonts.h"
#include "model/items/CTrackNames.h"

#include <gtest/gtest.h>

#include <tuple>
#include <vector>

namespace
{
    constexpr int PASTE_QUARTER = QUARTER_NOTE_INDEX;
    constexpr int PASTE_NOTE = static_cast<int> (NOTE_OBJ);

    // Runs a paste of the given mode at the score's current position.
    void RunPaste (CScore& score, int parameter = CPasteTask::PARAM_PASTE, const char* name = "Paste")
    {
        auto* task = new CPasteTask;
        task->CommandTask (&score, name, 8466, parameter);
        score.DoTask (task);
    }

    // The live notes and rests of a track-bar as (type, clock, voice, pitch).
    using TPasteHead = std::tuple<int, int, int, int>;
    std::vector<TPasteHead> PastedHeads (CScore& score, int bar, int track = 0)
    {
        std::vector<TPasteHead> heads;
        for (CBarItem* item : score.GetTrkBar (track, bar)->GetItems()->GetLiveRecords())
            if (item->IsNoteOrRest())
                heads.emplace_back (static_cast<int> (item->m_type), static_cast<int> (item->m_clock), item->GetVoice(),
                                    item->m_type == NOTE_OBJ ? reinterpret_cast<const CRawNote*> (item)->m_firstPart.m_pitch : 0);
        std::sort (heads.begin(), heads.end(), [] (const TPasteHead& a, const TPasteHead& b) {
            return std::tie (std::get<2> (a), std::get<1> (a)) < std::tie (std::get<2> (b), std::get<1> (b));
        });
        return heads;
    }

    // Selects every note and rest of the track-bars, copies them and
    // deselects.
    void CopyBars (CScore& score, int firstBar, int lastBar, int voice = 0)
    {
        for (int bar = firstBar; bar <= lastBar; ++bar)
            for (CBarItem* item : score.GetTrkBar (0, bar)->GetItems()->GetLiveRecords())
                if (item->IsNoteOrRest() && item->GetVoice() == voice)
                    TaskFixture::Select (score, 0, bar, item->m_clock, voice);
        ASSERT_TRUE (CopySelectionToClipboard());
        CSelect::Of (score).DeselectItems();
    }

    // Adds a controller event to a track-bar.
    CData* AddController (CTrkBar& trkBar, int clock, int controller, int value)
    {
        auto* data = reinterpret_cast<CData*> (trkBar.GetItems()->InsertSpace (clock, CData::RECORD_LENGTH, true));
        if (data != nullptr)
        {
            data->m_type = CONTROLLER_OBJ;
            data->m_clock = static_cast<std::int16_t> (clock);
            data->SetData (controller, value);
        }
        return data;
    }

    class PasteTaskTest : public ::testing::Test
    {
    protected:
        void SetUp() override { ResetProgramGlobals(); }
        void TearDown() override { ResetProgramGlobals(); }
    };
}

// Bars 1-2 copied and pasted at bar 3 give bars 3-4 the same notes, the
// notes they held replaced; undo and redo give each state back exactly.
TEST_F (PasteTaskTest, BarsPastedOverLaterBars)
{
    CScore score;
    TaskFixture::Build (score, 1, 4, { { 0, 0, 0, HALF_NOTE_INDEX, 72 }, { 0, 0, 960, HALF_NOTE_INDEX, 74 },
                                       { 0, 1, 0, PASTE_QUARTER, 76 }, { 0, 1, 480, PASTE_QUARTER, 77 },
                                       { 0, 1, 960, HALF_NOTE_INDEX, 79 }, { 0, 2, 0, WHOLE_NOTE_INDEX, 60 },
                                       { 0, 3, 0, WHOLE_NOTE_INDEX, 62 } });
    CopyBars (score, 0, 1);
    score.SetCurPosition (0, 0, 2, 0);

    TaskFixture::ExpectUndoRedoExact (score, [&] { RunPaste (score); });

    EXPECT_EQ (PastedHeads (score, 2), PastedHeads (score, 0));
    EXPECT_EQ (PastedHeads (score, 3), PastedHeads (score, 1));
    EXPECT_EQ (score.GetNumBars(), 4);
    EXPECT_EQ (score.GetUndoText(), "Undo Paste");
}

// A paste that runs past the score's end appends the bars it needs.
TEST_F (PasteTaskTest, PasteAtTheEndAppendsBars)
{
    CScore score;
    TaskFixture::Build (score, 1, 2, { { 0, 0, 0, WHOLE_NOTE_INDEX, 72 }, { 0, 1, 0, WHOLE_NOTE_INDEX, 74 } });
    CopyBars (score, 0, 1);
    score.SetCurPosition (0, 0, 1, 0);

    TaskFixture::ExpectUndoRedoExact (score, [&] { RunPaste (score); });

    ASSERT_EQ (score.GetNumBars(), 3);
    EXPECT_EQ (PastedHeads (score, 1), PastedHeads (score, 0));
    EXPECT_EQ (PastedHeads (score, 2), (std::vector<TPasteHead> { { PASTE_NOTE, 0, 0, 74 } }));
}

// Appended bars join the last system while it holds fewer than the
// engraver's bars per system, then open a new one.
TEST_F (PasteTaskTest, AppendedBarsFillTheLastSystemFirst)
{
    CScore score;
    TaskFixture::Build (score, 1, 2, { { 0, 0, 0, WHOLE_NOTE_INDEX, 72 }, { 0, 1, 0, WHOLE_NOTE_INDEX, 74 } });
    score.m_engraver.barsPerLine = 3;
    gEngraver.barsPerLine = 3;
    ASSERT_EQ (score.GetBar (0)->m_lineIndex, score.GetBar (1)->m_lineIndex);
    CopyBars (score, 0, 1);
    score.SetCurPosition (0, 0, 1, 0);
    score.GetContext().m_clock = 1920;

    TaskFixture::ExpectUndoRedoExact (score, [&] { RunPaste (score); });

    ASSERT_EQ (score.GetNumBars(), 4);
    const int first = score.GetBar (0)->m_lineIndex;
    EXPECT_EQ (score.GetBar (2)->m_lineIndex, first) << "the last system had room for one bar";
    EXPECT_EQ (score.GetBar (3)->m_lineIndex, first + 1) << "then a new system opens";
    EXPECT_EQ (PastedHeads (score, 2), PastedHeads (score, 0));
    EXPECT_EQ (PastedHeads (score, 3), PastedHeads (score, 1));
}

// A cursor at the very end of a bar pastes at clock 0 of the next bar,
// appending it when the bar was the last.
TEST_F (PasteTaskTest, CursorAtTheBarsEndStartsTheNextBar)
{
    CScore score;
    TaskFixture::Build (score, 1, 1, { { 0, 0, 0, HALF_NOTE_INDEX, 72 }, { 0, 0, 960, HALF_NOTE_INDEX, 74 } });
    CopyBars (score, 0, 0);
    score.SetCurPosition (0, 0, 0, 1920);
    score.GetContext().m_clock = 1920;

    TaskFixture::ExpectUndoRedoExact (score, [&] { RunPaste (score); });

    ASSERT_EQ (score.GetNumBars(), 2);
    EXPECT_EQ (PastedHeads (score, 1), PastedHeads (score, 0));
}

// Voices 2 and 3 pasted with voice 1 current land in voices 1 and 2; with
// "all voices" they keep their own.
TEST_F (PasteTaskTest, VoicesShiftToTheCurrentVoice)
{
    for (const bool allVoices : { false, true })
    {
        SCOPED_TRACE (allVoices ? "all voices" : "voice 1 current");
        ResetProgramGlobals();
        CScore score;
        TaskFixture::Build (score, 1, 2, { { 0, 0, 0, WHOLE_NOTE_INDEX, 72, false, false, false, 1 },
                                           { 0, 0, 0, WHOLE_NOTE_INDEX, 60, false, false, false, 2 } });
        for (int voice : { 1, 2 })
            TaskFixture::Select (score, 0, 0, 0, voice);
        ASSERT_TRUE (CopySelectionToClipboard());
        CSelect::Of (score).DeselectItems();
        score.SetCurPosition (0, 0, 1, 0);
        score.SetVoice (0);
        score.GetContext().m_flags[TScoreContext::FLAG_ALL_VOICES] = allVoices ? 1 : 0;

        TaskFixture::ExpectUndoRedoExact (score, [&] { RunPaste (score); });

        const int shift = allVoices ? 0 : -1;
        std::vector<TPasteHead> notes;
        for (const TPasteHead& head : PastedHeads (score, 1))
            if (std::get<0> (head) == PASTE_NOTE)
                notes.push_back (head);
        EXPECT_EQ (notes, (std::vector<TPasteHead> { { PASTE_NOTE, 0, 1 + shift, 72 }, { PASTE_NOTE, 0, 2 + shift, 60 } }));
    }
}

// Nothing to paste, or a Paste Special dialog cancelled, changes nothing
// and files nothing.
TEST_F (PasteTaskTest, NothingToPasteFilesNothing)
{
    CScore score;
    TaskFixture::Build (score, 1, 2, { { 0, 0, 0, WHOLE_NOTE_INDEX, 72 }, { 0, 1, 0, WHOLE_NOTE_INDEX, 74 } });
    const auto before = TaskFixture::Capture (score);
    score.SetCurPosition (0, 0, 1, 0);

    RunPaste (score);
    EXPECT_EQ (score.GetNumUndoTasks(), 0) << "empty clipboard";

    CopyBars (score, 0, 0);
    std::vector<std::uint8_t> block (gClipboard.m_pData, gClipboard.m_pData + gClipboard.m_size);
    block[ClipboardLayout::HAS_ITEMS] = 0;
    ASSERT_TRUE (StoreClipboardBlock (block.data(), static_cast<int> (block.size())));
    RunPaste (score);
    EXPECT_EQ (score.GetNumUndoTasks(), 0) << "a block without items";

    block[ClipboardLayout::HAS_ITEMS] = 1;
    ASSERT_TRUE (StoreClipboardBlock (block.data(), static_cast<int> (block.size())));
    gRunPasteDialog = [] { return 0; };
    auto* task = new CPasteTask;
    task->CommandTask (&score, "Paste Special", 8482, CPasteTask::PARAM_SPECIAL);
    score.DoTask (task);
    EXPECT_EQ (score.GetNumUndoTasks(), 0) << "Paste Special cancelled";

    EXPECT_EQ (TaskFixture::Describe (before, TaskFixture::Capture (score)), "");
}

// The Edit menu's Paste and Quick Copy reach the task: Quick Copy copies
// the selection first, and either files one "Paste" step.
TEST_F (PasteTaskTest, EditMenuPasteAndQuickCopy)
{
    constexpr int EDIT_PASTE = 0x2112, EDIT_QUICK_COPY = 0x2114;
    for (const int command : { EDIT_PASTE, EDIT_QUICK_COPY })
    {
        SCOPED_TRACE (command);
        ResetProgramGlobals();
        CScore score;
        TaskFixture::Build (score, 1, 2, { { 0, 0, 0, WHOLE_NOTE_INDEX, 72 }, { 0, 1, 0, WHOLE_NOTE_INDEX, 74 } });
        if (command == EDIT_PASTE)
            CopyBars (score, 0, 0);
        else
            TaskFixture::Select (score, 0, 0, 0);
        score.SetCurPosition (0, 0, 1, 0);

        DoEditCommand (gOpenScores, command, -1);

        EXPECT_EQ (score.GetNumUndoTasks(), 1);
        EXPECT_EQ (score.GetUndoText(), "Undo Paste");
        EXPECT_EQ (PastedHeads (score, 1), PastedHeads (score, 0));
    }
}

// One head of a three-note chord copied pastes as a note of that head
// alone, selected as what was pasted.
TEST_F (PasteTaskTest, OneHeadOfAChordPastesAlone)
{
    CScore score;
    TaskFixture::Build (score, 1, 2, { { 0, 0, 0, WHOLE_NOTE_INDEX, 60 }, { 0, 0, 0, WHOLE_NOTE_INDEX, 64, true },
                                       { 0, 0, 0, WHOLE_NOTE_INDEX, 67, true }, { 0, 1, 0, WHOLE_NOTE_INDEX, 72 } });
    CBarItem* chord = TaskFixture::HeadAt (score, 0, 0, 0);
    ASSERT_NE (chord, nullptr);
    CSelect::Of (score).AddItem (chord, 1, score.GetTrkBar (0, 0), false);
    ASSERT_TRUE (CopySelectionToClipboard());
    CSelect::Of (score).DeselectItems();
    score.SetCurPosition (0, 0, 1, 0);

    TaskFixture::ExpectUndoRedoExact (score, [&] { RunPaste (score); });

    const auto* pasted = reinterpret_cast<const CRawNote*> (TaskFixture::HeadAt (score, 0, 1, 0));
    ASSERT_NE (pasted, nullptr);
    ASSERT_EQ (pasted->m_numParts, 1);
    EXPECT_EQ (pasted->GetPart (0)->m_pitch, 64);
    EXPECT_TRUE (pasted->GetPart (0)->IsSelected());
    EXPECT_TRUE (pasted->IsSelected());
    EXPECT_EQ (CSelect::Of (score).m_numNotes, 1);
}

// Paste Special with "Notes" pastes the notes over the target's; with
// nothing chosen it pastes no track item and keeps the target's notes.
TEST_F (PasteTaskTest, PasteSpecialKeepsOnlyTheChosenKinds)
{
    for (const bool notes : { true, false })
    {
        SCOPED_TRACE (notes ? "Notes chosen" : "nothing chosen");
        ResetProgramGlobals();
        CScore score;
        TaskFixture::Build (score, 1, 2, { { 0, 0, 0, WHOLE_NOTE_INDEX, 72 }, { 0, 1, 0, WHOLE_NOTE_INDEX, 60 } });
        CopyBars (score, 0, 0);
        const auto target = PastedHeads (score, 1);
        score.SetCurPosition (0, 0, 1, 0);
        gPasteOptions[0] = notes ? 1 : 0;
        gRunPasteDialog = [] { return 1; };

        if (notes)
            TaskFixture::ExpectUndoRedoExact (score, [&] { RunPaste (score, CPasteTask::PARAM_SPECIAL, "Paste Special"); });
        else
            RunPaste (score, CPasteTask::PARAM_SPECIAL, "Paste Special");

        EXPECT_EQ (PastedHeads (score, 1), notes ? PastedHeads (score, 0) : target);
    }
}

// A pasted controller event keeps its message: its slot field is the data
// word, not a position.
TEST_F (PasteTaskTest, DataItemsKeepTheirMessage)
{
    CScore score;
    TaskFixture::Build (score, 1, 2, { { 0, 0, 0, WHOLE_NOTE_INDEX, 72 }, { 0, 1, 0, WHOLE_NOTE_INDEX, 74 } });
    CTrkBar* source = score.GetTrkBar (0, 0);
    CData* data = AddController (*source, 480, 7, 100);
    ASSERT_NE (data, nullptr);
    CSelect::Of (score).AddItem (data, 0, source, false);
    ASSERT_TRUE (CopySelectionToClipboard());
    CSelect::Of (score).DeselectItems();
    score.SetCurPosition (0, 0, 1, 0);

    TaskFixture::ExpectUndoRedoExact (score, [&] { RunPaste (score); });

    const CData* pasted = nullptr;
    for (CBarItem* item : score.GetTrkBar (0, 1)->GetItems()->GetLiveRecords())
        if (item->m_type == CONTROLLER_OBJ)
            pasted = reinterpret_cast<const CData*> (item);
    ASSERT_NE (pasted, nullptr);
    EXPECT_EQ (pasted->m_clock, 0);
    EXPECT_EQ (pasted->GetData1(), 7);
    EXPECT_EQ (pasted->GetData2Byte(), 100);
}

// Two pasted events of one controller replace the target's events of that
// controller between them; other controllers and the events outside stay.
TEST_F (PasteTaskTest, ControllerRunsReplaceTheTargetsEvents)
{
    CScore score;
    TaskFixture::Build (score, 1, 2, { { 0, 0, 0, WHOLE_NOTE_INDEX, 72 }, { 0, 1, 0, WHOLE_NOTE_INDEX, 74 } });
    CTrkBar& target = *score.GetTrkBar (0, 1);
    for (int clock : { 0, 480, 960, 1440, 1800 })
        ASSERT_NE (AddController (target, clock, 7, 1), nullptr);
    ASSERT_NE (AddController (target, 960, 10, 1), nullptr);
    CTrkBar& source = *score.GetTrkBar (0, 0);
    for (int clock : { 0, 1440 })
        ASSERT_NE (AddController (source, clock, 7, 100), nullptr);
    for (CBarItem* item : source.GetItems()->GetLiveRecords())
        if (item->m_type == CONTROLLER_OBJ)
            CSelect::Of (score).AddItem (item, 0, &source, false);
    ASSERT_TRUE (CopySelectionToClipboard());
    CSelect::Of (score).DeselectItems();
    score.SetCurPosition (0, 0, 1, 0);

    TaskFixture::ExpectUndoRedoExact (score, [&] { RunPaste (score); });

    std::vector<std::tuple<int, int, int>> events;
    for (CBarItem* item : score.GetTrkBar (0, 1)->GetItems()->GetLiveRecords())
        if (item->m_type == CONTROLLER_OBJ)
        {
            const auto& data = reinterpret_cast<const CData&> (*item);
            events.emplace_back (data.GetData1(), static_cast<int> (data.m_clock), data.GetData2Byte());
        }
    std::sort (events.begin(), events.end());
    EXPECT_EQ (events, (std::vector<std::tuple<int, int, int>> { { 7, 0, 1 }, { 7, 0, 100 }, { 7, 1440, 100 }, { 7, 1800, 1 },
                                                                 { 10, 960, 1 } }));
}

namespace
{
    class PasteRepairTest : public TaskFixture::TTaskTest
    {
    };

    // The live notes of a track-bar's voice in clock order.
    std::vector<const CRawNote*> RepairNotes (CScore& score, int track, int bar, int voice = 0)
    {
        std::vector<const CRawNote*> notes;
        for (CBarItem* item : score.GetTrkBar (track, bar)->GetItems()->GetLiveRecords())
            if (item->m_type == NOTE_OBJ && item->GetVoice() == voice)
                notes.push_back (reinterpret_cast<const CRawNote*> (item));
        std::sort (notes.begin(), notes.end(), [] (const CRawNote* a, const CRawNote* b) { return a->m_clock < b->m_clock; });
        return notes;
    }

    // The live clefs of a track-bar.
    int CountClefs (CScore& score, int track, int bar)
    {
        int count = 0;
        for (CBarItem* item : score.GetTrkBar (track, bar)->GetItems()->GetLiveRecords())
            count += item->m_type == CLEF_OBJ ? 1 : 0;
        return count;
    }

    // Selects every note of a track-bar's voice and copies the selection.
    void CopyTrackBar (CScore& score, int track, int bar)
    {
        for (CBarItem* item : score.GetTrkBar (track, bar)->GetItems()->GetLiveRecords())
            if (item->m_type == NOTE_OBJ)
                TaskFixture::Select (score, track, bar, item->m_clock, item->GetVoice());
        ASSERT_TRUE (CopySelectionToClipboard());
        CSelect::Of (score).DeselectItems();
    }

    // Copies the notes and the spanners of a type in the first bar of track
    // 1 and pastes them into bar 2 of track 2 (a tablature track), undo and
    // redo checked; answers the pasted notes.
    std::vector<const CRawNote*> PasteOntoTablature (CScore& score, TItemType spanner)
    {
        CSelect::Of (score).DeselectItems();
        for (CBarItem* item : score.GetTrkBar (0, 0)->GetItems()->GetLiveRecords())
            if (item->m_type == NOTE_OBJ || item->m_type == spanner)
                CSelect::Of (score).AddItem (item, CSelect::ALL_PARTS, score.GetTrkBar (0, 0), false);
        EXPECT_TRUE (CopySelectionToClipboard());
        CSelect::Of (score).DeselectItems();
        score.SetCurPosition (1, 0, 1, 0);
        TaskFixture::ExpectUndoRedoExact (score, [&] { RunPaste (score); });
        return RepairNotes (score, 1, 1);
    }

    const std::vector<TaskFixture::TNote> kRepairTune { { 0, 0, 0, PASTE_QUARTER, 72 }, { 0, 0, 480, PASTE_QUARTER, 76 },
                                                        { 0, 0, 960, HALF_NOTE_INDEX, 79 } };
}

// Notes pasted from track 1 into a track 2 that differs keep sounding the
// same: written in treble clef into a bass-clef staff (the track's clef, or
// a clef at the start of the bar), each head moves up twelve staff steps,
// takes its stem down again and the target's clef stays (the marker clef
// gone); from an untransposed track into one shown transposed by two
// steps, the pitches take the difference.
TEST_F (PasteRepairTest, PastedNotesSoundTheSameInAnotherTrack)
{
    struct TCase
    {
        const char* name;
        void (*prepare) (CScore& score);
        int pitchShift;
        bool bass;         // heads 12 steps up, stems down
        int clefItems;     // live clefs in the target bar after the paste
    };
    const TCase cases[] = {
        { "bass clef of the track", [] (CScore& score) { score.GetTrack (1)->SetClef (1, true); }, 0, true, 0 },
        { "bass clef at the bar's start", [] (CScore& score) { score.GetTrkBar (1, 0)->CreateItem (CLEF_OBJ, 0)->SetValue (1); },
          0, true, 1 },
        { "transposed by two",
          [] (CScore& score) {
              CTrack& target = *score.GetTrack (1);
              target.m_transposeSteps = 2;
              target.m_flags = static_cast<std::uint8_t> (target.m_flags | CTrack::TRANSPOSED);
          },
          2, false, 0 },
    };
    for (const TCase& test : cases)
    {
        SCOPED_TRACE (test.name);
        ResetProgramGlobals();
        CScore score;
        TaskFixture::Build (score, 2, 1, kRepairTune);
        test.prepare (score);
        score.RecalcBars();
        CopyTrackBar (score, 0, 0);
        score.SetCurPosition (1, 0, 0, 0);

        TaskFixture::ExpectUndoRedoExact (score, [&] { RunPaste (score); });

        const auto source = RepairNotes (score, 0, 0);
        const auto pasted = RepairNotes (score, 1, 0);
        ASSERT_EQ (pasted.size(), source.size());
        for (size_t i = 0; i < source.size(); ++i)
        {
            EXPECT_EQ (pasted[i]->m_firstPart.m_pitch, source[i]->m_firstPart.m_pitch + test.pitchShift) << i;
            if (test.bass)
            {
                EXPECT_EQ (pasted[i]->m_firstPart.m_sPos, source[i]->m_firstPart.m_sPos + 12) << i;
                EXPECT_FALSE (pasted[i]->StemIsUp()) << i;
            }
        }
        EXPECT_EQ (CountClefs (score, 1, 0), test.clefItems);
        int clef = -1, key = 0;
        CTrkBarKeys (*score.GetTrkBar (1, 0)).GetClefAndKey (MAX_SLOT, 0, clef, key, nullptr);
        EXPECT_EQ (clef, test.bass ? 1 : 0);
    }
}

// A copied clef equal to the clef in effect where it lands goes; another
// clef stays. Bar 3 starts in treble clef again, whatever bar 2 holds.
TEST_F (PasteRepairTest, RepeatedClefRemoved)
{
    for (const int clef : { 0, 1 })
    {
        SCOPED_TRACE (clef);
        ResetProgramGlobals();
        CScore score;
        TaskFixture::Build (score, 1, 4, { { 0, 0, 0, WHOLE_NOTE_INDEX, 72 }, { 0, 1, 0, WHOLE_NOTE_INDEX, 74 } });
        CBarItem* placed = score.GetTrkBar (0, 1)->CreateItem (CLEF_OBJ, 0);
        ASSERT_NE (placed, nullptr);
        placed->SetValue (clef);
        CBarItem* back = score.GetTrkBar (0, 2)->CreateItem (CLEF_OBJ, 0);
        ASSERT_NE (back, nullptr);
        back->SetValue (0);
        score.RecalcBars();
        for (int bar : { 0, 1 })
            TaskFixture::Select (score, 0, bar, 0);
        ASSERT_TRUE (CopySelectionToClipboard());
        CSelect::Of (score).DeselectItems();
        score.SetCurPosition (0, 0, 2, 0);

        TaskFixture::ExpectUndoRedoExact (score, [&] { RunPaste (score); });

        EXPECT_EQ (CountClefs (score, 0, 3), clef == 0 ? 0 : 1);
        ASSERT_EQ (RepairNotes (score, 0, 3).size(), 1u);
        EXPECT_EQ (RepairNotes (score, 0, 3)[0]->m_firstPart.m_pitch, 74);
    }
}

// Merge of a melody's notes onto a target: the same rhythm joins the
// target's notes as chord tones, another rhythm goes into the next free
// voice, and with voices 1-7 busy the pasted notes are dropped.
TEST_F (PasteRepairTest, MergeJoinsChordsOrFindsAVoice)
{
    struct TCase
    {
        const char* name;
        std::vector<TaskFixture::TNote> target;   // bar 1
        std::vector<std::vector<int>> voicePitches;   // per voice 0..7, the pitches of its notes' heads in clock order
    };
    const auto quarter = [] (int clock, int pitch, int voice = 0) { return TaskFixture::TNote { 0, 1, clock, PASTE_QUARTER, pitch, false, false, false, voice }; };
    std::vector<TaskFixture::TNote> busy;
    const int naturals[] = { 60, 62, 64, 65, 67, 69, 71 };
    for (int voice = 0; voice < 7; ++voice)
        busy.push_back ({ 0, 1, 0, WHOLE_NOTE_INDEX, naturals[voice], false, false, false, voice });
    const std::vector<TCase> cases {
        { "same rhythm", { quarter (0, 60), quarter (480, 62), quarter (960, 64), quarter (1440, 65) },
          { { 60, 72, 62, 74, 64, 76, 65, 77 } } },
        { "other rhythm", { { 0, 1, 0, WHOLE_NOTE_INDEX, 60 } }, { { 60 }, { 72, 74, 76, 77 } } },
        { "voices busy", busy, { { 60 }, { 62 }, { 64 }, { 65 }, { 67 }, { 69 }, { 71 } } },
    };
    for (const TCase& test : cases)
    {
        SCOPED_TRACE (test.name);
        ResetProgramGlobals();
        CAlert::StartRecording();
        CScore score;
        std::vector<TaskFixture::TNote> notes { { 0, 0, 0, PASTE_QUARTER, 72 }, { 0, 0, 480, PASTE_QUARTER, 74 },
                                                { 0, 0, 960, PASTE_QUARTER, 76 }, { 0, 0, 1440, PASTE_QUARTER, 77 } };
        notes.insert (notes.end(), test.target.begin(), test.target.end());
        TaskFixture::Build (score, 1, 2, notes);
        CopyTrackBar (score, 0, 0);
        // Only bar 0's notes: the copy took the selection of one track-bar.
        score.SetCurPosition (0, 0, 1, 0);

        TaskFixture::ExpectUndoRedoExact (score, [&] { RunPaste (score, CPasteTask::PARAM_MERGE, "Merge"); });

        std::vector<std::vector<int>> voices;
        for (int voice = 0; voice < 8; ++voice)
        {
            std::vector<int> pitches;
            for (const CRawNote* note : RepairNotes (score, 0, 1, voice))
            {
                std::vector<int> heads;
                for (int n = 0; n < note->m_numParts; ++n)
                    heads.push_back (note->GetPart (n)->m_pitch);
                std::sort (heads.begin(), heads.end());
                pitches.insert (pitches.end(), heads.begin(), heads.end());
            }
            voices.push_back (pitches);
        }
        while (! voices.empty() && voices.back().empty())
            voices.pop_back();
        EXPECT_EQ (voices, test.voicePitches);
    }
}

// A merged note tied onward takes its tied partner into the same voice:
// the first note would join voice 1's note of the same rhythm, but its
// partner (in the same bar, or at the start of the next) meets a longer
// note there, so both go to voice 2 and are tied again there.
TEST_F (PasteRepairTest, MergeKeepsATieChainInOneVoice)
{
    using THeads = std::vector<std::pair<int, int>>;   // clock, pitch
    struct TCase
    {
        const char* name;
        int bars;                                      // copied from bar 1, pasted after them
        std::vector<TaskFixture::TNote> notes;
        std::pair<int, int> tieFrom, tieTo;            // bar, clock of the tied notes
        std::vector<std::tuple<int, int, THeads>> expected;   // bar, voice, heads
        int tieBar;
    };
    const auto quarter = [] (int bar, int clock, int pitch) { return TaskFixture::TNote { 0, bar, clock, PASTE_QUARTER, pitch }; };
    const auto half = [] (int bar, int clock, int pitch) { return TaskFixture::TNote { 0, bar, clock, HALF_NOTE_INDEX, pitch }; };
    const std::vector<TCase> cases {
        { "in the bar", 1,
          { quarter (0, 0, 72), quarter (0, 480, 72), quarter (0, 960, 74), quarter (0, 1440, 76), quarter (1, 0, 60),
            half (1, 480, 62), quarter (1, 1440, 64) },
          { 0, 0 }, { 0, 480 },
          { { 1, 0, { { 0, 60 }, { 480, 62 }, { 1440, 64 }, { 1440, 76 } } }, { 1, 1, { { 0, 72 }, { 480, 72 }, { 960, 74 } } } },
          1 },
        { "into the next bar", 2,
          { half (0, 0, 67), half (0, 960, 72), half (1, 0, 72), half (1, 960, 74), half (2, 0, 55), half (2, 960, 57),
            { 0, 3, 0, WHOLE_NOTE_INDEX, 59 } },
          { 0, 960 }, { 1, 0 },
          { { 2, 0, { { 0, 55 }, { 0, 67 }, { 960, 57 } } }, { 2, 1, { { 960, 72 } } }, { 3, 0, { { 0, 59 } } },
            { 3, 1, { { 0, 72 }, { 960, 74 } } } },
          2 },
    };
    for (const TCase& test : cases)
    {
        SCOPED_TRACE (test.name);
        ResetProgramGlobals();
        CAlert::StartRecording();
        CScore score;
        TaskFixture::Build (score, 1, 2 * test.bars, test.notes);
        for (const auto& [bar, clock] : { test.tieFrom, test.tieTo })
            TaskFixture::Select (score, 0, bar, clock);
        auto* tie = new CAddTieTask;
        tie->CommandTask (&score, "Add Tie", CAddTieTask::CMD_TIE, 0);
        score.DoTask (tie);
        CSelect::Of (score).DeselectItems();
        for (int bar = 0; bar < test.bars; ++bar)
            for (CBarItem* item : score.GetTrkBar (0, bar)->GetItems()->GetLiveRecords())
                if (item->m_type == NOTE_OBJ || item->m_type == TIE_OBJ)
                    CSelect::Of (score).AddItem (item, CSelect::ALL_PARTS, score.GetTrkBar (0, bar), false);
        ASSERT_TRUE (CopySelectionToClipboard());
        CSelect::Of (score).DeselectItems();
        score.SetCurPosition (0, 0, test.bars, 0);

        TaskFixture::ExpectUndoRedoExact (score, [&] { RunPaste (score, CPasteTask::PARAM_MERGE, "Merge"); });

        for (const auto& [bar, voice, heads] : test.expected)
        {
            THeads found;
            for (const CRawNote* note : RepairNotes (score, 0, bar, voice))
                for (int n = 0; n < note->m_numParts; ++n)
                    found.emplace_back (note->m_clock, note->GetPart (n)->m_pitch);
            std::sort (found.begin(), found.end());
            EXPECT_EQ (found, heads) << "bar " << bar + 1 << " voice " << voice + 1;
        }
        int ties = 0;
        for (CBarItem* item : score.GetTrkBar (0, test.tieBar)->GetItems()->GetLiveRecords())
            if (item->m_type == TIE_OBJ)
            {
                ++ties;
                EXPECT_EQ (item->GetVoice(), 1);
                EXPECT_EQ (static_cast<const CTieType*> (item)->GetPitch(), 72);
            }
        EXPECT_EQ (ties, 1);
    }
}

// On a tablature track each pasted head takes a string and its fret; a
// head below the lowest open string is reported, keeps its place, and the
// paste goes on.
TEST_F (PasteRepairTest, TablatureStringsAndTheProblemAlert)
{
    CScore score;
    TaskFixture::Build (score, 2, 3, { { 0, 0, 0, HALF_NOTE_INDEX, 64 }, { 0, 0, 960, HALF_NOTE_INDEX, 36 } });
    CTrack& tab = *score.GetTrack (1);
    tab.SetTrackType (CTrack::TYPE_TABLATURE, 13, 13, true);
    score.RecalcBars();
    ASSERT_GT (tab.GetTuning (0), 36);
    CopyTrackBar (score, 0, 0);
    score.SetCurPosition (1, 0, 2, 0);

    TaskFixture::ExpectUndoRedoExact (score, [&] { RunPaste (score); });

    EXPECT_EQ (CAlert::GetRecorded(),
               juce::StringArray ("Problem: There is a note in measure 3\nthat is not in the string range specified!"));
    const auto pasted = RepairNotes (score, 1, 2);
    ASSERT_EQ (pasted.size(), 2u);
    const THeadPart& fretted = pasted[0]->m_firstPart;
    std::int8_t lines[CTrack::MAX_STRINGS] = {};
    const int strings = tab.GetLinePositions (lines);
    int string = -1;
    for (int k = 0; k < strings; ++k)
        if (lines[k] == fretted.m_sPos)
            string = k;
    ASSERT_GE (string, 0) << "on a string's line";
    EXPECT_EQ (fretted.GetHeadType(), 32 + 64 - tab.GetTuning (string) - tab.m_capo);
    EXPECT_EQ (pasted[1]->m_firstPart.GetHeadType(), 0) << "the unplayable head keeps its head";
}

// Under an ottava line a tablature head is played at the pitch the line
// gives: that pitch, counted once, chooses the string and gives the fret
// stored. A head below the lowest string without the line fits with it,
// and one the line raises to fret 20 of the top string is not refused for
// counting the shift twice.
TEST_F (PasteRepairTest, TablatureCountsTheOttavaLineOnce)
{
    struct TCase
    {
        int pitch;
        int ottava;   // the line's kind (0 8va, 1 8vb), -1 none
        int shift;
        bool alert;
    };
    for (const TCase& test : { TCase { 48, -1, 0, true }, TCase { 48, 0, 12, false }, TCase { 84, 0, 12, false },
                               TCase { 64, 1, -12, false } })
    {
        SCOPED_TRACE (test.pitch * 10 + test.ottava);
        ResetProgramGlobals();
        CAlert::StartRecording();
        CScore score;
        TaskFixture::Build (score, 2, 3, { { 0, 0, 0, HALF_NOTE_INDEX, test.pitch } });
        CTrack& tab = *score.GetTrack (1);
        tab.SetTrackType (CTrack::TYPE_TABLATURE, 13, 13, true);
        if (test.ottava >= 0)
        {
            // From bar 2 over bar 3, where the paste lands.
            auto* line = static_cast<COttava*> (score.GetTrkBar (1, 1)->CreateItem (OTTAVA_OBJ, 0));
            ASSERT_NE (line, nullptr);
            line->SetOttavaType (test.ottava);
            line->m_pitchOffset = static_cast<std::int16_t> (test.shift);
            line->SetBarSpan (1);
            line->SetEndSlot (MAX_SLOT);
        }
        score.RecalcBars();
        CopyTrackBar (score, 0, 0);
        score.SetCurPosition (1, 0, 2, 0);

        TaskFixture::ExpectUndoRedoExact (score, [&] { RunPaste (score); });

        EXPECT_EQ (CAlert::GetRecorded().size(), test.alert ? 1 : 0);
        const auto pasted = RepairNotes (score, 1, 2);
        ASSERT_EQ (pasted.size(), 1u);
        if (test.alert)
            continue;
        std::int8_t lines[CTrack::MAX_STRINGS] = {};
        const int strings = tab.GetLinePositions (lines);
        int string = -1;
        for (int k = 0; k < strings; ++k)
            if (lines[k] == pasted[0]->m_firstPart.m_sPos)
                string = k;
        ASSERT_GE (string, 0);
        const int fret = test.pitch + test.shift - tab.GetTuning (string);
        EXPECT_LT (fret, 26);
        EXPECT_EQ (pasted[0]->m_firstPart.GetHeadType(), 32 + fret - tab.m_capo);
    }
}

// A slur pasted onto tablature runs from its first note's string line to
// its last note's.
TEST_F (PasteRepairTest, TablatureSlurFollowsItsNotes)
{
    CScore score;
    TaskFixture::Build (score, 2, 2, { { 0, 0, 0, HALF_NOTE_INDEX, 64 }, { 0, 0, 960, HALF_NOTE_INDEX, 71 } });
    score.GetTrack (1)->SetTrackType (CTrack::TYPE_TABLATURE, 13, 13, true);
    const auto* from = static_cast<const CRawNote*> (TaskFixture::HeadAt (score, 0, 0, 0));
    const auto* to = static_cast<const CRawNote*> (TaskFixture::HeadAt (score, 0, 0, 960));
    const int fromSlot = from->m_slot;
    const int toSlot = to->m_slot;
    const int fromLine = from->m_firstPart.m_sPos;
    const int toLine = to->m_firstPart.m_sPos;
    auto* slur = static_cast<CTieType*> (score.GetTrkBar (0, 0)->CreateItem (SLUR_OBJ, 0));
    ASSERT_NE (slur, nullptr);
    slur->m_slot = static_cast<std::int16_t> (fromSlot);
    slur->SetEndSlot (toSlot);
    slur->m_startSPos = static_cast<std::int16_t> (fromLine);
    slur->m_endSPos = static_cast<std::int16_t> (toLine);
    score.RecalcBars();

    const auto notes = PasteOntoTablature (score, SLUR_OBJ);
    ASSERT_EQ (notes.size(), 2u);
    ASSERT_NE (notes[0]->m_firstPart.m_sPos, fromLine) << "the fixture must move the first head";
    const CTieType* pasted = nullptr;
    for (CBarItem* item : score.GetTrkBar (1, 1)->GetItems()->GetLiveRecords())
        if (item->m_type == SLUR_OBJ)
            pasted = static_cast<const CTieType*> (item);
    ASSERT_NE (pasted, nullptr);
    EXPECT_EQ (pasted->m_startSPos, notes[0]->m_firstPart.m_sPos);
    EXPECT_EQ (pasted->m_endSPos, notes[1]->m_firstPart.m_sPos);
}

// A slur or hairpin from the last note of a bar to the first of the next
// is copied with the clock distance to its end note, and pasted two bars
// on it again reaches into the next bar, ending at that bar's first note.
TEST_F (PasteRepairTest, SpannerIntoTheNextBarKeepsItsEnd)
{
    for (const TItemType type : { SLUR_OBJ, HAIRPIN_OBJ })
    {
        SCOPED_TRACE (static_cast<int> (type));
        ResetProgramGlobals();
        CScore score;
        TaskFixture::Build (score, 1, 4, { { 0, 0, 0, HALF_NOTE_INDEX, 72 }, { 0, 0, 960, HALF_NOTE_INDEX, 74 },
                                           { 0, 1, 0, WHOLE_NOTE_INDEX, 76 }, { 0, 2, 0, WHOLE_NOTE_INDEX, 60 },
                                           { 0, 3, 0, WHOLE_NOTE_INDEX, 62 } });
        const int fromSlot = TaskFixture::HeadAt (score, 0, 0, 960)->m_slot;
        const int toSlot = TaskFixture::HeadAt (score, 0, 1, 0)->m_slot;
        CBarItem* spanner = score.GetTrkBar (0, 0)->CreateItem (type, 960);
        ASSERT_NE (spanner, nullptr);
        spanner->m_slot = static_cast<std::int16_t> (fromSlot);
        spanner->SetBarSpan (1);
        spanner->SetEndSlot (toSlot);
        score.RecalcBars();
        for (const auto& [bar, clock] : { std::pair { 0, 0 }, std::pair { 0, 960 }, std::pair { 1, 0 } })
            TaskFixture::Select (score, 0, bar, clock);
        CSelect::Of (score).AddItem (spanner, CSelect::ALL_PARTS, score.GetTrkBar (0, 0), false);
        ASSERT_TRUE (CopySelectionToClipboard());
        CSelect::Of (score).DeselectItems();

        // The copy: bar span 0 and the distance 1920 - 960 in the end slot.
        const int trkBars = ClipboardLayout::HEADER_SIZE + gClipboard.ReadInt (ClipboardLayout::BAR_BLOCK_SIZE);
        const CBarItem* copied = nullptr;
        for (int at = trkBars + ClipboardLayout::TRKBAR_ITEMS; at + 20 <= gClipboard.m_size;)
        {
            const auto* item = reinterpret_cast<const CBarItem*> (gClipboard.m_pData + at);
            if (item->m_type == EOB_OBJ || item->m_length < 20)
                break;
            if (item->m_type == type)
                copied = item;
            at += item->m_length;
        }
        ASSERT_NE (copied, nullptr);
        EXPECT_EQ (copied->GetBarSpan(), 0);
        EXPECT_EQ (copied->GetEndSlot(), 960);

        score.SetCurPosition (0, 0, 2, 0);
        TaskFixture::ExpectUndoRedoExact (score, [&] { RunPaste (score); });

        const CBarItem* pasted = nullptr;
        for (CBarItem* item : score.GetTrkBar (0, 2)->GetItems()->GetLiveRecords())
            if (item->m_type == type)
                pasted = item;
        ASSERT_NE (pasted, nullptr);
        EXPECT_EQ (pasted->m_clock, 960);
        EXPECT_EQ (pasted->GetBarSpan(), 1);
        EXPECT_EQ (pasted->GetEndSlot(), TaskFixture::HeadAt (score, 0, 3, 0)->m_slot);
    }
}

// A pasted slur keeps the heights set at its ends in its own voice; moved
// into another voice it may bow the other way, and the heights go.
TEST_F (PasteRepairTest, SlurInAnotherVoiceLosesItsEndHeights)
{
    for (const int voice : { 0, 1 })
    {
        SCOPED_TRACE (voice);
        ResetProgramGlobals();
        CScore score;
        TaskFixture::Build (score, 1, 2, { { 0, 0, 0, HALF_NOTE_INDEX, 72 }, { 0, 0, 960, HALF_NOTE_INDEX, 74 } });
        const int toSlot = TaskFixture::HeadAt (score, 0, 0, 960)->m_slot;
        CBarItem* slur = score.GetTrkBar (0, 0)->CreateItem (SLUR_OBJ, 0);
        ASSERT_NE (slur, nullptr);
        slur->SetEnd (0, toSlot);
        static_cast<CTieType&> (*slur).m_startVOffset = 120;
        static_cast<CTieType&> (*slur).m_endVOffset = 140;
        CSelect::Of (score).AddItem (slur, CSelect::ALL_PARTS, score.GetTrkBar (0, 0), false);
        ASSERT_TRUE (CopySelectionToClipboard());
        CSelect::Of (score).DeselectItems();
        score.SetCurPosition (0, 0, 1, 0);
        score.SetVoice (voice);
        score.GetContext().m_flags[TScoreContext::FLAG_ALL_VOICES] = 0;

        RunPaste (score);

        const CTieType* pasted = nullptr;
        for (CBarItem* item : score.GetTrkBar (0, 1)->GetItems()->GetLiveRecords())
            if (item->m_type == SLUR_OBJ)
                pasted = static_cast<const CTieType*> (item);
        ASSERT_NE (pasted, nullptr);
        EXPECT_EQ (pasted->GetVoice(), voice);
        EXPECT_EQ (pasted->m_startVOffset, voice == 0 ? 120 : 0);
        EXPECT_EQ (pasted->m_endVOffset, voice == 0 ? 140 : 0);
    }
}

// Paste as cue with voice 2 current: the target's own notes stay, the
// copied ones come into voice 2 cue-sized and muted, and a text above the
// staff names the copied track.
TEST_F (PasteRepairTest, CueKeepsTheTargetAndNamesTheInstrument)
{
    CScore score;
    TaskFixture::Build (score, 1, 2, { { 0, 0, 0, HALF_NOTE_INDEX, 72 }, { 0, 0, 960, HALF_NOTE_INDEX, 74 },
                                       { 0, 1, 0, WHOLE_NOTE_INDEX, 60 } });
    CTrackNames::SetName (*score.GetTrack (0), juce::String::fromUTF8 ("Fl\xc3\xb6te"));
    CopyTrackBar (score, 0, 0);
    score.SetCurPosition (0, 0, 1, 0);
    score.SetVoice (1);
    score.GetContext().m_flags[TScoreContext::FLAG_ALL_VOICES] = 0;

    TaskFixture::ExpectUndoRedoExact (score, [&] { RunPaste (score, CPasteTask::PARAM_CUE, "Paste as cue"); });

    const auto own = RepairNotes (score, 0, 1, 0);
    ASSERT_EQ (own.size(), 1u);
    EXPECT_EQ (own[0]->m_firstPart.m_pitch, 60);
    EXPECT_FALSE (own[0]->IsCue());
    const auto cue = RepairNotes (score, 0, 1, 1);
    ASSERT_EQ (cue.size(), 2u);
    for (const CRawNote* note : cue)
        EXPECT_TRUE (note->IsCue() && note->IsMuted()) << note->m_clock;
    const CText* name = nullptr;
    for (CBarItem* item : score.GetTrkBar (0, 1)->GetItems()->GetLiveRecords())
        if (item->m_type == TEXT_OBJ)
            name = static_cast<const CText*> (item);
    ASSERT_NE (name, nullptr);
    EXPECT_EQ (name->GetText(), juce::String::fromUTF8 ("Fl\xc3\xb6te"));
    EXPECT_EQ (name->m_vOffset, -500);
    EXPECT_TRUE (name->IsCue());
}

// A copied page text alone is pasted onto the current page at the current
// position's page point (a centred text half the text width to the left,
// a quarter of its box width up); undo takes it away again.
TEST_F (PasteRepairTest, PageTextPlacedAtThePagePoint)
{
    CScore score;
    TaskFixture::Build (score, 1, 2, { { 0, 0, 0, WHOLE_NOTE_INDEX, 72 } });
    TTitleItem title;
    title.text = "Allegro";
    title.y = 900;
    CBarItem* text = CPageText::AddTitleItem (score, title);
    ASSERT_NE (text, nullptr);
    static_cast<CText&> (*text).m_boxWidth = 400;
    CSelect::Of (score).AddItem (text, CSelect::ALL_PARTS, nullptr, false);
    ASSERT_TRUE (CopySelectionToClipboard());
    CSelect::Of (score).DeselectItems();
    const int items = score.GetNumPageItems();
    score.SetCurPosition (0, 0, 1, 0);
    score.GetContext().m_page = 0;
    score.GetContext().m_point[0] = 5000;
    score.GetContext().m_point[1] = 3000;

    TaskFixture::ExpectUndoRedoExactUnselected (score, [&] { RunPaste (score); });

    ASSERT_EQ (score.GetNumPageItems(), items + 1);
    const CText* pasted = nullptr;
    for (int n = 0; n < score.GetNumPageItems(); ++n)
        if (const auto* item = static_cast<const CText*> (score.GetPageItem (n)); item->m_type == PAGETEXT_OBJ && item->GetText() == "Allegro"
                                                                                   && item->m_hOffset != 0)
            pasted = item;
    ASSERT_NE (pasted, nullptr);
    EXPECT_EQ (pasted->m_hOffset, 5000 - score.GetPageLeftMargin (0) - score.GetTextWidth (false) / 2);
    EXPECT_EQ (pasted->m_vOffset, 3000 - score.GetTopMargin() - 100);
    EXPECT_EQ (CScore::GetPageItemPage (*pasted), 0);
}

// "Advance cursor after paste": the cursor goes just past the pasted notes
// (into the next bar when they fill their bar) on the first target track,
// and the views are asked to show it; without the preference it stays at
// the paste's start.
TEST_F (PasteRepairTest, AdvanceAfterPaste)
{
    struct TCase
    {
        bool advance;
        int lastClock;     // clock of the last copied half note
        int bar, clock;    // where the cursor ends
    };
    static int movedTo = -1;
    for (const TCase& test : { TCase { true, 960, 2, 0 }, TCase { true, 0, 1, 960 }, TCase { false, 960, 1, 0 } })
    {
        SCOPED_TRACE (juce::String (test.advance ? "advance " : "stay ") + juce::String (test.lastClock));
        ResetProgramGlobals();
        CScore score;
        std::vector<TaskFixture::TNote> notes { { 0, 0, 0, HALF_NOTE_INDEX, 72 } };
        if (test.lastClock != 0)
            notes.push_back ({ 0, 0, test.lastClock, HALF_NOTE_INDEX, 74 });
        TaskFixture::Build (score, 1, 3, notes);
        CopyTrackBar (score, 0, 0);
        score.SetCurPosition (0, 0, 1, 0);
        gPrefs.m_advanceAfterPaste = test.advance;
        movedTo = -1;
        gPasteCursorLinks.moveCursor = [] (bool, int, int measure, int) { movedTo = measure; };

        RunPaste (score);

        EXPECT_EQ (score.GetContext().m_measure, test.bar);
        EXPECT_EQ (static_cast<int> (score.GetContext().m_clock), test.clock);
        EXPECT_EQ (movedTo, test.advance ? test.bar : -1);
    }
}

// A paste on a part score would stay in the part's copy of the music, out
// of the reach of the main score's list that Edit > Undo works on: it is
// put back, and neither list files a step.
TEST_F (PasteRepairTest, PartScorePutsThePasteBack)
{
    CScore main;
    CScore part;
    TaskFixture::Build (main, 1, 2, { { 0, 0, 0, WHOLE_NOTE_INDEX, 72 } });
    TaskFixture::Build (part, 1, 2, { { 0, 0, 0, WHOLE_NOTE_INDEX, 72 }, { 0, 1, 0, WHOLE_NOTE_INDEX, 60 } });
    part.GetTrack (0)->m_uniqueId = main.GetTrack (0)->m_uniqueId;
    part.m_pParent = &main;
    CopyTrackBar (part, 0, 0);
    part.SetCurPosition (0, 0, 1, 0);

    RunPaste (part);

    EXPECT_EQ (part.GetNumUndoTasks(), 0);
    EXPECT_EQ (main.GetNumUndoTasks(), 0);
    ASSERT_EQ (RepairNotes (part, 0, 1).size(), 1u);
    EXPECT_EQ (RepairNotes (part, 0, 1)[0]->m_firstPart.m_pitch, 60) << "the part's own note is back";
    gScore = gMainScore = nullptr;
}

// Two beamed grace notes pasted an eighth later: the pasted grace beam runs
// from the first pasted grace note to the last, and both carry it.
TEST_F (PasteRepairTest, GraceBeamSpansThePastedGraceNotes)
{
    CScore score;
    const auto grace = [] (int pitch) { return TaskFixture::TNote { 0, 0, 480, EIGHTH_NOTE_INDEX, pitch, false, false, true }; };
    TaskFixture::Build (score, 1, 2, { { 0, 0, 0, PASTE_QUARTER, 72 }, grace (74), grace (76), { 0, 0, 480, PASTE_QUARTER, 77 },
                                       { 0, 0, 960, HALF_NOTE_INDEX, 79 } });
    CTrkBar& source = *score.GetTrkBar (0, 0);
    InitAutoBeam (&score, source, true, 0, false);
    AutoBeam (0, TItemSV { 0, 0 }, 0, 0x7fff);
    source.UpdateMarkedItems (1);
    int graceBeams = 0;
    for (CBarItem* item : source.GetItems()->GetLiveRecords())
    {
        if (item->m_type == BEAM_OBJ && static_cast<const CBeam&> (*item).Has (CBeam::GRACE))
            ++graceBeams;
        CSelect::Of (score).AddItem (item, CSelect::ALL_PARTS, &source, false);
    }
    ASSERT_EQ (graceBeams, 1) << "the fixture's grace notes are beamed";
    ASSERT_TRUE (CopySelectionToClipboard());
    CSelect::Of (score).DeselectItems();
    score.SetCurPosition (0, 0, 1, 0);

    TaskFixture::ExpectUndoRedoExact (score, [&] { RunPaste (score); });

    const CBeam* beam = nullptr;
    std::vector<const CRawNote*> graces;
    for (CBarItem* item : score.GetTrkBar (0, 1)->GetItems()->GetLiveRecords())
    {
        if (item->m_type == BEAM_OBJ && static_cast<const CBeam&> (*item).Has (CBeam::GRACE))
            beam = static_cast<const CBeam*> (item);
        if (item->m_type == NOTE_OBJ && item->IsGrace())
            graces.push_back (static_cast<const CRawNote*> (item));
    }
    ASSERT_NE (beam, nullptr);
    ASSERT_EQ (graces.size(), 2u);
    std::sort (graces.begin(), graces.end(), [] (const CRawNote* a, const CRawNote* b) { return a->m_slot < b->m_slot; });
    EXPECT_EQ (beam->GetLevel (0)->m_startSlot, graces[0]->m_slot);
    EXPECT_EQ (beam->GetLevel (0)->m_endSlot, graces[1]->m_slot);
    for (const CRawNote* note : graces)
        EXPECT_TRUE (note->HasFlag (CRawHead::HAS_BEAM));
}

// A note pasted into another track plays its marks as that track does: a
// staccato takes the target track's staccato entry; in its own track the
// mark keeps what it had.
TEST_F (PasteRepairTest, MarksTakeTheTargetTracksPlayback)
{
    for (const int target : { 1, 0 })
    {
        SCOPED_TRACE (target);
        ResetProgramGlobals();
        CScore score;
        TaskFixture::Build (score, 2, 2, { { 0, 0, 0, WHOLE_NOTE_INDEX, 72 } });
        constexpr int STACCATO = 16;
        auto* note = static_cast<CNote*> (TaskFixture::HeadAt (score, 0, 0, 0));
        TNoteMark mark = TNoteMark::Make();
        mark.SetSymbol (STACCATO, 0);
        mark.m_playback.m_durValue = 50;
        ASSERT_NE (note->ToggleMark (*score.GetTrkBar (0, 0)->GetItems(), mark), nullptr);
        TPlayback& entry = score.GetTrack (1)->m_articulationMap.m_entries[TNoteMark::GetArticulation (STACCATO)];
        entry.m_durValue = 30;
        entry.m_flags = TPlayback::DURATION_FLAG;
        CopyTrackBar (score, 0, 0);
        score.SetCurPosition (target, 0, 1, 0);

        RunPaste (score);

        const auto pasted = RepairNotes (score, target, 1);
        ASSERT_EQ (pasted.size(), 1u);
        ASSERT_EQ (pasted[0]->GetNumMarks(), 1);
        EXPECT_EQ (pasted[0]->GetMark (0)->m_playback.m_durValue, target == 1 ? 30 : 50);
    }
}

// Two tied notes pasted onto tablature: both heads take the same string,
// and the pasted tie runs from that string's line to the same line.
TEST_F (PasteRepairTest, TablatureTieFollowsItsHeads)
{
    CScore score;
    TaskFixture::Build (score, 2, 2, { { 0, 0, 0, HALF_NOTE_INDEX, 64 }, { 0, 0, 960, HALF_NOTE_INDEX, 64 } });
    score.GetTrack (1)->SetTrackType (CTrack::TYPE_TABLATURE, 13, 13, true);
    score.RecalcBars();
    for (const int clock : { 0, 960 })
        TaskFixture::Select (score, 0, 0, clock);
    auto* tie = new CAddTieTask;
    tie->CommandTask (&score, "Add Tie", CAddTieTask::CMD_TIE, 0);
    score.DoTask (tie);

    const auto notes = PasteOntoTablature (score, TIE_OBJ);
    ASSERT_EQ (notes.size(), 2u);
    const int line = notes[0]->m_firstPart.m_sPos;
    EXPECT_EQ (notes[1]->m_firstPart.m_sPos, line);
    EXPECT_GE (notes[0]->m_firstPart.GetHeadType(), 32);
    const CTieType* pasted = nullptr;
    for (CBarItem* item : score.GetTrkBar (1, 1)->GetItems()->GetLiveRecords())
        if (item->m_type == TIE_OBJ)
            pasted = static_cast<const CTieType*> (item);
    ASSERT_NE (pasted, nullptr);
    EXPECT_EQ (pasted->m_startSPos, line);
    EXPECT_EQ (pasted->m_endSPos, line);
}

// A paste in the linear view works there and leaves the view as it was;
// undo and redo are exact, the linear system's layout included.
TEST_F (PasteRepairTest, PasteInTheLinearView)
{
    CScore score;
    TaskFixture::Build (score, 1, 3, { { 0, 0, 0, WHOLE_NOTE_INDEX, 72 }, { 0, 1, 0, WHOLE_NOTE_INDEX, 74 } });
    score.SetLinearView (true, false);
    ASSERT_TRUE (score.IsLinearView());
    CopyTrackBar (score, 0, 0);
    score.SetCurPosition (0, 0, 2, 0);

    TaskFixture::ExpectUndoRedoExact (score, [&] { RunPaste (score); });

    EXPECT_TRUE (score.IsLinearView());
    ASSERT_EQ (RepairNotes (score, 0, 2).size(), 1u);
    EXPECT_EQ (RepairNotes (score, 0, 2)[0]->m_firstPart.m_pitch, 72);
}

// A dense bar pasted over a sparse one makes its system too narrow for its
// bars: with "Space" the bars flow into systems again (the system's last
// bars move down) inside the paste's undo; without it the systems stay.
TEST_F (PasteRepairTest, OverfullSystemReflowsItsBars)
{
    for (const bool space : { true, false })
    {
        SCOPED_TRACE (space ? "Space on" : "Space off");
        ResetProgramGlobals();
        gPrefs.m_space = space;
        CScore score;
        std::vector<TaskFixture::TNote> notes;
        for (int i = 0; i < 32; ++i)
            notes.push_back ({ 0, 0, i * 60, THIRTY_SECOND_NOTE_INDEX, (i % 2) != 0 ? 60 : 67 });
        for (int b = 1; b < 8; ++b)
            notes.push_back ({ 0, b, 0, WHOLE_NOTE_INDEX, 72 });
        TaskFixture::Build (score, 1, 8, notes);
        // Indented systems (a system at x 0 never counts as overfull).
        for (int l = 0; l < score.GetNumLines(); ++l)
        {
            score.GetLine (l)->m_hOffset = 720;
            score.GetLine (l)->UpdateLayout();
            score.GetLine (l)->JustifyBars();
        }
        ASSERT_EQ (score.GetNumLines(), 2);
        ASSERT_EQ (score.GetLine (0)->m_numBars, 4);
        CopyBars (score, 0, 0);
        score.SetCurPosition (0, 0, 1, 0);

        TaskFixture::ExpectUndoRedoExact (score, [&] { RunPaste (score); });

        EXPECT_EQ (PastedHeads (score, 1), PastedHeads (score, 0));
        ASSERT_GE (score.GetNumLines(), 2);
        if (space)
            EXPECT_LT (score.GetLine (0)->m_numBars, 4);
        else
            EXPECT_EQ (score.GetLine (0)->m_numBars, 4);
        EXPECT_EQ (score.GetLine (1)->m_firstBar, score.GetLine (0)->m_numBars);
        EXPECT_EQ (score.GetBar (3)->m_lineIndex, space ? 1 : 0);
        score.Undo();
        EXPECT_EQ (score.GetLine (0)->m_numBars, 4);
        EXPECT_EQ (score.GetBar (3)->m_lineIndex, 0);
    }
}
