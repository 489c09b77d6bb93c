#include "support/TaskFixture.h"

#include "app/CAlert.h"
#include "app/ProgramGlobals.h"

#include "files/ScoreXmlFile.h"
#include "items/CDynamic.h"
#include "model/items/CItemArray.h"
#include "model/items/CTrack.h"
#include "model/items/CTrkBar.h"
#include "model/items/HeadFields.h"
#include "model/score/CBar.h"
#include "model/score/CScore.h"
#include "model/score/CScoreTask.h"
#include "model/score/CStaff.h"
#include "model/score/TPart.h"
#include "model/score/UndoCommands.h"
#include "notation/CRawNote.h"
#include "music/PitchTables.h"
#include "support/NoteToolEntry.h"
#include "support/RawItems.h"
#include "tasks/core/CSelect.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <memory>
#include <stdexcept>

namespace
{
    // Steps of the naturals within an octave, C = 0.
    constexpr int NATURAL_STEP[12] = { 0, -1, 1, -1, 2, 3, -1, 4, -1, 5, -1, 6 };
    // The diatonic number of B4, the treble staff's middle line.
    constexpr int MIDDLE_LINE_STEP = 5 * 7 + 6;

    // The record bytes with the pointer fields (owned buffer, links) zeroed,
    // then the item buffer's bytes. A measure's linear x and width (eight
    // bytes at 168) are view values and are zeroed with its pointers.
    template <typename TRecord>
    std::vector<std::uint8_t> RecordBytes (const TRecord& record, std::initializer_list<int> pointerOffsets)
    {
        std::vector<std::uint8_t> bytes (TRecord::RECORD_SIZE);
        std::memcpy (bytes.data(), record.GetBytes(), bytes.size());
        for (const int offset : pointerOffsets)
            std::memset (bytes.data() + offset, 0, sizeof (void*));
        if (const CItemArray* items = record.GetItems())
        {
            const auto* data = static_cast<const std::uint8_t*> (items->GetData());
            bytes.insert (bytes.end(), data, data + items->GetSize());
        }
        return bytes;
    }
}

// Diatonic steps from the middle line.
int TaskFixture::StaffPosOfPitch (int pitch)
{
    const int step = NATURAL_STEP[pitch % 12];
    if (step < 0)
        throw std::invalid_argument ("the task fixture enters naturals only");
    return (pitch / 12) * 7 + step - MIDDLE_LINE_STEP;
}

// The structure, the notes by the note tool (graces as records), the layout.
void TaskFixture::Build (CScore& score, int tracks, int bars, const std::vector<TNote>& notes)
{
    score.BuildStructure (tracks, bars, 0);
    gScore = &score;
    gMainScore = &score;
    for (const TNote& note : notes)
    {
        const int sPos = StaffPosOfPitch (note.pitch);
        if (note.grace)
        {
            CTrkBar& trkBar = *score.GetTrkBar (note.track, note.bar);
            trkBar.LinkChain();
            RawItems::TBytes grace = RawItems::Grace (note.clock, score.GetBar (note.bar)->ClockToPos (note.clock, true),
                                                      note.value, RawItems::THead {});
            auto& raw = reinterpret_cast<CRawNote&> (RawItems::Item (grace));
            raw.GetPart (0)->m_pitch = static_cast<std::uint8_t> (note.pitch);
            raw.GetPart (0)->m_sPos = static_cast<std::int8_t> (sPos);
            raw.GetPart (0)->m_onVelocity = 100;
            if (trkBar.InsertItem (RawItems::Item (grace), false) == nullptr)
                throw std::runtime_error ("grace note not inserted");
            continue;
        }
        NoteToolEntry::TClick click { note.clock, note.value, sPos };
        click.voice = note.voice;
        click.rest = note.rest;
        click.chord = note.chord;
        if (! NoteToolEntry::Enter (score, note.track, note.bar, click))
            throw std::runtime_error ("note not entered");
    }
    for (int t = 0; t < tracks; ++t)
        for (int b = 0; b < bars; ++b)
            score.GetTrkBar (t, b)->RecalcClocks (nullptr, nullptr);
    score.RecalcBars();
    score.UpdateLayout();
    score.RelinkAll (false);
    score.SyncEmbeddedPage();
}

// The first live head of the voice at the clock (graces excepted).
CBarItem* TaskFixture::HeadAt (CScore& score, int track, int bar, int clock, int voice)
{
    CTrkBar* trkBar = score.GetTrkBar (track, bar);
    if (trkBar == nullptr)
        return nullptr;
    CBarItem* cursor = nullptr;
    while (trkBar->GetNextHead (cursor, TItemSV { -1, voice }))
        if (cursor->m_clock == clock && ! IsGraceHead (*cursor))
            return cursor;
    return nullptr;
}

