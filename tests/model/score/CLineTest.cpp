#include "app/ProgramGlobals.h"
#include "model/items/ItemFactory.h"
#include "model/items/ItemFieldOffsets.h"
#include "model/score/CLine.h"
#include "model/score/CPage.h"
#include "model/score/CScore.h"
#include "model/items/CurrentChain.h"
#include "prefs/TEngraverSettings.h"
#include "render/CArtist.h"
#include "support/TBigEndianBytes.h"
#include "support/ScoreFixture.h"
#include "support/XmlText.h"
#include "model/items/TError.h"

#include <gtest/gtest.h>

using XmlText::Parse;

using ScoreFixture::MakeLine;

namespace
{
    class LineTest : public ::testing::Test
    {
    protected:
        void SetUp() override { ResetProgramGlobals(); }
        void TearDown() override { ResetProgramGlobals(); }

        CScore m_score;
    };
}

// Init gives the documented start values and one staff per track.
TEST_F (LineTest, InitSetsStartValuesAndStaves)
{
    gEngraver.systemSpace = 1300;
    CLine line;
    line.InitAt (&m_score, 4, 2, 3);

    EXPECT_EQ (line.m_type, LINE_OBJ);
    EXPECT_EQ (line.m_length, 140);
    EXPECT_EQ (line.m_number, 4);
    EXPECT_EQ (line.m_pageNumber, 2);
    EXPECT_EQ (line.m_numStaves, 3);
    EXPECT_EQ (line.m_startOffset, 600);
    EXPECT_EQ (line.m_vOffset, 1300);
    EXPECT_EQ (line.GetScore(), &m_score);
    ASSERT_NE (line.GetStaves(), nullptr);
    ASSERT_EQ (line.m_pStaves->GetCount(), 3);
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_EQ ((*line.m_pStaves)[i].m_number, i);
        EXPECT_EQ ((*line.m_pStaves)[i].IsLastElement(), i == 2);
    }
    // Staff 0 sits at distance 0; the others at staffSpace + 200.
    EXPECT_EQ ((*line.m_pStaves)[0].m_vOffset, 0);
    EXPECT_EQ ((*line.m_pStaves)[1].m_vOffset, gEngraver.staffSpace + 200);
    EXPECT_EQ ((*line.m_pStaves)[2].m_vOffset, gEngraver.staffSpace + 200);
}

// Staves added at the front, inside and at the end take distance and size
// from their neighbours.
TEST_F (LineTest, AddStaffTakesNeighbourDistanceAndSize)
{
    CLine line = MakeLine (&m_score, 1);
    line.GetStaff (0)->SetPointSize (20);

    line.AddStaff (0, 0, 2);                   // in front of the size-20 staff
    EXPECT_EQ (line.m_numStaves, 2);
    EXPECT_EQ (line.GetStaff (0)->m_clefs[0], 2);
    EXPECT_EQ (line.GetStaff (0)->GetPointSize(), 20);
    EXPECT_EQ (line.GetStaff (0)->m_spaceSize, 80);
    EXPECT_EQ (line.GetStaff (0)->GetFontSizeValue(), 15);
    EXPECT_EQ (line.GetStaff (0)->m_vOffset, 0);
    EXPECT_EQ (line.GetStaff (1)->m_vOffset, gEngraver.staffSpace + 200);

    line.GetStaff (1)->m_vOffset = 1234;
    line.AddStaff (1, 4, 11);                  // inside: like the staff now after it
    EXPECT_EQ (line.GetStaff (1)->m_vOffset, 1234);
    EXPECT_EQ (line.GetStaff (1)->m_staffType, 4);

    line.AddStaff (99, 0, 0);                  // past the end: appended
    EXPECT_EQ (line.m_numStaves, 4);
    EXPECT_EQ (line.GetStaff (3)->m_vOffset, gEngraver.staffSpace + 200);
    EXPECT_TRUE (line.GetStaff (3)->IsLastElement());
    EXPECT_FALSE (line.GetStaff (2)->IsLastElement());
}

// Staff lookup clamps and resolves the first/last shown stand-ins.
TEST_F (LineTest, GetStaffClampsAndFindsShownStaves)
{
    CLine line = MakeLine (&m_score, 3);
    EXPECT_EQ (line.GetStaff (-5), line.GetStaff (0));
    EXPECT_EQ (line.GetStaff (1000), line.GetStaff (2));

    line.GetStaff (0)->m_flagsA &= static_cast<std::uint8_t> (~CStaff::FLAGA_VISIBLE);
    EXPECT_EQ (line.GetStaff (CLine::FIRST_SHOWN_STAFF), line.GetStaff (1));
    EXPECT_EQ (line.GetStaff (CLine::LAST_SHOWN_STAFF), line.GetStaff (2));

    for (int i = 0; i < 3; ++i)
        line.GetStaff (i)->m_flagsA &= static_cast<std::uint8_t> (~CStaff::FLAGA_VISIBLE);
    EXPECT_EQ (line.GetStaff (CLine::LAST_SHOWN_STAFF), line.GetStaff (0));

    CLine empty;
    EXPECT_EQ (empty.GetStaff (0), nullptr);
}

