// The MusicXML export's part list and the attributes of its measures: part
// and instrument ids, MIDI settings, keys with their cancels, times, staves,
// clefs, tablature tunings and staff sizes.

#include "model/items/CTrack.h"
#include "model/items/CTrackNames.h"
#include "model/items/CTrkBar.h"
#include "model/score/CScore.h"
#include "notation/CKeySig.h"
#include "support/MusicXmlExportFixture.h"

namespace
{
    using MusicXmlExportPartsTest = MusicXmlExportFixture::Test;
    using MusicXmlExportFixture::ChildTags;
    using MusicXmlExportFixture::Children;
    using MusicXmlExportFixture::Descendants;
    using MusicXmlExportFixture::PartMeasure;
    using MusicXmlExportFixture::SchemaErrors;
    using MusicXmlExportFixture::TextAt;

    // A measure of divisions 1 with attributes and a whole note (or rest) per staff.
    juce::String PartsBar (int number, const juce::String& attributes, int staves = 1)
    {
        // With one division to the quarter, a whole note lasts 4. The first staff takes C5 in
        // voice 1 and the second C3 in voice 5, so the two staves share no voice.
        juce::String notes;
        for (int s = 1; s <= staves; ++s)
        {
            // The backup returns to the start of the measure. Without it the second staff's note
            // would begin at 4, where the first one ends.
            if (s > 1)
                notes << "<backup><duration>4</duration></backup>";
            // The staff element appears only when there is more than one staff, so single-staff
            // measures stay free of staff numbers.
            notes << "<note><pitch><step>C</step><octave>" << juce::String (s == 1 ? 5 : 3)
                  << "</octave></pitch><duration>4</duration><voice>" << juce::String (s == 1 ? 1 : 5)
                  << "</voice><type>whole</type>" << (staves > 1 ? "<staff>" + juce::String (s) + "</staff>" : juce::String())
                  << "</note>";
        }
        // Empty attributes leave the element out, which makes a measure that changes nothing.
        return "<measure number=\"" + juce::String (number) + "\">"
               + (attributes.isEmpty() ? juce::String() : "<attributes>" + attributes + "</attributes>") + notes + "</measure>";
    }

    // Only a part's first measure needs these, since divisions and time stay in force until
    // changed. Tests append their keys, clefs and staves to this text.
    const juce::String FIRST = "<divisions>1</divisions><time><beats>4</beats><beat-type>4</beat-type></time>";

    juce::String ScorePart (int n)
    {
        // The id must equal that of the part element which holds the music, because MusicXML joins
        // the two by it.
        return "<score-part id=\"P" + juce::String (n) + "\"><part-name>Part " + juce::String (n) + "</part-name></score-part>";
    }
}

TEST_F (MusicXmlExportPartsTest, EveryTrackIsAPartInTrackOrder)
{
    juce::String parts;
    for (int n = 1; n <= 3; ++n)
        parts << "<part id=\"P" << juce::String (n) << "\">" << PartsBar (1, FIRST) << "</part>";
    ASSERT_EQ (ImportParts (ScorePart (1) + ScorePart (2) + ScorePart (3), parts), 0);
    // The name is cleared in the model after the import, so the export meets a track without one.
    // Index 1 is the second part, P2.
    CTrackNames::SetName (*m_score->GetTrack (1), {});
    const auto root = Export();
    juce::StringArray listed, written, instruments;
    for (auto* part : Children (*root->getChildByName ("part-list"), "score-part"))
    {
        listed.add (part->getStringAttribute ("id"));
        // The MIDI settings refer to the instrument by its id, so the two must agree within each
        // part. Reading them as a pair, such as "P1-I1/P1-I1", shows a mismatch at once.
        instruments.add (part->getChildByName ("score-instrument")->getStringAttribute ("id") + "/"
                         + part->getChildByName ("midi-instrument")->getStringAttribute ("id"));
        // The schema fixes this order of children, so the tags are compared as a sequence and not
        // as a set.
        EXPECT_EQ (ChildTags (*part), "part-name score-instrument midi-instrument");
    }
    for (auto* part : Children (*root, "part"))
        written.add (part->getStringAttribute ("id"));
    EXPECT_EQ (listed.joinIntoString (","), "P1,P2,P3");
    EXPECT_EQ (written.joinIntoString (","), "P1,P2,P3");
    EXPECT_EQ (instruments.joinIntoString (","), "P1-I1/P1-I1,P2-I1/P2-I1,P3-I1/P3-I1");
    // A track without a name writes the name the program shows for it.
    auto* second = Children (*root->getChildByName ("part-list"), "score-part")[1];
    // The expected name comes from the same call that supplies the shown name. The check of its
    // beginning makes sure it isn't empty, or two empty names would compare as equal.
    const juce::String shown = CTrackNames::GetName (*m_score->GetTrack (1), false);
    EXPECT_TRUE (shown.startsWith ("Track "));
    EXPECT_EQ (TextAt (*second, "part-name"), shown);
    EXPECT_EQ (TextAt (*second, "instrument-name"), shown);
}

