#include "ui/controls/CFontListBox.h"
#include "platform/AsciiCase.h"

#include "platform/CKeyLayer.h"
#include "prefs/TPrefs.h"
#include "render/FontTable.h"

// Its own model, one row per installed typeface, in the menu's colours.
CFontListBox::CFontListBox() : juce::ListBox ("Font List Box", nullptr)
{
    setModel (this);
    updateContent();
    setMultipleSelectionEnabled (true);
    setRowHeight (ROW_HEIGHT);
    getViewport()->setSingleStepSizes (20, ROW_HEIGHT);
    setWantsKeyboardFocus (true);
    m_bClickedOutside = false;
    setLookAndFeel (&m_scrollBarLF);
    setOutlineThickness (1);
    setColour (juce::ListBox::outlineColourId, juce::Colour (0xffd3d3d3));
    setColour (juce::ListBox::backgroundColourId, juce::Colour (gPrefs.m_theme.menuBackC));
}

// The look-and-feel is gone before the list.
CFontListBox::~CFontListBox()
{
    setLookAndFeel (nullptr);
}

// One row per name.
int CFontListBox::getNumRows()
{
    return gFontNames.size();
}

// The selection colour under a selected row; the name in white.
void CFontListBox::paintListBoxItem (int row, juce::Graphics& g, int width, int height, bool selected)
{
    if (row < 0 || row >= gFontNames.size())
        return;
    if (selected)
    {
        // The theme's selection colour.
        g.setColour (juce::Colour (gPrefs.m_theme.panelBackC));
        g.fillRect (0, 0, width, height);
    }
    g.setColour (juce::Colours::white);
    g.setFont (juce::Font ("Arial", 14.0f, juce::Font::bold));
    g.drawText (gFontNames[row], 5, 0, width, height, juce::Justification::centredLeft, true);
}

// A single click chooses.
void CFontListBox::listBoxItemClicked (int row, const juce::MouseEvent&)
{
    exitModalState (row);
}

// See the header.
bool CFontListBox::keyPressed (const juce::KeyPress& key)
{
    const int code = key.getKeyCode();
    if (code == juce::KeyPress::escapeKey)
    {
        exitModalState (-1);
        return true;
    }
    const auto mods = key.getModifiers();
    if ((code == juce::KeyPress::returnKey || code == CKeyLayer::KEYPAD_ENTER)
        && ! (mods.isShiftDown() || mods.isCtrlDown() || mods.isAltDown()))
    {
        exitModalState (getSelectedRow());
        return true;
    }
    if (juce::ListBox::keyPressed (key))
        return true;

    const int row = FindRowStartingWith (AsciiCase::UpperLetter (key.getTextCharacter()));
    if (row >= 0)
        selectRow (row);
    return true;
}

// The outside click is remembered for the release that follows.
void CFontListBox::inputAttemptWhenModal()
{
    m_bClickedOutside = true;
    exitModalState (-1);
}

// See the header.
void CFontListBox::mouseUp (const juce::MouseEvent& event)
{
    if (m_bClickedOutside)
        exitModalState (-1);
    juce::ListBox::mouseUp (event);
}

// The names are compared by their first character exactly, so a name that
// begins with a lower-case letter is not found by a typed letter.
int CFontListBox::FindRowStartingWith (juce::juce_wchar character)
{
    if (character == 0)
        return -1;
    for (int row = 0; row < gFontNames.size(); ++row)
        if (gFontNames[row][0] == character)
            return row;
    return -1;
}

// See the header.
int CFontListBox::RunBelow (juce::Component& button, int fontId, int height)
{
    auto* parent = button.getParentComponent();
    if (parent == nullptr)
        return -1;

    CFontListBox list;
    list.setBounds (button.getX(), button.getBottom(), button.getWidth(), height);
    parent->addAndMakeVisible (list);
    if (fontId >= 0 && fontId < gFontNames.size())
    {
        list.selectRow (fontId);
        list.scrollToEnsureRowIsOnscreen (fontId);
    }
    if (list.isShowing())
        list.grabKeyboardFocus();
    const int result = list.runModalLoop();
    parent->removeChildComponent (&list);
    return result >= 0 && result < gFontNames.size() ? result : -1;
}
