#pragma once

// The MusicXML import tests' common ground: fonts and globals as at
// start-up, the instrument list copied, a progress stand-in that records
// its texts and can answer "cancelled", files written into a temporary
// folder, and readers of what an imported score holds.

#include "interchange/CMusicXmlImport.h"
#include "model/items/ItemTypes.h"
#include "model/score/CScore.h"
#include "support/CFontTestSetup.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

struct CPage;
struct CBarItem;
struct CTrkBar;

namespace MusicXmlFixture
{
    // The texts the progress stand-in was shown.
    extern juce::StringArray gProgressTexts;
    // The stand-in answers "cancelled" when it is shown this text.
    extern juce::String gCancelAt;

    // Note-ons as (tick or step, pitch), in time order.
    using TNoteOns = std::vector<std::pair<int, int>>;

    class Test : public ::testing::Test
    {
    protected:
        void SetUp() override;
        void TearDown() override;

        // Writes text to a file of the temporary folder.
        juce::File WriteFile (const juce::String& name, const juce::String& text);
        // Imports a file into m_score (made anew); the result code.
        int Import (const juce::File& file);
        // Imports a partwise document made of a part list and the parts.
        int ImportParts (const juce::String& partList, const juce::String& parts, const juce::String& header = {});
        // One part "P1" of measures, with its score-part.
        int ImportMeasures (const juce::String& measures, const juce::String& header = {});
        // Reads a partwise document into m_score (made anew) through a
        // context that the test may look into afterwards; its result in result.
        std::unique_ptr<CMusicXmlImport> RunContext (const juce::String& document, int& result);
        // A partwise document of a part list and the parts.
        static juce::String Document (const juce::String& partList, const juce::String& parts, const juce::String& header = {});
        // A suite file of the conformance suite.
        static juce::File SuiteFile (const juce::String& name);
        // A file of the real-file cases, valid against the schema, imported
        // into m_score; a fatal failure names the file when it is not.
        void ImportCase (const juce::String& name);
        // The first track of m_score played by the interpreter from a clock
        // of the first measure, one clock a step, the start-up messages sent
        // when asked, into the hub the caller put in place (a CCaptureMidi);
        // afterStep, when given, is called after each step.
        void PlayFirstTrack (int steps, int startClock, bool sendSetup, const std::function<void (int step)>& afterStep = {});
        // The note-ons of velocity above 0 that PlayFirstTrack sends (the
        // start-up messages sent), each at the step that sent it.
        TNoteOns PlayedNoteOns (int steps, int startClock = 0);
        // The note-ons of the MIDI file the export writes of m_score into
        // the temporary folder under the name, at their ticks.
        TNoteOns ExportedNoteOns (const juce::String& fileName);
        // The score's first page laid out again and painted at 100 % as a
        // page picture is, for a person to look at; the score is the
        // current one only while it paints.
        static juce::Image PaintFirstPage (CScore& score);

        std::unique_ptr<CScore> m_score;
        juce::File m_folder;

    private:
        std::unique_ptr<CFontTestSetup> m_fonts;
        // The interpreter ran on m_score: it is stopped before the score goes.
        bool m_played = false;
    };

    // A file of the real-file cases (tests/interchange_data/real-file-cases),
    // each a small document of its own cut from a file another program wrote.
    juce::File RealFileCase (const juce::String& name);
    // The score's first page laid out at a zoom (in percent) and drawn once
    // through a recording artist, as the pane draws it before a person
    // looks (drawing places the verse lines under the marks); the score is
    // made the current one for it and left so.
    CPage& DrawFirstPageOnce (CScore& score, int zoom);

    // Writes a zip archive of the named entries (a compressed MusicXML
    // file's container, or anything else in one).
    juce::File WriteZip (const juce::File& file, const std::vector<std::pair<juce::String, juce::String>>& entries);
    // The live notes and rests of a track-bar, in buffer order.
    std::vector<CBarItem*> Heads (CTrkBar& trkBar);
    // The live items of a type in a track-bar.
    std::vector<CBarItem*> Items (CTrkBar& trkBar, TItemType type);
    // Note heads of every track-bar of a track.
    int CountNoteHeads (CScore& score, int track);
}
