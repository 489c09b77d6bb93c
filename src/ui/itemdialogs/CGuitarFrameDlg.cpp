/*
 * Edits a chord frame directly, without a working copy, so each accepted change is in the frame
 * before the dialog closes. SetupControls has to come first: it stores the frame and task, fills
 * the controls from the frame and gives both pointers to the pane. After that each handler follows
 * the same path, writing the frame and then calling Changed to repaint. Cancel only ends the
 * dialog with 0 and undoes nothing, so a caller that needs the old frame must keep it.
 */
#include "ui/itemdialogs/CGuitarFrameDlg.h"

#include "items/CGuitarFrame.h"
#include "model/score/CScoreTask.h"

#include <algorithm>

// Nothing is built before SetupControls.
CGuitarFrameDlg::CGuitarFrameDlg() : CDialog ({})
{
}

// The name row, the box, the two combo rows, the pane and its four hints;
// w is the width of the longest caption.
void CGuitarFrameDlg::SetupControls (CGuitarFrame& frame, CScoreTask* task)
{
    m_pFrame = &frame;
    m_pTask = task;
    m_frame.centreWithSize (FRAME_WIDTH, FRAME_HEIGHT);
    CDialog::BuildControls();
    const juce::String display = TRANS ("Always Display") + ":";
    // The translated caption sets the column, so longer languages push the fields right. The name
    // field makes up for it: it starts at w + 30 and is 280 - w wide, ending at 310 for whatever
    // w, level with the pane's right edge.
    const int w = juce::roundToInt (m_font.getStringWidthFloat (display));

    AddButton (m_useName, this, { 10, 10, w + 20, 16 }, 0, display);
    m_useName.setToggleState (frame.UsesInternalText(), juce::dontSendNotification);
    AddEditBox (m_name, this, { w + 30, 10, 280 - w, 19 }, true);
    m_name.setText (frame.GetName(), juce::dontSendNotification);
    AddButton (m_alwaysShow, this, { 10, 34, 150, 16 }, 0, TRANS ("Always Show Frame"));
    m_alwaysShow.setToggleState (frame.m_alwaysShow != 0, juce::dontSendNotification);
    // The boxes must flip themselves on a click, since buttonClicked reads their toggle state as
    // the new value.
    for (auto* box : { &m_useName, &m_alwaysShow })
        box->setClickingTogglesState (true);

    AddLabel (m_fretPositionLabel, { 10, 64, w + 16, 19 }, true, TRANS ("Fret Position") + ":", juce::Justification::centredRight);
    AddComboBox (m_fretPosition, this, { w + 30, 64, 40, 20 }, true);
    for (int id = 1; id <= NUM_FRET_POSITIONS; ++id)
        m_fretPosition.addItem (juce::String (id), id);
    // The frame stores the position from zero while the list counts from 1: a stored 4 selects
    // "5". A value past the list, such as 30, selects the last entry, "24", without changing the
    // frame.
    m_fretPosition.setSelectedItemIndex (std::min<int> (frame.m_startFret, NUM_FRET_POSITIONS - 1), juce::dontSendNotification);

    AddLabel (m_fretCountLabel, { 10, 88, w + 16, 19 }, true, display, juce::Justification::centredRight);
    AddComboBox (m_fretCount, this, { w + 30, 88, 150, 20 }, true);
    // The leading blank is part of the key TRANS looks up, so removing it would lose the
    // translations.
    const char* const counts[] = { " At Least 3 Frets", " At Least 4 Frets", " At Least 5 Frets", " At Least 6 Frets" };
    for (int k = 0; k <= MAX_SHOWN_FRETS - MIN_SHOWN_FRETS; ++k)
        m_fretCount.addItem (TRANS (counts[k]), k + 1);
    // A stored minimum of 4 gives index 1. Values outside 3 to 6 show as the nearest choice, so 0
    // selects the first entry, and the frame keeps its own number until another is chosen.
    m_fretCount.setSelectedItemIndex (std::clamp<int> (frame.m_minNumFrets, MIN_SHOWN_FRETS, MAX_SHOWN_FRETS) - MIN_SHOWN_FRETS,
                                      juce::dontSendNotification);

    AddChild (&m_pane, 10, 118, 300, 200);
    // The pane gets the same frame and task as the dialog, not copies, so both work on one chord.
    m_pane.SetFrame (&frame, task);

    const char* const hints[NUM_HELP_LABELS] = { "Click on fret position to place a dot.",
                                                 "Click at top to toggle between 0 and X.",
                                                 "Shift click two dots to connect them with a barre.",
                                                 "Click rectangles at bottom to add fingering." };
    for (int k = 0; k < NUM_HELP_LABELS; ++k)
        AddLabel (m_help[static_cast<std::size_t> (k)], { 10, 326 + 15 * k, 300, 19 }, true, TRANS (hints[k]),
                  juce::Justification::centredLeft);
}