// Copies are deep (each system owns its staves); moves hand them over; a
// copy onto another element keeps that element's number and last bit.
TEST_F (LineTest, CopiesOwnTheirStaves)
{
    CLine original = MakeLine (&m_score, 2);
    original.m_firstBar = 7;
    original.GetStaff (1)->m_key = 3;

    CLine copy (original);
    ASSERT_NE (copy.GetStaves(), original.GetStaves());
    EXPECT_EQ (copy.m_firstBar, 7);
    EXPECT_EQ (copy.GetStaff (1)->m_key, 3);
    copy.GetStaff (1)->m_key = 5;
    EXPECT_EQ (original.GetStaff (1)->m_key, 3);

    CLine moved (std::move (copy));
    EXPECT_EQ (copy.GetStaves(), nullptr);
    EXPECT_EQ (moved.GetStaff (1)->m_key, 5);

    CLineArray lines;
    lines.Add (original);
    lines.Add (original);
    lines.Resize (12);   // reallocation moves every system
    EXPECT_EQ (lines[1].GetStaff (1)->m_key, 3);
    EXPECT_NE (lines[0].GetStaves(), lines[1].GetStaves());

    CLine target = MakeLine (&m_score, 1);
    target.m_number = 9;
    target.SetLastElement (true);
    original.m_number = 5;
    EXPECT_TRUE (static_cast<const CScoreItem&> (original).CopyTo (target));
    EXPECT_EQ (target.m_number, 9);
    EXPECT_TRUE (target.IsLastElement());
    EXPECT_EQ (target.m_numStaves, 2);
    EXPECT_NE (target.GetStaves(), original.GetStaves());
}

// The dispatched operations reach the system's own fields and its score's zoom.
TEST_F (LineTest, DispatchedOperations)
{
    CLine line = MakeLine (&m_score, 0);
    CScoreItem& item = line;
    item.SetHOffset (-30);
    item.SetVOffset (900);
    item.SetPageNumber (4);
    line.m_endHOffset = 12;
    EXPECT_EQ (item.GetHOffset(), -30);
    EXPECT_EQ (item.GetVOffset(), 900);
    EXPECT_EQ (item.GetEndHOffset(), 12);
    EXPECT_EQ (item.GetPageNumber(), 4);
    EXPECT_EQ (item.GetTypeName(), "System");

    m_score.m_zoom = 100;
    EXPECT_FLOAT_EQ (item.Scale (100), 125);
    gPrinting = true;
    EXPECT_FLOAT_EQ (item.Scale (100), 400);
}

// A system written and read back into a fresh system keeps every written
// attribute and its staves; derived fields keep Init's values.
TEST_F (LineTest, XmlRoundTrip)
{
    CLine line = MakeLine (&m_score, 2);
    line.m_number = 3;
    line.m_firstBar = 8;
    line.m_numBars = 4;
    line.m_numPhysicalBars = 5;
    line.m_pageNumber = 1;
    line.m_maxSpacing = 96;
    line.m_maxFontSize = 18;
    line.m_rightEdgeGap = 150;
    line.m_xPos = 277;
    line.m_width = 8800;
    line.m_baseY = 1200;
    line.m_vScale = 0.75f;
    line.m_hOffset = -40;
    line.m_vOffset = 1500;
    line.m_endHOffset = 60;
    line.m_nameOffset = 100;
    line.m_repel = 33;
    line.m_split = 1;
    line.m_startOffset = 1234;
    line.GetStaff (1)->m_key = 4;

    juce::XmlElement systems ("Systems");
    line.WriteXml (systems);
    const auto* element = systems.getChildByName ("System");
    ASSERT_NE (element, nullptr);
    EXPECT_EQ (element->getAttributeName (0), "number");
    EXPECT_EQ (element->getAttributeName (1), "length");
    EXPECT_EQ (element->getStringAttribute ("split"), "1");
    ASSERT_NE (element->getChildByName ("Staves"), nullptr);
    EXPECT_EQ (element->getChildByName ("Staves")->getNumChildElements(), 2);

    CLine back = MakeLine (&m_score, 2);
    back.ReadXml (*element);
    EXPECT_EQ (back.m_number, 3);
    EXPECT_EQ (back.m_firstBar, 8);
    EXPECT_EQ (back.m_numBars, 4);
    EXPECT_EQ (back.m_numPhysicalBars, 5);
    EXPECT_EQ (back.m_pageNumber, 1);
    EXPECT_EQ (back.m_maxSpacing, 96);
    EXPECT_EQ (back.m_maxFontSize, 18);
    EXPECT_EQ (back.m_rightEdgeGap, 150);
    EXPECT_EQ (back.m_xPos, 277);
    EXPECT_EQ (back.m_width, 8800);
    EXPECT_EQ (back.m_baseY, 1200);
    EXPECT_FLOAT_EQ (back.m_vScale, 0.75f);
    EXPECT_EQ (back.m_hOffset, -40);
    EXPECT_EQ (back.m_vOffset, 1500);
    EXPECT_EQ (back.m_endHOffset, 60);
    EXPECT_EQ (back.m_nameOffset, 100);
    EXPECT_EQ (back.m_repel, 33);
    EXPECT_EQ (back.m_split, 1);
    EXPECT_EQ (back.m_startOffset, 600);
    EXPECT_EQ (back.m_length, 140);
    EXPECT_EQ (back.GetStaff (1)->m_key, 4);
}

