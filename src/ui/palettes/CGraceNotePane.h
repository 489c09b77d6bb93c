#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// One item of the drum box's grace-note menu (ChooseGraceCount): a row of
// grace notes in the music font standing for how many the drum grace tool
// inserts, highlighted under the mouse, with a tick mark when it is the
// current count.
class CGraceNotePane : public juce::PopupMenu::CustomComponent
{
public:
    // The counts the menu offers: 1 to MAX_COUNT.
    static constexpr int MAX_COUNT = 8;
    // Every item's ideal size in pixels.
    static constexpr int IDEAL_WIDTH = 200;
    static constexpr int IDEAL_HEIGHT = 40;

    // An item for count grace notes (1-8); current marks it as the count in use.
    CGraceNotePane (int count, bool current);

    // The count this item stands for, and whether it carries the tick.
    int GetCount() const { return m_count; }
    bool IsCurrent() const { return m_bCurrent; }

    // The music-font text of a count: one eighth note (U+E1D7) for 1, else
    // the beamed start (U+E1F0) and count - 1 beamed continuations (U+E1F2).
    static juce::String CountText (int count);

    // PopupMenu::CustomComponent
    void getIdealSize (int& idealWidth, int& idealHeight) override;

    // juce::Component
    void paint (juce::Graphics& g) override;

private:
    int m_count = 1;
    bool m_bCurrent = false;
};
