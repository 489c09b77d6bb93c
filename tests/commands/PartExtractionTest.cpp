// Part extraction from a small main score: which notes and items a part
// keeps, the part's names and layout settings, the alter ids given in the
// main score, and what is left behind when extraction fails.

#include "app/ProgramGlobals.h"
#include "commands/PartBarCopy.h"
#include "commands/PartExtraction.h"
#include "commands/SavePageImage.h"
#include "commands/TExtractContext.h"
#include "items/CEnding.h"
#include "items/CExpression.h"
#include "model/items/CItemAltered.h"
#include "model/items/CItemArray.h"
#include "model/items/CRawMemory.h"
#include "model/items/CTrack.h"
#include "model/items/CTrkBar.h"
#include "model/score/CBar.h"
#include "model/score/CScore.h"
#include "model/score/CScoreParts.h"
#include "notation/CRawNote.h"
#include "model/score/CLine.h"
#include "model/score/CStaff.h"
#include "support/CFontTestSetup.h"
#include "support/MusicXmlFixture.h"
#include "support/RawItems.h"
#include "support/TestEnvironment.h"
#include "support/ScoreFixture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace
{
    using RawItems::TBytes;

    // The live records of a track-bar.
    std::vector<CBarItem*> LiveItems (CTrkBar* trkBar)
    {
        if (trkBar == nullptr || trkBar->GetItems() == nullptr)
            return {};
        return trkBar->GetItems()->GetLiveRecords();
    }

    // Every live record of every track-bar and bar list, as bytes; with
    // maskAlterIds the alter-id nibble is left out.
    std::vector<std::uint8_t> ItemBytes (CScore& score, bool maskAlterIds)
    {
        std::vector<std::uint8_t> bytes;
        auto add = [&] (CItemArray* items) {
            if (items == nullptr)
                return;
            for (CBarItem* item : items->GetLiveRecords())
            {
                const auto* raw = reinterpret_cast<const std::uint8_t*> (item);
                const std::size_t at = bytes.size();
                bytes.insert (bytes.end(), raw, raw + item->m_length);
                if (maskAlterIds)
                    bytes[at + 12] &= 0x0F;
            }
        };
        for (int i = 0; i < score.GetNumBars(); ++i)
        {
            add (score.GetBar (i)->GetItems());
            for (int t = 0; t < score.GetNumTracks(); ++t)
                add (score.GetTrkBar (t, i)->GetItems());
        }
        return bytes;
    }

    // Three tracks (ids 10, 11, 12) of four measures. Track 0 holds voice 0
    // quarters and a voice 1 half note in measure 0; track 1 a two-note chord.
    class PartExtractionTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            ResetProgramGlobals();
            ScoreFixture::BuildLaidOut (m_main, 3, 4, 2, 2);
            for (int t = 0; t < 3; ++t)
            {
                m_main.GetTrack (t)->m_uniqueId = 10 + t;
                std::snprintf (m_main.GetTrack (t)->m_name, CTrack::NAME_SIZE, "Track %d", t + 1);
            }
            RawItems::Fill (*m_main.GetTrkBar (0, 0)->GetItems(),
                            { RawItems::Note (0, 0, 3, 0, 0, { { 0, 0, 480 } }), RawItems::Note (0, 0, 2, 0, 1, { { 0, 0, 960 } }),
                              RawItems::Note (480, 256, 3, 0, 0, { { 0, 0, 480 } }), RawItems::Note (960, 512, 3, 0, 0, { { 0, 0, 480 } }),
                              RawItems::Note (1440, 768, 3, 0, 0, { { 0, 0, 480 } }) });
            RawItems::Fill (*m_main.GetTrkBar (1, 0)->GetItems(), { Chord (true) });
            m_main.m_pParts = std::make_unique<TPartList> (1);
            gScore = gMainScore = &m_main;
        }
        void TearDown() override
        {
            CRawMemory::Reset();
            m_main.ClosePartViews();
            ResetProgramGlobals();
        }

        // A whole-note chord of E over C, its heads in the order the notation
        // keeps them: from the head away from the stem to the stem's end.
        static TBytes Chord (bool stemUp)
        {
            TBytes bytes = RawItems::Note (0, 0, 1, 0, 0, { { 0, 0, 1920 }, { 0, 0, 1920 } });
            auto& note = static_cast<CRawNote&> (RawItems::Item (bytes));
            const int lower = stemUp ? 0 : 1;
            note.GetPart (lower)->m_pitch = 60;
            note.GetPart (lower)->m_sPos = -6;
            note.GetPart (1 - lower)->m_pitch = 64;
            note.GetPart (1 - lower)->m_sPos = -4;
            note.SetStemUp (stemUp);
            return bytes;
        }

        TPart& Part() { return m_main.m_pParts->at (0); }
        CScore* PartScore() { return Part().partScore; }

        CScore m_main;
    };
}

