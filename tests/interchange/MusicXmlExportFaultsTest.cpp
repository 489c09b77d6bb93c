// Faults the MusicXML export guards against: a failed write that must keep
// the old file, overlapping slurs whose stop must carry its start's
// number, two-octave shifts, dynamics of kinds outside the table and second
// endings.

#include "items/CDynamic.h"
#include "model/items/AlertLinks.h"
#include "model/items/CTrkBar.h"
#include "model/score/CScore.h"
#include "notation/CRawHead.h"
#include "support/MusicXmlExportFixture.h"
#include "support/TestEnvironment.h"

namespace
{
    using MusicXmlExportFaultsTest = MusicXmlExportFixture::Test;
    using MusicXmlExportFixture::Children;
    using MusicXmlExportFixture::Descendants;
    using MusicXmlExportFixture::PartMeasure;
    using MusicXmlExportFixture::SchemaErrors;
    using MusicXmlExportFixture::TextAt;

    // Divisions of 4 make a quarter last 4 units, so a 4/4 bar holds 16 and four QuarterWith notes
    // fill it exactly.
    const juce::String START = "<attributes><divisions>4</divisions><time><beats>4</beats><beat-type>4</beat-type></time></attributes>";

    // The notations argument takes the raw child elements without their wrapper. Empty text leaves
    // the notations element out altogether, and the fixed duration of 4 relies on START's
    // divisions.
    juce::String QuarterWith (const char* step, const juce::String& notations)
    {
        return "<note><pitch><step>" + juce::String (step) + "</step><octave>5</octave></pitch><duration>4</duration><type>quarter</type>"
               + (notations.isEmpty() ? juce::String() : "<notations>" + notations + "</notations>") + "</note>";
    }

    // The titled alerts shown while a test runs.
    juce::StringArray gExportAlerts;
}

// The slurs overlap without nesting, so numbering the stops last-in first-out would give stop2
// before stop1. Joining type and number into one text shows each stop with its start's number.
TEST_F (MusicXmlExportFaultsTest, OverlappingSlursKeepTheirNumbersFromStartToStop)
{
    // Slur 1 from C to E, slur 2 from D to F: the first stops before the second.
    const auto root = RoundMeasures ("<measure number=\"1\">" + START
                                     + QuarterWith ("C", "<slur number=\"1\" type=\"start\"/>")
                                     + QuarterWith ("D", "<slur number=\"2\" type=\"start\"/>")
                                     + QuarterWith ("E", "<slur number=\"1\" type=\"stop\"/>")
                                     + QuarterWith ("F", "<slur number=\"2\" type=\"stop\"/>") + "</measure>");
    ASSERT_NE (root, nullptr);
    juce::StringArray slurs;
    for (auto* slur : Descendants (*root, "slur"))
        slurs.add (slur->getStringAttribute ("type") + slur->getStringAttribute ("number"));
    EXPECT_EQ (slurs.joinIntoString (" "), "start1 start2 stop1 stop2");
    // SchemaErrors gives its findings as text, so comparing with an empty string puts the errors
    // themselves into the failure message.
    EXPECT_EQ (SchemaErrors (ExportText()), juce::String());
}

