// Marks under and over the notes in the running program: a song of three
// measures in E flat 6/8 brought in through File > Import (mf under a slur
// below a stems-up beamed group, a crescendo under a stems-down beamed group
// with accents, a verse of syllables on every note) and drawn as the page
// pane draws it. Each dynamic, hairpin and syllable is painted alone with
// the screen artist, and no two of them, nor one of them and a note, beam or
// slur, share ink: the verse line stands below the lowest mark under the
// staff. The accents over the stems-down group sit on the heads' side, just
// clear of the staff or of the head above it. The pane is kept beside the
// program as scenario-mark-clearance.png. A "rit." with dashes over a
// song of two verses keeps clear of them too.

#include "app/CPagePane.h"
#include "app/CommandIds.h"
#include "model/items/CItemArray.h"
#include "model/items/CTrkBar.h"
#include "model/items/ItemTypes.h"
#include "model/score/CBar.h"
#include "model/score/CLine.h"
#include "model/score/CScore.h"
#include "model/score/CStaff.h"
#include "render/CArtist.h"
#include "render/CArtistSwap.h"
#include "support/CItemInk.h"
#include "support/CRecordingArtist.h"
#include "support/DrawnGlyphBoxes.h"
#include "support/ProgramFixture.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace
{
    // Pixels two inks may share where antialiased edges touch.
    constexpr int TOUCHING_PIXELS = 4;
    // The pixel index's row length; wider than any page.
    constexpr int PAGE_ROW = 1 << 14;

    class MarkClearanceScenariosTest : public ProgramFixture
    {
    protected:
        // One eighth with its beam, its syllable and what else it carries.
        static juce::String Eighth (const char* step, int alter, int octave, const char* beam, const char* syllable,
                                    const char* syllabic, const juce::String& notations = {})
        {
            return "<note><pitch><step>" + juce::String (step) + "</step>" + (alter != 0 ? "<alter>" + juce::String (alter) + "</alter>" : "")
                   + "<octave>" + juce::String (octave) + "</octave></pitch><duration>1</duration><voice>1</voice><type>eighth</type>"
                   + "<beam number=\"1\">" + beam + "</beam>" + (notations.isNotEmpty() ? "<notations>" + notations + "</notations>" : "")
                   + "<lyric number=\"1\" placement=\"below\"><syllabic>" + syllabic + "</syllabic><text>" + syllable + "</text></lyric></note>";
        }

        static juce::String Below (const juce::String& type)
        {
            return "<direction placement=\"below\"><direction-type>" + type + "</direction-type></direction>";
        }

        // Three measures of 6/8 in E flat: mf and a slur below over stems-up
        // eighths, a crescendo under stems-down eighths whose first group
        // carries accents, a dotted half to end; a syllable on every note.
        static juce::String Song()
        {
            const juce::String accent = "<articulations><accent/></articulations>";
            const juce::String first = "<attributes><divisions>2</divisions><key><fifths>-3</fifths></key><time><beats>6</beats><beat-type>8</beat-type></time>"
                                       "<clef><sign>G</sign><line>2</line></clef></attributes>"
                                     + Below ("<dynamics><mf/></dynamics>")
                                     + Eighth ("E", -1, 4, "begin", "Sing", "single", "<slur type=\"start\" placement=\"below\"/>")
                                     + Eighth ("F", 0, 4, "continue", "a", "single") + Eighth ("G", 0, 4, "end", "long", "single")
                                     + Eighth ("A", -1, 4, "begin", "morn", "begin") + Eighth ("G", 0, 4, "continue", "ing", "end")
                                     + Eighth ("F", 0, 4, "end", "song,", "single", "<slur type=\"stop\"/>");
            const juce::String second = Below ("<wedge type=\"crescendo\"/>")
                                      + Eighth ("B", -1, 4, "begin", "high", "single", accent)
                                      + Eighth ("C", 0, 5, "continue", "and", "single", accent)
                                      + Eighth ("D", 0, 5, "end", "clear", "single", accent)
                                      + Eighth ("E", -1, 5, "begin", "o", "begin") + Eighth ("D", 0, 5, "continue", "ver", "end")
                                      + Eighth ("C", 0, 5, "end", "all", "single") + Below ("<wedge type=\"stop\"/>");
            const juce::String third = "<note><pitch><step>B</step><alter>-1</alter><octave>4</octave></pitch><duration>6</duration><voice>1</voice>"
                                       "<type>half</type><dot/><lyric number=\"1\" placement=\"below\"><syllabic>single</syllabic><text>home.</text></lyric></note>";
            return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><score-partwise version=\"3.1\"><part-list><score-part id=\"P1\">"
                   "<part-name>Voice</part-name></score-part></part-list><part id=\"P1\"><measure number=\"1\">"
                   + first + "</measure><measure number=\"2\">" + second + "</measure><measure number=\"3\">" + third
                   + "</measure></part></score-partwise>";
        }

        // Four measures of 4/4 with a dynamic and a hairpin under each: a
        // stems-down beamed group whose beam hangs below the staff; stems-up
        // quarters with tenuto marks under their heads; half notes tied
        // under their heads; low notes on ledger lines below the staff.
        static juce::String MarksUnderNotes()
        {
            const auto note = [] (const char* step, int octave, const char* type, int duration, const juce::String& more,
                                  const juce::String& notations = {}) {
                return "<note><pitch><step>" + juce::String (step) + "</step><octave>" + juce::String (octave) + "</octave></pitch><duration>"
                       + juce::String (duration) + "</duration>" + more.upToFirstOccurrenceOf ("|", false, false) + "<voice>1</voice><type>" + type
                       + "</type>" + more.fromFirstOccurrenceOf ("|", false, false)
                       + (notations.isNotEmpty() ? "<notations>" + notations + "</notations>" : "") + "</note>";
            };
            const juce::String beamed = note ("B", 4, "eighth", 1, "|<stem>down</stem><beam number=\"1\">begin</beam>")
                                      + note ("C", 5, "eighth", 1, "|<stem>down</stem><beam number=\"1\">continue</beam>")
                                      + note ("B", 4, "eighth", 1, "|<stem>down</stem><beam number=\"1\">continue</beam>")
                                      + note ("C", 5, "eighth", 1, "|<stem>down</stem><beam number=\"1\">end</beam>");
            const juce::String tenuto = "<articulations><tenuto placement=\"below\"/></articulations>";
            const juce::String first = "<attributes><divisions>2</divisions><key><fifths>0</fifths></key><time><beats>4</beats><beat-type>4</beat-type></time>"
                                       "<clef><sign>G</sign><line>2</line></clef></attributes>"
                                     + Below ("<dynamics><mf/></dynamics>") + Below ("<wedge type=\"crescendo\"/>") + beamed
                                     + Below ("<wedge type=\"stop\"/>") + beamed;
            const juce::String second = Below ("<dynamics><p/></dynamics>") + Below ("<wedge type=\"diminuendo\"/>")
                                      + note ("E", 4, "quarter", 2, "|<stem>up</stem>", tenuto) + note ("F", 4, "quarter", 2, "|<stem>up</stem>", tenuto)
                                      + note ("E", 4, "quarter", 2, "|<stem>up</stem>", tenuto) + Below ("<wedge type=\"stop\"/>")
                                      + note ("D", 4, "quarter", 2, "|<stem>up</stem>", tenuto);
            const juce::String tieStart = "<tie type=\"start\"/>", tieStop = "<tie type=\"stop\"/>";
            const juce::String third = Below ("<dynamics><f/></dynamics>") + Below ("<wedge type=\"crescendo\"/>")
                                     + note ("E", 4, "half", 4, tieStart + "|<stem>up</stem>", "<tied type=\"start\" orientation=\"under\"/>")
                                     + note ("E", 4, "half", 4, tieStop + "|<stem>up</stem>", "<tied type=\"stop\"/>") + Below ("<wedge type=\"stop\"/>");
            const juce::String fourth = Below ("<dynamics><pp/></dynamics>") + Below ("<wedge type=\"diminuendo\"/>")
                                      + note ("A", 3, "quarter", 2, "|<stem>up</stem>") + note ("G", 3, "quarter", 2, "|<stem>up</stem>")
                                      + note ("F", 3, "quarter", 2, "|<stem>up</stem>") + Below ("<wedge type=\"stop\"/>")
                                      + note ("A", 3, "quarter", 2, "|<stem>up</stem>");
            return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><score-partwise version=\"3.0\"><part-list><score-part id=\"P1\">"
                   "<part-name>Oboe</part-name></score-part></part-list><part id=\"P1\"><measure number=\"1\">"
                   + first + "</measure><measure number=\"2\">" + second + "</measure><measure number=\"3\">" + third
                   + "</measure><measure number=\"4\">" + fourth + "</measure></part></score-partwise>";
        }

        // One drawn item: what it is and the page pixels its ink covers.
        struct TInk
        {
            juce::String what;
            TItemType type;
            std::vector<int> pixels;   // y * width + x, ascending
            bool over = false;         // an octave line of a kind over the staff
            int bar = 0;
        };

        // Each live item of the first track's measures, painted alone by the
        // screen artist within an area of the page (page pixels).
        static std::vector<TInk> InkOfItems (juce::Rectangle<int> area)
        {
            std::vector<TInk> inks;
            CScore& score = *Score();
            CItemInk painter (area);
            for (int m = 0; m < score.GetNumBars(); ++m)
            {
                CTrkBar* trkBar = score.GetTrkBar (0, m);
                if (trkBar == nullptr || trkBar->GetItems() == nullptr)
                    continue;
                for (CBarItem* item : trkBar->GetItems()->GetLiveRecords())
                {
                    TInk ink { juce::String (item->GetTypeName()) + " of measure " + juce::String (m + 1) + " at slot "
                                   + juce::String (item->m_slot),
                               static_cast<TItemType> (item->m_type), {}, item->IsOttava() && (item->GetKind() & 1) == 0, m };
                    for (const auto pixel : painter.Paint (*trkBar, *item))
                        ink.pixels.push_back (pixel.y * PAGE_ROW + pixel.x);
                    if (! ink.pixels.empty())
                        inks.push_back (std::move (ink));
                }
            }
            return inks;
        }

        // The pixels two inks share.
        static int Shared (const TInk& a, const TInk& b)
        {
            std::vector<int> common;
            std::set_intersection (a.pixels.begin(), a.pixels.end(), b.pixels.begin(), b.pixels.end(), std::back_inserter (common));
            return static_cast<int> (common.size());
        }

        static bool IsMark (TItemType type)
        {
            return type == DYNAMIC_OBJ || type == HAIRPIN_OBJ || type == LYRIC_OBJ || type == EXPRESSION_OBJ || type == PEDAL_OBJ
                || type == TEXT_OBJ || type == OTTAVA_OBJ;
        }

        // The View menu's zooms: 100 % and 200 %.
        static constexpr int kActualSize = 6;
        static constexpr int kTwiceTheSize = 9;

        // A document imported through File > Import and drawn at twice the
        // size, as a careful reader looks (or at another zoom); the pane's band around the first
        // system kept beside the program under the picture's name. No mark
        // shares ink with another item; at least that many marks are drawn.
        void CheckMarksOnPage (const juce::String& document, const juce::String& picture, int leastMarks, int zoom = kTwiceTheSize,
                               int system = 0)
        {
            ImportAtZoom (document, zoom);
            if (! HasFailure())
                CheckMarksOfSystem (picture, leastMarks, system);
        }

        // A document brought in through File > Import and shown at a zoom
        // of the View menu.
        void ImportAtZoom (const juce::String& document, int zoom)
        {
            const auto source = m_root.getChildFile ("Marks.xml");
            ASSERT_TRUE (source.replaceWithText (document));
            const CScore* const previous = Score();
            AnswerFileChooser (source);
            ASSERT_TRUE (Perform (CMD_IMPORT));
            ASSERT_TRUE (RunLoopUntil ([previous] { return Score() != nullptr && Score() != previous; }));
            ASSERT_TRUE (Perform (CMD_VIEW_ZOOM_FIRST + zoom));
        }

        // The imported score's system on the first page as the pane paints
        // it: its band kept beside the program under the picture's name; no
        // mark shares ink with another item; at least that many marks are
        // drawn. Each octave line and pedal mark's ink stays beyond the
        // staff's outer line on its side: an 8va's over the top line,
        // an 8vb's and a pedal mark's under the bottom line.
        void CheckMarksOfSystem (const juce::String& picture, int leastMarks, int system)
        {
            CPagePane* pane = PaintedPagePane (0);
            ASSERT_NE (pane, nullptr);
            const juce::Image page = PagePicture (0);
            CScore& score = *Score();
            CLine& line = *score.GetLine (system);
            line.LinkChain();
            const CStaff& staff = *line.GetStaff (0);
            const float space = staff.GetSpaceSize (0);
            m_staffTop = staff.PosToY (4, 0, 0);
            m_space = space;
            const juce::Rectangle<int> band (0, juce::jmax (0, m_staffTop - juce::roundToInt (10 * space)), pane->getWidth(),
                                             juce::roundToInt (24 * space));
            TestEnvironment::WritePictureBesideProgram (page.getClippedImage (band.getIntersection (page.getBounds())), picture);

            const std::vector<TInk> inks = InkOfItems (band.getIntersection (pane->getLocalBounds()));
            line.LinkChain();
            for (const TInk& ink : inks)
            {
                if ((ink.type != OTTAVA_OBJ && ink.type != PEDAL_OBJ) || ink.pixels.empty() || ink.bar < line.m_firstBar
                    || ink.bar >= line.m_firstBar + line.m_numBars)
                    continue;
                if (ink.over)
                    EXPECT_LT (ink.pixels.back() / PAGE_ROW, staff.GetTopLineY (0)) << ink.what << " reaches onto the staff";
                else
                    EXPECT_GT (ink.pixels.front() / PAGE_ROW, staff.GetBottomLineY (0)) << ink.what << " reaches onto the staff";
            }
            int marks = 0;
            for (std::size_t i = 0; i < inks.size(); ++i)
            {
                marks += IsMark (inks[i].type) ? 1 : 0;
                for (std::size_t k = i + 1; k < inks.size(); ++k)
                {
                    if (! IsMark (inks[i].type) && ! IsMark (inks[k].type))
                        continue;
                    EXPECT_LE (Shared (inks[i], inks[k]), TOUCHING_PIXELS) << inks[i].what << " prints through " << inks[k].what;
                }
            }
            EXPECT_GE (marks, leastMarks);
        }

        int m_staffTop = 0;
        float m_space = 0.0f;

        // The song imported and checked on the page.
        void CheckSong()
        {
            CheckMarksOnPage (Song(), "scenario-mark-clearance.png", 1 + 1 + 13);
            if (Score() == nullptr)
                return;
            CScore& score = *Score();
            const float space = m_space;
            const int top = m_staffTop;

            // The accents over the stems-down group: each on the head's side, just
            // clear of the staff's top line or, above it, of the head.
            CTrkBar& second = *score.GetTrkBar (0, 1);
            second.LinkChain();
            const float topLine = static_cast<float> (top);
            int accents = 0;
            for (CBarItem* item : second.GetItems()->GetLiveRecords())
            {
                if (item->m_type != NOTE_OBJ)
                    continue;
                CRecordingArtist artist;
                DrawnGlyphBoxes::UseRealWidths (artist, second.GetStaff()->GetMusicFontSize (0), { 0xE4A0, 0xE4A1 });
                DrawnGlyphBoxes::UseRealWidths (artist, second.GetStaff()->GetMusicFontSize (0), DrawnGlyphBoxes::NoteheadGlyphs());
                {
                    const CArtistSwap recording (artist);
                    second.LinkChain();
                    item->Draw();
                }
                const auto marksDrawn = DrawnGlyphBoxes::Boxes (artist, { 0xE4A0, 0xE4A1 });
                const auto heads = DrawnGlyphBoxes::Boxes (artist, DrawnGlyphBoxes::NoteheadGlyphs());
                if (marksDrawn.empty() || heads.empty())
                    continue;
                ++accents;
                const auto& accent = marksDrawn.front().box;
                float headTop = heads.front().box.getY();
                for (const auto& head : heads)
                    headTop = std::min (headTop, head.box.getY());
                EXPECT_LE (accent.getBottom(), headTop) << "the accent stands over the head of the stems-down note at slot " << item->m_slot;
                const float floor = std::min (headTop, topLine);
                EXPECT_LE (floor - accent.getBottom(), 0.75f * space) << "the accent at slot " << item->m_slot << " floats "
                                                                      << (floor - accent.getBottom()) / space << " spaces above the staff or head";
            }
            EXPECT_EQ (accents, 3);
        }
    };
}

