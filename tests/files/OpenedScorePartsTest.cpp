// A score opened from a file that keeps no parts list (a MusicXML import
// here) gets one part per track, named after the track, as a native file
// without parts does; a score of one track keeps none, since it is its own
// part.

#include "files/ScoreFileOpen.h"
#include "model/score/CScore.h"
#include "model/score/TPart.h"
#include "support/MusicXmlFixture.h"
#include "support/TestEnvironment.h"

namespace
{
    using OpenedScorePartsTest = MusicXmlFixture::Test;
}

TEST_F (OpenedScorePartsTest, ImportedScoresHaveAPartForEachTrack)
{
    const struct
    {
        const char* file;
        juce::StringArray parts;
    } cases[] = {
        { "quartet-sketch.xml", { "Violin I", "Violin II", "Viola", "Violoncello" } },
        { "real-file-cases/lead-sheet-one-page.musicxml", {} },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.file);
        CScore score;
        ASSERT_EQ (LoadScoreFile (score, TestEnvironment::DataFolder ("interchange").getChildFile (c.file)), ERROR_NONE);
        EXPECT_EQ (score.m_pParts == nullptr, c.parts.isEmpty());
        juce::StringArray names;
        for (int p = 0; p < score.CountParts(); ++p)
        {
            names.add (score.GetPart (p)->GetName());
            EXPECT_EQ (score.FirstTrackIndex (*score.GetPart (p)), p);
        }
        EXPECT_EQ (names, c.parts);
    }
}
