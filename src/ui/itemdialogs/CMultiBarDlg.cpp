/*
 * Edits the look of a multi-bar rest and the number of bars it combines, with a live preview.
 * Setup binds the dialog and the preview to one TMultiBarInfo; clicks and typed values are written
 * straight into it, and UpdateControls sets the buttons from it again. RunMultiBarDlg fills that
 * record from the task and the score, calls Setup before running the dialog, and copies the rest
 * back to the task's template after Done. The bar count goes through a pointer instead, directly
 * to the task's field.
 */
#include "ui/itemdialogs/CMultiBarDlg.h"

#include "commands/ScoreAccessors.h"
#include "model/items/CTrkBar.h"
#include "model/score/CBar.h"
#include "model/score/CScore.h"
#include "model/score/TFontSet.h"
#include "tasks/edit/CMultiBarTask.h"

#include <algorithm>

namespace
{
    constexpr int MULTI_BAR_ROW_HEIGHT = 19;
    constexpr int MULTI_BAR_CHECK_HEIGHT = 16;
    constexpr int MULTI_BAR_FIELD_WIDTH = 40;
    constexpr int MULTI_BAR_THIN = 0;
    constexpr int MULTI_BAR_THICK = 1;
    constexpr int MULTI_BAR_NO_CAP = 2;
}

// Nothing bound until Setup.
CMultiBarDlg::CMultiBarDlg() : CDialog ({})
{
}

// The three groups at the left, the preview right of them, the fields
// under its centre.
void CMultiBarDlg::Setup (TMultiBarInfo& info, int numBars)
{
    // The dialog and its preview keep this address, so the caller's record must outlive both.
    m_pInfo = &info;
    m_frame.centreWithSize (WIDTH, HEIGHT);
    CDialog::BuildControls();

    const juce::Rectangle<int> numberGroup { 8, 10, 164, 80 };
    AddGroupBox (m_numberBox, numberGroup, 1, TRANS ("Number"));
    AddButton (m_showNumber, this, { 16, 28, 150, MULTI_BAR_CHECK_HEIGHT }, 0, TRANS ("Show number"));
    AddButton (m_showRange, this, { 16, 48, 150, MULTI_BAR_CHECK_HEIGHT }, 0, TRANS ("Show range"));
    AddButton (m_below, this, { 16, 68, 150, MULTI_BAR_CHECK_HEIGHT }, 0, TRANS ("Below staff"));
    AddGroupBox (m_styleBox, { 8, 96, 164, 60 }, 1, TRANS ("Style"));
    AddButton (m_normal, this, { 16, 114, 100, MULTI_BAR_CHECK_HEIGHT }, 0, TRANS ("Normal"));
    AddButton (m_jazz, this, { 16, 134, 100, MULTI_BAR_CHECK_HEIGHT }, 0, TRANS ("Jazz"));
    AddGroupBox (m_endCapBox, { 8, 162, 164, 80 }, 1, TRANS ("End Cap"));
    AddButton (m_thin, this, { 16, 180, 100, MULTI_BAR_CHECK_HEIGHT }, 0, TRANS ("Thin"));
    AddButton (m_thick, this, { 16, 200, 100, MULTI_BAR_CHECK_HEIGHT }, 0, TRANS ("Thick"));
    AddButton (m_noCap, this, { 16, 220, 100, MULTI_BAR_CHECK_HEIGHT }, 0, TRANS ("None"));
    // The radio buttons do not switch themselves; a click changes the record and UpdateControls
    // then shows the matching button of each group.
    for (CRadioBtn* radio : { &m_normal, &m_jazz, &m_thin, &m_thick, &m_noCap })
        radio->setClickingTogglesState (false);

    // With the number group ending at x 172, the preview starts at 192 and has its centre at 302.
    // The fields are 40 wide and so run from 262 to 302, in rows at y 142 and 162.
    const juce::Rectangle<int> preview { numberGroup.getRight() + 20, numberGroup.getY() + 12, 220, 100 };
    m_preview.m_pInfo = &info;
    AddChild (&m_preview, preview);

    const int fieldX = preview.getCentreX() - MULTI_BAR_FIELD_WIDTH;
    const int countY = preview.getBottom() + 20;
    const int fillY = countY + 20;
    AddNumeric (m_count, this, { fieldX, countY, MULTI_BAR_FIELD_WIDTH, MULTI_BAR_ROW_HEIGHT }, true, 0);
    AddNumeric (m_fill, this, { fieldX, fillY, MULTI_BAR_FIELD_WIDTH, MULTI_BAR_ROW_HEIGHT }, true, 0);
    const int count = info.pCount != nullptr ? *info.pCount : 1;
    // The upper bound is at least 1, so a bar count of 0 still gives the valid range 1 to 1. A
    // stored count of 50 in a score of 32 bars starts at 32.
    m_count.SetRange (1, std::max (1, numBars), std::clamp (count, 1, std::max (1, numBars)));
    m_fill.SetRange (MIN_FILL, MAX_FILL, std::clamp<int> (info.item.m_pctWidth, MIN_FILL, MAX_FILL));
    // The limited start values go back into the record, so it agrees with the fields even if
    // neither is edited.
    if (info.pCount != nullptr)
        *info.pCount = m_count.GetValue();
    info.item.m_pctWidth = static_cast<std::uint8_t> (m_fill.GetValue());

    const juce::String combine = TRANS ("Combine");
    const juce::String fill = TRANS ("Fill");
    // Both captions get the width of the longer one, with 2 pixels to spare, and end 4 pixels left
    // of the fields.
    const int labelWidth = juce::roundToInt (std::max (m_font.getStringWidthFloat (combine), m_font.getStringWidthFloat (fill))) + 2;
    AddLabel (m_combineLabel, { fieldX - 4 - labelWidth, countY, labelWidth, MULTI_BAR_ROW_HEIGHT }, true, combine,
              juce::Justification::centredRight);
    AddLabel (m_fillLabel, { fieldX - 4 - labelWidth, fillY, labelWidth, MULTI_BAR_ROW_HEIGHT }, true, fill,
              juce::Justification::centredRight);
    const int afterX = fieldX + MULTI_BAR_FIELD_WIDTH + 4;
    AddLabel (m_barsLabel, { afterX, countY, 150, MULTI_BAR_ROW_HEIGHT }, true, TRANS ("bars into a rest"),
              juce::Justification::centredLeft);
    AddLabel (m_percentLabel, { afterX, fillY, 150, MULTI_BAR_ROW_HEIGHT }, true, TRANS ("% of measure"),
              juce::Justification::centredLeft);

    m_pEditLabel = &m_count;
    startTimer (1);
    // This comes last because it needs the bound record and sets the state of the buttons added
    // above.
    UpdateControls();
}

