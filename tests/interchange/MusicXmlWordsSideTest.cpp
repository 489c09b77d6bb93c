// Words of a direction that names no side stand where their height puts
// them: a "rit." whose default-y lies under the staff is drawn under it, as
// a text and as the words of a tempo change; words with a height over the
// staff, and words whose direction says "below", keep their side.

#include "items/CTempo.h"
#include "items/CText.h"
#include "model/items/CItemArray.h"
#include "model/score/CBar.h"
#include "model/score/CPage.h"
#include "model/score/CScore.h"
#include "render/CArtist.h"
#include "render/PageViewGlobals.h"
#include "support/CRecordingArtist.h"
#include "support/MusicXmlExportFixture.h"
#include "support/MusicXmlFixture.h"
#include "support/TestEnvironment.h"

namespace
{
    using MusicXmlWordsSideTest = MusicXmlFixture::Test;

    juce::File SideCase()
    {
        return MusicXmlFixture::RealFileCase ("words-side-by-height.musicxml");
    }
}

// Each text's drawn baseline against the staff's top and bottom lines.
TEST_F (MusicXmlWordsSideTest, WordsStandOnTheSideTheirHeightNames)
{
    EXPECT_EQ (MusicXmlExportFixture::SchemaErrors (SideCase().loadFileAsString()), "");
    ASSERT_EQ (Import (SideCase()), 0);
    CScore& score = *m_score;
    TestEnvironment::WritePictureBesideProgram (PaintFirstPage (score), "real-words-side-by-height.png");

    CRecordingArtist artist;
    CArtist* const before = gArtist;
    gArtist = &artist;
    gScore = gChainScore = &score;
    score.m_zoom = 75;
    score.GetPage (0)->Draw();
    gArtist = before;
    gScore = gChainScore = nullptr;

    const auto staves = artist.Named ("DrawStaffLines");
    ASSERT_FALSE (staves.empty());
    const double middle = staves[0].m_args[1];
    const double space = staves[0].m_args[3];
    const double top = middle - 2 * space;
    const double bottom = middle + 2 * space;

    const struct
    {
        const char* text;
        bool below;
    } cases[] = {
        { "rit.", true },        // measure 1: no side named, default-y -70
        { "poco rit.", true },   // measure 2: the same with a tempo change
        { "a tempo", false },    // measure 3: default-y 20, over the staff
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.text);
        std::vector<double> baselines;
        for (const auto& call : artist.m_calls)
            if (call.m_text == c.text && call.m_args.size() >= 2)
                baselines.push_back (call.m_args[1]);
        ASSERT_FALSE (baselines.empty()) << artist.Dump();
        // The first drawn is the measure's own; measure 3's "rit." comes later.
        const double baseline = baselines.front();
        if (c.below)
            EXPECT_GT (baseline, bottom + space) << "top " << top << " bottom " << bottom;
        else
            EXPECT_LT (baseline, top) << "top " << top << " bottom " << bottom;
    }

    // In the items: the text and the tempo change hang under the staff.
    CText* rit = nullptr;
    for (CBarItem* item : MusicXmlFixture::Items (*score.GetTrkBar (0, 0), TEXT_OBJ))
        rit = static_cast<CText*> (item);
    ASSERT_NE (rit, nullptr);
    EXPECT_GT (rit->m_vOffset, 0);
    CItemArray* items = score.GetBar (1)->GetItems();
    const CTempo* tempo = nullptr;
    for (CBarItem* cursor = items != nullptr ? items->GetFirstRecord() : nullptr; cursor != nullptr; cursor = items->GetRecordAfter (cursor))
        if (cursor->m_type == TEMPO_OBJ && ! cursor->IsDeleted())
            tempo = static_cast<const CTempo*> (cursor);
    ASSERT_NE (tempo, nullptr);
    EXPECT_GT (tempo->m_vOffset, 0);
}