// The walk over ",", "&", line feed and "\" with overrides and cuts.
TEST (PartTrackNames, SplitsThePartName)
{
    struct TCase
    {
        const char* name;
        int tracks;
        std::vector<juce::String> expected;
        std::vector<juce::String> overrides = {};
    };
    const std::vector<TCase> cases = {
        { "Violin 1,2", 2, { "Violin 1", "Violin 2" } },
        { "Horn\\Tuba", 2, { "Horn", "Tuba" } },
        { "Flute 1 ,2", 2, { "Flute 1", "Flute 2" } },
        { "Oboe 1&2", 2, { "Oboe 1", "Oboe 2" } },
        { "Piano\nBass", 2, { "Piano", "Bass" } },
        { "Strings", 3, { "Strings", "Strings", "Strings" } },
        { "Strings", 3, { "Strings", "Cellos", "Strings" }, { "", "Cellos" } },
        { "Violin 1,2", 1, { "Violin 1" } },
        // A name that starts with a separator: the empty segment is left alone.
        { ",2", 2, { "", "2" } },
        { "&", 2, { "", "" } },
        // Whole characters are removed, never a byte of one.
        { "Fl\xc3\xbc,\xc3\xa9", 2, { juce::String::fromUTF8 ("Fl\xc3\xbc"), juce::String::fromUTF8 ("Fl\xc3\xa9") } },
        { "", 2, { "", "" } },
    };
    for (const TCase& c : cases)
    {
        TPart part;
        part.SetName (juce::String::fromUTF8 (c.name));
        for (std::size_t k = 0; k < c.overrides.size(); ++k)
            part.SetTrackName (static_cast<int> (k), c.overrides[k]);
        EXPECT_EQ (MakePartTrackNames (part, c.tracks), c.expected) << c.name;
    }

    // Names are cut on whole characters to 63 bytes.
    TPart part;
    part.SetName (juce::String::repeatedString (juce::String::fromUTF8 ("\xc3\xa9"), 31) + "x,y");
    const auto names = MakePartTrackNames (part, 1);
    EXPECT_LE (names[0].getNumBytesAsUTF8(), 63u);
    EXPECT_TRUE (names[0].endsWith ("x"));
}