TEST_F (MusicXmlExportPartsTest, MidiSettingsComeFromTheFirstVoice)
{
    // Channel and program count from 0 in the track and from 1 in MusicXML. Volume becomes a
    // percentage of 127 with the fraction dropped, so 100 gives 78. Pan is (pan - 64) * 90 / 64,
    // also cut toward zero: 96 gives 45, and 127 gives 88 because the upper half has only 63
    // steps.
    struct TCase
    {
        int channel;
        int program;
        int volume;
        int pan;
        const char* expected;   // channel, program, volume or "-", pan
    };
    // The track keeps pan as a controller value with 64 in the middle;
    // MusicXML counts degrees from the middle.
    const TCase cases[] = {
        { 9, 0, 127, 64, "10 1 100 0" },
        { 0, 40, 100, 0, "1 41 78 -90" },
        { 3, 127, -1, 96, "4 128 - 45" },
        { 15, 5, 0, 127, "16 6 0 88" },
    };
    for (const TCase& c : cases)
    {
        ASSERT_EQ (ImportParts (ScorePart (1), "<part id=\"P1\">" + PartsBar (1, FIRST) + "</part>"), 0);
        // The settings go into voice 0 of the track after the import, so what is read back must
        // come from that voice.
        TTrackVoice& voice = m_score->GetTrack (0)->m_voices[0];
        voice.channel = static_cast<std::uint8_t> (c.channel);
        voice.patchId = c.program;
        // The field is signed because -1 stands for a volume that isn't set. The largest value,
        // 127, still fits.
        voice.volume = static_cast<std::int8_t> (c.volume);
        voice.pan = static_cast<std::int8_t> (c.pan);
        const auto root = Export();
        auto* midi = Descendants (*root, "midi-instrument").front();
        // A missing element reads as empty text, which the joined result shows as "-".
        const juce::String volume = TextAt (*midi, "volume");
        const juce::String got = TextAt (*midi, "midi-channel") + " " + TextAt (*midi, "midi-program") + " "
                                 + (volume.isEmpty() ? "-" : volume) + " " + TextAt (*midi, "pan");
        EXPECT_EQ (got, c.expected);
        // This tells a volume element that is absent from one that is present but empty, since
        // both read as empty text above.
        EXPECT_EQ (ChildTags (*midi), volume.isEmpty() ? "midi-channel midi-program pan" : "midi-channel midi-program volume pan");
    }
}

TEST_F (MusicXmlExportPartsTest, TheFirstMeasureWritesEveryAttributeAndLaterOnesOnlyChanges)
{
    // Measure 1 sets everything, measure 2 changes nothing, measure 3 only the key and measure 4
    // only the time, so each later measure tests one kind of change alone.
    const auto root = RoundMeasures (PartsBar (1, FIRST + "<key><fifths>3</fifths></key><clef><sign>G</sign><line>2</line></clef>")
                                     + PartsBar (2, {}) + PartsBar (3, "<key><fifths>-2</fifths></key>")
                                     + PartsBar (4, "<time><beats>3</beats><beat-type>4</beat-type></time>"));
    ASSERT_NE (root, nullptr);
    auto* first = PartMeasure (*root, "P1", 1)->getChildByName ("attributes");
    ASSERT_NE (first, nullptr);
    // The staff-details are written although the imported measure had none: the first measure
    // states the full setup of the staff.
    EXPECT_EQ (ChildTags (*first), "divisions key time clef staff-details");
    // The import had one division to the quarter. The export writes its own resolution of 480 and
    // doesn't carry the source's value over.
    EXPECT_EQ (TextAt (*first, "divisions"), "480");
    EXPECT_EQ (TextAt (*first, "key/fifths"), "3");
    // The imported key gave no mode, so major is what the export writes for it.
    EXPECT_EQ (TextAt (*first, "key/mode"), "major");
    // A measure without changes must lack the whole element, not just its children.
    EXPECT_EQ (PartMeasure (*root, "P1", 2)->getChildByName ("attributes"), nullptr);
    auto* third = PartMeasure (*root, "P1", 3)->getChildByName ("attributes");
    ASSERT_NE (third, nullptr);
    // Only what changed is repeated: divisions, clef and staff-details from measure 1 stay in
    // force.
    EXPECT_EQ (ChildTags (*third), "key");
    EXPECT_EQ (TextAt (*third, "key/fifths"), "-2");
    auto* fourth = PartMeasure (*root, "P1", 4)->getChildByName ("attributes");
    ASSERT_NE (fourth, nullptr);
    EXPECT_EQ (ChildTags (*fourth), "time");
    EXPECT_EQ (TextAt (*fourth, "time/beats"), "3");
}

