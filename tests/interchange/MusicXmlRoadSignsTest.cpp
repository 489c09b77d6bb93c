// Road signs and lines of real files that were drawn in the wrong place or
// lost, each shown by a small document of its own (real-file-cases): segno
// and coda signs written at a beat, or two at one point; octave shifts of
// both kinds and sizes, labelled and written back; words and dashes of no
// dynamic change ("rit. - - -") and dashes of no words. Imported, laid out
// and painted.

#include "items/CExpression.h"
#include "items/CJumper.h"
#include "items/COttava.h"
#include "items/CText.h"
#include "items/CTextJumper.h"
#include "model/items/CItemArray.h"
#include "model/items/CTrkBar.h"
#include "model/score/CBar.h"
#include "model/score/CLine.h"
#include "model/score/CPage.h"
#include "model/score/CScore.h"
#include "model/score/CStaff.h"
#include "model/score/TChainView.h"
#include "notation/CRawNote.h"
#include "platform/CInstalledFonts.h"
#include "render/CArtistSwap.h"
#include "render/PageViewGlobals.h"
#include "support/CItemInk.h"
#include "support/CRecordingArtist.h"
#include "support/DrawnGlyphBoxes.h"
#include "support/MusicXmlExportFixture.h"
#include "support/MusicXmlFixture.h"
#include "support/TestEnvironment.h"

#include <algorithm>
#include <limits>
#include <map>
#include <set>
#include <tuple>

namespace
{
    class MusicXmlRoadSignsTest : public MusicXmlExportFixture::Test
    {
    protected:
        // The first page laid out at 100 %, the score current.
        void LayOutFirstPage()
        {
            gScore = m_score.get();
            m_score->m_zoom = 100;
            m_score->GetPage (0)->Relayout();
        }

        // One mark of a measure painted alone: what it is and its ink.
        struct TInk
        {
            juce::String what;
            CBarItem* item;
            std::set<std::pair<int, int>> pixels;   // (x, y)
            int left = 0;
        };

        // The jump signs and texts of a measure of the first track, each
        // painted alone over the page.
        std::vector<TInk> MarksOf (int bar)
        {
            CTrkBar& trkBar = *m_score->GetTrkBar (0, bar);
            std::vector<CBarItem*> items = MusicXmlFixture::Items (trkBar, TEXT_OBJ);
            if (CItemArray* barItems = m_score->GetBar (bar)->GetItems())
                for (CBarItem* item : barItems->GetLiveRecords())
                    if (item->m_type == TEXTJUMPER_OBJ)
                        items.push_back (item);
            CItemInk painter ({ 0, 0, m_score->GetPageWidth() * 2, m_score->GetPageHeight() * 2 });
            std::vector<TInk> inks;
            for (CBarItem* item : items)
            {
                TInk ink { item->m_type == TEXTJUMPER_OBJ ? JumpName (static_cast<CTextJumper&> (*item)) : static_cast<CText&> (*item).GetText(), item, {} };
                ink.left = std::numeric_limits<int>::max();
                for (const auto pixel : painter.Paint (trkBar, *item))
                {
                    ink.pixels.insert ({ pixel.x, pixel.y });
                    ink.left = std::min (ink.left, pixel.x);
                }
                inks.push_back (std::move (ink));
            }
            return inks;
        }

        // A jump mark by its kind: "segno", "coda", or its words.
        static juce::String JumpName (const CTextJumper& jump)
        {
            if (jump.m_kind == CJumper::SEGNO)
                return "segno";
            if (jump.m_kind == CJumper::CODA)
                return "coda";
            return jump.GetText();
        }

        // The x of a clock's notes in a measure of the first track.
        int ClockX (int bar, int clock)
        {
            CTrkBar& trkBar = *m_score->GetTrkBar (0, bar);
            trkBar.LinkChain();
            return ChainSlotToX (trkBar.ClockToSlot (clock));
        }

        // The x of a measure's closing bar line.
        int BarRight (int bar)
        {
            m_score->GetTrkBar (0, bar)->LinkChain();
            return m_score->GetBar (bar)->GetRight();
        }
    };
}

