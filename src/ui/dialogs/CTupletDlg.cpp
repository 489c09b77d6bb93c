/*
 * Builds and runs the tuplet dialog on one of two targets: an existing tuplet item or a
 * description for new ones. Run stores the target first, because BuildControls chooses the layout
 * and the starting values from it. While the dialog is open, the number fields and the value
 * radios follow each other, and the target stays untouched until Done writes to it in
 * buttonClicked. StyleOfFlags and FlagsOfStyle translate between an item's flag bits and the style
 * picker's index.
 */
#include "ui/dialogs/CTupletDlg.h"

#include "commands/ScoreAccessors.h"
#include "items/CTuplet.h"
#include "model/items/ItemTypes.h"
#include "notation/TTupletInfo.h"

#include <algorithm>

namespace
{
    struct TValueRadio
    {
        const char* name;
        int top, bottom;
    };

    // The order matters: an entry's index is also its radio's index in m_values, and the first
    // three fill the left column. The first numbers all differ, so matching on them alone turns on
    // one radio at most.
    constexpr TValueRadio VALUE_RADIOS[CTupletDlg::NUM_VALUES] = {
        { "Duplet", 2, 3 },     { "Triplet", 3, 2 },   { "Quadruplet", 4, 3 },
        { "Quintuplet", 5, 4 }, { "Sextuplet", 6, 4 }, { "Septuplet", 7, 4 },
    };

    // The bits a style index decides. Done clears them together before setting the new ones, so no
    // part of the old style is left behind.
    constexpr std::uint8_t STYLE_BITS = CTuplet::HAS_BRACKET | CTuplet::HAS_SLUR | CTuplet::BREAK_IT;
}

// A dialog without controls until BuildControls.
CTupletDlg::CTupletDlg() : CDialog ({})
{
}

// Slur before bracket; the break bit picks the broken form.
int CTupletDlg::StyleOfFlags (int flags)
{
    // The break bit counts only with a slur or a bracket; alone it gives style 0. With both slur
    // and bracket set the slur wins, and Done then drops the bracket bit.
    const bool broken = (flags & CTuplet::BREAK_IT) != 0;
    if ((flags & CTuplet::HAS_SLUR) != 0)
        return broken ? 2 : 1;
    if ((flags & CTuplet::HAS_BRACKET) != 0)
        return broken ? 4 : 3;
    return 0;
}

// The table of styles: 1-2 curves, 3-4 brackets, even ones broken.
int CTupletDlg::FlagsOfStyle (int style)
{
    switch (style)
    {
        case 1: return CTuplet::HAS_SLUR;
        case 2: return CTuplet::HAS_SLUR | CTuplet::BREAK_IT;
        case 3: return CTuplet::HAS_BRACKET;
        case 4: return CTuplet::HAS_BRACKET | CTuplet::BREAK_IT;
        default: return 0;
    }
}

// The layout of the dialog's area, filled from the item or the description.
void CTupletDlg::BuildControls()
{
    const bool item = m_pItem != nullptr;
    const int height = item ? HEIGHT_ITEM : HEIGHT_NEW;
    m_frame.centreWithSize (WIDTH + 20, height + 44);
    // Without an item the group is 20 higher, to hold the playback check box at y 124.
    const int valueHeight = item ? 120 : 140;
    AddGroupBox (m_valueBox, { 8, 10, GROUP_WIDTH, valueHeight }, 1, TRANS ("Value"));
    for (int i = 0; i < NUM_VALUES; ++i)
    {
        CRadioBtn& radio = m_values[static_cast<std::size_t> (i)];
        AddButton (radio, this, { i < 3 ? 16 : 126, 30 + (i % 3) * 20, 100, 16 }, 0, TRANS (VALUE_RADIOS[i].name));
        radio.setClickingTogglesState (false);
    }
    const juce::String inTimeOf = TRANS ("in the time of");
    const int textWidth = juce::roundToInt (juce::Font (14.0f).getStringWidthFloat (inTimeOf)) + 2;
    // Centres the text in the group, which starts at x 8. A text width of 90 gives x0 = 125 - 45 +
    // 8 = 88, with the number fields at 54 and 182.
    const int x0 = GROUP_WIDTH / 2 - textWidth / 2 + 8;
    AddNumeric (m_top, this, { x0 - 34, 100, 30, 19 }, true, 0);
    AddLabel (m_inTimeOf, { x0, 100, textWidth, 19 }, true, inTimeOf, juce::Justification::centred);
    AddNumeric (m_bottom, this, { x0 + textWidth + 4, 100, 30, 19 }, true, 0);
    // The item wins when both pointers are set. One of them must be set here, which Run checks
    // before it calls this.
    const int top = item ? m_pItem->m_tupletTop : m_pInfo->top;
    const int bottom = item ? m_pItem->m_tupletBot : m_pInfo->bottom;
    // A stored number outside 1 to 99 is shown as the nearest limit, so 0 appears as 1.
    m_top.SetRange (1, 99, std::clamp (top, 1, 99));
    m_bottom.SetRange (1, 99, std::clamp (bottom, 1, 99));
    if (! item)
    {
        AddButton (m_changeDurations, this, { 16, 124, 200, 16 }, 0, TRANS ("Change playback durations"));
        m_changeDurations.setToggleState (m_pInfo->changePlayback, juce::dontSendNotification);
    }

    // Both layouts end the style group at y 240: 136 + 104 with an item, 156 + 84 without. The
    // item's extra check box then stands at 246.
    const int styleTop = 10 + valueHeight + 6;
    const int styleHeight = item ? 104 : 84;
    AddGroupBox (m_styleBox, { 8, styleTop, GROUP_WIDTH, styleHeight }, 1, TRANS ("Style"));
    AddChild (&m_styles, { (GROUP_WIDTH - 160) / 2 + 8, styleTop + 20, 160, 32 });
    // AddChild is not handed this as AddButton is, so the picker's clicks need the listener added
    // here.
    m_styles.addListener (this);
    m_styles.SetStyle (item ? StyleOfFlags (m_pItem->m_tupletFlags) : std::clamp (m_pInfo->style, 0, 4));
    AddButton (m_showSecond, this, { 16, styleTop + 60, 200, 16 }, 0, TRANS ("Show 2nd number"));
    m_showSecond.setToggleState (item ? m_pItem->HasFlag (CTuplet::SHOW_SECOND) : m_pInfo->showSecond,
                                 juce::dontSendNotification);
    if (item)
    {
        AddButton (m_changeAll, this, { 16, styleTop + styleHeight + 6, 240, 16 }, 0,
                   TRANS ("Change all tuplets to this style"));
        m_changeAll.setToggleState (false, juce::dontSendNotification);
    }
    // Must come after the two SetRange calls, as it reads the fields. A ratio such as 3 to 4
    // matches no pair and leaves every radio off.
    ShowValueRadios (true);
    CDialog::BuildControls();
}

