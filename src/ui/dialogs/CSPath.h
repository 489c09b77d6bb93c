
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// A folder list editor of the plug-in manager: the framework's search-path
// editor (add, remove, change, move, folder drag and drop) with white text
// and white buttons, inside a 2-pixel bevel.
class CSPath : public juce::FileSearchPathListComponent
{
public:
    CSPath();

    void paintOverChildren (juce::Graphics& g) override;
};
