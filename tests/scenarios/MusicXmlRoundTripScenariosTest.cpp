// A score's own MusicXML read back in the running program: a score with
// lyrics under the staff, a hairpin, accents (on a lone note, a chord, a
// beamed note, a triplet note, a marcato) and a tie is written with File >
// Export MusicXML and brought in again with File > Import; the second
// score holds the same items: the syllables on their lines below the
// staff, the hairpin over the same notes, every accent, the tie joined;
// the crescendo, the piano and the words written below the staff come back
// below it, the words above it above.
// A file of the public MusicXML suite goes through the same round trip, and
// a lead sheet's chord symbols come back with their degrees and beats.
// Words hairpins ("cresc." with dashes) come back as their words.

#include "app/CommandIds.h"
#include "commands/OpenScores.h"
#include "items/CDynamic.h"
#include "items/CExpression.h"
#include "items/CGuitarFrame.h"
#include "items/CHairpin.h"
#include "items/CLyric.h"
#include "items/COttava.h"
#include "items/CText.h"
#include "model/items/CItemArray.h"
#include "model/items/CTrkBar.h"
#include "model/items/HeadFields.h"
#include "model/score/CBar.h"
#include "model/score/CLine.h"
#include "model/score/CScore.h"
#include "model/score/CStaff.h"
#include "notation/CRawHead.h"
#include "notation/CRawNote.h"
#include "notation/TNoteMark.h"
#include "support/MusicXmlExportFixture.h"
#include "support/ProgramFixture.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
    class MusicXmlRoundTripScenariosTest : public ProgramFixture
    {
    protected:
        // One part in E flat, 6/8, of three measures: an accented C5 tied
        // into the next measure under a crescendo, an accented chord, three
        // beamed eighths with an accent on the middle one, a triplet with an
        // accent on its first note and a marcato; one verse of lyrics below.
        static juce::String Document()
        {
            // A note: its step (E, A and B flat, as the key has them),
            // octave, duration in sixths of a quarter, type; what it holds:
            // "chord", "dot", "triplet", "tie-start", "tie-stop"; its
            // notations and syllable.
            const auto note = [] (const char* step, int octave, int duration, const char* type, const juce::String& holds,
                                  juce::String notations, const char* syllable) {
                const juce::String s (step);
                const bool flat = s == "E" || s == "A" || s == "B";
                juce::String text = "<note>";
                if (holds.contains ("chord"))
                    text << "<chord/>";
                text << "<pitch><step>" << s << "</step>" << (flat ? "<alter>-1</alter>" : "") << "<octave>" << octave
                     << "</octave></pitch><duration>" << duration << "</duration>";
                if (holds.contains ("tie-stop"))
                    text << "<tie type=\"stop\"/>";
                if (holds.contains ("tie-start"))
                    text << "<tie type=\"start\"/>";
                text << "<voice>1</voice><type>" << type << "</type>";
                if (holds.contains ("dot"))
                    text << "<dot/>";
                if (holds.contains ("triplet"))
                    text << "<time-modification><actual-notes>3</actual-notes><normal-notes>2</normal-notes></time-modification>";
                if (holds.contains ("tie-stop"))
                    notations = "<tied type=\"stop\"/>" + notations;
                if (holds.contains ("tie-start"))
                    notations = "<tied type=\"start\"/>" + notations;
                if (notations.isNotEmpty())
                    text << "<notations>" << notations << "</notations>";
                if (syllable != nullptr)
                    text << "<lyric number=\"1\" default-y=\"-80\"><syllabic>single</syllabic><text>" << syllable << "</text></lyric>";
                return text + "</note>";
            };
            const juce::String accent = "<articulations><accent placement=\"above\"/></articulations>";
            const juce::String m1 = "<attributes><divisions>6</divisions><key><fifths>-3</fifths></key><time><beats>6</beats><beat-type>8</beat-type></time>"
                                    "<clef><sign>G</sign><line>2</line></clef></attributes>"
                                    "<direction placement=\"above\"><direction-type><words>dolce</words></direction-type></direction>"
                                    "<direction placement=\"below\"><direction-type><dynamics><p/></dynamics></direction-type></direction>"
                                    "<direction placement=\"below\"><direction-type><wedge type=\"crescendo\"/></direction-type></direction>"
                                  + note ("C", 5, 9, "quarter", "dot", accent, "Sing")
                                  + note ("C", 5, 9, "quarter", "dot tie-start", {}, "a");
            const juce::String m2 = note ("C", 5, 9, "quarter", "dot tie-stop", {}, nullptr)
                                  + "<direction placement=\"below\"><direction-type><wedge type=\"stop\"/></direction-type></direction>"
                                  + "<direction placement=\"below\"><direction-type><words>poco</words></direction-type></direction>"
                                  + note ("E", 5, 9, "quarter", "dot", accent, "song")
                                  + note ("G", 5, 9, "quarter", "chord dot", {}, nullptr);
            const juce::String m3 = note ("D", 5, 3, "eighth", {}, {}, "of")
                                  + note ("E", 5, 3, "eighth", {}, accent, "the")
                                  + note ("F", 5, 3, "eighth", {}, {}, "morn")
                                  + note ("G", 5, 2, "eighth", "triplet", "<tuplet type=\"start\"/>" + accent, "ing")
                                  + note ("A", 5, 2, "eighth", "triplet", {}, nullptr)
                                  + note ("B", 5, 2, "eighth", "triplet",
                                          "<tuplet type=\"stop\"/><articulations><strong-accent placement=\"above\" type=\"up\"/></articulations>", nullptr);
            return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><score-partwise version=\"3.1\"><part-list><score-part id=\"P1\">"
                   "<part-name>Voice</part-name></score-part></part-list><part id=\"P1\"><measure number=\"1\">"
                   + m1 + "</measure><measure number=\"2\">" + m2 + "</measure><measure number=\"3\">" + m3
                   + "</measure></part></score-partwise>";
        }

        // What the shown score holds that a round trip must keep, one line
        // per item of the first track: notes ("note 0:0 72 out m16"), lyrics
        // ("lyric 0:0 Sing below"), hairpins ("hairpin 0:0 cresc to 1:0
        // below"), dynamics and words with the side of the staff they are
        // drawn on.
        static juce::StringArray Inventory()
        {
            juce::StringArray lines;
            CScore& score = *Score();
            for (int m = 0; m < score.GetNumBars(); ++m)
            {
                CTrkBar& trkBar = *score.GetTrkBar (0, m);
                const CBar& bar = *score.GetBar (m);
                const CStaff* staff = score.GetLine (bar.m_lineIndex)->GetStaff (0);
                // The side of the staff's middle line the item is drawn on.
                const auto side = [&trkBar, staff] (const CBarItem& item) {
                    trkBar.LinkChain();
                    juce::Rectangle<int> box;
                    item.GetBounds (box);
                    return juce::String (box.getCentreY() < staff->GetTop (item.GetStaff()) ? " above" : " below");
                };
                for (CBarItem* item : trkBar.GetItems()->GetLiveRecords())
                {
                    const juce::String at = juce::String (m) + ":" + juce::String (item->m_clock);
                    if (item->m_type == NOTE_OBJ)
                    {
                        const auto& note = static_cast<const CRawNote&> (*item);
                        juce::String line = "note " + at;
                        for (int h = 0; h < note.m_numParts; ++h)
                        {
                            const THeadPart& part = *note.GetPart (h);
                            line << " " << part.m_pitch;
                            if ((part.m_links & THeadPart::TIE_IN) != 0)
                                line << " in";
                            if ((part.m_links & THeadPart::TIE_OUT) != 0)
                                line << " out";
                        }
                        for (int k = 0; k < note.GetNumMarks(); ++k)
                            line << " m" << note.GetMark (k)->m_code;
                        lines.add (line);
                    }
                    else if (item->m_type == LYRIC_OBJ)
                    {
                        const auto& lyric = static_cast<const CLyric&> (*item);
                        const int offset = staff->m_lyricOffsets[lyric.GetVerseRow()];
                        lines.add ("lyric " + at + " " + lyric.GetText() + (offset > 0 ? " below" : " above"));
                    }
                    else if (item->m_type == HAIRPIN_OBJ)
                    {
                        const auto& hairpin = static_cast<const CHairpin&> (*item);
                        const int endClock = score.GetBar (m + hairpin.m_endBar)->PosToClock (hairpin.m_endSlot);
                        lines.add ("hairpin " + at + (hairpin.m_hairpinType == CHairpin::CRESCENDO ? " cresc" : " dim") + " to "
                                   + juce::String (m + hairpin.m_endBar) + ":" + juce::String (endClock) + side (hairpin));
                    }
                    else if (item->m_type == DYNAMIC_OBJ)
                        lines.add ("dynamic " + at + " " + juce::String (static_cast<const CDynamic&> (*item).m_index) + side (*item));
                    else if (item->m_type == TEXT_OBJ)
                        lines.add ("words " + at + " " + static_cast<const CText&> (*item).GetText() + side (*item));
                }
            }
            return lines;
        }

        // File > Import of a file; true when a new score shows.
        bool Import (const juce::File& file)
        {
            const int before = gOpenScores.GetOpenScoreCount();
            AnswerFileChooser (file);
            return Perform (CMD_IMPORT) && RunLoopUntil ([before] { return gOpenScores.GetOpenScoreCount() == before + 1; });
        }

        // File > Export MusicXML of the shown score to a file.
        bool Export (const juce::File& file)
        {
            AnswerFileChooser (file);
            return Perform (CMD_EXPORT_MUSICXML) && file.existsAsFile();
        }
    };
}

