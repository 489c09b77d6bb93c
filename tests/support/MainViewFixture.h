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

    std::unique_ptr<CMainView> m_view;
};