// See the header.
void CGuitarFrameDlg::Changed()
{
    // Call this only after the frame has been written, because the repaint shows its current
    // contents. Without a task only the pane is refreshed.
    m_pane.repaint();
    if (m_pTask != nullptr)
        m_pTask->FinishTask();
}

// See the header.
void CGuitarFrameDlg::buttonClicked (juce::Button* button)
{
    // Done and Cancel are handled before the check for a frame, so the dialog can be closed even
    // if none was set.
    if (button == &m_done)
    {
        m_name.hideEditor (false);   // a name still being typed counts
        EndDialog (1);
        return;
    }
    if (button == &m_cancel)
    {
        // True throws the typed text away, so labelTextChanged does not run and a half-typed name
        // never reaches the frame.
        m_name.hideEditor (true);
        EndDialog (0);
        return;
    }
    if (m_pFrame == nullptr)
        return;
    if (button == &m_useName)
        m_pFrame->SetFrameFlag (CGuitarFrame::FLAG_USE_INTERNAL_TEXT, m_useName.getToggleState());
    else if (button == &m_alwaysShow)
        m_pFrame->m_alwaysShow = m_alwaysShow.getToggleState() ? 1 : 0;
    else
        return;
    Changed();
}

// The field shows what was stored.
void CGuitarFrameDlg::labelTextChanged (juce::Label* label)
{
    if (label != &m_name || m_pFrame == nullptr)
        return;
    // The name is read back because the frame may hold less than was typed. Setting the field
    // without a notification keeps this handler from calling itself.
    m_pFrame->SetName (m_name.getText());
    m_name.setText (m_pFrame->GetName(), juce::dontSendNotification);
    Changed();
}

// A name being typed is taken first.
void CGuitarFrameDlg::comboBoxChanged (juce::ComboBox* box)
{
    if (m_pFrame == nullptr)
        return;
    // Closing the editor runs labelTextChanged for a changed name, which stores and repaints it
    // before the list's own change is made.
    m_name.hideEditor (false);
    CGuitarFrame& frame = *m_pFrame;
    if (box == &m_fretPosition && m_fretPosition.getSelectedItemIndex() >= 0)
    {
        frame.m_startFret = static_cast<std::uint8_t> (m_fretPosition.getSelectedItemIndex());
    }
    else if (box == &m_fretCount && m_fretCount.getSelectedItemIndex() >= 0)
    {
        // Index 2 stands for 2 + 3 = 5 rows.
        int frets = m_fretCount.getSelectedItemIndex() + MIN_SHOWN_FRETS;
        frame.m_minNumFrets = static_cast<std::uint8_t> (frets);
        // The chosen minimum is stored as picked, while the rows actually shown grow to take in
        // the highest dot. With "At Least 3" and a dot on row 5, m_minNumFrets is 3 and m_numFrets
        // is 5.
        for (int s = 0; s < frame.GetStringCount(); ++s)
            frets = std::max (frets, static_cast<int> (frame.m_fretPos[s]));
        frame.m_numFrets = static_cast<std::uint8_t> (frets);
    }
    else
    {
        return;
    }
    Changed();
}

// Set up and run at the rectangle.
bool RunGuitarFrameDlg (CGuitarFrame& frame, CScoreTask* task, juce::Rectangle<int> screenRect)
{
    CGuitarFrameDlg dialog;
    dialog.SetupControls (frame, task);
    // False does not mean the frame is unchanged, as edits made before Cancel are still in it.
    return dialog.RunAtRect (TRANS ("Edit Chord"), screenRect) > 0;
}