TEST_F (MusicXmlRoundTripScenariosTest, LyricsHairpinAccentsAndTieComeBackAsTheyWere)
{
    const auto source = m_root.getChildFile ("Song.xml");
    ASSERT_TRUE (source.replaceWithText (Document()));
    ASSERT_TRUE (Import (source));
    juce::StringArray first = Inventory();
    // Items of one clock may come back in another order in the measure.
    first.sort (false);
    // The document's own items, read as they stand.
    EXPECT_TRUE (first.contains ("lyric 0:0 Sing below")) << first.joinIntoString ("\n");
    EXPECT_TRUE (first.contains ("note 1:0 72 in")) << first.joinIntoString ("\n");
    EXPECT_TRUE (first.contains ("hairpin 0:0 cresc to 1:720 below")) << first.joinIntoString ("\n");
    EXPECT_TRUE (first.contains ("words 0:0 dolce above")) << first.joinIntoString ("\n");
    EXPECT_TRUE (first.contains ("words 1:720 poco below")) << first.joinIntoString ("\n");

    const auto exported = m_root.getChildFile ("Song export.xml");
    ASSERT_TRUE (Export (exported));
    EXPECT_EQ (MusicXmlExportFixture::SchemaErrors (exported.loadFileAsString()), "");
    ASSERT_TRUE (Import (exported));
    juce::StringArray second = Inventory();
    second.sort (false);
    EXPECT_EQ (second.joinIntoString ("\n"), first.joinIntoString ("\n"));
    TestEnvironment::WritePictureBesideProgram (Screenshot(), "scenario-musicxml-round-trip.png");
}

