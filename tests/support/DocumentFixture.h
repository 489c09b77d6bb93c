#pragma once

// A fixture for the document operations on real files: the program reset
// with its names, alerts recorded, "NewDialog" off, a temporary folder, a
// file chooser that notes "title | pattern | start path" and answers
// m_chosen, a score view that exists, and the window title kept in m_title.

#include <gtest/gtest.h>
#include <juce_core/juce_core.h>

class DocumentFixture : public testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // A saved ".stvx" file of the name: tracks x 4 measures.
    juce::File WriteFixture (const juce::String& name, int tracks = 1);

    juce::File m_folder;
    juce::File m_chosen;
    juce::StringArray m_choices;
    juce::String m_title;
};
