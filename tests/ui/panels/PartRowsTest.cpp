// The parts table's rows and the edits of the parts list behind them, on a
// main score of three tracks (Clarinet 12, Oboe 11, Flute 10 by id) with
// the parts A [Clarinet, Oboe] and B [Flute].

#include "model/items/CTrack.h"
#include "model/score/CScore.h"
#include "model/score/TPaper.h"
#include "model/score/TPart.h"
#include "support/TaskFixture.h"
#include "ui/panels/PartRows.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace
{
    constexpr int PART_ROWS_FLUTE = 10;
    constexpr int PART_ROWS_OBOE = 11;
    constexpr int PART_ROWS_CLARINET = 12;

    class PartRowsTest : public TaskFixture::TTaskTest
    {
    protected:
        void SetUp() override
        {
            TaskFixture::TTaskTest::SetUp();
            TaskFixture::Build (m_score, 3, 2, {});
            const char* const names[] = { "Flute", "Oboe", "Clarinet" };
            for (int t = 0; t < 3; ++t)
            {
                m_score.GetTrack (t)->m_uniqueId = PART_ROWS_FLUTE + t;
                std::strcpy (m_score.GetTrack (t)->m_name, names[t]);
            }
            m_score.m_pParts = std::make_unique<TPartList> (2);
            TPart& a = Part (0);
            a.SetName ("A");
            a.numTracks = 2;
            a.tracks[0].trackId = PART_ROWS_CLARINET;
            a.tracks[1].trackId = PART_ROWS_OBOE;
            TPart& b = Part (1);
            b.SetName ("B");
            b.tracks[0].trackId = PART_ROWS_FLUTE;
            b.size = 30;            // the last record's settings go to new parts
            b.landScape = 1;
            b.SetTrackName (0, "Piccolo");
        }

        TPart& Part (int index) { return m_score.m_pParts->at (static_cast<size_t> (index)); }
        int Parts() const { return m_score.CountParts(); }

        CScore m_score;
    };
}

TEST_F (PartRowsTest, RowsMapToPartsAndLines)
{
    EXPECT_EQ (PartRows::CountRows(), 4);
    struct Case
    {
        int row;
        std::optional<TPartRow> entry;
    };
    const Case cases[] = {
        { -1, std::nullopt },
        { 0, std::nullopt },
        { 1, TPartRow { 0, 0, PART_ROWS_CLARINET } },
        { 2, TPartRow { 0, 1, PART_ROWS_OBOE } },
        { 3, TPartRow { 1, 0, PART_ROWS_FLUTE } },
        { 4, std::nullopt },
    };
    for (const auto& c : cases)
        EXPECT_EQ (PartRows::FindRowEntry (c.row), c.entry) << "row " << c.row;
    EXPECT_EQ (PartRows::FirstRowOfPart (0), 1);
    EXPECT_EQ (PartRows::FirstRowOfPart (1), 3);
    EXPECT_EQ (PartRows::FirstRowOfPart (2), -1);

    gScore = gMainScore = nullptr;
    EXPECT_EQ (PartRows::CountRows(), 0);
    EXPECT_FALSE (PartRows::FindRowEntry (1));
}

// The new part stands before the part of the selected row and its first
// line's row is the one to select, however many lines come before it.
TEST_F (PartRowsTest, CreatePartGoesBeforeTheSelectedRowsPart)
{
    struct Case
    {
        int selectedRow;
        int index;   // of the new part in the list
        int row;     // answered
    };
    const Case cases[] = {
        { 0, 0, 1 },
        { 2, 0, 1 },    // A's second line
        { 3, 1, 3 },    // B's line: before B, after A's two lines
        { 99, 2, 4 },   // past the last line: appended
    };
    for (const auto& c : cases)
    {
        SetUp();
        EXPECT_EQ (PartRows::CreatePart (c.selectedRow, 1), c.row) << "row " << c.selectedRow;
        ASSERT_EQ (Parts(), 3);
        const TPart& made = Part (c.index);
        EXPECT_EQ (made.GetName(), "Oboe");
        EXPECT_EQ (made.numTracks, 1);
        EXPECT_EQ (made.tracks[0].trackId, PART_ROWS_OBOE);
        EXPECT_EQ (made.tracks[0].unisonType[0], 1);
        EXPECT_EQ (made.tracks[1].trackId, TPartTrack::NO_TRACK);
        EXPECT_EQ (made.size, 30) << "copied from the last record";
        EXPECT_EQ (made.landScape, 1);
        EXPECT_EQ (made.GetTrackName (0), "") << "the copied record's line names are not the new line's";
        EXPECT_EQ (made.partScore, nullptr);
        EXPECT_EQ (PartRows::FindRowEntry (c.row)->part, c.index);
    }
}

