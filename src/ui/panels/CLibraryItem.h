#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// An item of the instrument library's tree: a library instrument (its index
// in the library as number), an item that adds n parts (30000 + n - 1), a
// user preset (its file as path), or a folder, group or separator (number
// -1). Items with sub-items open and close on every click and cannot be
// dragged; the others are selected by a click, insert their instrument on
// a double click and are dragged as "InstrumentDrop" or "UserPresetDrop".
class CLibraryItem : public juce::TreeViewItem
{
public:
    explicit CLibraryItem (const juce::String& name);

    juce::String GetName() const { return m_name; }

    bool mightContainSubItems() override;
    bool canBeSelected() const override { return true; }
    // The row filled with the selection colour when selected, the name at
    // (3, 0, width - 6, height), left and centred, with an ellipsis.
    void paintItem (juce::Graphics& g, int width, int height) override;
    // Nothing for a folder, else the line in the info text colour at 25 %.
    void paintHorizontalConnectingLine (juce::Graphics& g, const juce::Line<float>& line) override;
    void paintVerticalConnectingLine (juce::Graphics& g, const juce::Line<float>& line) override;
    // A folder opens or closes; a single right click on an item numbered
    // -1 offers "Delete" of its preset file; any other single click makes
    // the item the library panel's clicked one.
    void itemClicked (const juce::MouseEvent& event) override;
    // An instrument or the item that adds parts is inserted as "Insert
    // Track" at the current track; the others do nothing.
    void itemDoubleClicked (const juce::MouseEvent& event) override;
    // "UserPresetDrop" or "InstrumentDrop" for an item without sub-items
    // while the current score is a main score; else void (no drag).
    juce::var getDragSourceDescription() override;

    // The first item in depth-first pre-order from this one (this one only
    // when it has a parent) whose name contains the text, ignoring case,
    // and whose sequence number is above gSearchPos; null when none.
    CLibraryItem* FindMatch (const juce::String& text);

    juce::String m_name;
    juce::String m_path;
    int m_number = -1;
    int m_seq = -1;
};

// Closes the item and every item below it that has sub-items.
void CloseAllSubItems (juce::TreeViewItem& item);
