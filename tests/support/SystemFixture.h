#pragma once

#include "app/ProgramGlobals.h"
#include "model/score/CLine.h"
#include "model/score/CPage.h"
#include "model/score/CScore.h"
#include "support/CRecordingArtist.h"
#include "support/ScoreFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// A score of three tracks and two measures on one system, laid out (name
// column, page) at zoom 75 with a 12-point name font, drawn through a
// recording artist; the system is current.
class SystemFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ResetProgramGlobals();
        gArtist = &m_artist;
        ScoreFixture::Build (m_score, 3, 2, 2, 1);
        m_score.m_zoom = 75;
        m_score.m_fontSets[m_score.m_fontType].m_fonts[1].m_size = 12;
        m_score.RelinkAll (false);
        m_line = m_score.GetLine (0);
        m_line->UpdateLayout();
        m_score.GetPage (0)->Relayout();
        m_line->LinkChain();
    }
    void TearDown() override { ResetProgramGlobals(); }

    // The calls of one name made directly by the code under test.
    std::vector<CRecordingArtist::TCall> Calls (const std::string& name) const
    {
        std::vector<CRecordingArtist::TCall> calls;
        for (const auto& call : m_artist.TopLevel())
            if (call.m_name == name)
                calls.push_back (call);
        return calls;
    }

    CScore m_score;
    CRecordingArtist m_artist;
    CLine* m_line = nullptr;
};
