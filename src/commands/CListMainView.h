#pragma once

// The content of the "List Window": the header across the top (30 pixels)
// and the list below it, placed again on every resize.

#include "commands/CListHeader.h"
#include "commands/CListView.h"

class CListMainView : public juce::Component
{
public:
    CListMainView();

    // Header at the top, list in the rest.
    void resized() override;

    CListHeader m_header;
    CListView m_list;
};
