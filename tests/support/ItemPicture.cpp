/*
 * Draws a score into an image without any window, for tests that want a picture of certain items.
 * PaintItems is the full round: it resets the globals, builds a score through BuildScore, lets the
 * caller fill it and hands it to PaintFirstSystems, which lays it out again, because the filling
 * came after the build, and then draws and writes it. The score is shared through gScore, which
 * points at a local of PaintItems and so must be cleared before that function returns.
 */
#include "support/ItemPicture.h"

#include "files/BuildNewScore.h"
#include "model/items/CItemArray.h"
#include "model/items/CTrkBar.h"
#include "model/score/CBar.h"
#include "model/score/CLine.h"
#include "model/score/CPage.h"
#include "model/score/CScore.h"
#include "support/CFontTestSetup.h"
#include "support/TestEnvironment.h"
#include "app/ProgramGlobals.h"

#include <gtest/gtest.h>

namespace ItemPicture
{
    // The measures built, the new-score choices applied, the view zoomed.
    void BuildScore (CScore& score, int bars)
    {
        score.BuildStructure (1, bars, 0);
        // BuildNewScore is handed only the choices and no score, so the current score has to be
        // this one before the call.
        gScore = &score;
        NewScoreChoices choices;
        choices.meterKind = TMeter::KIND_4_4;
        BuildNewScore (choices);
        score.m_zoom = 175;
    }

    // Relayout, the systems with their measures and items, then the file.
    bool PaintFirstSystems (CScore& score, const char* name, const std::function<void (CBarItem&)>& drawItem)
    {
        // Links first, then every line of the score, then the page: the drawing below relies on
        // the positions these steps leave behind.
        score.RelinkAll (false);
        for (int l = 0; l < score.GetNumLines(); ++l)
            score.GetLine (l)->UpdateLayout();
        CPage& page = *score.GetPage (0);
        page.Relayout();
        // The height is a whole-number division, so 1000 would give 333. The loop still draws all
        // of the page's systems; those below the first third fall outside the image.
        const juce::Image image = TestEnvironment::PaintPicture (score.GetPageWidth(), score.GetPageHeight() / 3, [&] {
            for (int l = page.m_topLine; l < page.m_topLine + page.m_numLines; ++l)
            {
                CLine& line = *score.GetLine (l);
                // The chain is linked to the line before its system is drawn, and linked again for
                // each track measure below, so that drawItem runs with that measure current.
                line.LinkChain();
                line.DrawSystem();
                for (int b = line.m_firstBar; b < line.m_firstBar + line.m_numBars; ++b)
                {
                    // The measure is drawn before its items, which puts the items on top.
                    score.GetBar (b)->Draw();
                    CTrkBar& trkBar = *score.GetTrkBar (0, b);
                    trkBar.LinkChain();
                    for (CBarItem* item : trkBar.GetItems()->GetLiveRecords())
                        drawItem (*item);
                }
            }
        });
        if (! TestEnvironment::WritePictureBesideProgram (image, name))
            return false;
        const auto file = juce::File::getSpecialLocation (juce::File::currentExecutableFile).getParentDirectory().getChildFile (name);
        // A file that does not exist has size 0 and fails here too; a picture must be larger than
        // 1000 bytes to count as written.
        return file.getSize() > 1000;
    }

    // See the header.
    void PaintItems (const char* name, int bars, const std::function<void (CScore&)>& fill,
                     const std::function<void (CBarItem&)>& drawItem)
    {
        ResetProgramGlobals();
        CFontTestSetup fonts;
        EXPECT_TRUE (fonts.HasMusicFont());
        CScore score;
        BuildScore (score, bars);
        fill (score);
        // EXPECT rather than ASSERT: a failure is recorded but the function goes on, so the
        // clean-up below still runs.
        EXPECT_TRUE (PaintFirstSystems (score, name, drawItem)) << name;
        // The score is destroyed when this function ends, so the global pointer must let go of it
        // first.
        gScore = nullptr;
        ResetProgramGlobals();
    }
}