// See the header.
void CMultiBarDlg::UpdateControls()
{
    const CMultiRest& rest = m_pInfo->item;
    // No notification is sent, so setting a button here does not come back through buttonClicked,
    // which itself calls this method.
    const auto show = [] (juce::Button& button, bool on) { button.setToggleState (on, juce::dontSendNotification); };
    // The option stores the hiding of the number, so the box shows its inverse.
    show (m_showNumber, ! rest.HasOption (CMultiRest::HIDE_MAIN));
    show (m_showRange, rest.HasOption (CMultiRest::SHOW_RANGE));
    show (m_below, rest.HasOption (CMultiRest::SHOW_BELOW));
    show (m_normal, ! rest.HasOption (CMultiRest::IS_JAZZ));
    show (m_jazz, rest.HasOption (CMultiRest::IS_JAZZ));
    const int cap = rest.GetEndCap();
    show (m_thin, cap == MULTI_BAR_THIN);
    // A cap value other than thin or none shows as thick, so exactly one of the three buttons is
    // on.
    show (m_thick, cap != MULTI_BAR_THIN && cap != MULTI_BAR_NO_CAP);
    show (m_noCap, cap == MULTI_BAR_NO_CAP);
    m_preview.repaint();
}

// See the header.
void CMultiBarDlg::buttonClicked (juce::Button* button)
{
    if (button == &m_done)
    {
        // Closing an editor without discarding its text reports the change to labelTextChanged,
        // which stores the value. This has to happen before the dialog ends.
        for (CNumeric* field : { &m_count, &m_fill })
            field->hideEditor (false);   // text still being typed counts
        EndDialog (1);
        return;
    }
    if (button == &m_cancel)
    {
        EndDialog (0);
        return;
    }
    // From here on a click changes the record first, and the buttons and preview are then
    // refreshed from it in one place.
    CMultiRest& rest = m_pInfo->item;
    if (button == &m_showNumber)
        rest.SetOption (CMultiRest::HIDE_MAIN, ! m_showNumber.getToggleState());
    else if (button == &m_showRange)
        rest.SetOption (CMultiRest::SHOW_RANGE, m_showRange.getToggleState());
    else if (button == &m_below)
        rest.SetOption (CMultiRest::SHOW_BELOW, m_below.getToggleState());
    else if (button == &m_normal || button == &m_jazz)
        rest.SetOption (CMultiRest::IS_JAZZ, button == &m_jazz);
    else if (button == &m_thin || button == &m_thick || button == &m_noCap)
        rest.SetEndCap (button == &m_thin ? MULTI_BAR_THIN : button == &m_thick ? MULTI_BAR_THICK : MULTI_BAR_NO_CAP);
    // The radio buttons depend on this call, as a click alone does not move their mark.
    UpdateControls();
}

