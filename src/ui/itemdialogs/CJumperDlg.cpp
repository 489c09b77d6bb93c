/*
 * Edits a navigation marker through its CEditNavigationTask. A chosen kind or font goes into the
 * task at once, while the text and sign size stay in their fields until Done calls ReadControls.
 * RunJumperDlg finds the place to point at, builds the controls and shows the dialog; its result
 * tells the caller whether to go by what the task now holds.
 */
#include "ui/itemdialogs/CJumperDlg.h"

#include "commands/ScoreAccessors.h"
#include "render/ChooseFont.h"
#include "tasks/edit/CEditNavigationTask.h"
#include "ui/itemdialogs/ItemDialogRuns.h"

#include <algorithm>

namespace
{
    // The index in these tables is the kind number that ShowKind compares and ChooseKind receives,
    // so they must keep the same order.
    constexpr int KIND_Y[CJumperDlg::NUM_KINDS] = { 28, 46, 74, 92, 110, 128, 146, 164 };
    // Just the first three kinds have a sign beside their name: a segno for the first, a coda for
    // the other two.
    constexpr int KIND_SIGN_Y[3] = { 20, 36, 64 };
    const char* const KIND_NAMES[CJumperDlg::NUM_KINDS] = { "Segno", "Coda", "To Coda", "D.S. al Coda",
                                                            "D.S. al Fine", "D.C. al Coda", "D.C. al Fine", "Fine" };
}

// Nothing is built before BuildControls.
CJumperDlg::CJumperDlg (CEditNavigationTask& task) : CDialog ({}), m_task (task)
{
}

// The "Type" group at the left, the "Text" group beside it.
void CJumperDlg::BuildControls()
{
    m_frame.centreWithSize (FRAME_WIDTH, FRAME_HEIGHT);
    CDialog::BuildControls();

    AddGroupBox (m_typeGroup, { 8, 10, 150, 180 }, 1, TRANS ("Type"));
    for (int i = 0; i < NUM_KINDS; ++i)
    {
        CRadioBtn& radio = m_kinds[static_cast<std::size_t> (i)];
        AddButton (radio, this, { 16, KIND_Y[i], 130, 16 }, 0, TRANS (KIND_NAMES[i]));
        radio.setClickingTogglesState (false);
    }
    for (int i = 0; i < 3; ++i)
    {
        CSymbolPane& sign = m_kindSigns[static_cast<std::size_t> (i)];
        sign.m_glyph = i == 0 ? SEGNO_GLYPH : CODA_GLYPH;
        // The sign follows the translated name, measured in the radio's own font, so the radios
        // have to be added first.
        const int width = m_kinds[static_cast<std::size_t> (i)].GetFont().getStringWidth (TRANS (KIND_NAMES[i]));
        AddChild (&sign, { 36 + width, KIND_SIGN_Y[i], 20, 30 });
    }
    ShowKind (m_task.m_chosenKind);

    AddGroupBox (m_textGroup, { 166, 10, 260, 180 }, 1, TRANS ("Text"));
    AddEditBox (m_text, this, { 174, 30, 150, 19 }, true);
    m_text.setText (m_task.m_text, juce::dontSendNotification);
    AddButton (m_fontBtn, this, { 334, 29, 60, 21 }, 1, TRANS ("Font"));
    m_fontBtn.m_bDlgStyle = true;

    AddLabel (m_segnoHint, { 174, 60, 150, 19 }, true, TRANS ("Use #1 to insert"), juce::Justification::centredLeft);
    AddLabel (m_codaHint, { 174, 80, 150, 19 }, true, TRANS ("Use #2 to Insert"), juce::Justification::centredLeft);
    const int hintY[2] = { 54, 72 };
    const CLabel* hints[2] = { &m_segnoHint, &m_codaHint };
    for (int i = 0; i < 2; ++i)
    {
        CSymbolPane& sign = m_hintSigns[static_cast<std::size_t> (i)];
        sign.m_glyph = i == 0 ? SEGNO_GLYPH : CODA_GLYPH;
        const int width = hints[i]->getFont().getStringWidth (hints[i]->getText());
        AddChild (&sign, { 180 + width, hintY[i], 14, 30 });
    }
    // The rest of the row is placed from the second sign. If the coda hint is 90 wide, that sign
    // spans 270 to 284, this label starts at 292 and the size field at 356.
    AddLabel (m_sizeLabel, { m_hintSigns[1].getRight() + 8, 70, 60, 19 }, true, TRANS ("Size") + ":",
              juce::Justification::left, &m_font);
    AddNumeric (m_size, this, { m_sizeLabel.getRight() + 4, 70, 30, 19 }, true, 0);
    m_size.SetRange (CEditNavigationTask::MIN_SIGN_SIZE, CEditNavigationTask::MAX_SIGN_SIZE,
                     std::clamp (m_task.m_signSize, CEditNavigationTask::MIN_SIGN_SIZE, CEditNavigationTask::MAX_SIGN_SIZE));

    m_pEditLabel = &m_text;
    startTimer (100);
}

// Only the kind's button on.
void CJumperDlg::ShowKind (int kind)
{
    // A kind outside the table leaves all the radios off.
    for (int i = 0; i < NUM_KINDS; ++i)
        m_kinds[static_cast<std::size_t> (i)].setToggleState (i == kind, juce::dontSendNotification);
}

// The pending typing kept.
void CJumperDlg::ReadControls()
{
    // False keeps what is being typed instead of discarding it; both editors must close before the
    // values are read.
    m_text.hideEditor (false);
    m_size.hideEditor (false);
    m_task.m_text = m_text.getText();
    m_task.m_signSize = m_size.GetValue();
}

// The font into the task's copy of the marker.
void CJumperDlg::buttonClicked (juce::Button* button)
{
    if (button == &m_done)
    {
        ReadControls();
        EndDialog (1);
        return;
    }
    if (button == &m_cancel)
    {
        // The text and size fields are dropped here, but a kind or font picked earlier is already
        // in the task.
        EndDialog (0);
        return;
    }
    if (button == &m_fontBtn)
    {
        // The chooser gets a copy, so the marker's font changes only when the choice is confirmed.
        TFontInfo font = m_task.m_marker.m_font;
        if (ChooseFont (TRANS ("Navigation Marker"), font))
            m_task.m_marker.m_font = font;
        return;
    }
    for (int i = 0; i < NUM_KINDS; ++i)
        if (button == &m_kinds[static_cast<std::size_t> (i)])
        {
            // ChooseKind comes first because the field is then reloaded from the task's text,
            // replacing what it showed.
            m_task.ChooseKind (i);
            m_text.setText (m_task.m_text, juce::dontSendNotification);
            ShowKind (i);
            return;
        }
}

// The marker's centre when editing, the measure's start when adding.
bool RunJumperDlg (CEditNavigationTask& task)
{
    // Without a score there is no place to point at, and the caller gets the same false as for
    // Cancel.
    if (task.GetScore() == nullptr)
        return false;
    juce::Point<int> point;
    if (task.m_pMarker != nullptr)
    {
        juce::Rectangle<int> bounds;
        GetItemScreenRect (bounds, *task.m_pMarker);
        point = bounds.getCentre();
    }
    else
        point = MeasureStaffScreenPoint (*task.GetScore(), task.BarIndex(), false);
    CJumperDlg dialog (task);
    dialog.BuildControls();
    return dialog.RunAtRect (TRANS ("Edit Navigation Marker"), { point.x, point.y, 10, 10 }) > 0;
}