// The lead sheet of chord symbols (real-file-cases) through File > Import,
// File > Export MusicXML and File > Import again: the second score names
// every chord as the first, C7 #11b13, F7 b13 and D7 omit5 with their
// degrees, B♭7 at the third beat of its whole note, not after it, and the
// kinds the export writes without a text (E♭maj7, not the chord library's
// E♭ of the bare root's name).
TEST_F (MusicXmlRoundTripScenariosTest, ChordSymbolsComeBackWithTheirDegrees)
{
    const auto source = m_root.getChildFile ("Lead Sheet.musicxml");
    ASSERT_TRUE (TestEnvironment::DataFolder ("interchange").getChildFile ("real-file-cases/lead-sheet-chord-symbols.musicxml").copyFileTo (source));
    const auto symbols = [] {
        juce::StringArray names;
        CScore& score = *Score();
        for (int b = 0; b < score.GetNumBars(); ++b)
            if (CItemArray* items = score.GetTrkBar (0, b)->GetItems())
                for (CBarItem* item : items->GetLiveRecords())
                    if (item->m_type == GUITARFRAME_OBJ)
                        names.add (juce::String (b + 1) + "@" + juce::String (item->GetClock()) + " " + static_cast<CGuitarFrame*> (item)->BuildChordName());
        return names.joinIntoString (" | ");
    };
    ASSERT_TRUE (Import (source));
    const juce::String first = symbols();
    EXPECT_TRUE (first.contains ("1@960 Bb7") && first.contains ("C7 #11b13")) << first;
    const auto exported = m_root.getChildFile ("Lead Sheet export.xml");
    ASSERT_TRUE (Export (exported));
    ASSERT_TRUE (Import (exported));
    EXPECT_EQ (symbols(), first);
}