TEST_F (MarkClearanceScenariosTest, DynamicsHairpinsAndSyllablesKeepClearOfEachOtherAndOfTheNotes)
{
    CheckSong();
}

// Each dynamic and hairpin under a beam that hangs below the staff, under
// tenuto marks, under a tie and under notes on ledger lines stands clear of
// all of them: a hairpin that starts where its dynamic stands begins right
// of the dynamic's ink on the dynamic's row, and the diminuendo under the
// low notes passes the F3 with room to spare for the round ink of the head
// and the reach of its ledger lines.
TEST_F (MarkClearanceScenariosTest, MarksUnderBeamsTenutosTiesAndLowNotesKeepClear)
{
    CheckMarksOnPage (MarksUnderNotes(), "scenario-marks-under-notes.png", 4 + 4);
}

// A song of two verses under a p, a crescendo to an mf and a "rit." with
// dashes (real-file-cases), brought in through File > Import: the verses go
// down below every mark under the staff, and neither the "rit." nor its
// dashes print through a syllable (at 100 % the verse went down for the
// dynamics onto the "rit." that stood just under it). The band is kept beside the
// program as scenario-marks-over-lyrics.png.
TEST_F (MarkClearanceScenariosTest, MarksUnderTheStaffStandClearOfTheVerses)
{
    const juce::File file = TestEnvironment::DataFolder ("interchange").getChildFile ("real-file-cases/marks-over-lyrics.musicxml");
    CheckMarksOnPage (file.loadFileAsString(), "scenario-marks-over-lyrics.png", 2 + 1 + 1 + 2 * 11, kActualSize);
}