// The divisi rules by stem direction, selection and the last expression.
TEST (PartDivisi, KeepDivisiHeadChoosesHeads)
{
    ResetProgramGlobals();
    TBytes up = RawItems::Note (0, 0, 1, 0, 0, { {}, {}, {} });
    static_cast<CRawNote&> (RawItems::Item (up)).SetStemUp (true);
    TBytes down = RawItems::Note (0, 0, 1, 0, 0, { {}, {}, {} });
    static_cast<CRawNote&> (RawItems::Item (down)).SetStemUp (false);
    TBytes single = RawItems::Note (0, 0, 1, 0, 1);

    struct TCase
    {
        const char* what;
        int divisiType;
        const TBytes* note;
        std::vector<bool> kept;
    };
    const std::vector<TCase> cases = {
        { "top, stem up", 1, &up, { false, false, true } },
        { "top, stem down", 1, &down, { true, false, false } },
        { "bottom, stem up", 2, &up, { true, false, false } },
        { "bottom, stem down", 2, &down, { false, false, true } },
        { "selected second from top, stem up", 3, &up, { false, true, false } },
        { "selected second from top, stem down", 3, &down, { false, true, false } },
        { "unknown type", 7, &up, { false, false, false } },
    };
    for (const TCase& c : cases)
    {
        gExtract.curPartTrack = TPartTrack {};
        gExtract.curPartTrack.divisiType = c.divisiType;
        gExtract.curPartTrack.diviSelection[1] = 1;
        gExtract.unisonCount = 0;
        for (int head = 0; head < 3; ++head)
            EXPECT_EQ (KeepDivisiHead (RawItems::Item (*c.note), head), c.kept[static_cast<std::size_t> (head)])
                << c.what << " head " << head;
    }

    // Single notes follow the last expression's multiple-parts use.
    gExtract.curPartTrack = TPartTrack {};
    gExtract.curPartTrack.divisiType = 1;
    gExtract.curPartTrack.unisonType[0] = 1;
    gExtract.unisonCount = 0;
    EXPECT_TRUE (KeepDivisiHead (RawItems::Item (single), 0));
    gExtract.unisonCount = 1;
    EXPECT_TRUE (KeepDivisiHead (RawItems::Item (single), 0));
    gExtract.unisonCount = 2;
    EXPECT_FALSE (KeepDivisiHead (RawItems::Item (single), 0));
    // A count from a damaged file reads as none, without a read outside the table.
    gExtract.unisonCount = 200;
    EXPECT_TRUE (KeepDivisiHead (RawItems::Item (single), 0));

    // Only voice n: a single note of another voice goes unless in unison.
    gExtract.curPartTrack.splitVoices = 1;
    gExtract.unisonCount = 0;
    EXPECT_FALSE (KeepDivisiHead (RawItems::Item (single), 0));
    ResetProgramGlobals();
}

// Only voice 2: its notes in voice 2 and rests in its gaps; nothing of voice 1.
TEST_F (PartExtractionTest, OnlyVoiceTwoKeepsThatVoice)
{
    Part().tracks[0].trackId = 10;
    Part().tracks[0].splitVoices = 2;
    ASSERT_TRUE (ExtractPart (0));
    ASSERT_NE (PartScore(), nullptr);
    int notes = 0, rests = 0;
    for (CBarItem* item : LiveItems (PartScore()->GetTrkBar (0, 0)))
    {
        if (item->m_type == NOTE_OBJ || item->m_type == BEAM_OBJ)
        {
            EXPECT_EQ (item->GetVoice(), 1);
        }
        notes += item->m_type == NOTE_OBJ ? 1 : 0;
        if (item->m_type == REST_OBJ)
        {
            EXPECT_EQ (item->GetVoice(), 1);
            ++rests;
        }
    }
    EXPECT_EQ (notes, 1);
    EXPECT_GE (rests, 1) << "the second half of the measure is filled";
}

// "Top note" keeps the upper head of a chord whatever its stem.
TEST_F (PartExtractionTest, TopNoteKeepsTheUpperHead)
{
    for (bool stemUp : { true, false })
    {
        RawItems::Fill (*m_main.GetTrkBar (1, 0)->GetItems(), { Chord (stemUp) });
        Part().tracks[0].trackId = 11;
        Part().tracks[0].divisiType = 1;
        ASSERT_TRUE (ExtractPart (0));
        std::vector<int> pitches;
        for (CBarItem* item : LiveItems (PartScore()->GetTrkBar (0, 0)))
        {
            if (item->m_type != NOTE_OBJ)
                continue;
            auto& note = static_cast<CRawNote&> (*item);
            for (int n = 0; n < note.m_numParts; ++n)
                pitches.push_back (note.GetPart (n)->m_pitch);
        }
        EXPECT_EQ (pitches, std::vector<int> { 64 }) << (stemUp ? "stem up" : "stem down");
    }
}

// A divisi expression whose multiple-parts byte is 200 reads as none: the
// following single note stays.
TEST_F (PartExtractionTest, DamagedUnisonByteReadsAsNone)
{
    TBytes expression = RawItems::Record (EXPRESSION_OBJ, static_cast<int> (sizeof (CExpression)), 0, 0);
    static_cast<CExpression&> (RawItems::Item (expression)).m_unisonType = 200;
    RawItems::Fill (*m_main.GetTrkBar (2, 0)->GetItems(),
                    { expression, RawItems::Note (0, 0, 1, 0, 0, { { 0, 0, 1920 } }) });
    Part().tracks[0].trackId = 12;
    Part().tracks[0].divisiType = 1;
    Part().tracks[0].unisonType[0] = 0;
    ASSERT_TRUE (ExtractPart (0));
    int notes = 0;
    for (CBarItem* item : LiveItems (PartScore()->GetTrkBar (0, 0)))
        notes += item->m_type == NOTE_OBJ ? 1 : 0;
    EXPECT_EQ (notes, 1);
}

