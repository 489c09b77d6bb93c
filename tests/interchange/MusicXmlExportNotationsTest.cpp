// The MusicXML export's notations and lyrics: tuplets, ties over bar lines,
// ornaments, articulations, arpeggios, syllables and extenders.

#include "model/items/CTrkBar.h"
#include "model/score/CScore.h"
#include "notation/CRawHead.h"
#include "notation/TNoteMark.h"
#include "items/CTieType.h"
#include "support/MusicXmlExportFixture.h"

namespace
{
    using MusicXmlExportNotationsTest = MusicXmlExportFixture::Test;
    using MusicXmlExportFixture::ChildTags;
    using MusicXmlExportFixture::Children;
    using MusicXmlExportFixture::Descendants;
    using MusicXmlExportFixture::PartMeasure;
    using MusicXmlExportFixture::SchemaErrors;
    using MusicXmlExportFixture::TextAt;

    // Twelve divisions to the quarter make a 4/4 measure 48 long and keep a triplet eighth whole:
    // two eighths last 12, so each of the three lasts 4. Every duration in the tests below counts
    // in these units: whole 48, half 24, quarter 12.
    const juce::String OPENING = "<attributes><divisions>12</divisions><time><beats>4</beats><beat-type>4</beat-type></time></attributes>";

    // A note of divisions 12 with children after the type and notations.
    juce::String MarkedNote (const char* step, int duration, const char* type, const juce::String& after = {},
                             const juce::String& notations = {}, const juce::String& before = {})
    {
        // MusicXML fixes the order of a note's children, so each extra piece has its own slot: a
        // chord element goes before the pitch, while a dot, a time modification or a lyric follows
        // the type. Empty notations are left out altogether, so a plain note carries no notations
        // element.
        return "<note>" + before + "<pitch><step>" + juce::String (step) + "</step><octave>5</octave></pitch><duration>"
               + juce::String (duration) + "</duration><type>" + type + "</type>" + after
               + (notations.isEmpty() ? juce::String() : "<notations>" + notations + "</notations>") + "</note>";
    }

    // Adds a mark of a code to the first note of a track-bar.
    void AddMarkToFirstNote (CTrkBar& trkBar, int code, int hOffset, int vOffset, bool above)
    {
        // The helper returns nothing because the fatal assertion at its end can only stand in a
        // void function. The mark starts from Make's defaults and SetMark gives it its code before
        // the offsets and the side are set.
        TNoteMark mark = TNoteMark::Make();
        CRawHead::SetMark (mark, code, 0);
        mark.m_hOffset = static_cast<std::int16_t> (hOffset);
        mark.m_vOffset = static_cast<std::int16_t> (vOffset);
        // Both branches write the bit, one setting it and one clearing it, so the side doesn't
        // depend on what Make or SetMark left in the flags. The other flags stay as they are.
        mark.m_flags = static_cast<std::uint8_t> (above ? (mark.m_flags | TNoteMark::DRAW_ABOVE) : (mark.m_flags & ~TNoteMark::DRAW_ABOVE));
        // Taking the front needs at least one note in the track-bar, so a measure with a note must
        // have been imported first. The mark is added through the item list of the same track-bar
        // that holds the note.
        auto* note = static_cast<CRawHead*> (MusicXmlFixture::Items (trkBar, NOTE_OBJ).front());
        ASSERT_NE (note->AddMark (*trkBar.GetItems(), mark), nullptr);
    }
}