// See the header.
void CMultiBarDlg::labelTextChanged (juce::Label* label)
{
    // A value typed past the field's range shows as its bound.
    if (label == &m_count || label == &m_fill)
    {
        // The cast holds because the two labels let through here are both CNumeric fields.
        auto* field = static_cast<CNumeric*> (label);
        // GetValue is compared in its formatted form, so text that already matches is left alone;
        // 99 typed for a count limited to 32 is rewritten as 32.
        if (field->getText() != field->FormatValue (field->GetValue()))
            field->SetValue (field->GetValue());
    }
    // With no count bound, a change of the count field stores nothing and just repaints the
    // preview.
    if (label == &m_count && m_pInfo->pCount != nullptr)
        *m_pInfo->pCount = m_count.GetValue();
    else if (label == &m_fill)
        m_pInfo->item.m_pctWidth = static_cast<std::uint8_t> (m_fill.GetValue());
    m_preview.repaint();
}

// The record and count the task holds, the fonts of the score's active set;
// run on three quarters of the current staff in the current measure.
bool RunMultiBarDlg (CMultiBarTask& task)
{
    CScore* score = task.GetScore();
    if (score == nullptr)
        return false;
    const TScoreContext& context = score->m_context;
    TMultiBarInfo info;
    info.pCount = &task.m_numBars;
    info.item = task.m_template;
    // The first number shown is the bar's own number plus its offset: number 12 with offset -1
    // gives 11. Without a bar, firstNumber keeps its initial value.
    if (CBar* bar = score->GetBar (context.m_measure))
        info.firstNumber = bar->m_number + bar->GetBarNumberOffset();
    info.numberFont = score->GetActiveFont (TFontSet::MULTI_REST);
    info.rangeFont = score->GetActiveFont (TFontSet::BAR_NUM);

    // Without a track bar the rectangle stays empty, and the conversion to the screen is skipped
    // for it.
    juce::Rectangle<int> staff;
    if (CTrkBar* trkBar = score->GetTrkBar (context.m_track, context.m_measure))
    {
        trkBar->LinkChain();
        trkBar->GetStaffRect (staff, context.m_staff);
    }
    if (gScoreAccessLinks.pageToScreen != nullptr && ! staff.isEmpty())
        staff = gScoreAccessLinks.pageToScreen (staff);
    // Multiplying before dividing keeps the integer result: 400 gives 300, whereas 3 / 4 on its
    // own would be 0.
    staff.setWidth (staff.getWidth() * 3 / 4);

    // The dialog is declared after info and so is destroyed first, which keeps its pointer to info
    // valid throughout.
    CMultiBarDlg dialog;
    dialog.Setup (info, score->GetNumBars());
    if (dialog.RunAtRect (task.GetName(), staff) <= 0)
        return false;
    // info.item is a local copy, so the style, options and fill reach the task through this
    // assignment.
    task.m_template = info.item;
    return true;
}