TEST_F (MusicXmlExportFaultsTest, OctaveShiftsOfTwoOctavesAreWrittenWithSizeFifteen)
{
    struct TCase
    {
        const char* type;
        int size;
        const char* expected;   // size, type, placement of the start
    };
    // A down shift is expected above the staff and an up shift below. The rows of size 8 show that
    // the size is carried through and not fixed at 15.
    const TCase cases[] = {
        { "down", 15, "15 down above" }, { "up", 15, "15 up below" }, { "down", 8, "8 down above" }, { "up", 8, "8 up below" },
    };
    for (const TCase& c : cases)
    {
        // The input names no placement, so the one compared below has to be worked out between
        // import and export.
        const juce::String shift = "<direction><direction-type><octave-shift type=\"" + juce::String (c.type) + "\" size=\""
                                   + juce::String (c.size) + "\"/></direction-type></direction>";
        const juce::String stop = "<direction><direction-type><octave-shift type=\"stop\" size=\"" + juce::String (c.size)
                                  + "\"/></direction-type></direction>";
        // The start stands before C and the stop before E, so the shift covers the first two
        // quarters of the bar.
        const auto root = RoundMeasures ("<measure number=\"1\">" + START + shift + QuarterWith ("C", {}) + QuarterWith ("D", {})
                                         + stop + QuarterWith ("E", {}) + QuarterWith ("F", {}) + "</measure>");
        ASSERT_NE (root, nullptr);
        const auto shifts = Descendants (*root, "octave-shift");
        // One start and one stop must be present before indexes 0 and 1 are read.
        ASSERT_EQ (shifts.size(), 2u) << c.type << c.size;
        juce::String placement;
        // Takes the first non-empty placement among the directions that hold an octave shift, so a
        // direction of another kind cannot supply it.
        for (auto* direction : Descendants (*root, "direction"))
            if (! Descendants (*direction, "octave-shift").empty() && placement.isEmpty())
                placement = direction->getStringAttribute ("placement");
        const juce::String got = shifts[0]->getStringAttribute ("size") + " " + shifts[0]->getStringAttribute ("type") + " " + placement;
        EXPECT_EQ (got, c.expected);
        EXPECT_EQ (shifts[1]->getStringAttribute ("type"), "stop");
        EXPECT_EQ (SchemaErrors (ExportText()), juce::String());
    }
}

TEST_F (MusicXmlExportFaultsTest, ADynamicOfAnUnknownKindWritesNoDirection)
{
    const juce::String p = "<direction placement=\"below\"><direction-type><dynamics><p/></dynamics></direction-type></direction>";
    // NUM_MARKS is the first index past the table and -1 lies just below it, so both edges of the
    // range are tried.
    for (const int kind : { 3, 15, CDynamic::NUM_MARKS, 40, -1 })
    {
        ASSERT_EQ (ImportMeasures ("<measure number=\"1\">" + START + p + QuarterWith ("C", {}) + QuarterWith ("D", {})
                                   + QuarterWith ("E", {}) + QuarterWith ("F", {}) + "</measure>"),
                   0);
        const auto dynamics = MusicXmlFixture::Items (*m_score->GetTrkBar (0, 0), DYNAMIC_OBJ);
        ASSERT_EQ (dynamics.size(), 1u);
        // The index is set directly on the item in the score, so the next export sees it. The cast
        // is valid because Items was asked for DYNAMIC_OBJ.
        static_cast<CDynamic&> (*dynamics[0]).m_index = static_cast<std::int16_t> (kind);
        const auto root = Export();
        const auto written = Descendants (*root, "dynamics");
        const bool known = kind >= 0 && kind < CDynamic::NUM_MARKS;
        ASSERT_EQ (written.size(), known ? 1u : 0u) << kind;
        if (known)
        {
            // A known kind other than 3 is expected as sfp, so a further index inside the table
            // needs its own name here.
            EXPECT_EQ (written[0]->getFirstChildElement()->getTagName(), kind == 3 ? "p" : "sfp");
        }
        // The schema wants a direction-type in each direction, so a direction left behind without
        // its content would show up here.
        EXPECT_EQ (SchemaErrors (ExportText()), juce::String()) << kind;
    }
}