// Signs a file writes after a measure's first note (a coda at beat 2, after
// a segno at the start), moved to beat 3 by an offset, two at one point (a
// segno and a coda at the start) and a segno beside words at beat 3: each
// sign begins at its own beat (the nearest note to its ink's left edge is
// the note of its clock), and no two marks of a measure share ink.
TEST_F (MusicXmlRoadSignsTest, SignsStandAtTheirBeatsAndApart)
{
    const juce::File file = MusicXmlFixture::RealFileCase ("signs-at-their-beats.musicxml");
    ASSERT_EQ (MusicXmlExportFixture::SchemaErrors (file.loadFileAsString()), "");
    ASSERT_EQ (Import (file), 0);
    LayOutFirstPage();
    TestEnvironment::WritePictureBesideProgram (PaintFirstPage (*m_score), "real-signs-at-beats.png");
    LayOutFirstPage();

    const struct
    {
        int bar;
        const char* sign;
        int clock;
        std::vector<int> noteClocks;     // the clocks where the measure's notes begin
    } cases[] = {
        { 0, "segno", 0, { 0, 480, 960, 1440 } },
        { 0, "coda", 480, { 0, 480, 960, 1440 } },
        { 1, "coda", 960, { 0, 960 } },   // a whole note: its beat 3 is the clock's place in the measure
        { 2, "segno", 0, { 0, 960 } },
        { 2, "coda", 0, { 0, 960 } },
        { 3, "segno", 960, { 0, 960 } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.sign) + " of measure " + juce::String (c.bar + 1));
        const std::vector<TInk> marks = MarksOf (c.bar);
        const auto found = std::find_if (marks.begin(), marks.end(), [&] (const TInk& ink) { return ink.what == c.sign; });
        ASSERT_NE (found, marks.end());
        ASSERT_FALSE (found->pixels.empty());
        int nearest = -1;
        for (const int clock : c.noteClocks)
            if (nearest < 0 || std::abs (ClockX (c.bar, clock) - found->left) < std::abs (ClockX (c.bar, nearest) - found->left))
                nearest = clock;
        EXPECT_EQ (nearest, c.clock) << "ink from x " << found->left;
    }

    for (int b = 0; b < 4; ++b)
    {
        SCOPED_TRACE ("measure " + juce::String (b + 1));
        const std::vector<TInk> marks = MarksOf (b);
        for (std::size_t i = 0; i < marks.size(); ++i)
            for (std::size_t k = i + 1; k < marks.size(); ++k)
            {
                int shared = 0;
                for (const auto& pixel : marks[i].pixels)
                    shared += marks[k].pixels.count (pixel) != 0 ? 1 : 0;
                EXPECT_EQ (shared, 0) << marks[i].what << " over " << marks[k].what;
            }
    }
}

