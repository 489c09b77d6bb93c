// A slur of an imported score from the last notes of a system to the first
// note of the next, drawn through a recording artist: its second half is a
// curve of its own from the next system's start (after the opening clef and
// key) to the end note, as thick as the first half. The real-file cases of
// slurs and ties across a system break and a page break, in a part's
// upper and lower staff and in a second part, drawn as the screen draws
// them and as the printer gets them: every staff shows both halves.

#include "app/CPagePane.h"
#include "model/items/CurrentChain.h"
#include "model/score/CLine.h"
#include "model/score/CPage.h"
#include "model/score/CScore.h"
#include "model/score/CStaff.h"
#include "render/CArtist.h"
#include "render/CPrArtist.h"
#include "render/PageViewGlobals.h"
#include "support/CRecordingArtist.h"
#include "support/CRecordingPrintDevice.h"
#include "support/MusicXmlFixture.h"

#include <vector>

namespace
{
    using MusicXmlSlurAcrossSystemsTest = MusicXmlFixture::Test;

    // A quarter note, with a slur's start or stop when asked.
    juce::String SlurredQuarter (const char* step, const char* slur = nullptr)
    {
        juce::String note = "<note><pitch><step>" + juce::String (step) + "</step><octave>5</octave></pitch>"
                            "<duration>1</duration><type>quarter</type><stem>down</stem>";
        if (slur != nullptr)
            note << "<notations><slur type=\"" << slur << "\" number=\"1\" placement=\"above\"/></notations>";
        return note + "</note>";
    }

    // Four measures in G major, the third starting a system; the slur from
    // the third note of measure 2 to the first of measure 3.
    juce::String SlurOverTheBreak()
    {
        juce::String measures;
        for (int m = 1; m <= 4; ++m)
        {
            measures << "<measure number=\"" << m << "\">";
            if (m == 1)
                measures << "<attributes><divisions>1</divisions><key><fifths>1</fifths></key><time><beats>4</beats>"
                            "<beat-type>4</beat-type></time><clef><sign>G</sign><line>2</line></clef></attributes>";
            if (m == 3)
                measures << "<print new-system=\"yes\"/>";
            measures << SlurredQuarter ("B", m == 3 ? "stop" : nullptr) << SlurredQuarter ("C")
                     << SlurredQuarter ("D", m == 2 ? "start" : nullptr) << SlurredQuarter ("E") << "</measure>";
        }
        return measures;
    }

    // The part of a drawn curve that shows, in page units: its box cut to
    // the clip in force when it was drawn.
    using TPieces = std::vector<juce::Rectangle<double>>;

    // The clip a drawing log keeps: set by a clip call, kept by a save and
    // brought back by a restore (null: no clip).
    class CClipReplay
    {
    public:
        void Save() { m_saved.push_back (m_clip); }
        void Restore()
        {
            if (! m_saved.empty())
            {
                m_clip = m_saved.back();
                m_saved.pop_back();
            }
        }
        void Set (juce::Rectangle<double> clip) { m_clip = clip; }
        juce::Rectangle<double> Cut (juce::Rectangle<double> box) const { return m_clip.isEmpty() ? box : box.getIntersection (m_clip); }

    private:
        juce::Rectangle<double> m_clip;
        std::vector<juce::Rectangle<double>> m_saved;
    };

    // The curves the screen draws on a page, as their boxes cut to the clip.
    TPieces ScreenCurves (CPage& page)
    {
        CRecordingArtist artist;
        CArtist* const real = gArtist;
        gArtist = &artist;
        page.Draw();
        gArtist = real;
        TPieces pieces;
        CClipReplay clip;
        for (const auto& call : artist.m_calls)
        {
            const auto& a = call.m_args;
            if (call.m_name == "SaveState")
                clip.Save();
            else if (call.m_name == "RestoreState")
                clip.Restore();
            else if (call.m_name == "ClipToRect")
                clip.Set ({ a[0], a[1], a[2], a[3] });
            else if (call.m_name == "DrawCurve")
            {
                const double top = std::min ({ a[1], a[3], a[5], a[7] });
                const double bottom = std::max ({ a[1], a[3], a[5], a[7] });
                const auto piece = clip.Cut ({ std::min (a[0], a[6]), top, std::abs (a[6] - a[0]), bottom - top });
                if (! piece.isEmpty())
                    pieces.push_back (piece);
            }
        }
        return pieces;
    }

