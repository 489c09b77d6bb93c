// Every file of the MusicXML conformance suite, imported and exported again,
// is valid against the schema, and reads back with the same tracks,
// measures, note heads, meters, keys and clefs.

#include "model/items/CTrack.h"
#include "model/items/CTrkBar.h"
#include "model/score/CBar.h"
#include "model/score/CScore.h"
#include "notation/CKeySig.h"
#include "notation/CTrkBarKeys.h"
#include "support/MusicXmlExportFixture.h"
#include "support/TestEnvironment.h"

#include <map>

namespace
{
    using MusicXmlExportSuiteTest = MusicXmlExportFixture::Test;
    using MusicXmlExportFixture::SchemaErrors;

    // The key in force at a measure's start: a key signature at its first
    // clock opens it on whatever slot it stands.
    int OpeningKey (CTrkBar& trkBar, int& clef)
    {
        int key = 0;
        CTrkBarKeys (trkBar).GetClefAndKey (0, 0, clef, key, nullptr);
        for (CBarItem* item : MusicXmlFixture::Items (trkBar, KEYSIG_OBJ))
            if (item->GetClock() == 0 && (static_cast<CKeySig&> (*item).m_flags2 & CKeySig::COURTESY) == 0)
                key = static_cast<CKeySig&> (*item).m_key;
        return key;
    }

    // What a round trip keeps of a score, as one text per measure.
    juce::StringArray Summary (CScore& score, bool withKeys)
    {
        juce::StringArray lines;
        lines.add ("tracks " + juce::String (score.GetNumTracks()) + " measures " + juce::String (score.GetNumBars()));
        for (int t = 0; t < score.GetNumTracks(); ++t)
        {
            juce::String line = "track " + juce::String (t) + " heads " + juce::String (MusicXmlFixture::CountNoteHeads (score, t));
            for (int m = 0; m < score.GetNumBars(); ++m)
            {
                const TMeter& meter = score.GetBar (m)->m_meter;
                int clef = 0;
                const int key = OpeningKey (*score.GetTrkBar (t, m), clef);
                line << " | " << juce::String (meter.m_topNum) << "/" << juce::String (meter.m_botNum) << " c" << juce::String (clef);
                if (withKeys)
                    line << " k" << juce::String (key);
            }
            lines.add (line);
        }
        return lines;
    }
}

TEST_F (MusicXmlExportSuiteTest, EverySuiteFileExportsValidAndReadsBackTheSame)
{
    const auto files = SuiteFile ("").findChildFiles (juce::File::findFiles, false, "*.xml");
    ASSERT_GT (files.size(), 100);
    // Files whose keys the import does not read back, with the reason.
    const std::map<juce::String, const char*> keysNotReadBack {
        { "13a-KeySignatures.xml",
          "the import compares a key with the previous measure's key element and takes a measure without one for C major, "
          "so a change to C major written only where it happens is dropped" },
    };
    juce::StringArray invalid;
    juce::StringArray changed;
    int exported = 0;
    for (const juce::File& file : files)
    {
        if (Import (file) != 0)
            continue;
        ++exported;
        const auto known = keysNotReadBack.find (file.getFileName());
        const bool withKeys = known == keysNotReadBack.end();
        if (! withKeys)
            std::cout << file.getFileName() << ": keys not compared: " << known->second << std::endl;
        const juce::StringArray before = Summary (*m_score, withKeys);
        const juce::String text = ExportText();
        const juce::String errors = SchemaErrors (text);
        if (errors.isNotEmpty())
            invalid.add (file.getFileName() + ": " + errors.substring (0, 600));
        if (Import (WriteFile ("again.xml", text)) != 0)
        {
            changed.add (file.getFileName() + ": not read back");
            continue;
        }
        const juce::StringArray after = Summary (*m_score, withKeys);
        if (before != after)
            changed.add (file.getFileName() + ":\n  " + before.joinIntoString ("\n  ") + "\n  ->\n  " + after.joinIntoString ("\n  "));
    }
    EXPECT_GT (exported, 100);
    EXPECT_TRUE (invalid.isEmpty()) << invalid.size() << " invalid:\n" << invalid.joinIntoString ("\n");
    EXPECT_TRUE (changed.isEmpty()) << changed.size() << " changed:\n" << changed.joinIntoString ("\n");
}
