// A twelve-measure score in the linear view, drawn with the real fonts into
// a picture beside the test program (linear_view.png) for a person to look
// at: one long system whose opening clef and key signature stand at the
// left edge, notes in the first and the last two measures, and the nine
// empty measures between them gathered into one multi-measure rest run.

#include "app/ProgramGlobals.h"
#include "files/BuildNewScore.h"
#include "model/items/CItemArray.h"
#include "model/items/CTrkBar.h"
#include "model/score/CBar.h"
#include "model/score/CScore.h"
#include "support/CFontTestSetup.h"
#include "model/score/CLine.h"
#include "model/score/CPage.h"
#include "support/TestEnvironment.h"
#include "support/NoteToolEntry.h"

#include <gtest/gtest.h>

#include <algorithm>

TEST (LinearViewPictureTest, TwelveMeasuresWithARun)
{
    ResetProgramGlobals();
    CFontTestSetup fonts;
    ASSERT_TRUE (fonts.HasMusicFont());
    CScore score;
    score.BuildStructure (1, 12, 0);
    gScore = &score;
    NewScoreChoices choices;
    choices.meterKind = TMeter::KIND_4_4;
    choices.keyIndex = 3;
    BuildNewScore (choices);
    score.m_linearZoom = 100;
    for (int bar : { 0, 10, 11 })
        for (int beat = 0; beat < 4; ++beat)
            ASSERT_TRUE (NoteToolEntry::Enter (score, 0, bar, { beat * 480, QUARTER_NOTE_INDEX, beat - 2 }));

    ASSERT_TRUE (score.MakeMultiRests (0, score.GetNumBars(), 2, 16, nullptr));
    EXPECT_EQ (score.GetBar (1)->m_multiBarAmount, 9);
    EXPECT_FALSE (score.SetLinearView (true, false));
    ASSERT_EQ (score.GetNumLines(), 1);
    EXPECT_EQ (score.GetLine (0)->m_numBars, 12);

    // The system's left part, as wide as the first measures and the run
    // need, and as high as the staff with some room around it.
    score.RelinkAll (false);
    CLine& line = *score.GetLine (0);
    line.UpdateLayout();
    score.GetPage (0)->Relayout();
    const int width = std::min (score.GetBar (10)->GetRight() + 40, score.GetPageWidth());
    const int height = line.GetBottom() + 60;
    const juce::Image image = TestEnvironment::PaintPicture (width, height, [&] {
        line.LinkChain();
        line.DrawSystem();
        for (int b = 0; b < score.GetNumBars(); ++b)
        {
            score.GetBar (b)->Draw();
            CTrkBar& trkBar = *score.GetTrkBar (0, b);
            trkBar.LinkChain();
            for (CBarItem* item : trkBar.GetItems()->GetLiveRecords())
                if (item->IsNote())
                    item->Draw();
        }
    });
    EXPECT_LT (score.GetBar (1)->GetRight() - score.GetBar (1)->GetLeft(), score.GetBar (10)->GetLeft());
    EXPECT_TRUE (TestEnvironment::WritePictureBesideProgram (image, "linear_view.png"));
    gScore = nullptr;
    ResetProgramGlobals();
}