    // The curves the printer gets for a page through the print route (while
    // printing: page units at the printer's scale), on a sheet of one
    // device unit per page unit: the filled crescents (wider than a space,
    // higher than a fifth of one, unlike a staff line, and lower than three
    // spaces), cut to the device's clip.
    TPieces PrintedCurves (CScore& score, int page, double space)
    {
        const auto pageSize = gPrintLinks.getPageSize;
        gPrintLinks.getPageSize = [&score] (int& width, int& height) {
            width = score.GetPageWidth();
            height = score.GetPageHeight();
        };
        CRecordingPrintDevice device (score.GetPageWidth(), score.GetPageHeight(), 0, 0);
        gPrintArtist.BeginPrinting (device, score.GetPageWidth(), score.GetPageHeight(), 0, 0);
        device.StartPage();
        CPagePane::DrawPage (page);
        device.EndPage();
        gPrintArtist.EndPrinting();
        gPrintLinks.getPageSize = pageSize;
        TPieces pieces;
        CClipReplay clip;
        for (const auto& call : device.m_calls)
        {
            if (call.name == "Save")
                clip.Save();
            else if (call.name == "Restore")
                clip.Restore();
            else if (call.name == "Clip")
                clip.Set (call.bounds);
            else if (call.name == "Fill" && call.bounds.getWidth() > space && call.bounds.getHeight() > space / 5.0
                     && call.bounds.getHeight() < 3.0 * space)
            {
                const auto piece = clip.Cut (call.bounds);
                if (! piece.isEmpty())
                    pieces.push_back (piece);
            }
        }
        return pieces;
    }

    // For each staff of a system, top to bottom ("|" between staves, the
    // rows of a part's staff each a staff): how many pieces end at the
    // system's right edge or arrive from its opening, each at least a space
    // long and nearest to that staff. A piece arrives from the opening when
    // it shows from before the first measure's start: right after the
    // opening clef, key signature and meter, not cut where the measure
    // begins.
    juce::String Halves (const CLine& line, const TPieces& pieces, double space, bool arriving)
    {
        std::vector<std::pair<double, double>> rows;
        for (int i = 0; i < line.m_numStaves; ++i)
            if (const CStaff* staff = line.GetStaff (i))
                for (int row = 0; row < staff->GetRowCount(); ++row)
                    rows.push_back ({ (double) staff->GetTopLineY (row), (double) staff->GetBottomLineY (row) });
        std::vector<int> counts (rows.size(), 0);
        for (const auto& piece : pieces)
        {
            if (piece.getWidth() < space)
                continue;
            const bool reaches = arriving ? piece.getX() <= line.GetStartX() - space / 4.0 : piece.getRight() >= line.GetRight() - space;
            if (! reaches)
                continue;
            std::size_t nearest = 0;
            double best = 1e9;
            for (std::size_t r = 0; r < rows.size(); ++r)
            {
                const double middle = (rows[r].first + rows[r].second) / 2.0;
                const double distance = std::abs (piece.getCentreY() - middle);
                if (distance < best)
                {
                    best = distance;
                    nearest = r;
                }
            }
            if (best < 4.0 * space)
                ++counts[nearest];
        }
        juce::String text;
        for (std::size_t r = 0; r < counts.size(); ++r)
            text << (r > 0 ? "|" : "") << counts[r];
        return text;
    }
}