// Added to the selection with every head; the range widens.
void TaskFixture::Select (CScore& score, int track, int bar, int clock, int voice)
{
    CBarItem* head = HeadAt (score, track, bar, clock, voice);
    if (head == nullptr)
        throw std::runtime_error ("nothing to select");
    CSelect::Of (score).AddItem (head, CSelect::ALL_PARTS, score.GetTrkBar (track, bar), false);
}

// The file text and the records with their buffers.
TaskFixture::TState TaskFixture::Capture (CScore& score)
{
    TState state;
    state.fileText = WriteScoreXmlText (score);
    for (int t = 0; t < score.GetNumTracks(); ++t)
        for (int b = 0; b < score.GetTrack (t)->GetNumTrkBars(); ++b)
            state.trkBars.push_back (RecordBytes (*score.GetTrack (t)->GetTrkBar (b), { 36, 68, 76 }));
    for (int b = 0; b < score.GetNumBars(); ++b)
        state.bars.push_back (RecordBytes (*score.GetBar (b), { 168, 180, 188, 196, 204, 220, 228 }));
    return state;
}

namespace
{
    // The first byte at which two records differ, or their lengths.
    std::string FirstDifference (const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b)
    {
        for (std::size_t k = 0; k < std::min (a.size(), b.size()); ++k)
            if (a[k] != b[k])
                return "byte " + std::to_string (k) + ": " + std::to_string (a[k]) + " against " + std::to_string (b[k]);
        return "length " + std::to_string (a.size()) + " against " + std::to_string (b.size());
    }
}

// The first difference: the file text's line, or the record.
std::string TaskFixture::Describe (const TState& expected, const TState& actual)
{
    if (expected.fileText != actual.fileText)
    {
        juce::StringArray a, b;
        a.addLines (expected.fileText);
        b.addLines (actual.fileText);
        for (int i = 0; i < std::max (a.size(), b.size()); ++i)
            if (a[i] != b[i])
                return "file line " + std::to_string (i + 1) + ":\n  " + a[i].toStdString() + "\n  " + b[i].toStdString();
    }
    if (expected.trkBars.size() != actual.trkBars.size())
        return "track-bar count";
    for (std::size_t i = 0; i < expected.trkBars.size(); ++i)
        if (expected.trkBars[i] != actual.trkBars[i])
            return "track-bar record " + std::to_string (i) + ", " + FirstDifference (expected.trkBars[i], actual.trkBars[i]);
    if (expected.bars.size() != actual.bars.size())
        return "measure count";
    for (std::size_t i = 0; i < expected.bars.size(); ++i)
        if (expected.bars[i] != actual.bars[i])
            return "measure record " + std::to_string (i) + ", " + FirstDifference (expected.bars[i], actual.bars[i]);
    return "";
}


// Every track-bar's buffer and measure marks kept, every item deselected
// and every mark cleared, the capture, then all of it put back byte for
// byte.
TaskFixture::TState TaskFixture::CaptureUnselected (CScore& score)
{
    std::vector<std::pair<CItemArray*, std::vector<std::uint8_t>>> kept;
    // The whole-track-bar marks are selection too.
    std::vector<std::pair<CTrkBar*, std::uint32_t>> marks;
    for (int t = 0; t < score.GetNumTracks(); ++t)
        for (int b = 0; b < score.GetNumBars(); ++b)
        {
            CTrkBar* trkBar = score.GetTrkBar (t, b);
            std::uint32_t staves = 0;
            std::memcpy (&staves, trkBar->m_staffSelected, sizeof (staves));
            marks.emplace_back (trkBar, staves);
            std::memset (trkBar->m_staffSelected, 0, sizeof (trkBar->m_staffSelected));
        }
    for (int t = 0; t < score.GetNumTracks(); ++t)
        for (int b = 0; b < score.GetNumBars(); ++b)
        {
            CTrkBar* trkBar = score.GetTrkBar (t, b);
            if (CItemArray* items = trkBar->GetItems())
            {
                const std::uint8_t* data = items->GetData();
                kept.emplace_back (items, std::vector<std::uint8_t> (data, data + items->GetSize()));
                for (CBarItem* item : items->GetLiveRecords())
                    item->DeSelect();
            }
        }
    // The measures' own items (tempo marks and the like) too.
    for (int b = 0; b < score.GetNumBars(); ++b)
        if (CItemArray* items = score.GetBar (b)->GetItems())
        {
            const std::uint8_t* data = items->GetData();
            kept.emplace_back (items, std::vector<std::uint8_t> (data, data + items->GetSize()));
            for (CBarItem* item : items->GetLiveRecords())
                item->DeSelect();
        }
    const TState state = Capture (score);
    for (auto& [items, bytes] : kept)
        std::memcpy (items->GetData(), bytes.data(), bytes.size());
    for (auto& [trkBar, staves] : marks)
        std::memcpy (trkBar->m_staffSelected, &staves, sizeof (staves));
    return state;
}


