// A score holding every kind of item the MusicXML export writes goes out
// valid against the schema and comes back with the same items; marks of
// every code the export knows are written valid too.

#include "items/CGuitarFrame.h"
#include "items/CGuitarLib.h"
#include "items/CLyric.h"
#include "items/ChordTextLayout.h"
#include "model/items/CTrkBar.h"
#include "model/score/CBar.h"
#include "model/score/CScore.h"
#include "notation/CRawHead.h"
#include "notation/TNoteMark.h"
#include "support/MusicXmlExportFixture.h"
#include "support/TestEnvironment.h"

#include <cstring>
#include <map>

namespace
{
    using MusicXmlExportRoundTripTest = MusicXmlExportFixture::Test;
    using MusicXmlExportFixture::Descendants;
    using MusicXmlExportFixture::SchemaErrors;

    // A chord library of C and G major for the import's chord lookup.
    void FillMajorChords()
    {
        // The chord library is global and outlives a test, so it is emptied first. The import then
        // finds just these two chords, whatever ran before.
        gGuitarLib.ClearChords();
        int id = 1;
        for (const int root : { 0, 7 })
        {
            CGuitarFrame record;
            // The record is zeroed before Init, so fields not set below hold zero and not leftover
            // memory. The other way round would wipe what Init had set.
            std::memset (static_cast<void*> (&record), 0, sizeof (record));
            record.Init (GUITARFRAME_OBJ, CGuitarFrame::RECORD_LENGTH);
            record.m_root = static_cast<std::uint8_t> (root);
            // A bass equal to the root makes a plain chord, with no other note in the bass.
            record.m_bass = static_cast<std::uint8_t> (root);
            record.m_numStrings = 6;
            record.m_numFrets = 4;
            record.m_uniqueID = static_cast<std::int16_t> (id++);
            record.m_duration = 960;
            record.m_velocity = 100;
            gGuitarLib.AddChord (record);
        }
    }

    // The live items of every track-bar and the bar-level items, counted by
    // type, with the barline codes of each measure.
    std::map<int, int> CountItems (CScore& score, juce::String& barlines)
    {
        std::map<int, int> counts;
        barlines.clear();
        for (int m = 0; m < score.GetNumBars(); ++m)
        {
            for (int t = 0; t < score.GetNumTracks(); ++t)
            {
                // A null cursor starts the walk at the first item, and each call moves it on until
                // there is none left. It has to be reset for each track-bar.
                CBarItem* cursor = nullptr;
                while (score.GetTrkBar (t, m)->GetNextItem (cursor, { -1, -1 }))
                    // An extender's stop comes back as an empty syllable: only syllables with text count.
                    if (cursor->GetType() != LYRIC_OBJ || static_cast<CLyric&> (*cursor).GetText().isNotEmpty())
                        ++counts[static_cast<int> (cursor->GetType())];
            }
            CBarItem* cursor = nullptr;
            // Bar-level items are counted under their type plus 1000, so an item of the same type
            // in a track-bar doesn't fall into the same count.
            while (score.GetBar (m)->FindItemAt (cursor, ANY_ITEM_TYPE))
                ++counts[1000 + static_cast<int> (cursor->GetType())];
            // Each measure adds its left and right codes, like "0/0 ", so a barline that moves to
            // the other side or to the next measure changes the text.
            barlines << juce::String (score.GetBar (m)->GetLeftType()) << "/" << juce::String (score.GetBar (m)->GetRightType()) << " ";
        }
        return counts;
    }
}

TEST_F (MusicXmlExportRoundTripTest, EveryKindOfItemGoesOutValidAndComesBack)
{
    // The library must be filled before the import, which looks its chords up there.
    FillMajorChords();
    ASSERT_EQ (Import (TestEnvironment::DataFolder ("interchange").getChildFile ("export-every-kind.xml")), 0);
    juce::String barlinesBefore;
    // The counts are copied out now because the second import replaces the contents of m_score.
    const auto before = CountItems (*m_score, barlinesBefore);
    // What the fixture must hold for the test to mean something.
    for (const TItemType type : { NOTE_OBJ, REST_OBJ, TIE_OBJ, SLUR_OBJ, TUPLET_OBJ, BEAM_OBJ, LYRIC_OBJ, DYNAMIC_OBJ, HAIRPIN_OBJ,
                                  OTTAVA_OBJ, PEDAL_OBJ, GLISSANDO_OBJ, GUITARFRAME_OBJ })
        EXPECT_GT (before.count (static_cast<int> (type)), 0u) << static_cast<int> (type);
    const juce::String text = ExportText();
    EXPECT_EQ (SchemaErrors (text), juce::String());
    ASSERT_EQ (Import (WriteFile ("again.xml", text)), 0);
    juce::String barlinesAfter;
    const auto after = CountItems (*m_score, barlinesAfter);
    EXPECT_EQ (barlinesAfter, barlinesBefore);
    // A type that got lost has no entry after the round trip and counts as 0. The second loop
    // looks the other way, for types that weren't there before, so together they compare both maps
    // in full.
    for (const auto& [type, count] : before)
    {
        const auto found = after.find (type);
        EXPECT_EQ (found != after.end() ? found->second : 0, count) << "item type " << type;
    }
    for (const auto& [type, count] : after)
        EXPECT_TRUE (before.count (type) != 0) << "new item type " << type << " x" << count;
}

TEST_F (MusicXmlExportRoundTripTest, MarksOfEveryCodeAreWrittenValid)
{
    const juce::String note = "<note><pitch><step>C</step><octave>5</octave></pitch><duration>4</duration><type>whole</type></note>";
    const juce::String bar = "<measure number=\"1\"><attributes><divisions>1</divisions><time><beats>4</beats><beat-type>4</beat-type>"
                             "</time></attributes>"
                             + note + "</measure>";
    juce::StringArray written;
    // The range runs past 145, the highest code the export writes, and includes codes it doesn't
    // know. Those must still give a valid file.
    for (int code = 0; code < 150; ++code)
    {
        ASSERT_EQ (ImportMeasures (bar), 0);
        CTrkBar& trkBar = *m_score->GetTrkBar (0, 0);
        TNoteMark mark = TNoteMark::Make();
        CRawHead::SetMark (mark, code, 0);
        auto* head = static_cast<CRawHead*> (MusicXmlFixture::Items (trkBar, NOTE_OBJ).front());
        ASSERT_NE (head->AddMark (*trkBar.GetItems(), mark), nullptr);
        const juce::String text = ExportText();
        EXPECT_EQ (SchemaErrors (text), juce::String()) << "mark " << code;
        // The plain whole note has no notations of its own, so the element shows that the mark was
        // written. The parsed tree lives only until the end of this statement, which is why the
        // found elements are checked for emptiness here and not kept.
        if (! Descendants (*juce::XmlDocument::parse (text), "notations").empty())
            written.add (juce::String (code));
    }
    // This pins the exact set of codes that produce an element, so teaching the export another
    // code means adding it here. Code 27 is absent, in line with a mark that writes nothing.
    EXPECT_EQ (written.joinIntoString (" "), "0 1 3 4 5 6 13 14 15 16 17 18 19 20 21 22 23 24 25 26 31 32 33 34 35 43 44 140 141 144 145");
}
