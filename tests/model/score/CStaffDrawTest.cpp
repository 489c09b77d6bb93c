// Staff drawing through the artist: lines, clefs, key signatures with
// cancelling naturals, lock marks, ossia segments, row handles and ledger
// lines, and a staff with a raw chord drawn into a picture.

#include "app/ProgramGlobals.h"
#include "model/items/CurrentChain.h"
#include "model/score/CStaff.h"
#include "model/score/TChainView.h"
#include "notation/CRawNote.h"
#include "notation/NoteFixture.h"
#include "music/PitchTables.h"
#include "render/FontTable.h"
#include "support/CFontTestSetup.h"
#include "support/CRecordingArtist.h"

#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

namespace
{
    // A one-row treble staff at zoom 75 drawn through a recording artist.
    class CStaffDrawTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            ResetProgramGlobals();
            NoteFixture::SetUpStaff (m_staff);
            gArtist = &m_artist;
        }
        void TearDown() override { ResetProgramGlobals(); }

        // The glyph codes the staff drew itself (not those inside a clef), in order.
        std::vector<int> Glyphs() const
        {
            std::vector<int> codes;
            for (const auto& call : m_artist.TopLevel())
                if (call.m_name == "DrawGlyph")
                    codes.push_back (static_cast<int> (call.m_args[2]));
            return codes;
        }

        CStaff m_staff;
        CRecordingArtist m_artist;
    };

    constexpr int NAT = 0xE261, FLAT = 0xE260, SHARP = 0xE262;
}

// Ledger lines: one for positions 6 and 7, two for 8, none inside the staff;
// the first lies on position 6 (or -6) and the next one font unit further out.
TEST_F (CStaffDrawTest, LedgerLineCounts)
{
    const std::pair<int, int> cases[] = { { 5, 0 }, { -5, 0 }, { 6, 1 }, { 7, 1 }, { 8, 2 },
                                          { 12, 4 }, { -6, 1 }, { -7, 1 }, { -8, 2 }, { -12, 4 } };
    for (const auto& [pos, count] : cases)
    {
        m_artist.Clear();
        m_staff.DrawLedgerLines (300.0f, pos, 0);
        const auto lines = m_artist.Named ("DrawHBar");
        ASSERT_EQ (static_cast<int> (lines.size()), count) << "position " << pos;
        if (count == 0)
            continue;
        const int f = static_cast<int> (m_staff.GetFontSize (0));
        EXPECT_EQ (lines[0].m_args[1], m_staff.PosToY (pos > 0 ? 6 : -6, 0, 0));
        EXPECT_EQ (lines[0].m_args[0], 300.0 - f / 2);
        EXPECT_EQ (lines[0].m_args[2], 300.0 + f / 2 + 1 + f);
        if (count > 1)
        {
            EXPECT_EQ (lines[1].m_args[1] - lines[0].m_args[1], pos > 0 ? -f : f);
        }
    }
}

// Key changes: three flats to two sharps cancels the three flats and then
// draws the sharps; style 1 never draws a natural; style 0 with an
// unchanged key draws nothing; the extra key 15 draws its three accidentals.
TEST_F (CStaffDrawTest, KeySignatures)
{
    m_staff.DrawKeySig (1000, 1000, 9, 3, 0, 1, 2, false, 0, -1);
    EXPECT_EQ (Glyphs(), (std::vector<int> { NAT, NAT, NAT, SHARP, SHARP }));
    const auto calls = m_artist.Named ("DrawGlyph");
    const int u = static_cast<int> (m_staff.GetFontSize (0));
    EXPECT_EQ (calls[1].m_args[0] - calls[0].m_args[0], u);
    EXPECT_EQ (calls[3].m_args[0] - calls[2].m_args[0], u + u / 2);
    EXPECT_EQ (calls[0].m_args[1], m_staff.PosToY (gClefTable[0].flatPos[0], 0, 0));
    EXPECT_EQ (calls[3].m_args[1], m_staff.PosToY (gClefTable[0].sharpPos[0], 0, 0));

    m_artist.Clear();
    m_staff.DrawKeySig (1000, 1000, 9, 3, 0, 1, 1, false, 0, -1);
    EXPECT_EQ (Glyphs(), (std::vector<int> { SHARP, SHARP }));

    m_artist.Clear();
    m_staff.DrawKeySig (1000, 1000, 0, 10, 0, 1, 1, false, 0, -1);
    EXPECT_TRUE (Glyphs().empty());

    m_artist.Clear();
    m_staff.DrawKeySig (1000, 1000, 4, 4, 0, 1, 0, false, 0, -1);
    EXPECT_TRUE (Glyphs().empty());

    // Fewer sharps with cancel 2: only the dropped ones are cancelled.
    m_artist.Clear();
    m_staff.DrawKeySig (1000, 1000, 9, 12, 0, 2, 2, false, 0, -1);
    EXPECT_EQ (Glyphs(), (std::vector<int> { NAT, NAT, NAT, SHARP, SHARP }));
    EXPECT_EQ (m_artist.Named ("DrawGlyph")[0].m_args[1], m_staff.PosToY (gClefTable[0].sharpPos[2], 0, 0));

    m_artist.Clear();
    m_staff.DrawKeySig (1000, 1000, 15, 0, 0, 1, 2, false, 0, -1);
    EXPECT_EQ (Glyphs(), (std::vector<int> { FLAT, FLAT, SHARP }));
}