// An 8va, an 8vb, a 15ma and a 15mb, each over three notes: the kind the
// type and size say, the notes written an octave or two from the file's
// sounding pitch, and the sign of a downward kind drawn in none of the
// music font's outlines that read "8va" or "15ma" (an 8vb labelled "8va"
// under the staff). Exported,
// each shift goes out with its own type and size and its notes' sounding
// pitches; read again it is the same shift over the same notes.
TEST_F (MusicXmlRoadSignsTest, OctaveShiftsKeepTheirDirection)
{
    const juce::File file = MusicXmlFixture::RealFileCase ("octave-shifts-both-ways.musicxml");
    ASSERT_EQ (MusicXmlExportFixture::SchemaErrors (file.loadFileAsString()), "");
    ASSERT_TRUE (CInstalledFonts::HasMusicFont());
    const struct
    {
        const char* what;
        int kind;
        const char* type;
        int size;
        int written;         // the first note as written under the shift
        const char* octave;  // the first note's octave in the file
        bool below;
    } cases[] = {
        { "8va", COttava::OTTAVA_ALTA, "down", 8, 84, "7", false },
        { "8vb", COttava::OTTAVA_BASSA, "up", 8, 60, "3", true },
        { "15ma", COttava::QUINDICESIMA_ALTA, "down", 15, 84, "8", false },
        { "15mb", COttava::QUINDICESIMA_BASSA, "up", 15, 60, "2", true },
    };

    // The outline of a music-font sign at 100 points.
    const auto outline = [] (std::uint16_t code) {
        juce::GlyphArrangement glyphs;
        glyphs.addLineOfText (juce::Font (CInstalledFonts::MusicFontNames()[0], 100.0f, juce::Font::plain), juce::String::charToString (code), 0.0f, 0.0f);
        juce::Path path;
        glyphs.createPath (path);
        return path;
    };

    ASSERT_EQ (Import (file), 0);
    TestEnvironment::WritePictureBesideProgram (PaintFirstPage (*m_score), "real-octave-shifts.png");
    LayOutFirstPage();
    std::map<int, juce::Path> drawn;
    for (int b = 0; b < 4; ++b)
    {
        const auto& c = cases[b];
        SCOPED_TRACE (c.what);
        CTrkBar& trkBar = *m_score->GetTrkBar (0, b);
        const auto ottavas = MusicXmlFixture::Items (trkBar, OTTAVA_OBJ);
        ASSERT_EQ (ottavas.size(), 1u);
        auto& ottava = static_cast<COttava&> (*ottavas.front());
        EXPECT_EQ (ottava.GetOttavaType(), c.kind);
        EXPECT_EQ (ottava.m_vOffset > 0, c.below) << ottava.m_vOffset;
        const auto notes = MusicXmlFixture::Items (trkBar, NOTE_OBJ);
        ASSERT_EQ (notes.size(), 3u);
        EXPECT_EQ (static_cast<CRawNote&> (*notes.front()).m_firstPart.m_pitch, c.written);

        CRecordingArtist artist;
        {
            const CArtistSwap recording (artist);
            trkBar.LinkChain();
            ottava.Draw();
        }
        const auto signs = artist.Named ("DrawGlyph");
        ASSERT_FALSE (signs.empty()) << artist.Dump();
        drawn[c.kind] = outline (static_cast<std::uint16_t> (signs.front().m_args[2]));
        EXPECT_FALSE (drawn[c.kind].isEmpty());
    }
    // The music font's signs that read "8va" (its ottava alta, and its
    // ottava bassa, which is "8va" on the baseline) and "15ma".
    const struct
    {
        int kind;
        std::vector<std::uint16_t> upwardReadings;
    } readings[] = { { COttava::OTTAVA_BASSA, { 0xE511, 0xE512 } }, { COttava::QUINDICESIMA_BASSA, { 0xE515, 0xE516 } } };
    for (const auto& r : readings)
        for (const std::uint16_t code : r.upwardReadings)
            EXPECT_NE (drawn[r.kind].toString(), outline (code).toString()) << "kind " << r.kind << " labelled as U+" << juce::String::toHexString (code);

    const auto exported = Export();
    ASSERT_NE (exported, nullptr);
    for (int b = 0; b < 4; ++b)
    {
        const auto& c = cases[b];
        SCOPED_TRACE (juce::String ("exported ") + c.what);
        juce::XmlElement* measure = MusicXmlExportFixture::PartMeasure (*exported, "P1", b + 1);
        ASSERT_NE (measure, nullptr);
        const auto shifts = MusicXmlExportFixture::Descendants (*measure, "octave-shift");
        ASSERT_FALSE (shifts.empty());
        EXPECT_EQ (shifts.front()->getStringAttribute ("type"), c.type);
        EXPECT_EQ (shifts.front()->getIntAttribute ("size"), c.size);
        EXPECT_EQ (MusicXmlExportFixture::TextAt (*measure, "note/pitch/octave"), c.octave);
    }
    const juce::File again = WriteFile ("octaves-again.musicxml", exported->toString());
    gScore = nullptr;
    ASSERT_EQ (Import (again), 0);
    for (int b = 0; b < 4; ++b)
    {
        SCOPED_TRACE (juce::String ("read again ") + cases[b].what);
        const auto ottavas = MusicXmlFixture::Items (*m_score->GetTrkBar (0, b), OTTAVA_OBJ);
        ASSERT_EQ (ottavas.size(), 1u);
        EXPECT_EQ (static_cast<COttava&> (*ottavas.front()).GetOttavaType(), cases[b].kind);
        const auto notes = MusicXmlFixture::Items (*m_score->GetTrkBar (0, b), NOTE_OBJ);
        ASSERT_FALSE (notes.empty());
        EXPECT_EQ (static_cast<CRawNote&> (*notes.front()).m_firstPart.m_pitch, cases[b].written);
    }
}

