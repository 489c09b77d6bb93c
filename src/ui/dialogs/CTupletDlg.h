#pragma once

#include "ui/controls/CCheckBox.h"
#include "ui/controls/CDialog.h"
#include "ui/controls/CGroupBox.h"
#include "ui/controls/CLabel.h"
#include "ui/controls/CNumeric.h"
#include "ui/controls/CRadioBtn.h"
#include "ui/controls/CStyleBtns.h"

#include <array>

struct CBarItem;
struct CTuplet;
struct TTupletInfo;

// "Set Tuplet": a tuplet's ratio (six named values or two numbers 1-99
// "in the time of" each other) and its style (number only, curve or
// bracket, whole or broken, second number shown). With a tuplet item it
// edits the item's style and "Change all tuplets to this style" is offered;
// without one it sets up the next tuplets (the program's tuplet
// description) and offers "Change playback durations".
class CTupletDlg : public CDialog
{
public:
    static constexpr int WIDTH = 360;
    static constexpr int HEIGHT_ITEM = 320;
    static constexpr int HEIGHT_NEW = 290;
    static constexpr int GROUP_WIDTH = WIDTH - 110;
    static constexpr int NUM_VALUES = 6;

    CTupletDlg();

    // The value and style groups, the fields and check boxes from the item
    // or the description, then the base's Done and Cancel.
    void BuildControls() override;
    // Done writes back (style only for an item) and ends with 1, Cancel 0;
    // a value radio sets both numbers; the style picker takes the cell
    // under the press.
    void buttonClicked (juce::Button* button) override;
    // Either number: the radios whose first number it equals turn on.
    void labelTextChanged (juce::Label* label) override;

    // Runs on the item (at its screen rectangle) or on the description.
    int Run (CTuplet* item, TTupletInfo* info);

    // The style index of flag bits, and the bits of a style index.
    static int StyleOfFlags (int flags);
    static int FlagsOfStyle (int style);

    // The controls, in the order they are made (and destroyed the other
    // way round).
    CLabel m_inTimeOf;
    CNumeric m_top;
    CNumeric m_bottom;
    CCheckBox m_showSecond;
    CCheckBox m_changeDurations;
    CCheckBox m_changeAll;
    CStyleBtns m_styles;
    CGroupBox m_valueBox;
    CGroupBox m_styleBox;
    std::array<CRadioBtn, NUM_VALUES> m_values;

    CTuplet* m_pItem = nullptr;
    TTupletInfo* m_pInfo = nullptr;

private:
    // Each radio on when both numbers match its pair.
    void ShowValueRadios (bool compareBoth);
};

// The dialog on the stack, run on the program's tuplet description; true
// on Done (the tuplet task's link).
bool RunTupletDlg (TTupletInfo& info);

// The dialog run on a tuplet record; changeAll receives "Change all
// tuplets to this style" (the tuplet editing task's link).
bool RunEditTupletDlg (CBarItem& tuplet, bool& changeAll);