TEST_F (MusicXmlExportNotationsTest, ATripletWritesItsStartAndStop)
{
    const juce::String ratio = "<time-modification><actual-notes>3</actual-notes><normal-notes>2</normal-notes></time-modification>";
    // Each pass imports the measure afresh and gives the bracket the other side, so the second
    // pass can't inherit the flag of the first.
    for (const bool above : { true, false })
    {
        // Three triplet eighths of 4 make one quarter of 12, and the dotted half of 36 fills the
        // measure to 48. The tuplet's start names no placement, which leaves the side to the flag
        // set below.
        ASSERT_EQ (ImportMeasures ("<measure number=\"1\">" + OPENING
                                   + MarkedNote ("C", 4, "eighth", ratio, "<tuplet type=\"start\" bracket=\"yes\"/>")
                                   + MarkedNote ("D", 4, "eighth", ratio) + MarkedNote ("E", 4, "eighth", ratio, "<tuplet type=\"stop\"/>")
                                   + MarkedNote ("F", 36, "half", "<dot/>") + "</measure>"),
                   0);
        // The start and stop elements become a single tuplet item in the model. The size is
        // asserted before the cast below takes the first entry.
        const auto made = MusicXmlFixture::Items (*m_score->GetTrkBar (0, 0), TUPLET_OBJ);
        ASSERT_EQ (made.size(), 1u);
        auto& tuplet = static_cast<CTieType&> (*made[0]);
        // The side is written straight into the model, so the placement expected below must come
        // from this flag and not from the imported text.
        tuplet.m_spanFlags = static_cast<std::uint8_t> (above ? (tuplet.m_spanFlags | CTieType::ABOVE) : (tuplet.m_spanFlags & ~CTieType::ABOVE));
        const auto root = Export();
        ASSERT_NE (root, nullptr);
        const auto notes = Children (*PartMeasure (*root, "P1", 1), "note");
        ASSERT_EQ (notes.size(), 4u);
        // Only the first three notes carry the ratio. The fourth is the dotted half that fills the
        // measure, and it stands outside the tuplet.
        for (int i = 0; i < 3; ++i)
        {
            EXPECT_EQ (TextAt (*notes[static_cast<std::size_t> (i)], "actual-notes"), "3");
            EXPECT_EQ (TextAt (*notes[static_cast<std::size_t> (i)], "normal-notes"), "2");
        }
        // One tuplet item must come out as exactly two elements, with the start first in document
        // order. The bracket and placement are expected on the start, and both ends share the
        // number 1 that pairs them.
        const auto tuplets = Descendants (*root, "tuplet");
        ASSERT_EQ (tuplets.size(), 2u);
        EXPECT_EQ (tuplets[0]->getStringAttribute ("number"), "1");
        EXPECT_EQ (tuplets[0]->getStringAttribute ("type"), "start");
        EXPECT_EQ (tuplets[0]->getStringAttribute ("bracket"), "yes");
        EXPECT_EQ (tuplets[0]->getStringAttribute ("placement"), above ? "above" : "below");
        EXPECT_EQ (tuplets[1]->getStringAttribute ("number"), "1");
        EXPECT_EQ (tuplets[1]->getStringAttribute ("type"), "stop");
        // The third note holds one of the two tuplet elements, which leaves the other on an
        // earlier note.
        EXPECT_EQ (Descendants (*notes[2], "tuplet").size(), 1u);
        EXPECT_EQ (SchemaErrors (ExportText()), juce::String());
    }
}

TEST_F (MusicXmlExportNotationsTest, AWholeNoteTiedOverThreeMeasures)
{
    const juce::String start = "<tie type=\"start\"/>";
    const juce::String stop = "<tie type=\"stop\"/>";
    // A tie is written twice in MusicXML: tie elements for the sound come before the type, and
    // tied elements for the drawn curve stand in the notations. The lambda takes both texts
    // because each measure needs its own pair.
    const auto whole = [] (const juce::String& ties, const juce::String& tied)
    {
        return "<note><pitch><step>G</step><octave>4</octave></pitch><duration>48</duration>" + ties + "<type>whole</type><notations>"
               + tied + "</notations></note>";
    };
    // The middle note ends one tie and begins the next, so it carries a stop and a start in both
    // forms. The outer notes have one end each.
    const auto root = RoundMeasures ("<measure number=\"1\">" + OPENING + whole (start, "<tied type=\"start\"/>") + "</measure>"
                                     + "<measure number=\"2\">" + whole (stop + start, "<tied type=\"stop\"/><tied type=\"start\"/>")
                                     + "</measure><measure number=\"3\">" + whole (stop, "<tied type=\"stop\"/>") + "</measure>");
    ASSERT_NE (root, nullptr);
    juce::StringArray perMeasure;
    for (int m = 1; m <= 3; ++m)
    {
        // Measures are looked up by their number, counted from 1. Each holds a single whole note,
        // so the front note is the one to read.
        auto* note = Children (*PartMeasure (*root, "P1", m), "note").front();
        // The prefixes keep the two forms apart in the joined text, so a note with its tie but
        // without its tied can't pass for a complete one.
        juce::StringArray ties;
        for (auto* tie : Children (*note, "tie"))
            ties.add ("tie-" + tie->getStringAttribute ("type"));
        for (auto* tied : Descendants (*note, "tied"))
            ties.add ("tied-" + tied->getStringAttribute ("type"));
        perMeasure.add (ties.joinIntoString (","));
    }
    // The middle measure was imported with its stops before its starts, but the export writes the
    // starts first. The comparison fixes that order as well as the presence of all four elements.
    EXPECT_EQ (perMeasure.joinIntoString (" | "),
               "tie-start,tied-start | tie-start,tie-stop,tied-start,tied-stop | tie-stop,tied-stop");
    EXPECT_EQ (SchemaErrors (ExportText()), juce::String());
}