// The tablature clef is centred between the lines; percussion clefs sit half
// a font unit lower on a two-line staff; the clef is drawn for the row's height.
TEST_F (CStaffDrawTest, Clefs)
{
    m_staff.DrawClef (500, 0);
    auto clef = m_artist.Named ("DrawClef").at (0);
    EXPECT_EQ (clef.m_args[1], m_staff.PosToY (gClefTable[0].refPos, 0, 0));
    EXPECT_EQ (clef.m_args[3], m_staff.GetHeight (0));

    m_artist.Clear();
    m_staff.SetClef (13, 0);
    m_staff.DrawClef (500, 0);
    clef = m_artist.Named ("DrawClef").at (0);
    const float fs = m_staff.GetFontSize (0);
    EXPECT_FLOAT_EQ (static_cast<float> (clef.m_args[0]), 500.0f + fs);
    EXPECT_EQ (clef.m_args[1], m_staff.GetTopLineY (0) + m_staff.GetHeight (0) / 2
                                   + (static_cast<int> (m_staff.Scale (16.0f, 0) * 0.0625f) + 1) / 2);

    m_artist.Clear();
    m_staff.SetClef (11, 0);
    m_staff.m_lineMap = 0x180;
    m_staff.DrawClef (500, 0);
    clef = m_artist.Named ("DrawClef").at (0);
    EXPECT_FLOAT_EQ (static_cast<float> (clef.m_args[1]),
                     static_cast<float> (m_staff.PosToY (gClefTable[11].refPos, 0, 0)) + fs * 0.5f);
}

// A locked staff shows its end marks on screen but not while printing,
// playing or saving a picture; the start key follows the clef's positions.
TEST_F (CStaffDrawTest, LockMarksAndStartOfSystem)
{
    m_staff.m_flagsA |= CStaff::FLAGA_LOCKED;
    m_staff.m_flagsB |= CStaff::FLAGB_SHOW_CLEF | CStaff::FLAGB_SHOW_KEY_SIG;
    m_staff.SetKey (2);
    gChainView.systemClefX = 40;
    gChainView.keySigX = 90;
    m_staff.Draw();
    EXPECT_EQ (m_artist.Named ("DrawStaffLines").size(), 1u);
    EXPECT_EQ (m_artist.Named ("DrawHandle").size(), 2u);
    EXPECT_EQ (m_artist.Named ("DrawClef").at (0).m_args[0], 40);
    EXPECT_EQ (Glyphs(), (std::vector<int> { FLAT, FLAT }));
    EXPECT_EQ (m_artist.Named ("DrawGlyph").back().m_args[0], 90 + static_cast<int> (m_staff.GetFontSize (0)));

    for (int which = 0; which < 3; ++which)
    {
        const auto set = [which] (bool on) {
            if (which == 0)
                gPrinting = on;
            else if (which == 1)
                gPlaying = on;
            else
                gExportingImage = on;
        };
        m_artist.Clear();
        set (true);
        m_staff.Draw();
        EXPECT_TRUE (m_artist.Named ("DrawHandle").empty()) << which;
        set (false);
    }

    // The linear view draws no start clef or key.
    m_artist.Clear();
    gChainView.linearView = true;
    m_staff.Draw();
    EXPECT_TRUE (m_artist.Named ("DrawClef").empty());
    EXPECT_TRUE (Glyphs().empty());
}

