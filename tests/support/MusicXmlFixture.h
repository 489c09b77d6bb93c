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

#include <memory>
#include <utility>
#include <vector>

struct CBarItem;
struct CTrkBar;

namespace MusicXmlFixture
{
    // The texts the progress stand-in was shown.
    extern juce::StringArray gProgressTexts;
    // The stand-in answers "cancelled" when it is shown this text.
    extern juce::String gCancelAt;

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
        // The score's first page laid out again and painted at 100 % as a
        // page picture is, for a person to look at; the score is the
        // current one only while it paints.
        static juce::Image PaintFirstPage (CScore& score);

        std::unique_ptr<CScore> m_score;
        juce::File m_folder;

    private:
        std::unique_ptr<CFontTestSetup> m_fonts;
    };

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