// The part's settings: names, left edge, print scale, a lost track id and
// the written pitch of a concert-pitch score.
TEST_F (PartExtractionTest, PartSettingsFollowTheRecord)
{
    Part().SetName ("Solo Flute");
    Part().tracks[0].trackId = 11;
    Part().scoreSize = 0;
    Part().leftEdge = 0;
    m_main.m_settings.transposed = false;
    m_main.SetDocumentName ("Suite");
    ASSERT_TRUE (ExtractPart (0));
    CScore& part = *PartScore();
    EXPECT_EQ (part.m_pParent, &m_main);
    EXPECT_EQ (juce::String (part.GetTrack (0)->m_name), "Solo Flute");
    EXPECT_NE (part.GetTrack (0)->m_viewFlags & CTrack::SHOW_PART_NAME, 0);
    EXPECT_EQ (part.GetTrack (0)->m_flags & CTrack::SHOW_NAME, 0);
    EXPECT_FALSE (part.m_settings.leftEdge);
    EXPECT_EQ (part.m_pageScale, 100);
    EXPECT_TRUE (part.m_settings.transposed) << "parts show written pitch";
    EXPECT_EQ (part.GetDocumentNameField(), "Suite - Solo Flute");
    EXPECT_EQ (part.GetNumBars(), m_main.GetNumBars());

    // A track id that is gone copies the main score's current track.
    m_main.SetCurPosition (1, -1, 0, -1);
    Part().tracks[0].trackId = 99;
    ASSERT_TRUE (ExtractPart (0));
    EXPECT_EQ (PartScore()->GetTrack (0)->m_uniqueId, 11);
    EXPECT_EQ (LiveItems (PartScore()->GetTrkBar (0, 0)).size(), LiveItems (m_main.GetTrkBar (1, 0)).size());
}

// Extracting twice builds the same part; the ids given the first time stay,
// and the main score changes in nothing else.
TEST_F (PartExtractionTest, ExtractingTwiceGivesTheSamePart)
{
    Part().numTracks = 2;
    Part().tracks[0].trackId = 10;
    Part().tracks[1].trackId = 11;
    const std::vector<std::uint8_t> before = ItemBytes (m_main, true);
    ASSERT_TRUE (ExtractPart (0));
    const std::vector<std::uint8_t> first = ItemBytes (*PartScore(), false);
    const std::vector<std::uint8_t> idsAfterFirst = ItemBytes (m_main, false);
    for (CBarItem* item : LiveItems (m_main.GetTrkBar (0, 0)))
        EXPECT_GE (item->GetAlterId(), 1) << "every copied item is tracked";

    ASSERT_TRUE (ExtractPart (0));
    EXPECT_EQ (ItemBytes (*PartScore(), false), first);
    EXPECT_EQ (ItemBytes (m_main, false), idsAfterFirst) << "the ids are kept";
    EXPECT_EQ (ItemBytes (m_main, true), before) << "nothing else changed";
}

// A measure whose fifteen ids are taken leaves a new item untracked.
TEST_F (PartExtractionTest, FullMeasureLeavesTheItemUntracked)
{
    CBar& bar = *m_main.GetBar (0);
    std::vector<TBytes> records;
    for (int id = 1; id <= 16; ++id)
    {
        TBytes text = RawItems::Record (EXPRESSION_OBJ, static_cast<int> (sizeof (CExpression)), 0, 0);
        RawItems::Item (text).SetAlterId (id <= 15 ? id : 0);
        records.push_back (text);
    }
    RawItems::Fill (*bar.GetItems(), records);
    CBarItem* last = RawItems::Records (*bar.GetItems()).back();
    EXPECT_EQ (LowestFreeBarAlterId (bar, *last), 0);

    Part().tracks[0].trackId = 10;
    ASSERT_TRUE (ExtractPart (0));
    EXPECT_EQ (RawItems::Records (*bar.GetItems()).back()->GetAlterId(), 0);
}

