#pragma once

#include "ui/controls/CPane.h"

// A titled frame round a group of dialog or panel controls.
class CGroupBox : public CPane
{
public:
    // The title, then the rounded frame below it.
    void paint (juce::Graphics& g) override;

    // The title.
    const juce::String& GetTitle() const { return m_title; }

    juce::String m_title;
    juce::uint8 m_dlgStyle = 0;   // dialog-style colours and title font
};