// "rit." with dashes to beat 3 of the next measure (one direction of two
// types), "poco a poco accel." and dashes as two directions to the end of
// the next measure, dashes of no words over two beats, and a "rall." whose
// dashes never stop: the first three are expressions with a dashed line
// whose words print once, in the file's italic, on their side of the staff,
// the dashes reaching their stop; the last is its words alone. Exported and
// read again, each line keeps its words, start and stop.
TEST_F (MusicXmlRoadSignsTest, WordsWithDashesDrawTheirLineToTheStop)
{
    const juce::File file = MusicXmlFixture::RealFileCase ("words-with-dashed-lines.musicxml");
    ASSERT_EQ (MusicXmlExportFixture::SchemaErrors (file.loadFileAsString()), "");
    ASSERT_EQ (Import (file), 0);
    LayOutFirstPage();
    TestEnvironment::WritePictureBesideProgram (PaintFirstPage (*m_score), "real-dashed-words.png");
    LayOutFirstPage();

    const struct
    {
        int bar;
        const char* words;
        bool above;
        int clock;
        int endBar;         // the measure of the stop; -1 for words alone
        int endClock;
    } cases[] = {
        { 0, "rit.", false, 480, 1, 960 },
        { 2, "poco a poco accel.", true, 0, 3, 1920 },
        { 4, "", false, 0, 4, 960 },
        { 5, "rall.", false, 0, -1, 0 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String ("\"") + c.words + "\" of measure " + juce::String (c.bar + 1));
        CTrkBar& trkBar = *m_score->GetTrkBar (0, c.bar);
        const auto expressions = MusicXmlFixture::Items (trkBar, EXPRESSION_OBJ);
        const auto texts = MusicXmlFixture::Items (trkBar, TEXT_OBJ);
        if (c.endBar < 0)
        {
            EXPECT_TRUE (expressions.empty());
            ASSERT_EQ (texts.size(), 1u);
            EXPECT_EQ (static_cast<CText&> (*texts.front()).GetText(), c.words);
            continue;
        }
        EXPECT_TRUE (texts.empty()) << "the words only once";
        ASSERT_EQ (expressions.size(), 1u);
        auto& expression = static_cast<CExpression&> (*expressions.front());
        EXPECT_EQ (expression.GetText(), c.words);
        EXPECT_EQ (expression.GetClock(), c.clock);
        EXPECT_EQ (expression.GetLineType(), CExpression::LINE_DASHED);
        EXPECT_EQ (expression.GetExprKind(), CExpression::NO_PLAYBACK);
        EXPECT_EQ (expression.m_endBar, c.endBar - c.bar);
        if (*c.words != 0)
        {
            EXPECT_EQ (expression.m_font.m_style & 2, 2) << "italic";
        }

        CRecordingArtist artist;
        {
            const CArtistSwap recording (artist);
            trkBar.LinkChain();
            expression.Draw();
        }
        const auto lines = artist.Named ("DrawStyledLine");
        ASSERT_FALSE (lines.empty()) << artist.Dump();
        const auto& dashes = lines.front();
        const double space = m_score->GetLine (0)->GetStaff (0)->GetSpaceSize (0);
        trkBar.LinkChain();
        const CStaff& staff = *gCurStaff;
        EXPECT_EQ (dashes.m_args[1] < staff.GetTop (0), c.above) << "the line at y " << dashes.m_args[1];
        EXPECT_EQ (dashes.m_args[1] > staff.GetBottomLineY (-1), ! c.above) << "the line at y " << dashes.m_args[1];
        // A stop after the measure's last note is at its bar line.
        const int stopX = c.endClock >= 1920 ? BarRight (c.endBar) : ClockX (c.endBar, c.endClock);
        EXPECT_GT (dashes.m_args[2], stopX - 3 * space) << "the dashes reach the stop";
        EXPECT_LT (dashes.m_args[2], stopX + 3 * space);
        EXPECT_GT (dashes.m_args[2], dashes.m_args[0] + space);
    }

    // The lines as measure, words, clock, bars on and end slot.
    const auto linesOf = [] (CScore& score) {
        std::vector<std::tuple<int, juce::String, int, int, int>> found;
        for (int b = 0; b < score.GetNumBars(); ++b)
            for (CBarItem* item : MusicXmlFixture::Items (*score.GetTrkBar (0, b), EXPRESSION_OBJ))
            {
                const auto& line = static_cast<const CExpression&> (*item);
                if (line.GetLineType() == CExpression::LINE_DASHED)
                    found.emplace_back (b, line.GetText(), line.GetClock(), line.m_endBar, line.m_endSlot);
            }
        return found;
    };
    const auto before = linesOf (*m_score);
    ASSERT_EQ (before.size(), 3u);
    const juce::String text = ExportText();
    EXPECT_EQ (MusicXmlExportFixture::SchemaErrors (text), "");
    gScore = nullptr;
    ASSERT_EQ (Import (WriteFile ("dashed-again.musicxml", text)), 0);
    EXPECT_EQ (linesOf (*m_score), before);
}