TEST_F (MusicXmlExportNotationsTest, MarksBecomeOrnamentsAndArticulations)
{
    // One row is one mark put on a whole note. A code that stands for two signs, such as 17 or 20,
    // expects two elements joined by a semicolon, and an empty text means that nothing is written.
    struct TCase
    {
        int code;
        int hOffset;
        int vOffset;
        bool above;
        const char* expected;   // parent/element[text] default-x default-y placement
    };
    // The offsets are scaled on the way out by 7.5 model units to one written unit: -150 becomes a
    // default-y of -20 and 75 becomes a default-x of 10.
    const TCase cases[] = {
        { 4, 0, -150, true, "ornaments/mordent 0 -20 above" },
        { 0, 0, 0, true, "ornaments/trill-mark 0 0 above" },
        { 3, 75, 0, false, "ornaments/inverted-mordent 10 0 below" },
        { 5, 0, 0, true, "ornaments/inverted-mordent[long] 0 0 above" },
        { 6, 0, 0, true, "ornaments/turn 0 0 above" },
        { 13, 0, 0, true, "notations/accidental-mark=flat 0 0 above" },
        { 15, 0, 0, true, "notations/accidental-mark=natural 0 0 above" },
        { 34, 0, 0, false, "ornaments/tremolo=3 0 0 below" },
        { 16, 0, 0, true, "articulations/accent 0 0 above" },
        { 17, 0, 0, true, "articulations/accent 0 0 above;articulations/staccato 0 0 above" },
        { 24, 0, 0, false, "articulations/staccatissimo 0 0 below" },
        { 26, 0, 0, false, "articulations/tenuto 0 0 below" },
        { 43, 0, 0, true, "articulations/breath-mark 0 0 above" },
        { 145, 0, 0, true, "articulations/falloff 0 0 above" },
        // The marcato and its kinds are strong accents; a mark with no
        // element writes nothing.
        { 19, 0, 0, true, "articulations/strong-accent 0 0 above" },
        { 20, 0, 0, false, "articulations/strong-accent 0 0 below;articulations/staccato 0 0 below" },
        { 18, 0, 0, true, "articulations/accent 0 0 above" },
        { 27, 0, 0, true, "" },
    };
    for (const TCase& c : cases)
    {
        // A new import for each row gives a note without marks, so the marks of earlier rows can't
        // add to the result.
        ASSERT_EQ (ImportMeasures ("<measure number=\"1\">" + OPENING + MarkedNote ("C", 48, "whole") + "</measure>"), 0);
        AddMarkToFirstNote (*m_score->GetTrkBar (0, 0), c.code, c.hOffset, c.vOffset, c.above);
        const auto root = Export();
        auto* note = Descendants (*root, "note").front();
        juce::StringArray got;
        for (const char* group : { "ornaments", "articulations", "notations" })
            for (auto* parent : Descendants (*note, group))
                for (auto* mark : parent->getChildIterator())
                {
                    // The children of notations include the ornaments and articulations containers
                    // themselves, which have their own turn in the loop. Without this test a
                    // mordent would also add an entry for its container.
                    if (juce::String (group) == "notations" && ! mark->hasTagName ("accidental-mark"))
                        continue;
                    juce::String text = juce::String (group) + "/" + mark->getTagName();
                    // Only the presence of the attribute is shown, so the long form of the
                    // inverted mordent (code 5) differs from the short one (code 3) without fixing
                    // the attribute's value.
                    if (mark->hasAttribute ("long"))
                        text << "[long]";
                    // Some elements say what they mean in their text, like the 3 of a tremolo or
                    // the flat of an accidental mark. Empty elements such as a turn get no equals
                    // sign.
                    if (mark->getAllSubText().isNotEmpty())
                        text << "=" << mark->getAllSubText();
                    // A missing attribute reads as an empty string and would leave a gap in the
                    // text. Rows that expect "0 0" therefore demand that zero offsets are written
                    // out too.
                    got.add (text + " " + mark->getStringAttribute ("default-x") + " " + mark->getStringAttribute ("default-y") + " "
                             + mark->getStringAttribute ("placement"));
                }
        EXPECT_EQ (got.joinIntoString (";"), c.expected) << c.code;
        // A mark the export does not know leaves no empty element behind.
        if (juce::String (c.expected).isEmpty())
        {
            // The imported note has no other notation, so even an empty notations element here
            // could only come from the mark.
            EXPECT_EQ (note->getChildByName ("notations"), nullptr);
        }
        EXPECT_EQ (SchemaErrors (ExportText()), juce::String()) << c.code;
    }
}

