/*
 * Walks the desktop's top-level components and returns a colour selector held directly by a
 * call-out box.
 */
#include "support/OpenColourSelector.h"

// The first selector found among the desktop's call-out boxes.
juce::ColourSelector* FindOpenColourSelector()
{
    auto& desktop = juce::Desktop::getInstance();
    // A selector nested deeper than a box's direct children is not found.
    for (int i = 0; i < desktop.getNumComponents(); ++i)
        if (auto* box = dynamic_cast<juce::CallOutBox*> (desktop.getComponent (i)))
            for (auto* child : box->getChildren())
                if (auto* selector = dynamic_cast<juce::ColourSelector*> (child))
                    return selector;
    return nullptr;
}