TEST_F (MusicXmlExportFaultsTest, AFailedWriteKeepsTheOldFileAndSaysSo)
{
    ASSERT_EQ (ImportMeasures ("<measure number=\"1\">" + START + QuarterWith ("C", {}) + QuarterWith ("D", {}) + QuarterWith ("E", {})
                               + QuarterWith ("F", {}) + "</measure>"),
               0);
    // The list is global and keeps its titles between runs in one process, so it is emptied before
    // its size is counted.
    gExportAlerts.clear();
    gAlertLinks.showTitled = [] (const juce::String& title, const juce::String&) { gExportAlerts.add (title); };
    // ExportMusicXmlFile is given only the target, so the score reaches it through gScore. The
    // previous pointer is kept to be put back at the end.
    CScore* const savedScore = gScore;
    gScore = m_score.get();

    // A good export replaces the old file whole and leaves nothing beside it.
    const juce::File folder = m_folder.getChildFile ("out");
    ASSERT_TRUE (folder.createDirectory());
    const juce::File target = folder.getChildFile ("score.xml");
    ASSERT_TRUE (target.replaceWithText ("old contents that are longer than nothing at all"));
    ExportMusicXmlFile (target);
    // Old text left in front would fail this check, and old text left behind the export or a
    // cut-off export would fail the next one.
    EXPECT_TRUE (target.loadFileAsString().startsWith ("<?xml"));
    EXPECT_TRUE (target.loadFileAsString().trimEnd().endsWith ("</score-partwise>"));
    // The one entry is score.xml itself; a leftover temporary file would make it two.
    EXPECT_EQ (folder.getNumberOfChildFiles (juce::File::findFilesAndDirectories), 1);
    EXPECT_TRUE (gExportAlerts.isEmpty());

    // A target that is a folder cannot be replaced.
    const juce::File blocked = folder.getChildFile ("blocked.xml");
    ASSERT_TRUE (blocked.createDirectory());
    ExportMusicXmlFile (blocked);
    EXPECT_TRUE (blocked.isDirectory());
    // The two entries are score.xml and the folder blocked.xml.
    EXPECT_EQ (folder.getNumberOfChildFiles (juce::File::findFilesAndDirectories), 2) << "no temporary file is left";
    ASSERT_EQ (gExportAlerts.size(), 1);
    EXPECT_EQ (gExportAlerts[0], "File Write Error");

    // A folder that takes no new file keeps the old one.
    ASSERT_TRUE (target.replaceWithText ("old"));
    // These steps run only if LockFolder reports that the lock took hold; otherwise the alert
    // count stays at one.
    if (TestEnvironment::LockFolder (folder, true))
    {
        ExportMusicXmlFile (target);
        // The lock is lifted before the checks, so an assertion that ends the test early cannot
        // leave the folder locked.
        TestEnvironment::LockFolder (folder, false);
        EXPECT_EQ (target.loadFileAsString(), "old");
        EXPECT_EQ (folder.getNumberOfChildFiles (juce::File::findFilesAndDirectories), 2) << "no temporary file is left";
        ASSERT_EQ (gExportAlerts.size(), 2);
        EXPECT_EQ (gExportAlerts[1], "File Write Error");
    }
    gScore = savedScore;
    gAlertLinks.showTitled = nullptr;
}

TEST_F (MusicXmlExportFaultsTest, ANoteValueOutsideTheTableIsWrittenAsAQuarter)
{
    // The notes are imported as quarters, so 8, expected as 128th, is the value that proves the
    // change reaches the export; 3, 9 and 15 must fall back to quarter.
    for (const int value : { 3, 8, 9, 15 })
    {
        ASSERT_EQ (ImportMeasures ("<measure number=\"1\">" + START + QuarterWith ("C", {}) + QuarterWith ("D", {}) + QuarterWith ("E", {})
                                   + QuarterWith ("F", {}) + "</measure>"),
                   0);
        // The first item is the C that opens the bar, which is also the first note element of the
        // export read below.
        auto* note = static_cast<CRawHead*> (MusicXmlFixture::Items (*m_score->GetTrkBar (0, 0), NOTE_OBJ).front());
        note->SetValueIndex (value);
        const auto root = Export();
        const juce::String type = TextAt (*Descendants (*root, "note").front(), "type");
        EXPECT_EQ (type, value == 8 ? "128th" : "quarter") << value;
        EXPECT_EQ (SchemaErrors (ExportText()), juce::String()) << value;
    }
}