// A cello's words with dashes (real-file-cases) and a piano's octave shifts
// of both kinds and sizes through File > Import, File > Export MusicXML and
// File > Import again: "rit.", "poco a poco accel." and the dashes of no
// words come back as the same dashed lines from the same place to the same
// stop, and each 8va, 8vb, 15ma and 15mb as itself.
TEST_F (MusicXmlRoundTripScenariosTest, DashedWordsAndOctaveShiftsComeBackAsTheyWere)
{
    const auto lines = [] {
        juce::StringArray found;
        CScore& score = *Score();
        for (int b = 0; b < score.GetNumBars(); ++b)
            if (CItemArray* items = score.GetTrkBar (0, b)->GetItems())
                for (CBarItem* item : items->GetLiveRecords())
                {
                    const juce::String at = juce::String (b + 1) + "@" + juce::String (item->GetClock()) + " ";
                    if (item->m_type == EXPRESSION_OBJ && static_cast<CExpression*> (item)->GetLineType() == CExpression::LINE_DASHED)
                    {
                        const auto& line = static_cast<const CExpression&> (*item);
                        found.add (at + "\"" + line.GetText() + "\" to " + juce::String (line.m_endBar) + ":" + juce::String (line.m_endSlot));
                    }
                    else if (item->m_type == OTTAVA_OBJ)
                        found.add (at + "ottava " + juce::String (static_cast<const COttava&> (*item).GetOttavaType()));
                }
        return found.joinIntoString (" | ");
    };
    for (const juce::String name : { "words-with-dashed-lines", "octave-shifts-both-ways" })
    {
        SCOPED_TRACE (name);
        const auto source = m_root.getChildFile (name + ".musicxml");
        ASSERT_TRUE (TestEnvironment::DataFolder ("interchange").getChildFile ("real-file-cases/" + name + ".musicxml").copyFileTo (source));
        ASSERT_TRUE (Import (source));
        const juce::String first = lines();
        EXPECT_TRUE (first.contains ("1@480 \"rit.\" to 1:") || first.contains ("ottava 3")) << first;
        const auto exported = m_root.getChildFile (name + " export.xml");
        ASSERT_TRUE (Export (exported));
        EXPECT_EQ (MusicXmlExportFixture::SchemaErrors (exported.loadFileAsString()), "");
        ASSERT_TRUE (Import (exported));
        EXPECT_EQ (lines(), first);
    }
}

// A flute's "cresc." and "dim." with dashes (real-file-cases), one to an f
// in the next measure, beside plain wedges and a "cresc." of no dashes,
// and a cello's "morendo" and "smorz." with dashes and a "decresc." of
// none, through File > Import, File > Export MusicXML and File > Import
// again: each words hairpin comes back as its words with its dashes to the
// same stop, getting louder or softer as it did (the export wrote a wedge
// and the words were lost; "morendo" and "smorz." came in as lines of
// words that play nothing, "decresc." as a crescendo), each wedge as a
// wedge. The pages read back are kept beside the program as
// scenario-hairpin-words-round-trip.png and scenario-dying-away-words.png.
TEST_F (MusicXmlRoundTripScenariosTest, WordsHairpinsComeBackAsTheirWordsWithDashes)
{
    const auto hairpins = [] {
        juce::StringArray found;
        CScore& score = *Score();
        for (int b = 0; b < score.GetNumBars(); ++b)
            if (CItemArray* items = score.GetTrkBar (0, b)->GetItems())
                for (CBarItem* item : items->GetLiveRecords())
                {
                    const juce::String at = juce::String (b + 1) + "@" + juce::String (item->GetClock()) + " ";
                    if (item->m_type == HAIRPIN_OBJ)
                    {
                        const auto& hairpin = static_cast<const CHairpin&> (*item);
                        found.add (at + (hairpin.IsDecrescendo() ? "dim " : "cresc ")
                                   + (hairpin.IsText() ? "\"" + hairpin.GetText() + "\"" : juce::String ("wedge")) + " to "
                                   + juce::String (hairpin.m_endBar) + ":" + juce::String (hairpin.m_endSlot));
                    }
                    else if (item->m_type == DYNAMIC_OBJ)
                        found.add (at + "dynamic " + juce::String (static_cast<const CDynamic&> (*item).m_index));
                }
        return found.joinIntoString (" | ");
    };
    const struct
    {
        const char* file;
        const char* picture;
        std::vector<const char*> read;
    } cases[] = {
        { "hairpin-words-round-trip", "scenario-hairpin-words-round-trip.png",
          { "1@480 cresc \"cresc.\" to 1:", "3@0 dim \"dim.\" to 1:", "5@0 cresc wedge", "6@0 cresc \"cresc.\"" } },
        { "dying-away-words", "scenario-dying-away-words.png", { "1@480 dim \"morendo\" to 1:", "3@0 dim \"smorz.\" to 1:", "5@0 dim \"decresc.\"" } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.file);
        const auto source = m_root.getChildFile (juce::String (c.file) + ".musicxml");
        ASSERT_TRUE (TestEnvironment::DataFolder ("interchange").getChildFile ("real-file-cases/" + juce::String (c.file) + ".musicxml").copyFileTo (source));
        ASSERT_TRUE (Import (source));
        const juce::String first = hairpins();
        for (const char* read : c.read)
            EXPECT_TRUE (first.contains (read)) << read << " in " << first;
        const auto exported = m_root.getChildFile (juce::String (c.file) + " export.xml");
        ASSERT_TRUE (Export (exported));
        EXPECT_EQ (MusicXmlExportFixture::SchemaErrors (exported.loadFileAsString()), "");
        ASSERT_TRUE (Import (exported));
        EXPECT_EQ (hairpins(), first);
        ASSERT_NE (PaintedPagePane (0), nullptr);
        TestEnvironment::WritePictureBesideProgram (PagePicture (0), c.picture);
    }
}