// On a staff the file's scaling makes smaller than the normal one (5.6 mm
// a staff height: 19 points), a "rit." with dashes and a plain "rit." of
// the same font and size, painted alone at 400 %: the dashed one's words
// stand as tall as the plain words (within a pixel, or 2 %), both
// following the staff's size, where the dashed one kept the normal staff's
// size and stood a quarter taller. A "cresc." with dashes (a crescendo's
// text) on that staff and on the 21-point staff of a file without scaling:
// its heights stand as the staves' sizes (within 3 %), where they were one.
TEST_F (MusicXmlRoadSignsTest, DashedWordsFollowTheStaffSize)
{
    const juce::File file = MusicXmlFixture::RealFileCase ("dashed-words-on-a-small-staff.musicxml");
    ASSERT_EQ (MusicXmlExportFixture::SchemaErrors (file.loadFileAsString()), "");
    ASSERT_EQ (Import (file), 0);
    LayOutFirstPage();
    TestEnvironment::WritePictureBesideProgram (PaintFirstPage (*m_score), "real-dashed-words-small-staff.png");

    // The score's first page laid out at 400 %; the rows an item of it
    // covers when painted alone.
    const auto layOutLarge = [this] {
        gScore = m_score.get();
        m_score->m_zoom = 400;
        m_score->GetPage (0)->Relayout();
    };
    const auto height = [this] (CTrkBar& trkBar, CBarItem& item) {
        CItemInk painter ({ 0, 0, m_score->GetPageWidth(), m_score->GetPageHeight() });
        int top = std::numeric_limits<int>::max(), bottom = std::numeric_limits<int>::min();
        for (const auto pixel : painter.Paint (trkBar, item))
        {
            top = std::min (top, pixel.y);
            bottom = std::max (bottom, pixel.y);
        }
        return bottom >= top ? bottom - top + 1 : 0;
    };
    // The first staff's size and the ink height of the crescendo's text
    // (its dashes run at the words' middle) of a measure.
    const auto crescendo = [this, &height] (int bar) {
        CTrkBar& trkBar = *m_score->GetTrkBar (0, bar);
        const auto hairpins = MusicXmlFixture::Items (trkBar, HAIRPIN_OBJ);
        EXPECT_EQ (hairpins.size(), 1u);
        return std::make_pair (m_score->GetLine (0)->GetStaff (0)->GetPointSize(), hairpins.empty() ? 0 : height (trkBar, *hairpins.front()));
    };

    layOutLarge();
    const CStaff& staff = *m_score->GetLine (0)->GetStaff (0);
    ASSERT_LT (staff.GetPointSize(), CStaff::NORMAL_POINT_SIZE);
    CTrkBar& first = *m_score->GetTrkBar (0, 0);
    CTrkBar& third = *m_score->GetTrkBar (0, 2);
    const auto dashed = MusicXmlFixture::Items (first, EXPRESSION_OBJ);
    const auto plain = MusicXmlFixture::Items (third, TEXT_OBJ);
    ASSERT_EQ (dashed.size(), 1u);
    ASSERT_EQ (plain.size(), 1u);
    ASSERT_EQ (static_cast<CExpression&> (*dashed.front()).GetLineType(), CExpression::LINE_DASHED);
    // The dashes run at the words' middle, inside the rows of their letters.
    const int withDashes = height (first, *dashed.front());
    const int words = height (third, *plain.front());
    ASSERT_GT (words, 0);
    EXPECT_LE (std::abs (withDashes - words), std::max (1.0, 0.02 * words)) << "dashed \"rit.\" " << withDashes << " pixels tall, plain " << words;
    const auto small = crescendo (3);

    gScore = nullptr;
    ASSERT_EQ (Import (MusicXmlFixture::RealFileCase ("cresc-with-dashes.musicxml")), 0);
    layOutLarge();
    const auto larger = crescendo (0);
    ASSERT_GT (small.first, 0);
    ASSERT_GT (larger.first, small.first);
    ASSERT_GT (larger.second, 0);
    const double sizes = static_cast<double> (small.first) / larger.first;
    const double heights = static_cast<double> (small.second) / larger.second;
    EXPECT_NEAR (heights, sizes, 0.03) << "\"cresc.\" " << small.second << " pixels tall on the " << small.first << "-point staff, " << larger.second << " on the "
                                       << larger.first << "-point one";
}

