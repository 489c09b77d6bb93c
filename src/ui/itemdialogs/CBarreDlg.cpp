/*
 * Shows and edits a set of barre settings owned by the caller. The dialog holds only a pointer to
 * them, so they must outlive it. BuildControls loads the controls and greys those that don't
 * apply; buttonClicked and labelTextChanged write changes back, and ShowRadios redraws the three
 * radio groups from the settings. The result of the run says only whether Done was pressed, as the
 * values are already in place.
 */
#include "ui/itemdialogs/CBarreDlg.h"

#include "tasks/edit/CEditBarreTask.h"

#include <algorithm>

// Nothing is built before BuildControls.
CBarreDlg::CBarreDlg (TBarreSettings& settings, bool kindAbove0)
    : CDialog ({}), m_pSettings (&settings), m_bKindAbove0 (kindAbove0)
{
}

// Three groups side by side, the fret field centred under them.
void CBarreDlg::BuildControls()
{
    m_frame.centreWithSize (FRAME_WIDTH, FRAME_HEIGHT);
    CDialog::BuildControls();
    TBarreSettings& settings = *m_pSettings;

    AddGroupBox (m_typeGroup, { 8, 10, 100, 110 }, 1, TRANS ("Type"));
    const char* const styles[NUM_STYLES] = { "II", "1/2 BII", "1/2 CII" };
    // The style names are shown as they are, without translation, unlike the line and amount
    // texts.
    for (int i = 0; i < NUM_STYLES; ++i)
        AddButton (m_styles[static_cast<std::size_t> (i)], this, { 16, 30 + 21 * i, 100, 16 }, 0, styles[i]);

    AddGroupBox (m_showGroup, { 118, 10, 100, 110 }, 1, TRANS ("Show"));
    AddButton (m_brackets, this, { 126, 30, 100, 16 }, 0, TRANS ("Brackets"));
    m_brackets.setClickingTogglesState (true);
    m_brackets.setToggleState (settings.brackets != 0, juce::dontSendNotification);
    const char* const lines[NUM_LINES] = { "Solid", "Dashed", "Dotted" };
    for (int j = 0; j < NUM_LINES; ++j)
        AddButton (m_lines[static_cast<std::size_t> (j)], this, { 126, 51 + 21 * j, 100, 16 }, 0, TRANS (lines[j]), &m_font);

    AddGroupBox (m_amountGroup, { 228, 10, 110, 110 }, 1, TRANS ("Strings Barred"));
    const char* const amounts[NUM_AMOUNTS] = { "All", "1/6", "1/3", "1/2", "2/3", "5/6" };
    for (int k = 0; k < NUM_AMOUNTS; ++k)
    {
        // Six amounts fill two columns of three: "1/3" (k = 2) lands at 236, 72, and "2/3" (k = 4)
        // at 286, 50.
        const juce::Rectangle<int> bounds = k < 3 ? juce::Rectangle<int> (236, 30 + 21 * k, 80, 16)
                                                  : juce::Rectangle<int> (286, 29 + 21 * (k - 3), 80, 16);
        AddButton (m_amounts[static_cast<std::size_t> (k)], this, bounds, 0, TRANS (amounts[k]), &m_font);
    }
    // One loop can take both groups because NUM_STYLES and NUM_LINES are equal, which makes the
    // arrays the same type. If the counts come to differ, this list no longer compiles; the six
    // amounts need their own loop for that reason.
    for (auto* group : { &m_styles, &m_lines })
        for (auto& radio : *group)
            radio.setClickingTogglesState (false);
    for (auto& radio : m_amounts)
        radio.setClickingTogglesState (false);

    // The field is centred by the dialog's width and the label hangs on its left: a width of 440
    // gives x = 205, with the label ending at 203.
    const int x = (getWidth() - 30) / 2;
    AddNumeric (m_fret, this, { x, 130, 30, 19 }, true, 0);
    // A stored fret outside the range opens at the nearer limit, so 0 shows as 1.
    m_fret.SetRange (MIN_FRET, MAX_FRET, std::clamp (settings.fret, MIN_FRET, MAX_FRET));
    AddLabel (m_fretLabel, { x - 100, 130, 98, 19 }, true, TRANS ("Fret") + ":", juce::Justification::centredRight);
    ShowRadios();

    // "Brackets" and the line radios stay enabled, since they apply to either kind.
    if (! m_bKindAbove0)
    {
        for (auto& radio : m_styles)
            radio.setEnabled (false);
        for (auto& radio : m_amounts)
            radio.setEnabled (false);
        m_fret.setEnabled (false);
    }
}

// See the header.
void CBarreDlg::ShowRadios()
{
    const TBarreSettings& settings = *m_pSettings;
    // The index is the stored value in all three groups; a value outside a group's range leaves
    // that group with no radio on.
    for (int i = 0; i < NUM_STYLES; ++i)
        m_styles[static_cast<std::size_t> (i)].setToggleState (i == settings.style, juce::dontSendNotification);
    for (int j = 0; j < NUM_LINES; ++j)
        m_lines[static_cast<std::size_t> (j)].setToggleState (j == settings.lineType, juce::dontSendNotification);
    for (int k = 0; k < NUM_AMOUNTS; ++k)
        m_amounts[static_cast<std::size_t> (k)].setToggleState (k == settings.strings, juce::dontSendNotification);
}

// Each change goes straight into the settings.
void CBarreDlg::buttonClicked (juce::Button* button)
{
    TBarreSettings& settings = *m_pSettings;
    if (button == &m_done)
    {
        // Closing the editor with false keeps its text, and a changed text calls labelTextChanged,
        // which writes the fret. This has to come before the dialog ends.
        m_fret.hideEditor (false);   // a fret still being typed counts
        EndDialog (1);
        return;
    }
    if (button == &m_cancel)
    {
        EndDialog (0);
        return;
    }
    if (button == &m_brackets)
    {
        // The box has already flipped itself, and no radio depends on it, so no refresh follows.
        settings.brackets = m_brackets.getToggleState() ? 1 : 0;
        return;
    }
    // The button matches one radio at most, so the settings of the other groups keep their values.
    for (int i = 0; i < NUM_STYLES; ++i)
        if (button == &m_styles[static_cast<std::size_t> (i)])
            settings.style = i;
    for (int j = 0; j < NUM_LINES; ++j)
        if (button == &m_lines[static_cast<std::size_t> (j)])
            settings.lineType = j;
    for (int k = 0; k < NUM_AMOUNTS; ++k)
        if (button == &m_amounts[static_cast<std::size_t> (k)])
            settings.strings = k;
    ShowRadios();
}

// The field's value, kept within 1-31 by its range.
void CBarreDlg::labelTextChanged (juce::Label* label)
{
    if (label == &m_fret)
        m_pSettings->fret = m_fret.GetValue();
}

// Built and run titled, without a pointer.
bool RunBarreDlg (TBarreSettings& settings, bool kindAbove0)
{
    CBarreDlg dialog (settings, kindAbove0);
    dialog.BuildControls();
    return dialog.RunWithTitle (TRANS ("Edit Barre")) > 0;
}