// Refused allocations at every step: false, no part score left, nothing
// leaked (the sanitizer), the main score unchanged but for ids.
TEST_F (PartExtractionTest, RefusedAllocationsLeaveNoPart)
{
    Part().numTracks = 2;
    Part().tracks[0].trackId = 10;
    Part().tracks[1].trackId = 11;
    const std::vector<std::uint8_t> before = ItemBytes (m_main, true);
    int failures = 0;
    for (int allowed = 0; allowed < 2000; ++allowed)
    {
        CRawMemory::FailAfter (allowed);
        const bool built = ExtractPart (0);
        CRawMemory::Reset();
        if (built)
            break;
        ++failures;
        EXPECT_EQ (Part().partScore, nullptr) << allowed;
        EXPECT_FALSE (gExtract.running);
        EXPECT_EQ (gScore, &m_main);
    }
    EXPECT_GT (failures, 0);
    EXPECT_NE (Part().partScore, nullptr) << "enough memory builds the part";
    EXPECT_EQ (ItemBytes (m_main, true), before);
}

// Re-extracting the part that is shown hands the view to the main score.
TEST_F (PartExtractionTest, ReExtractingTheShownPartKeepsAValidScore)
{
    InstallPartExtraction();
    Part().tracks[0].trackId = 10;
    m_main.ShowPart (0, false);
    ASSERT_NE (PartScore(), nullptr);
    ASSERT_EQ (gScore, PartScore());

    ASSERT_TRUE (ExtractPart (0));
    EXPECT_EQ (gScore, &m_main);
    EXPECT_EQ (gMainScore, &m_main);
    EXPECT_NE (PartScore(), nullptr);

    // An index outside the list builds nothing.
    EXPECT_FALSE (ExtractPart (1));
    EXPECT_FALSE (ExtractPart (-1));
}

// The last measure of a system of three that opens a repeat moves on to the
// next system; without the repeat it stays.
TEST_F (PartExtractionTest, StartRepeatAtASystemEndMovesOn)
{
    Part().tracks[0].trackId = 10;
    Part().multiRests = 0;
    Part().barsPerSystem = 1;
    Part().minBarsPerSystem = 3;
    Part().maxBarsPerSystem = 3;
    auto firstBarOfSecondSystem = [this] {
        return PartScore()->GetNumLines() > 1 ? PartScore()->GetLine (1)->m_firstBar : -1;
    };
    ASSERT_TRUE (ExtractPart (0));
    EXPECT_EQ (firstBarOfSecondSystem(), 3);

    CBar& bar = *m_main.GetBar (2);
    bar.m_barTypes = static_cast<std::uint8_t> ((bar.m_barTypes & 0xF0) | 2);
    ASSERT_TRUE (ExtractPart (0));
    EXPECT_EQ (firstBarOfSecondSystem(), 2);
    EXPECT_EQ (PartScore()->GetBar (1)->m_lineBreak, 2);
}

