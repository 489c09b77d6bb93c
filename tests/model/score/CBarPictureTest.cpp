// The first page of the reference score drawn into a picture with the real
// fonts and written as measures-page.png beside the test program, for a
// person to look at: the systems with their measures, barlines (a start
// and an end repeat, the closing double bar), notes, rests, a beamed group,
// the tie over a barline, whole rests in emptied measures and a header with
// the page number.

#include "model/items/CTrkBar.h"
#include "model/items/CItemArray.h"
#include "model/score/CBar.h"
#include "model/score/CLine.h"
#include "model/score/CPage.h"
#include "model/score/CScore.h"
#include "model/score/THeaderFooter.h"
#include "render/CArtist.h"
#include "support/CFontTestSetup.h"
#include "support/ReferenceScore.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

TEST (BarPictureTest, MeasuresWithBarlinesAndNotes)
{
    CFontTestSetup fonts;
    ASSERT_TRUE (fonts.HasMusicFont());
    CScore score;
    ReferenceScore::Build (score);
    score.m_zoom = 175;
    score.GetBar (1)->m_barTypes = 0x02;                  // start repeat
    score.GetBar (2)->m_barTypes = 0x30;                  // end repeat
    // Measure 5 of the second track emptied: a whole rest stands in it.
    CTrkBar& emptied = *score.GetTrkBar (1, 4);
    for (CBarItem* item : emptied.GetItems()->GetLiveRecords())
        if (item->GetType() == TItemType::NOTE_OBJ || item->GetType() == TItemType::REST_OBJ)
            item->MarkDeleted();
    for (int t = 0; t < score.GetNumTracks(); ++t)
        score.GetTrack (t)->SetStaffFlag (5, true);
    score.RelinkAll (false);
    for (int l = 0; l < score.GetNumLines(); ++l)
        score.GetLine (l)->UpdateLayout();
    CPage& page = *score.GetPage (0);
    page.Relayout();

    THeaderFooter header;
    header.SetText ("Page #P of #L");
    header.m_font.m_size = 12;
    header.m_justification = 2;

    const juce::Image image = TestEnvironment::PaintPicture (score.GetPageWidth(), score.GetPageHeight(), [&] {
        for (int l = page.m_topLine; l < page.m_topLine + page.m_numLines; ++l)
        {
            CLine& line = *score.GetLine (l);
            line.LinkChain();
            line.DrawSystem();
            for (int b = line.m_firstBar; b < line.m_firstBar + line.m_numBars; ++b)
                score.GetBar (b)->Draw();
        }
        page.DrawHeaderFooter (header, 0);
    });
    ASSERT_TRUE (TestEnvironment::WritePictureBesideProgram (image, "measures-page.png"));
    EXPECT_GT (page.m_headerFooterRects[0].m_width, 0);
}