// An ossia segment: five lines and two end bars on row 3 (above) or 5 (below).
TEST_F (CStaffDrawTest, OssiaStaff)
{
    m_staff.DrawOssiaStaff (1000, 2000, 1, true);
    const auto lines = m_artist.Named ("DrawStaffLines");
    ASSERT_EQ (lines.size(), 1u);
    EXPECT_EQ (lines[0].m_args[1], m_staff.GetTop (3));
    EXPECT_EQ (lines[0].m_args[4], 0x7C0);
    EXPECT_EQ (m_artist.Named ("DrawVBar").size(), 2u);

    m_artist.Clear();
    m_staff.DrawOssiaStaff (1000, 2000, 1, false);
    EXPECT_EQ (m_artist.Named ("DrawStaffLines").at (0).m_args[1], m_staff.GetTop (5));
}

// Row handles: the handle box lies left of the lines at the row's height;
// a marked row draws its guide line.
TEST_F (CStaffDrawTest, RowHandles)
{
    juce::Rectangle<int> box;
    const int top = m_staff.GetRowHandleRect (8, box);
    const int c = std::max (4, static_cast<int> (m_staff.Scale (4.0f, 0)));
    EXPECT_EQ (top, m_staff.PosToY (m_staff.m_slashSPos, 0, 0) - c);
    EXPECT_EQ (box.getRight(), m_staff.GetLeftX() - 2 * c + static_cast<int> (1.5 * c));
    EXPECT_TRUE (m_staff.HitRowHandle (box.getTopLeft(), 8));
    EXPECT_FALSE (m_staff.HitRowHandle (box.getBottomRight(), 8));

    m_staff.DrawRowHandle (10);
    EXPECT_EQ (m_artist.Named ("FillPath").size(), 1u);
    EXPECT_TRUE (m_artist.Named ("DrawHBar").empty());
    m_staff.SetRowMark (10, 1);
    m_artist.Clear();
    m_staff.DrawRowHandle (10);
    EXPECT_EQ (m_artist.Named ("DrawHBar").size(), 1u);
}

// A staff with a raw chord reaching above the staff: the lines, the clef,
// one note head per head part at its performed start, and the ledger lines
// of the highest head; then the same into a picture for a person to look at.
TEST_F (CStaffDrawTest, RawChordOnStaff)
{
    CFontTestSetup fonts;
    ASSERT_TRUE (fonts.HasMusicFont());
    gChainView = TChainView();
    gChainView.zoom = 375;
    gCurStaff = &m_staff;
    gChainView.rawHeads = true;
    gChainView.systemClefX = 60;
    gChainView.bars = { TChainBar { 200, 500, 1920 } };
    m_staff.SetStaffY (1000);
    m_staff.m_flagsB |= CStaff::FLAGB_SHOW_CLEF | CStaff::FLAGB_SHOW_LEGERS;

    CItemArray buffer;
    NoteFixture::InitBuffer (buffer);
    auto* chord = NoteFixture::AddNote (buffer, { -2, 2, 9 });
    chord->GetPart (1)->m_offsetTime = 240;

    const auto drawAll = [&] {
        m_staff.Draw();
        chord->Draw();
    };
    gArtist = &m_artist;
    drawAll();

    EXPECT_EQ (m_artist.Named ("DrawStaffLines").size(), 1u);
    EXPECT_EQ (m_artist.Named ("DrawClef").size(), 1u);
    std::vector<CRecordingArtist::TCall> heads;
    for (const auto& call : m_artist.Named ("DrawGlyph"))
        if (call.m_args[2] == 0xE0A4)
            heads.push_back (call);
    ASSERT_EQ (heads.size(), 3u);
    EXPECT_EQ (heads[0].m_args[0], 200);
    EXPECT_EQ (heads[1].m_args[0], 200 + (128 * 500 + 511) / 1024);
    EXPECT_EQ (heads[2].m_args[1], m_staff.PosToY (9, 0, 0));
    EXPECT_EQ (m_artist.Named ("DrawHBar").size(), 2u);

    const juce::Image image = TestEnvironment::PaintPicture (900, 500, drawAll);
    ASSERT_TRUE (TestEnvironment::WritePictureBesideProgram (image, "staff-chord.png"));
    const auto file = juce::File::getSpecialLocation (juce::File::currentExecutableFile).getParentDirectory().getChildFile ("staff-chord.png");
    EXPECT_GT (file.getSize(), 1000);
}