// Two signs at one point, stacked over the staff: a segno and a coda at the
// start of measure 1, a coda and "To Coda" at the end of measure 2. Painted
// alone, one mark's ink ends above the other's (no overlap) and the room
// between their inks is at most a space and a half, as between other
// stacked marks; measured by their font boxes, the signs stood six or
// seven spaces apart.
TEST_F (MusicXmlRoadSignsTest, StackedSignsSitByTheirInk)
{
    const juce::File file = MusicXmlFixture::RealFileCase ("jump-signs-stacked.musicxml");
    ASSERT_EQ (MusicXmlExportFixture::SchemaErrors (file.loadFileAsString()), "");
    ASSERT_TRUE (CInstalledFonts::HasMusicFont());
    ASSERT_EQ (Import (file), 0);
    LayOutFirstPage();
    TestEnvironment::WritePictureBesideProgram (PaintFirstPage (*m_score), "real-stacked-signs.png");
    LayOutFirstPage();
    const double space = m_score->GetLine (0)->GetStaff (0)->GetSpaceSize (0);

    const struct
    {
        int bar;
        const char* one;
        const char* other;
    } cases[] = {
        { 0, "segno", "coda" },
        { 1, "coda", "To Coda" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.one) + " and " + c.other + " of measure " + juce::String (c.bar + 1));
        const std::vector<TInk> marks = MarksOf (c.bar);
        // A mark's first and last inked rows.
        const auto rows = [&marks] (const juce::String& what) {
            std::pair<int, int> found { std::numeric_limits<int>::max(), std::numeric_limits<int>::min() };
            for (const TInk& ink : marks)
                if (ink.what == what)
                    for (const auto& pixel : ink.pixels)
                        found = { std::min (found.first, pixel.second), std::max (found.second, pixel.second) };
            return found;
        };
        const auto one = rows (c.one);
        const auto other = rows (c.other);
        ASSERT_LE (one.first, one.second) << "no ink of the " << c.one;
        ASSERT_LE (other.first, other.second) << "no ink of the " << c.other;
        const auto& upper = one.first < other.first ? one : other;
        const auto& lower = one.first < other.first ? other : one;
        const double gap = (lower.first - upper.second - 1) / space;
        EXPECT_GT (gap, 0.0) << "the inks share rows " << lower.first << " to " << upper.second;
        EXPECT_LE (gap, 1.5) << "spaces between the inks";
    }
}

// A coda sign a file writes inside a measure (at a later beat, or beside a
// "To Coda" at the measure's end) leaves its measure on the system it
// shares with the measures before it; a coda at a measure's start begins
// the coda section on a new system, as the program's own codas do. The
// systems are read twice: the measures each holds, and the noteheads drawn
// between its staff's lines and a few spaces beyond them.
TEST_F (MusicXmlRoadSignsTest, CodasInsideMeasuresKeepTheirSystem)
{
    const struct
    {
        const char* file;
        const char* measures;   // each system's first and last measure
        const char* heads;      // the noteheads drawn on each system
    } cases[] = {
        { "jump-signs-stacked.musicxml", "1-3", "3" },
        { "codas-inside-measures.musicxml", "1-4 | 5-6", "7 | 2" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.file);
        ASSERT_NO_FATAL_FAILURE (ImportCase (c.file));
        LayOutFirstPage();
        CRecordingArtist artist;
        DrawnGlyphBoxes::UseRealWidths (artist, m_score->GetLine (0)->GetStaff (0)->GetMusicFontSize (0), DrawnGlyphBoxes::NoteheadGlyphs());
        artist.RecordPage (*m_score, 0, false);
        const auto heads = DrawnGlyphBoxes::Boxes (artist, DrawnGlyphBoxes::NoteheadGlyphs());
        juce::StringArray measures, drawn;
        for (int l = 0; l < m_score->GetNumLines(); ++l)
        {
            CLine& line = *m_score->GetLine (l);
            measures.add (juce::String (line.m_firstBar + 1) + "-" + juce::String (line.m_firstBar + line.m_numBars));
            line.LinkChain();
            const CStaff& staff = *line.GetStaff (0);
            const float reach = 4.0f * staff.GetSpaceSize (0);
            const auto on = std::count_if (heads.begin(), heads.end(), [&] (const DrawnGlyphBoxes::TBox& head) {
                const float y = head.box.getCentreY();
                return y > static_cast<float> (staff.GetTopLineY (0)) - reach && y < static_cast<float> (staff.GetBottomLineY (0)) + reach;
            });
            drawn.add (juce::String (static_cast<int> (on)));
        }
        EXPECT_EQ (measures.joinIntoString (" | "), c.measures);
        EXPECT_EQ (drawn.joinIntoString (" | "), c.heads);
    }
    gScore = nullptr;
}
