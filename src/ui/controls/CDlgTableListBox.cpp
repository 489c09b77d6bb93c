#include "ui/controls/CDlgTableListBox.h"

// A table list with no model yet.
CDlgTableListBox::CDlgTableListBox() : juce::TableListBox ({}, nullptr)
{
}

// The background colour over the whole list.
void CDlgTableListBox::paint (juce::Graphics& g)
{
    g.fillAll (findColour (juce::ListBox::backgroundColourId));
}
