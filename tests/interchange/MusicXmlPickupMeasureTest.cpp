// An imported score that opens with a pickup, drawn: the pickup shows no
// measure number and the measures after it count from 1, on the suite's
// file of implicit measures too, whose measure split by a barline keeps
// both halves short; in the linear view the key signature's flats keep
// clear of the meter after them.

#include "model/score/CBar.h"
#include "model/score/CLine.h"
#include "model/score/CPage.h"
#include "model/score/CScore.h"
#include "model/score/CStaff.h"
#include "render/CArtist.h"
#include "render/PageViewGlobals.h"
#include "support/CRecordingArtist.h"
#include "support/DrawnGlyphBoxes.h"
#include "support/MusicXmlFixture.h"

#include <algorithm>

namespace
{
    // A one-quarter pickup numbered 0 before five measures of 4/4 in E flat
    // major; the second system opens at measure 3.
    juce::File PickupFile()
    {
        return MusicXmlFixture::RealFileCase ("pickup-numbers.musicxml");
    }

    class MusicXmlPickupMeasureTest : public MusicXmlFixture::Test
    {
    protected:
        // The numbers the first page draws as texts, left to right and top
        // to bottom as drawn.
        juce::StringArray DrawnNumbers()
        {
            CRecordingArtist artist;
            artist.RecordPage (*m_score, 0);
            juce::StringArray numbers;
            for (const auto& call : artist.Named ("TextCentred"))
                if (call.m_text.containsOnly ("0123456789") && call.m_text.isNotEmpty())
                    numbers.add (call.m_text);
            return numbers;
        }
    };
}

// The pickup is not counted, so it shows no number: the systems open with
// their measures' numbers from the first full measure on. The suite's file
// (a pickup, an incomplete measure 1 and an implicit measure that
// completes it, all on one system) shows none over its pickup either.
TEST_F (MusicXmlPickupMeasureTest, PickupShowsNoNumber)
{
    ASSERT_EQ (Import (PickupFile()), 0);
    ASSERT_TRUE (m_score->GetBar (0)->IsPickup());
    ASSERT_EQ (m_score->GetNumLines(), 2);
    EXPECT_EQ (m_score->GetBar (1)->m_actualNumber, 0);
    EXPECT_EQ (DrawnNumbers().joinIntoString (" "), "3");

    ASSERT_EQ (Import (SuiteFile ("46d-PickupMeasure-ImplicitMeasures.xml")), 0);
    ASSERT_TRUE (m_score->GetBar (0)->IsPickup());
    EXPECT_EQ (DrawnNumbers().joinIntoString (" "), "");
}

// The suite's measure 1 holds two quarters and ends at an invisible
// barline; the implicit measure after it holds the other two. Each half
// stays its own short measure, no rest fills it out, no meter shows over
// either, the implicit one is not counted (the measure after it is 2, as
// the file numbers it), and the music plays on without a silent gap: one
// quarter after another from the pickup's eighth on, the implicit
// measure's first note on its beat too, in the player and the MIDI file.
TEST_F (MusicXmlPickupMeasureTest, MeasureSplitByABarlineKeepsBothHalvesShort)
{
    ASSERT_EQ (Import (SuiteFile ("46d-PickupMeasure-ImplicitMeasures.xml")), 0);
    ASSERT_EQ (m_score->GetNumBars(), 4);
    for (const int b : { 1, 2 })
    {
        const auto heads = MusicXmlFixture::Heads (*m_score->GetTrkBar (0, b));
        EXPECT_EQ (heads.size(), 2u) << "measure " << b;
        EXPECT_TRUE (std::none_of (heads.begin(), heads.end(), [] (const CBarItem* head) { return head->IsRest(); }))
            << "a rest fills out measure " << b;
    }
    EXPECT_FALSE (m_score->GetBar (1)->IsPickup());
    EXPECT_TRUE (m_score->GetBar (2)->IsPickup());
    EXPECT_EQ (m_score->GetBar (1)->m_actualNumber + 1, 1);
    EXPECT_EQ (m_score->GetBar (3)->m_actualNumber + 1, 2);

    // The opening's common-time sign is the only meter drawn.
    CRecordingArtist artist;
    artist.RecordPage (*m_score, 0);
    std::vector<std::uint16_t> meterSigns;
    for (std::uint16_t code = 0xE080; code <= 0xE08B; ++code)
        meterSigns.push_back (code);
    EXPECT_EQ (DrawnGlyphBoxes::Boxes (artist, meterSigns).size(), 1u) << artist.Dump();

    const MusicXmlFixture::TNoteOns meant { { 0, 64 },    { 480, 64 },  { 720, 65 },  { 1200, 67 },
                                            { 1680, 69 }, { 2160, 71 }, { 2640, 72 }, { 3120, 74 } };
    EXPECT_EQ (ExportedNoteOns ("split.mid"), meant);
    EXPECT_EQ (PlayedNoteOns (4000, m_score->GetBar (0)->GetPickupGap()), meant);
}

// The linear view's opening, drawn at its left edge: the E flat key's
// third flat ends at least half a space before the meter's figures begin
// (a sharp key keeps a whole accidental's room after its last sharp).
TEST_F (MusicXmlPickupMeasureTest, LinearOpeningKeepsTheFlatsClearOfTheMeter)
{
    ASSERT_EQ (Import (PickupFile()), 0);
    CScore& score = *m_score;
    gScore = &score;
    score.m_linearZoom = 100;
    score.SetLinearView (true, false);
    score.RelinkAll (false);
    CLine& line = *score.GetLine (0);
    line.UpdateLayout();
    line.LinkChain();
    const CStaff& staff = *line.GetStaff (0);
    const float space = staff.GetSpaceSize (0);
    CRecordingArtist artist;
    const std::vector<std::uint16_t> flats { 0xE260 };
    std::vector<std::uint16_t> figures;
    for (std::uint16_t code = 0xE080; code <= 0xE08A; ++code)
        figures.push_back (code);
    DrawnGlyphBoxes::UseRealWidths (artist, staff.GetMusicFontSize (0), flats);
    DrawnGlyphBoxes::UseRealWidths (artist, staff.GetMusicFontSize (0), figures);
    const auto savedRect = gUpdateRect;
    gUpdateRect = { 0, 0, score.GetLinearWidth(), 100000 };
    CArtist* const real = gArtist;
    gArtist = &artist;
    line.DrawSystem();
    gArtist = real;
    gUpdateRect = savedRect;
    gScore = nullptr;

    const auto flatBoxes = DrawnGlyphBoxes::Boxes (artist, flats);
    const auto figureBoxes = DrawnGlyphBoxes::Boxes (artist, figures);
    // The opening may be drawn more than once, each time in the same place.
    ASSERT_GE (flatBoxes.size(), 3u) << artist.Dump();
    ASSERT_FALSE (figureBoxes.empty()) << artist.Dump();
    float lastFlat = 0.0f;
    for (const auto& flat : flatBoxes)
        lastFlat = std::max (lastFlat, flat.box.getRight());
    float meter = figureBoxes[0].box.getX();
    for (const auto& figure : figureBoxes)
        meter = std::min (meter, figure.box.getX());
    EXPECT_GE (meter - lastFlat, space / 2.0f) << "flat ends at " << lastFlat << ", meter begins at " << meter;
}
