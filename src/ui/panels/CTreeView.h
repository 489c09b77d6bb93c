#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The instrument library's tree: a framework tree whose press with Ctrl
// held opens the user-preset menu of the current track.
class CTreeView : public juce::TreeView
{
public:
    void mouseDown (const juce::MouseEvent& event) override;
};