TEST_F (MusicXmlExportPartsTest, ACancellingKeySignatureWritesTheOldKeysFifths)
{
    ASSERT_EQ (ImportMeasures (PartsBar (1, FIRST + "<key><fifths>3</fifths></key>") + PartsBar (2, "<key><fifths>-2</fifths></key>")), 0);
    // The key signature is taken from the second measure, where the change stands. If there were
    // several, the loop would keep the last.
    CBarItem* keySig = nullptr;
    for (CBarItem* item : MusicXmlFixture::Items (*m_score->GetTrkBar (0, 1), KEYSIG_OBJ))
        keySig = item;
    ASSERT_NE (keySig, nullptr);
    auto& signature = static_cast<CKeySig&> (*keySig);
    // The model numbers keys in its own way: 2 stands for -2 fifths. Checking this first makes
    // sure the item is the imported change before its old key is set by hand.
    ASSERT_EQ (signature.m_key, 2);
    // In the same numbering 10 stands for 3 fifths, the key of measure 1. The cancel expected
    // below is this value turned back into fifths.
    signature.m_prevKey = 10;
    // The cancel setting shares its byte with other flags, so it is put in with an or that leaves
    // them alone.
    signature.m_flags2 = static_cast<std::uint8_t> (signature.m_flags2 | (1 << CKeySig::CANCEL_SHIFT));
    const auto root = Export();
    auto* key = PartMeasure (*root, "P1", 2)->getChildByName ("attributes")->getChildByName ("key");
    ASSERT_NE (key, nullptr);
    // The cancel has to come before the fifths to be valid, and it gives the old key while the
    // fifths give the new one.
    EXPECT_EQ (ChildTags (*key), "cancel fifths mode");
    EXPECT_EQ (TextAt (*key, "cancel"), "3");
    EXPECT_EQ (TextAt (*key, "fifths"), "-2");
    EXPECT_EQ (TextAt (*key, "mode"), "major");
    EXPECT_FALSE (key->getChildByName ("cancel")->hasAttribute ("location"));
    EXPECT_EQ (SchemaErrors (ExportText()), juce::String());
}

TEST_F (MusicXmlExportPartsTest, APianoTrackWritesTwoStavesTheirClefsAndAClefChangeAlone)
{
    const juce::String clefs = "<staves>2</staves><clef number=\"1\"><sign>G</sign><line>2</line></clef>"
                               "<clef number=\"2\"><sign>F</sign><line>4</line></clef>";
    // Only the lower staff changes clef in measure 2, from F to G. The upper staff keeps its G
    // clef, so a second clef element there would be one too many.
    const auto root = RoundMeasures (PartsBar (1, FIRST + clefs, 2) + PartsBar (2, "<clef number=\"2\"><sign>G</sign><line>2</line></clef>", 2));
    ASSERT_NE (root, nullptr);
    auto* first = PartMeasure (*root, "P1", 1)->getChildByName ("attributes");
    ASSERT_NE (first, nullptr);
    // Key, time and staves are written once for the part, but clef and staff-details once for each
    // staff. The key is there although the import named none.
    EXPECT_EQ (ChildTags (*first), "divisions key time staves clef clef staff-details staff-details");
    EXPECT_EQ (TextAt (*first, "staves"), "2");
    const auto clefElements = Children (*first, "clef");
    EXPECT_EQ (clefElements[0]->getStringAttribute ("number"), "1");
    EXPECT_EQ (TextAt (*clefElements[0], "sign"), "G");
    EXPECT_EQ (clefElements[1]->getStringAttribute ("number"), "2");
    EXPECT_EQ (TextAt (*clefElements[1], "sign"), "F");
    EXPECT_EQ (TextAt (*clefElements[1], "line"), "4");
    const auto details = Children (*first, "staff-details");
    EXPECT_EQ (details[0]->getStringAttribute ("number"), "1");
    EXPECT_EQ (details[1]->getStringAttribute ("number"), "2");
    auto* second = PartMeasure (*root, "P1", 2)->getChildByName ("attributes");
    ASSERT_NE (second, nullptr);
    EXPECT_EQ (ChildTags (*second), "clef");
    // The number is what ties the change to the lower staff. Without it the clef would count for
    // staff 1.
    EXPECT_EQ (second->getChildByName ("clef")->getStringAttribute ("number"), "2");
    EXPECT_EQ (TextAt (*second, "sign"), "G");
}