// A placement changed in the part is kept in the main score as a part
// alteration; the next extraction puts it on the item that has its alter
// id, and the alteration itself is not part of the part.
TEST_F (PartExtractionTest, PartAlterationsAreAppliedAgain)
{
    TBytes expression = RawItems::Record (EXPRESSION_OBJ, static_cast<int> (sizeof (CExpression)), 0, 0);
    static_cast<CExpression&> (RawItems::Item (expression)).m_vOffset = -300;
    RawItems::Fill (*m_main.GetTrkBar (0, 1)->GetItems(), { expression, RawItems::Note (0, 0, 1, 0, 0, { { 0, 0, 1920 } }) });
    Part().tracks[0].trackId = 10;
    ASSERT_TRUE (ExtractPart (0));
    CBarItem* mainExpression = RawItems::Records (*m_main.GetTrkBar (0, 1)->GetItems()).front();
    const int id = mainExpression->GetAlterId();
    ASSERT_GE (id, 1);

    CItemAltered* altered = m_main.SetBarMarker (static_cast<int> (EXPRESSION_OBJ), 0, CScoreParts::MakeKey (0, 1, 0, id), true);
    ASSERT_NE (altered, nullptr);
    const std::int16_t values[3] = { 50, 900, 0 };
    altered->SetValues (3, values);
    ASSERT_TRUE (ExtractPart (0));

    int expressions = 0;
    for (CBarItem* item : LiveItems (PartScore()->GetTrkBar (0, 1)))
    {
        EXPECT_NE (item->m_type, ITEMALTERED_OBJ) << "used up";
        if (item->m_type != EXPRESSION_OBJ)
            continue;
        ++expressions;
        EXPECT_EQ (static_cast<CExpression*> (item)->m_hOffset, 50);
        EXPECT_EQ (static_cast<CExpression*> (item)->m_vOffset, 900);
    }
    EXPECT_EQ (expressions, 1);
    for (CBarItem* item : LiveItems (m_main.GetTrkBar (0, 1)))
        if (item->m_type == EXPRESSION_OBJ)
        {
            EXPECT_EQ (static_cast<CExpression*> (item)->m_vOffset, -300) << "the main score keeps its placement";
        }
}

// Bar-level heights in the part: an ending stands at 300 (the main score's
// 400 is left alone), lifted no further where no note lies under it.
TEST_F (PartExtractionTest, EndingsTakeThePartHeight)
{
    TBytes bytes = RawItems::Record (ENDING_OBJ, CEnding::RECORD_LENGTH, 0, 0);
    reinterpret_cast<CEnding&> (RawItems::Item (bytes)).InitType (CJumper::FIRST_ENDING);
    ASSERT_NE (m_main.GetBar (3)->AddBarItem (RawItems::Item (bytes)), nullptr);
    Part().tracks[0].trackId = 12;
    Part().multiRests = 0;
    ASSERT_TRUE (ExtractPart (0));
    std::vector<int> heights;
    for (CBarItem* item : PartScore()->GetBar (3)->GetItems()->GetLiveRecords())
        if (item->m_type == ENDING_OBJ)
            heights.push_back (item->GetVOffset());
    EXPECT_EQ (heights, std::vector<int> { 300 });
    for (CBarItem* item : m_main.GetBar (3)->GetItems()->GetLiveRecords())
        if (item->m_type == ENDING_OBJ)
        {
            EXPECT_EQ (item->GetVOffset(), CEnding::NEW_V_OFFSET);
        }
}

namespace
{
    using PartExtractionImportTest = MusicXmlFixture::Test;

    // How far the bottom of each tempo mark and text of the measure's own
    // list stands over its system's top staff line (negative: inside or
    // under the staff), in list order.
    std::vector<int> HeightsOverTheStaff (CScore& score, int measure)
    {
        gScore = &score;
        std::vector<int> heights;
        CBar& bar = *score.GetBar (measure);
        const CStaff& staff = *score.GetLine (bar.m_lineIndex)->GetStaff (0);
        for (CBarItem* item : bar.GetItems()->GetLiveRecords())
            if (item->m_type == TEMPO_OBJ || item->m_type == TEXT_OBJ)
            {
                score.GetTrkBar (0, measure)->LinkChain();
                juce::Rectangle<int> box;
                item->GetBounds (box);
                heights.push_back (staff.GetTop (0) - box.getBottom());
            }
        return heights;
    }
}