// Suite file 31a through File > Import: on the system of measure 9 the
// dashes of no words run over the first verse's "dash - es" at the page's
// actual size; the verse goes down below them.
TEST_F (MarkClearanceScenariosTest, DashesOfNoWordsStandClearOfTheVerse)
{
    const juce::File file = TestEnvironment::DataFolder ("interchange").getChildFile ("musicxml-suite/31a-Directions.xml");
    ImportAtZoom (file.loadFileAsString(), kActualSize);
    ASSERT_FALSE (HasFailure());
    CheckMarksOfSystem ("scenario-suite-31a-dashes.png", 10, Score()->GetBar (8)->m_lineIndex);
}

// Octave lines and pedal marks brought in through File > Import: the case
// file's 8vb over notes on ledger lines under the staff, 8va under notes
// on ledger lines over it, a pedal line that names no side under low
// notes and one placed below under stems-down half notes; then the suite's
// directions file, whose 8vb (measure 10) and pedal line (measure 11) name
// no side, over C4s with a verse under them. Each line stands on its side
// of the staff clear of every note and syllable (the 8vb's sign stood on
// the note heads and the pedal's bracket over the staff). The bands are
// kept beside the program as scenario-octave-lines-and-pedals.png and
// scenario-suite-31a-octave-and-pedal.png.
TEST_F (MarkClearanceScenariosTest, OctaveLinesAndPedalsStandClearOfTheNotes)
{
    const juce::File cases = TestEnvironment::DataFolder ("interchange").getChildFile ("real-file-cases/octave-lines-and-pedals-by-the-notes.musicxml");
    CheckMarksOnPage (cases.loadFileAsString(), "scenario-octave-lines-and-pedals.png", 2 + 2, kActualSize);
    const juce::File suite = TestEnvironment::DataFolder ("interchange").getChildFile ("musicxml-suite/31a-Directions.xml");
    ImportAtZoom (suite.loadFileAsString(), kActualSize);
    ASSERT_FALSE (HasFailure());
    const int system = Score()->GetBar (9)->m_lineIndex;
    ASSERT_EQ (Score()->GetBar (10)->m_lineIndex, system) << "measures 10 and 11 on one system";
    CheckMarksOfSystem ("scenario-suite-31a-octave-and-pedal.png", 2, system);
}
