#pragma once

#include "app/CMainView.h"

#include <gtest/gtest.h>

#include <memory>

// A main view of 1600 x 1000 showing a new score of the new-score
// defaults, on reset program globals; all reset again afterwards.
class MainViewFixture : public testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // The side panel shown or hidden as its button does; true once its
    // slide and every page slide in it have ended.
    bool SlidePanel (int kind, bool show);

    // True once no side panel and no page is sliding.
    static bool SlidesEnded();

    std::unique_ptr<CMainView> m_view;
};