// The radios from the two numbers.
void CTupletDlg::ShowValueRadios (bool compareBoth)
{
    for (int i = 0; i < NUM_VALUES; ++i)
    {
        // With compareBoth false, typing 5 as the first number turns on "Quintuplet" whatever the
        // second number is.
        const bool on = m_top.GetValue() == VALUE_RADIOS[i].top
                        && (! compareBoth || m_bottom.GetValue() == VALUE_RADIOS[i].bottom);
        m_values[static_cast<std::size_t> (i)].setToggleState (on, juce::dontSendNotification);
    }
}

// Done, Cancel, the style picker or a value radio; the check boxes toggle
// themselves.
void CTupletDlg::buttonClicked (juce::Button* button)
{
    if (button == &m_done)
    {
        const int style = m_styles.GetStyle();
        if (m_pItem != nullptr)
        {
            // Flag bits outside the style and the second number are carried over unchanged.
            int flags = (m_pItem->m_tupletFlags & ~(STYLE_BITS | CTuplet::SHOW_SECOND)) | FlagsOfStyle (style);
            if (m_showSecond.getToggleState())
                flags |= CTuplet::SHOW_SECOND;
            m_pItem->m_tupletFlags = static_cast<std::uint8_t> (flags);
        }
        else if (m_pInfo != nullptr)
        {
            m_pInfo->style = style;
            m_pInfo->top = m_top.GetValue();
            m_pInfo->bottom = m_bottom.GetValue();
            m_pInfo->showSecond = m_showSecond.getToggleState();
            m_pInfo->changePlayback = m_changeDurations.getToggleState();
        }
        EndDialog (1);
        return;
    }
    if (button == &m_cancel)
    {
        EndDialog (0);
        return;
    }
    if (button == &m_styles)
    {
        // The picker is one button with several cells, so the stored press point tells which was
        // meant; a negative cell keeps the current style.
        const int cell = m_styles.CellAt ({ m_styles.m_pressX, m_styles.m_pressY });
        if (cell >= 0)
            m_styles.SetStyle (cell);
        return;
    }
    for (int i = 0; i < NUM_VALUES; ++i)
    {
        if (button != &m_values[static_cast<std::size_t> (i)])
            continue;
        m_top.SetValue (VALUE_RADIOS[i].top);
        m_bottom.SetValue (VALUE_RADIOS[i].bottom);
        // Clicks don't toggle these radios by themselves, so all six are set here, the others
        // going off.
        for (int j = 0; j < NUM_VALUES; ++j)
            m_values[static_cast<std::size_t> (j)].setToggleState (j == i, juce::dontSendNotification);
        return;
    }
}

// Typing a number compares only the first one.
void CTupletDlg::labelTextChanged (juce::Label* label)
{
    if (label == &m_top || label == &m_bottom)
        ShowValueRadios (false);
}

// At the item's rectangle, else titled in the middle.
int CTupletDlg::Run (CTuplet* item, TTupletInfo* info)
{
    m_pItem = item;
    m_pInfo = info;
    // Without a target nothing is built, and the result is the same 0 that Cancel gives.
    if (m_pItem == nullptr && m_pInfo == nullptr)
        return 0;
    BuildControls();
    if (m_pItem != nullptr)
    {
        // The item's track-bar is current, so its bounds are where the
        // tuplet stands on the page.
        juce::Rectangle<int> rect;
        GetItemScreenRect (rect, *m_pItem);
        return RunAtRect (TRANS ("Set Tuplet"), rect);
    }
    return RunWithTitle (TRANS ("Set Tuplet"));
}

// On the stack, without an item.
bool RunTupletDlg (TTupletInfo& info)
{
    CTupletDlg dialog;
    return dialog.Run (nullptr, &info) != 0;
}

// On the stack, on the record.
bool RunEditTupletDlg (CBarItem& tuplet, bool& changeAll)
{
    // Must stay ahead of the cast below, which is valid only when the record really is a CTuplet.
    if (tuplet.m_type != TUPLET_OBJ)
        return false;
    CTupletDlg dialog;
    if (dialog.Run (static_cast<CTuplet*> (&tuplet), nullptr) == 0)
        return false;
    // Set only after Done; on both false returns the caller's changeAll keeps its value.
    changeAll = dialog.m_changeAll.getToggleState();
    return true;
}
