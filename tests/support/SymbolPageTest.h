#pragma once

// A test of the symbol page on its own: a fresh page of the tool panel's
// size over reset program globals, let go of before the globals are reset
// again.

#include "app/ProgramGlobals.h"
#include "ui/palettes/CSymbolPanel.h"

#include <gtest/gtest.h>

#include <memory>

class SymbolPageTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ResetProgramGlobals();
        m_page = std::make_unique<CSymbolPanel>();
        m_page->setSize (280, 900);
    }

    void TearDown() override
    {
        m_page.reset();
        ResetProgramGlobals();
    }

    std::unique_ptr<CSymbolPanel> m_page;
};