// The two halves as drawn: the second starts within a space after the
// system's opening clef and key signature and runs at least a space and a
// half to its note, bows upward by at least half a space (a curve
// a player sees, not a sliver on the heads) and has the first half's
// thickness.
TEST_F (MusicXmlSlurAcrossSystemsTest, SecondHalfIsACurveFromTheSystemsStart)
{
    ASSERT_EQ (ImportMeasures (SlurOverTheBreak()), 0);
    CScore& score = *m_score;
    ASSERT_EQ (score.GetNumLines(), 2);
    gScore = &score;
    score.m_zoom = 100;
    CPage& page = *score.GetPage (0);
    page.Relayout();
    CRecordingArtist artist;
    CArtist* const real = gArtist;
    gArtist = &artist;
    page.Draw();
    gArtist = real;
    CLine& next = *score.GetLine (1);
    next.LinkChain();
    const int openingEnd = next.GetKeyEndX();
    const double space = next.GetStaff (0)->GetSpaceSize (0);
    gScore = nullptr;

    const auto curves = artist.Named ("DrawCurve");
    ASSERT_EQ (curves.size(), 2u) << artist.Dump();
    const auto& first = curves[0].m_args;
    const auto& second = curves[1].m_args;
    // x0 y0 x1 y1 x2 y2 x3 y3 thickness ...
    EXPECT_GE (second[0], openingEnd);
    EXPECT_LE (second[0], openingEnd + space);
    EXPECT_GE (second[6] - second[0], 1.5 * space);
    EXPECT_LE (std::max (second[3], second[5]), std::min (second[1], second[7]) - static_cast<int> (space) / 2);
    EXPECT_EQ (second[8], first[8]);
}

// The two real-file cases, each printed and drawn on the screen page by
// page. Each system that a slur or tie leaves shows, on the staff it
// belongs to, its first half running to the system's end; the system it
// continues on (the next one, on the same page or the next) shows its
// second half arriving from the opening clef and key signature, a curve
// of a space and a half at least. The violin's two slurs; the piano's
// slur in each staff, the tie in its lower staff, and the cello's slur
// over a tie, across a system break and a page break.
TEST_F (MusicXmlSlurAcrossSystemsTest, EveryStaffShowsBothHalvesOnScreenAndInPrint)
{
    const struct
    {
        const char* file;
        int leftSystem;        // the system a slur or tie leaves
        const char* halves;    // per staff
    } cases[] = {
        { "slur-across-breaks.musicxml", 0, "1" },
        { "slur-across-breaks.musicxml", 1, "1" },
        { "slurs-and-ties-across-breaks.musicxml", 0, "1|2|2" },
        { "slurs-and-ties-across-breaks.musicxml", 1, "1|2|2" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.file) + ", leaving system " + juce::String (c.leftSystem + 1));
        ASSERT_EQ (Import (MusicXmlFixture::RealFileCase (c.file)), 0);
        CScore& score = *m_score;
        ASSERT_EQ (score.GetNumLines(), 3);
        ASSERT_EQ (score.GetNumPages(), 2);
        gScore = &score;
        score.m_zoom = 100;
        for (int p = 0; p < score.GetNumPages(); ++p)
            score.GetPage (p)->Relayout();
        CLine& left = *score.GetLine (c.leftSystem);
        CLine& next = *score.GetLine (c.leftSystem + 1);
        for (const bool printed : { false, true })
        {
            SCOPED_TRACE (printed ? "printed" : "on the screen");
            // While printing, the page and its systems are measured at the
            // printer's scale.
            gPrinting = printed;
            left.LinkChain();
            const double space = left.GetStaff (0)->GetSpaceSize (0);
            const auto curves = [&] (const CLine& line) {
                return printed ? PrintedCurves (score, line.m_pageNumber, space) : ScreenCurves (*score.GetPage (line.m_pageNumber));
            };
            const juce::String leaving = Halves (left, curves (left), space, false);
            const juce::String arriving = Halves (next, curves (next), space, true);
            gPrinting = false;
            EXPECT_EQ (leaving, c.halves);
            EXPECT_EQ (arriving, c.halves);
        }
        gScore = nullptr;
    }
}
