#pragma once

// The laid-out score of the placement tests: three tracks of
// eight measures on two systems of four, a recording artist, and helpers
// that put a record into a track-bar, name page points on a staff and make
// the contexts a drop hands to PlaceAt.

#include "app/ProgramGlobals.h"
#include "model/items/CBarItemPlacement.h"
#include "model/items/CRawMemory.h"
#include "model/items/CTrkBar.h"
#include "model/items/CurrentChain.h"
#include "model/score/CBar.h"
#include "model/score/CLine.h"
#include "model/score/CPage.h"
#include "model/score/CScore.h"
#include "model/score/CStaff.h"
#include "model/score/TScoreContext.h"
#include "render/CArtist.h"
#include "support/CRecordingArtist.h"
#include "support/RawItems.h"
#include "support/ScoreFixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace PlacementFixture
{
    class Test : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            ResetProgramGlobals();
            gArtist = &m_artist;
            ScoreFixture::Build (m_score, 3, 8, 4, 2);
            m_score.m_fontSets[m_score.m_fontType].m_fonts[1].m_size = 12;
            ScoreFixture::LayOut (m_score);
            m_score.FillChainView (m_score.GetPage (0));
            gChainScore = &m_score;
        }
        void TearDown() override
        {
            CRawMemory::Reset();
            ResetProgramGlobals();
        }

        // Puts one record into a track-bar, makes that track-bar current
        // and answers the record there.
        CBarItem& Put (const RawItems::TBytes& record, int track, int bar)
        {
            RawItems::Fill (*m_score.GetTrkBar (track, bar)->GetItems(), { record });
            m_score.GetTrkBar (track, bar)->LinkChain();
            return *m_score.GetTrkBar (track, bar)->GetItems()->GetFirstRecord();
        }
        // The live records of a track-bar.
        std::vector<CBarItem*> Live (int track, int bar)
        {
            std::vector<CBarItem*> live;
            for (CBarItem* item : RawItems::Records (*m_score.GetTrkBar (track, bar)->GetItems()))
                if (! item->IsMarkedDeleted())
                    live.push_back (item);
            return live;
        }
        // A context as the chain score's, with a page point.
        TScoreContext At (juce::Point<int> point)
        {
            TScoreContext context;
            m_score.CopyContext (context);
            context.m_point[0] = point.x;
            context.m_point[1] = point.y;
            return context;
        }
        // The point on track t's top staff line at a slot of a measure.
        juce::Point<int> OnStaff (int t, int bar, int slot)
        {
            CBar& b = *m_score.GetBar (bar);
            return { b.PosToX (slot), b.GetLine()->GetStaff (t)->GetTopLineY (0) };
        }
        // Places the item as a drop onto a track and measure does: the box's
        // corners as the start and end points.
        CBarItem* PlaceBox (CBarItem& item, const juce::Rectangle<int>& box, int track, int bar)
        {
            TScoreContext start = At (box.getTopLeft());
            TScoreContext end = At (box.getBottomRight());
            TDropState drop;
            drop.m_bar = bar;
            drop.m_track = track;
            return item.PlaceAt (start, end, drop);
        }

        CRecordingArtist m_artist;
        CScore m_score;
    };
}