TEST_F (MusicXmlExportPartsTest, ClefsOfTheTableAndStaffSizes)
{
    struct TCase
    {
        const char* clef;       // imported
        const char* expected;   // sign line octave-change
        int staffSize;
        const char* size;
    };
    const TCase cases[] = {
        { "<sign>G</sign><line>2</line>", "G 2", 24, "100" },
        { "<sign>F</sign><line>4</line>", "F 4", 18, "75" },
        { "<sign>C</sign><line>3</line>", "C 3", 20, "83" },
        { "<sign>G</sign><line>2</line><clef-octave-change>-1</clef-octave-change>", "G 2 -1", 24, "100" },
        { "<sign>percussion</sign>", "percussion 1", 24, "100" },
    };
    for (const TCase& c : cases)
    {
        ASSERT_EQ (ImportMeasures (PartsBar (1, FIRST + "<clef>" + juce::String (c.clef) + "</clef>")), 0);
        // The imported measure says nothing about the size, so it is set in the model before the
        // export.
        m_score->GetTrack (0)->m_staffSize = static_cast<std::uint8_t> (c.staffSize);
        const auto root = Export();
        auto* clef = Descendants (*root, "clef").front();
        // The octave change joins the text only when it is written, so the plain G clef must come
        // out as "G 2" with no zero after it.
        const juce::String octave = TextAt (*clef, "clef-octave-change");
        EXPECT_EQ (TextAt (*clef, "sign") + " " + TextAt (*clef, "line") + (octave.isEmpty() ? "" : " " + octave), c.expected);
        EXPECT_EQ (TextAt (*root, "staff-details/staff-size"), c.size) << c.staffSize;
    }
}

TEST_F (MusicXmlExportPartsTest, ATablatureStaffWritesItsStringsWithTheCapo)
{
    // The same tuning goes out once without a capo and once with it on fret 2, so the two expected
    // texts differ only by the capo's two semitones.
    for (const int capo : { 0, 2 })
    {
        const juce::String tab = "<clef><sign>TAB</sign><line>5</line></clef><staff-details><staff-lines>6</staff-lines></staff-details>";
        ASSERT_EQ (ImportMeasures (PartsBar (1, FIRST + tab)), 0);
        CTrack& track = *m_score->GetTrack (0);
        // The import must have made a tablature track from the TAB clef, as the tunings set below
        // are meant for one.
        ASSERT_TRUE (track.IsTablature());
        const std::uint8_t standard[6] = { 76, 71, 67, 62, 57, 52 };
        std::copy (std::begin (standard), std::end (standard), track.m_tunings);
        track.m_numStrings = 6;
        track.m_capo = static_cast<std::uint8_t> (capo);
        const auto root = Export();
        auto* attributes = PartMeasure (*root, "P1", 1)->getChildByName ("attributes");
        EXPECT_EQ (TextAt (*attributes, "clef/sign"), "TAB");
        auto* details = attributes->getChildByName ("staff-details");
        ASSERT_NE (details, nullptr);
        EXPECT_EQ (TextAt (*details, "staff-lines"), "6");
        juce::StringArray tunings;
        for (auto* tuning : Children (*details, "staff-tuning"))
        {
            // A natural string has no alter or an alter of 0, and both add nothing to its name.
            const juce::String alter = TextAt (*tuning, "tuning-alter");
            tunings.add (tuning->getStringAttribute ("line") + ":" + TextAt (*tuning, "tuning-step")
                         + (alter == "1" ? "#" : alter == "-1" ? "b" : "") + TextAt (*tuning, "tuning-octave"));
        }
        // The capo is added to each string before its name is worked out: 52 is E2, and 52 + 2 =
        // 54 is F#2. The second string goes from 71 to 73, which crosses into the next octave and
        // turns B3 into C#4.
        EXPECT_EQ (tunings.joinIntoString (" "), capo == 0 ? "1:E2 2:A2 3:D3 4:G3 5:B3 6:E4" : "1:F#2 2:B2 3:E3 4:A3 5:C#4 6:F#4");
        EXPECT_EQ (SchemaErrors (ExportText()), juce::String());
    }
}