// A quartet's tempo mark and a duet's rehearsal mark and tempo words stand
// over the staff in each player's part as they do in the full score: the
// part keeps their places from its own staff's top and lifts them no lower.
TEST_F (PartExtractionImportTest, MarksOverTheScoreStayOverThePartsStaff)
{
    const juce::String duet = MusicXmlFixture::Test::Document (
        "<score-part id=\"P1\"><part-name>Flute</part-name></score-part><score-part id=\"P2\"><part-name>Oboe</part-name></score-part>",
        "<part id=\"P1\"><measure number=\"1\"><attributes><divisions>1</divisions><time><beats>4</beats><beat-type>4</beat-type></time>"
        "<clef><sign>G</sign><line>2</line></clef></attributes>"
        "<direction placement=\"above\"><direction-type><rehearsal>A</rehearsal></direction-type></direction>"
        "<direction placement=\"above\"><direction-type><words>Lento</words></direction-type><sound tempo=\"60\"/></direction>"
        "<note><pitch><step>A</step><octave>5</octave></pitch><duration>4</duration><type>whole</type></note></measure></part>"
        "<part id=\"P2\"><measure number=\"1\"><attributes><divisions>1</divisions><clef><sign>G</sign><line>2</line></clef></attributes>"
        "<note><pitch><step>C</step><octave>4</octave></pitch><duration>4</duration><type>whole</type></note></measure></part>");
    const std::pair<juce::File, int> cases[] = {
        { TestEnvironment::DataFolder ("interchange").getChildFile ("quartet-sketch.xml"), 1 },
        { WriteFile ("duet.xml", duet), 2 },
    };
    for (const auto& [file, marks] : cases)
    {
        ASSERT_EQ (Import (file), 0) << file.getFileName();
        CScore& main = *m_score;
        main.RebuildParts();
        gScore = gMainScore = &main;
        const std::vector<int> inScore = HeightsOverTheStaff (main, 0);
        ASSERT_EQ (static_cast<int> (inScore.size()), marks) << file.getFileName();
        for (const int height : inScore)
            EXPECT_GE (height, 0) << file.getFileName() << ": the full score's mark";

        ASSERT_TRUE (ExtractPart (0)) << file.getFileName();
        CScore& part = *main.m_pParts->at (0).partScore;
        const std::vector<int> inPart = HeightsOverTheStaff (part, 0);
        ASSERT_EQ (inPart.size(), inScore.size()) << file.getFileName();
        for (std::size_t i = 0; i < inPart.size(); ++i)
            EXPECT_GE (inPart[i], 0) << file.getFileName() << ": mark " << i << " stands inside the part's staff";
        main.ClosePartViews();
        gScore = gMainScore = nullptr;
    }
}

// The first page of a two-track part as it prints (its picture is written
// beside the test program as "ExtractedPart.png"): drawn on the part's own
// paper, with its names made from "Violin 1,2".
TEST (PartExtractionPicture, PartPageDraws)
{
    CFontTestSetup fonts;
    CScore main;
    ScoreFixture::BuildLaidOut (main, 3, 6, 3, 2);
    for (int t = 0; t < 3; ++t)
    {
        main.GetTrack (t)->m_uniqueId = 10 + t;
        for (int b = 0; b < 6; ++b)
            RawItems::Fill (*main.GetTrkBar (t, b)->GetItems(),
                            { RawItems::Note (0, 0, 2, 0, 0, { { 0, 0, 960 } }), RawItems::Note (960, 512, 2, 0, 0, { { 0, 0, 960 } }) });
    }
    main.m_pParts = std::make_unique<TPartList> (1);
    TPart& part = main.m_pParts->at (0);
    part.SetName ("Violin 1,2");
    part.numTracks = 2;
    part.tracks[0].trackId = 10;
    part.tracks[1].trackId = 12;
    part.multiRests = 0;
    part.width = 8500;
    part.height = 11000;
    gScore = gMainScore = &main;
    ASSERT_TRUE (ExtractPart (0));
    CScore& score = *part.partScore;
    EXPECT_EQ (juce::String (score.GetTrack (0)->m_name), "Violin 1");
    EXPECT_EQ (juce::String (score.GetTrack (1)->m_name), "Violin 2");
    const juce::Image image = RenderPageImage (score, 0);
    EXPECT_EQ (image.getWidth(), score.GetPageWidth());
    EXPECT_LT (image.getWidth(), RenderPageImage (main, 0).getWidth()) << "the part's narrower paper";
    bool dark = false;
    for (int y = 0; y < image.getHeight() && ! dark; y += 2)
        for (int x = 0; x < image.getWidth() && ! dark; x += 2)
            dark = image.getPixelAt (x, y).getBrightness() < 0.3f;
    EXPECT_TRUE (dark);
    auto file = juce::File::getSpecialLocation (juce::File::currentExecutableFile).getParentDirectory().getChildFile (
        "ExtractedPart.png");
    EXPECT_TRUE (WritePageImage (image, file));
    main.ClosePartViews();
    gScore = gMainScore = nullptr;
}