TEST_F (MusicXmlExportNotationsTest, AnArpeggioReachesEveryHeadOfTheChord)
{
    const juce::String arpeggio = "<arpeggiate/>";
    // The second and third heads carry a chord element, so they sound with the first and the
    // measure still lasts 48, not 144.
    const auto root = RoundMeasures ("<measure number=\"1\">" + OPENING + MarkedNote ("C", 48, "whole", {}, arpeggio)
                                     + MarkedNote ("E", 48, "whole", {}, arpeggio, "<chord/>") + MarkedNote ("G", 48, "whole", {}, arpeggio, "<chord/>")
                                     + "</measure>");
    ASSERT_NE (root, nullptr);
    const auto notes = Children (*PartMeasure (*root, "P1", 1), "note");
    ASSERT_EQ (notes.size(), 3u);
    // Each head must have exactly one arpeggiate: none may be missing from the upper heads, and
    // none may be doubled by the three that came in.
    for (auto* note : notes)
        EXPECT_EQ (Descendants (*note, "arpeggiate").size(), 1u);
    EXPECT_EQ (SchemaErrors (ExportText()), juce::String());
}

TEST_F (MusicXmlExportNotationsTest, SyllablesAndExtenders)
{
    // The number is the verse, 1 unless given. The extend element is written without a type, so
    // the start and stop types read later are the export's own work.
    const auto lyric = [] (const char* syllabic, const char* text, bool extend = false, int number = 1)
    {
        return "<lyric number=\"" + juce::String (number) + "\"><syllabic>" + juce::String (syllabic) + "</syllabic><text>" + text
               + "</text>" + (extend ? "<extend/>" : "") + "</lyric>";
    };
    // The lyrics travel in the slot after the type. The first note has a second verse, and the
    // extended syllable ends measure 1, so its line must run across the bar line over G and A,
    // which have no syllables, up to the next syllable on B.
    const auto root = RoundMeasures ("<measure number=\"1\">" + OPENING + MarkedNote ("C", 12, "quarter", lyric ("begin", "Hal") + lyric ("single", "Two", false, 2))
                                     + MarkedNote ("D", 12, "quarter", lyric ("middle", "le"))
                                     + MarkedNote ("E", 12, "quarter", lyric ("end", "lu"))
                                     + MarkedNote ("F", 12, "quarter", lyric ("single", "jah", true)) + "</measure>"
                                     + "<measure number=\"2\">" + MarkedNote ("G", 12, "quarter") + MarkedNote ("A", 12, "quarter")
                                     + MarkedNote ("B", 24, "half", lyric ("single", "Amen")) + "</measure>");
    ASSERT_NE (root, nullptr);
    juce::StringArray got;
    for (int m = 1; m <= 2; ++m)
        for (auto* note : Children (*PartMeasure (*root, "P1", m), "note"))
        {
            juce::StringArray lyrics;
            // A note without lyrics still adds an empty entry, so the seven notes keep their
            // places in the joined text and a lyric on the wrong note shows up.
            for (auto* l : Children (*note, "lyric"))
            {
                juce::String text = l->getStringAttribute ("number") + ":" + TextAt (*l, "syllabic") + "/" + TextAt (*l, "text");
                if (auto* extend = l->getChildByName ("extend"))
                    text << "+extend-" << extend->getStringAttribute ("type");
                if (l->hasAttribute ("justify"))
                    text << "@" << l->getStringAttribute ("justify");
                lyrics.add (text);
            }
            got.add (lyrics.joinIntoString (","));
        }
    // The extender starts on its own syllable, and both notes under it get a stop with neither
    // syllabic nor text, which reads as "1:/+extend-stop". The syllable with the extender is
    // justified left and the others are centred.
    EXPECT_EQ (got.joinIntoString (" | "), "1:begin/Hal@center,2:single/Two@center | 1:middle/le@center | 1:end/lu@center | "
                                           "1:single/jah+extend-start@left | 1:/+extend-stop | 1:/+extend-stop | 1:single/Amen@center");
    EXPECT_EQ (SchemaErrors (ExportText()), juce::String());
}