// Reading limits: numStaves at most 128, a missing count keeps Init's, only
// staves that exist are read, and split is read as a bool.
TEST_F (LineTest, XmlReadLimits)
{
    {
        CLine line = MakeLine (&m_score, 2);
        line.ReadXml (*Parse ("<System numStaves=\"500\"/>"));
        EXPECT_EQ (line.m_numStaves, 128);
    }
    {
        // Three staff children for a system of two staves: the third is
        // ignored; without numStaves the two staves of Init are read.
        CLine line = MakeLine (&m_score, 2);
        line.ReadXml (*Parse ("<System><STAVES><Staff key=\"1\"/><Staff key=\"2\"/><Staff key=\"3\"/></STAVES></System>"));
        EXPECT_EQ (line.m_numStaves, 2);
        EXPECT_EQ (line.GetStaff (0)->m_key, 1);
        EXPECT_EQ (line.GetStaff (1)->m_key, 2);
    }
    {
        // A count beyond the staves Init made reads the ones that exist only.
        CLine line = MakeLine (&m_score, 1);
        line.ReadXml (*Parse ("<System numStaves=\"5\"><Staves><Staff key=\"6\"/><Staff key=\"7\"/></Staves></System>"));
        EXPECT_EQ (line.GetStaff (0)->m_key, 6);
        EXPECT_EQ (line.m_pStaves->GetCount(), 1);
    }
    struct { const char* text; int split; } cases[] = {
        { "true", 1 }, { "1", 1 }, { "Yes", 1 }, { "0", 0 }, { "no", 0 },
    };
    for (const auto& c : cases)
    {
        CLine line = MakeLine (&m_score, 0);
        line.m_split = static_cast<std::uint8_t> (1 - c.split);
        line.ReadXml (*Parse (juce::String ("<System split=\"") + c.text + "\"/>"));
        EXPECT_EQ (line.m_split, c.split) << c.text;
    }
    CLine kept = MakeLine (&m_score, 0);
    kept.m_split = 1;
    kept.m_firstBar = 6;
    kept.ReadXml (*Parse ("<System firstBar=\"x\"/>"));
    EXPECT_EQ (kept.m_split, 1);
    EXPECT_EQ (kept.m_firstBar, 0);   // no number reads as 0
}

// The old Mac system record, tagged and bare: coordinates × 500 / 120
// truncated, endHOffset made positive, staves read behind it.
TEST_F (LineTest, ReadMacRecord)
{
    TBigEndianBytes body;
    body.Short (2).Short (10).Short (4).Short (0);   // page, first bar, bars, staves
    body.Short (11).Short (13);                       // dropped
    body.Short (120).Short (-25).Short (-30).Short (7).Short (50);

    for (bool tagged : { true, false })
    {
        TBigEndianBytes bytes;
        if (tagged)
            bytes.Text ("LINE").Long (static_cast<int> (body.bytes.size()));
        bytes.Append (body);
        auto stream = bytes.MakeStream();
        CLine line;
        line.ReadMac (&m_score, *stream, CLine::RECORD_SIZE);
        EXPECT_EQ (line.m_pageNumber, 2);
        EXPECT_EQ (line.m_firstBar, 10);
        EXPECT_EQ (line.m_numBars, 4);
        EXPECT_EQ (line.m_numStaves, 0);
        EXPECT_EQ (line.m_vOffset, 500);
        EXPECT_EQ (line.m_hOffset, -104);
        EXPECT_EQ (line.m_endHOffset, 125);
        EXPECT_EQ (line.m_nameOffset, 29);
        EXPECT_EQ (line.m_rightEdgeGap, 208);
        EXPECT_EQ (line.m_nameIndent, -1);
        EXPECT_EQ (line.m_repel, 0);
        EXPECT_EQ (line.m_length, 140);
        EXPECT_EQ (line.GetScore(), &m_score);
    }
}