TEST_F (PartRowsTest, CreatePartNeedsATemplateATrackAndMoreThanOneTrack)
{
    EXPECT_EQ (PartRows::CreatePart (0, 3), -1) << "no such track";
    EXPECT_EQ (PartRows::CreatePart (0, -1), -1) << "never the current track";
    m_score.m_pParts->clear();
    EXPECT_EQ (PartRows::CreatePart (0, 0), -1) << "no record to copy";
    EXPECT_EQ (Parts(), 0);

    CScore single;
    TaskFixture::Build (single, 1, 1, {});
    single.m_pParts = std::make_unique<TPartList> (1);
    EXPECT_EQ (PartRows::CreatePart (0, 0), -1);
    EXPECT_EQ (single.CountParts(), 1);
    gScore = gMainScore = nullptr;
}

// Adding Oboe to B [Flute] names it "Flute, Oboe"; only the empty line
// name takes its track's name.
TEST_F (PartRowsTest, AddInstrumentNamesThePartAndFillsEmptyLineNames)
{
    ASSERT_TRUE (PartRows::AddInstrument (3, 1));
    const TPart& b = Part (1);
    EXPECT_EQ (b.numTracks, 2);
    EXPECT_EQ (b.tracks[1].trackId, PART_ROWS_OBOE);
    EXPECT_EQ (b.tracks[0].unisonType[0], 1);
    EXPECT_EQ (b.GetName(), "Flute, Oboe");
    EXPECT_EQ (b.GetTrackName (0), "Piccolo");
    EXPECT_EQ (b.GetTrackName (1), "Oboe");
    EXPECT_EQ (PartRows::CountRows(), 5);

    EXPECT_FALSE (PartRows::AddInstrument (0, 1)) << "the master row";
    EXPECT_FALSE (PartRows::AddInstrument (9, 1)) << "no such row";
    EXPECT_FALSE (PartRows::AddInstrument (1, 7)) << "no such track";
    while (Part (0).numTracks < TPart::MAX_TRACKS)
        ASSERT_TRUE (PartRows::AddInstrument (1, 0));
    EXPECT_FALSE (PartRows::AddInstrument (1, 0)) << "a part holds eight lines";
}

// Deleting A's second line and B's only line together removes exactly
// those two, whatever the order of the rows; the panel's place follows.
TEST_F (PartRowsTest, DeleteRowsRemovesExactlyTheSelectedLines)
{
    for (const std::vector<int>& rows : { std::vector<int> { 2, 3 }, std::vector<int> { 3, 2 } })
    {
        SetUp();
        const TPartRowState state = PartRows::DeleteRows (rows, { 3, 1, 0 });
        ASSERT_EQ (Parts(), 1);
        EXPECT_EQ (Part (0).numTracks, 1);
        EXPECT_EQ (Part (0).tracks[0].trackId, PART_ROWS_CLARINET);
        EXPECT_EQ (Part (0).GetName(), "Clarinet");
        EXPECT_EQ (state, (TPartRowState { 1, 0, 0 })) << "from B to the part before it";
        EXPECT_EQ (m_score.GetUndoText(), "Undo Delete Parts");
    }
}

TEST_F (PartRowsTest, DeleteRowsMovesThePanelsPlace)
{
    struct Case
    {
        std::vector<int> rows;
        TPartRowState before;
        TPartRowState after;
        int parts;
    };
    const Case cases[] = {
        { { 3 }, { 3, 1, 0 }, { 1, 0, 0 }, 1 },   // the only line of the current part
        { { 1, 2 }, { 1, 0, 0 }, { 0, -1, 0 }, 1 },   // the first part entirely: the master row
        { { 1, 2 }, { 3, 1, 0 }, { 1, 0, 0 }, 1 },   // a part before the current one
        { { 2 }, { 2, 0, 1 }, { 1, 0, 0 }, 2 },   // the current second line: the line above
        { { 1 }, { 2, 0, 1 }, { 1, 0, 0 }, 2 },   // the line above the current one
        { { 0, 9 }, { 3, 1, 0 }, { 3, 1, 0 }, 2 },   // rows of no line
    };
    for (const auto& c : cases)
    {
        SetUp();
        EXPECT_EQ (PartRows::DeleteRows (c.rows, c.before), c.after) << "rows " << c.rows.front();
        EXPECT_EQ (Parts(), c.parts);
    }
}

