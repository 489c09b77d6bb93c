// The structure elements of a score written and read back together: tracks,
// track-bars, measures, systems and pages.

#include "app/ProgramGlobals.h"
#include "model/items/FileVersion.h"
#include "model/items/CTrackNames.h"
#include "model/items/CTrackXml.h"
#include "model/score/CScore.h"
#include "support/ScoreFixture.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
    class ScoreElementsTest : public ::testing::Test
    {
    protected:
        void SetUp() override { ResetProgramGlobals(); }
        void TearDown() override { ResetProgramGlobals(); }
    };

    // The score's structure as one element: "Tracks" (each "Track" followed
    // by its "TrkBar"s under "TrackBars"), "Measures", "Systems", "Pages".
    std::unique_ptr<juce::XmlElement> WriteStructure (CScore& score)
    {
        auto root = std::make_unique<juce::XmlElement> ("Score");
        auto* tracks = root->createNewChildElement ("Tracks");
        auto* trackBars = root->createNewChildElement ("TrackBars");
        for (int t = 0; t < score.GetNumTracks(); ++t)
        {
            CTrack& track = *score.GetTrack (t);
            CTrackXml::WriteXml (track, *tracks);
            auto* bars = trackBars->createNewChildElement ("TrackBarList");
            for (int b = 0; b < track.GetNumTrkBars(); ++b)
                track.GetTrkBar (b)->WriteXml (*bars);
        }
        auto* measures = root->createNewChildElement ("Measures");
        for (int b = 0; b < score.GetNumBars(); ++b)
            score.GetBar (b)->WriteXml (*measures);
        auto* systems = root->createNewChildElement ("Systems");
        for (int l = 0; l < score.GetNumLines(); ++l)
            score.GetLine (l)->WriteXml (*systems);
        auto* pages = root->createNewChildElement ("Pages");
        for (int p = 0; p < score.GetNumPages(); ++p)
            score.GetPage (p)->WriteXml (*pages);
        return root;
    }

    // Reads the structure into an empty score the way the score reader does:
    // every record is set up first, then filled from its element.
    void ReadStructure (CScore& score, const juce::XmlElement& root)
    {
        const auto* tracks = root.getChildByName ("Tracks");
        const auto* trackBars = root.getChildByName ("TrackBars");
        const auto* measures = root.getChildByName ("Measures");
        const int numTracks = tracks->getNumChildElements();
        const int numBars = measures->getNumChildElements();
        score.m_pTracks->Resize (numTracks);
        for (int t = 0; t < numTracks; ++t)
        {
            CTrack& track = (*score.m_pTracks)[t];
            track.SetDefaults (&score);
            CTrackXml::ReadTrackXml (track, *tracks->getChildElement (t), false);
            const auto* bars = trackBars->getChildElement (t);
            for (int b = 0; b < numBars; ++b)
            {
                track.InsertTrkBar (b, &score);
                track.GetTrkBar (b)->ReadXml (*bars->getChildElement (b));
            }
        }
        score.m_pBars->Resize (numBars);
        for (int b = 0; b < numBars; ++b)
        {
            (*score.m_pBars)[b].Init (&score);
            (*score.m_pBars)[b].ReadXml (*measures->getChildElement (b));
        }
        const auto* systems = root.getChildByName ("Systems");
        score.m_pLines->Resize (systems->getNumChildElements());
        for (int l = 0; l < score.m_pLines->GetCount(); ++l)
        {
            (*score.m_pLines)[l].Init (&score, numTracks);
            (*score.m_pLines)[l].ReadXml (*systems->getChildElement (l));
        }
        const auto* pages = root.getChildByName ("Pages");
        score.m_pPages->Resize (pages->getNumChildElements());
        for (int p = 0; p < score.m_pPages->GetCount(); ++p)
        {
            (*score.m_pPages)[p].Init (&score);
            (*score.m_pPages)[p].ReadXml (*pages->getChildElement (p));
        }
    }

    // The element as text.
    juce::String Text (const juce::XmlElement& element)
    {
        return element.toString (juce::XmlElement::TextFormat().withoutHeader());
    }
}

// A score of 3 tracks × 8 measures (two systems of four measures on one
// page) writes every structure element, reads them into a fresh score and
// writes exactly the same elements again.
TEST_F (ScoreElementsTest, ThreeTracksByEightMeasuresRoundTrip)
{
    CScore score;
    ScoreFixture::Build (score, 3, 8, 4, 2);
    CTrackNames::SetName (*score.GetTrack (0), "Flute");
    CTrackNames::SetName (*score.GetTrack (1), "Violin");
    score.GetTrack (2)->m_trackType = 1;
    score.GetTrack (2)->m_clef = 4;
    score.GetTrkBar (1, 5)->CreateItem (CLEF_OBJ, 480);
    score.GetBar (6)->m_tempo = 9000;
    score.GetLine (1)->m_vOffset = 1700;
    score.GetLine (1)->GetStaff (2)->m_key = 3;
    score.GetPage (0)->m_barsPerLine = 4;
    // The reader gives the legato and slur techniques of a track without a
    // duration change 99 %; the fixture holds them as a read score has them.
    for (int t = 0; t < 3; ++t)
        for (int slot : { 4, 5 })
        {
            score.GetTrack (t)->m_expressionMap.m_entries[slot].m_flags = 2;
            score.GetTrack (t)->m_expressionMap.m_entries[slot].m_durValue = 99;
        }

    const auto written = WriteStructure (score);
    for (const char* name : { "Track", "TrkBar", "Measure", "System", "Page" })
    {
        int found = 0;
        for (auto* section : written->getChildIterator())
            for (auto* child : section->getChildIterator())
            {
                found += child->hasTagName (name) ? 1 : 0;
                for (auto* grandChild : child->getChildIterator())
                    found += grandChild->hasTagName (name) ? 1 : 0;
            }
        const int expected = juce::String (name) == "TrkBar" ? 24 : juce::String (name) == "Measure" ? 8
                           : juce::String (name) == "Track" ? 3 : juce::String (name) == "System" ? 2 : 1;
        EXPECT_EQ (found, expected) << name;
    }

    gFileVersion = CTrackXml::NAME_OFFSET_VERSION;
    CScore back;
    ReadStructure (back, *written);
    EXPECT_EQ (back.GetNumTracks(), 3);
    EXPECT_EQ (back.GetNumBars(), 8);
    EXPECT_EQ (back.GetNumLines(), 2);
    EXPECT_EQ (back.GetNumPages(), 1);
    EXPECT_EQ (CTrackNames::GetName (*back.GetTrack (1), true), "Violin");
    EXPECT_EQ (back.GetTrack (2)->m_trackType, 1);
    EXPECT_EQ (back.GetBar (6)->m_tempo, 9000);
    EXPECT_EQ (back.GetLine (1)->m_vOffset, 1700);
    EXPECT_EQ (back.GetLine (1)->GetStaff (2)->m_key, 3);
    EXPECT_EQ (back.GetTrkBar (1, 5)->GetItems()->CountItems(), 1);

    EXPECT_EQ (Text (*WriteStructure (back)), Text (*written));
}