// A damaged staff count cannot make the reader build more than 128 staves.
TEST_F (LineTest, ReadMacBoundsStaffCount)
{
    TBigEndianBytes bytes;
    bytes.Short (0).Short (0).Short (1).Short (30000);
    auto stream = bytes.MakeStream();
    CLine line;
    line.ReadMac (&m_score, *stream, CLine::RECORD_SIZE);
    EXPECT_EQ (line.m_numStaves, 128);
    EXPECT_EQ (line.m_pStaves->GetCount(), 128);
}

// LinkChain makes the system, its page and its first staff current.
TEST_F (LineTest, LinkChainSetsTheChain)
{
    m_score.m_pPages->Resize (2);
    CLine line = MakeLine (&m_score, 2);
    line.m_pageNumber = 1;
    line.LinkChain();
    EXPECT_EQ (gChainScore, &m_score);
    EXPECT_EQ (gCurLine, &line);
    EXPECT_EQ (gCurPage, &(*m_score.m_pPages)[1]);
    EXPECT_EQ (gCurStaff, line.GetStaff (0));

    line.m_pageNumber = 7;   // outside the page array
    line.LinkChain();
    EXPECT_EQ (gCurPage, nullptr);

    m_score.m_bLinearView = true;
    line.LinkChain();
    EXPECT_EQ (gCurPage, &m_score.m_linePage);
}

// A part alteration's first four values become the system's offsets.
TEST_F (LineTest, AppliesPartAlterationOffsets)
{
    std::uint8_t record[58] = {};
    auto& altered = *reinterpret_cast<CBarItem*> (record);
    altered.m_type = ITEMALTERED_OBJ;
    altered.m_length = 58;
    for (int i = 0; i < 4; ++i)
        altered.SetRecordInt16 (ItemAlteredField::VALUES + 2 * i, (i + 1) * 100 - 250);

    CLine line = MakeLine (&m_score, 0);
    CScoreItem& item = line;
    item.ApplyAlteredOffsets (reinterpret_cast<const CItemAltered&> (altered));
    EXPECT_EQ (line.m_hOffset, -150);
    EXPECT_EQ (line.m_vOffset, -50);
    EXPECT_EQ (line.m_endHOffset, 50);
    EXPECT_EQ (line.m_repel, 150);

    altered.m_type = TEMPO_OBJ;
    altered.SetRecordInt16 (ItemAlteredField::VALUES, 999);
    item.ApplyAlteredOffsets (reinterpret_cast<const CItemAltered&> (altered));
    EXPECT_EQ (line.m_hOffset, -150);
}

// The old reader builds no more staves than the score has tracks.
TEST_F (LineTest, ReadMacStavesFollowTheTracks)
{
    m_score.m_pTracks->Resize (2);
    TBigEndianBytes bytes;
    bytes.Short (0).Short (0).Short (1).Short (5);
    auto stream = bytes.MakeStream();
    CLine line;
    line.ReadMac (&m_score, *stream, CLine::RECORD_SIZE);
    EXPECT_EQ (line.m_numStaves, 2);
}

// The systems of an old file are read as an array, each numbered by its
// place; storage too small for a system is refused as a damaged file.
TEST_F (LineTest, ReadLegacyArrayOfSystems)
{
    TBigEndianBytes bytes;
    bytes.Text ("LNES").Short (2);
    for (int i = 0; i < 2; ++i)
    {
        bytes.Text ("LINE").Long (22);
        bytes.Short (i).Short (4 * i).Short (4).Short (0);
        for (int k = 0; k < 7; ++k)
            bytes.Short (0);
    }
    auto stream = bytes.MakeStream();
    CLineArray lines;
    lines.ReadLegacy (&m_score, *stream, CBinStream::MakeTag ('L', 'N', 'E', 'S'), CLine::MAX_STAVES);
    ASSERT_EQ (lines.GetCount(), 2);
    EXPECT_EQ (lines[1].m_number, 1);
    EXPECT_EQ (lines[1].m_pageNumber, 1);
    EXPECT_EQ (lines[1].m_firstBar, 4);

    auto again = bytes.MakeStream();
    CLine line;
    EXPECT_THROW (line.ReadMac (&m_score, *again, 100), TError);
}