// Deleting a part is one undo step that gives the record back.
TEST_F (PartRowsTest, DeletingAPartUndoesExactly)
{
    TaskFixture::ExpectUndoRedoExact (m_score, [] { PartRows::DeleteRows ({ 3 }, { 3, 1, 0 }); });
    m_score.Undo();
    ASSERT_EQ (Parts(), 2);
    EXPECT_EQ (Part (1).GetName(), "B");
    EXPECT_EQ (Part (1).GetTrackName (0), "Piccolo");
}

TEST_F (PartRowsTest, MoveRowSwapsLinesOrWholeParts)
{
    struct Case
    {
        int row;
        bool up;
        int answer;
        const char* first;    // the first part's name afterwards
        const char* second;
    };
    const Case cases[] = {
        { 3, false, -1, "A", "B" },                 // the last part's first line down
        { 1, true, -1, "A", "B" },                  // the first part's first line up
        { 2, false, -1, "A", "B" },                 // the last line of a part down
        { 0, true, -1, "A", "B" },
        { 2, true, 1, "Oboe, Clarinet", "B" },      // lines swap, the part renamed
        { 1, false, 2, "B", "A" },                  // A past B: A's first line on row 2
        { 3, true, 1, "B", "A" },                   // B before A: B's line on row 1
    };
    for (const auto& c : cases)
    {
        SetUp();
        EXPECT_EQ (PartRows::MoveRow (c.row, c.up), c.answer) << "row " << c.row << (c.up ? " up" : " down");
        EXPECT_EQ (Part (0).GetName(), c.first) << "row " << c.row;
        EXPECT_EQ (Part (1).GetName(), c.second) << "row " << c.row;
    }
}

// A line's own name moves with it.
TEST_F (PartRowsTest, MovedLinesKeepTheirNames)
{
    Part (0).SetTrackName (1, "Oboe d'amore");
    ASSERT_EQ (PartRows::MoveRow (2, true), 1);
    EXPECT_EQ (Part (0).tracks[0].trackId, PART_ROWS_OBOE);
    EXPECT_EQ (Part (0).GetTrackName (0), "Oboe d'amore");
    EXPECT_EQ (Part (0).GetTrackName (1), "");
}

TEST_F (PartRowsTest, BuildPartNameStopsAtAMissingTrackAndCutsOnCharacters)
{
    TPart part;
    part.numTracks = 3;
    part.tracks[0].trackId = PART_ROWS_FLUTE;
    part.tracks[1].trackId = 77;
    part.tracks[2].trackId = PART_ROWS_OBOE;
    PartRows::BuildPartName (part);
    EXPECT_EQ (part.GetName(), "Flute");

    // "a, " and 31 two-byte letters need 65 bytes: the name keeps 30 of
    // them (63 bytes), never half a letter.
    const juce::String acute = juce::String::fromUTF8 ("\xc3\xa9");
    std::strcpy (m_score.GetTrack (0)->m_name, "a");
    std::strcpy (m_score.GetTrack (1)->m_name, juce::String::repeatedString (acute, 31).toRawUTF8());
    part.tracks[1].trackId = PART_ROWS_OBOE;
    PartRows::BuildPartName (part);
    EXPECT_EQ (part.GetName(), "a, " + juce::String::repeatedString (acute, 30));
}

// "Page Settings to parts" from a landscape Letter score with half-inch
// margins: every part gets the portrait paper, the margins and landscape.
TEST_F (PartRowsTest, PageSettingsGoToEveryPart)
{
    m_score.m_settings.landScape = true;
    m_score.m_paper = TPaper { 10200, 13200, 600, 600, 600, 600, 1 };
    m_score.m_pageScale = 70;
    Part (0).width = 9924;
    Part (1).topMargin = 1200;
    ASSERT_TRUE (PartRows::CopyPageSettings (m_score));
    for (int p = 0; p < 2; ++p)
    {
        const TPart& part = Part (p);
        EXPECT_EQ (part.width, 10200) << p;
        EXPECT_EQ (part.height, 13200) << p;
        for (int margin : { part.topMargin, part.bottomMargin, part.leftMargin, part.rightMargin })
            EXPECT_EQ (margin, 600) << p;
        EXPECT_EQ (part.landScape, 1) << p;
        EXPECT_EQ (part.marginType, 1) << p;
        EXPECT_EQ (part.scoreSize, 70) << p;
    }

    m_score.m_pParts.reset();
    EXPECT_FALSE (PartRows::CopyPageSettings (m_score));
}