namespace
{
    // Before, after the edit, after Undo, after Redo, each taken by capture.
    TaskFixture::TState ExpectUndoRedo (CScore& score, const std::function<void()>& edit,
                                        TaskFixture::TState (*capture) (CScore&))
    {
        const TaskFixture::TState before = capture (score);
        const int filed = score.GetUndoIndex();
        edit();
        EXPECT_EQ (score.GetUndoIndex(), filed + 1) << "the edit filed no task";
        const TaskFixture::TState after = capture (score);
        EXPECT_NE (TaskFixture::Describe (before, after), "") << "the edit changed nothing";
        UndoTask();
        const TaskFixture::TState undone = capture (score);
        EXPECT_TRUE (undone == before) << "undo: " << TaskFixture::Describe (before, undone);
        RedoTask();
        const TaskFixture::TState redone = capture (score);
        EXPECT_TRUE (redone == after) << "redo: " << TaskFixture::Describe (after, redone);
        return after;
    }
}

// Every state with its selection.
TaskFixture::TState TaskFixture::ExpectUndoRedoExact (CScore& score, const std::function<void()>& edit)
{
    return ExpectUndoRedo (score, edit, &Capture);
}

// Every state without selection.
TaskFixture::TState TaskFixture::ExpectUndoRedoExactUnselected (CScore& score, const std::function<void()>& edit)
{
    return ExpectUndoRedo (score, edit, &CaptureUnselected);
}

// The part record holds the part; the part names its main score.
TaskFixture::TShownPart::TShownPart (CScore& main, CScore& part) : m_main (main), m_part (part)
{
    m_main.m_pParts = std::make_unique<TPartList> (1);
    m_main.m_pParts->at (0).partScore = &m_part;
    m_part.m_pParent = &m_main;
    gScore = &m_part;
    gMainScore = &m_main;
    m_part.SetCurPosition (0, 0, 0, 0);
    // The program shows a part again after an undo by building a new part
    // score in place of the old one; the test's part is its own and stays.
    m_showPart = gTaskLinks.showPart;
    gTaskLinks.showPart = [] (CScore&, int) {};
}

// Both links undone before either score goes.
TaskFixture::TShownPart::~TShownPart()
{
    m_main.m_pParts->at (0).partScore = nullptr;
    m_part.m_pParent = nullptr;
    gScore = gMainScore = &m_main;
    gTaskLinks.showPart = m_showPart;
}

// Globals reset, alerts recorded.
void TaskFixture::TTaskTest::SetUp()
{
    ResetProgramGlobals();
    CAlert::StartRecording();
}

// No score left behind.
void TaskFixture::TTaskTest::TearDown()
{
    gScore = gMainScore = nullptr;
    ResetProgramGlobals();
}

namespace TaskFixture
{
    // The vertical offset found by trying each until the box's top lies low enough.
    bool InsertDynamicBelow (CTrkBar& trkBar, int slot, int belowMiddle)
    {
        RawItems::TBytes bytes = RawItems::Record (DYNAMIC_OBJ, CDynamic::RECORD_LENGTH, 0, slot);
        auto& dynamic = reinterpret_cast<CDynamic&> (RawItems::Item (bytes));
        dynamic.m_index = 5;
        dynamic.m_centred = 1;
        trkBar.LinkChain();
        const int middle = trkBar.GetStaff()->GetTop (0);
        for (int v = -3000; v <= 3000; ++v)
        {
            dynamic.m_vOffset = static_cast<std::int16_t> (v);
            juce::Rectangle<int> box;
            dynamic.GetBounds (box);
            if (box.getY() >= middle + belowMiddle)
                break;
        }
        return trkBar.InsertItem (dynamic, false) != nullptr;
    }

    // The first dynamic record of the buffer.
    CDynamic& FirstDynamic (CTrkBar& trkBar)
    {
        for (CBarItem* item : trkBar.GetItems()->GetLiveRecords())
            if (item->m_type == DYNAMIC_OBJ)
                return static_cast<CDynamic&> (*item);
        throw std::runtime_error ("no dynamic");
    }
}
