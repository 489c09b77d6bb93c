/*
 * Shows the meter in gEditMeter in a dialog and writes changes back by two routes. Check boxes,
 * presets, the main numbers and the pulses reach gEditMeter while the dialog is open; the
 * composite and beaming numbers and the colour wait until TryDone gathers them with ReadFields and
 * hands them to ReadMeterFields. The caller's range is written only when that check accepts the
 * numbers, while Cancel does not undo edits already made to gEditMeter or the pickup flag.
 * m_refreshing is set while the controls are being filled, so that labelTextChanged stores nothing
 * then.
 */
#include "ui/dialogs/CMeterDlg.h"

#include "commands/MeterDialogLinks.h"
#include "commands/ScoreViewHelpers.h"
#include "model/items/AlertLinks.h"
#include "model/score/CScore.h"
#include "prefs/PreferencesStore.h"
#include "render/ChooseFont.h"

#include <algorithm>

namespace
{
    // Positions in the caller's range array, not measure numbers.
    constexpr int METER_DLG_FIRST_BAR = 4;
    constexpr int METER_DLG_LAST_BAR = 11;
    constexpr int METER_DLG_NUMBER_WIDTH = 30;
    constexpr int METER_DLG_ROW_HEIGHT = 19;
    constexpr int METER_DLG_CHECK_HEIGHT = 18;

    // A check box's bit of a flag byte.
    void SetMeterFlagBit (std::uint8_t& flags, std::uint8_t bit, bool on)
    {
        // Only the given bit changes: switching 0x08 off in 0x0C leaves 0x04. The cast is needed
        // because the bit operators yield an int.
        flags = static_cast<std::uint8_t> (on ? (flags | bit) : (flags & ~bit));
    }
}

// The controls show the meter as the task handed it over.
CMeterDlg::CMeterDlg (CScore& score, std::uint8_t& pickup, std::int32_t* range, const TMeter& previous,
                      TMeterDisplay& display)
    : CDialog ({}), m_score (score), m_pickup (pickup), m_range (range), m_previous (previous), m_display (display)
{
    // At least 1 even for a score without measures, because the clamps in BuildControls need an
    // upper bound no lower than 1. It has to be set before BuildControls reads it.
    m_numBars = std::max (1, score.GetNumBars());
    BuildControls();
}

// Top to bottom: region, presets, main, composite, beaming, display.
void CMeterDlg::BuildControls()
{
    // Only the frame widens for these languages. The groups and the strip are still placed by
    // WIDTH, so their coordinates are the same in both layouts and the extra 40 pixels fall at the
    // right.
    const bool wide = gLanguageIndex == 1 || gLanguageIndex == 8;
    SetDialogSize (wide ? WIDE_WIDTH : WIDTH, HEIGHT);
    const int groupWidth = WIDTH - 16;
    // Held from here until RefreshMeterControls clears it at the end. A labelTextChanged call in
    // between would otherwise copy numbers from half-built controls into gEditMeter.
    m_refreshing = true;

    // The region leaves the right-hand column to Done and Cancel.
    AddGroupBox (m_regionBox, { 8, 8, groupWidth - 84, 70 }, 1, TRANS ("Region"));
    AddLabel (m_measureLabel, { 16, 28, 60, METER_DLG_ROW_HEIGHT }, true, TRANS ("Measure"), juce::Justification::centredLeft);
    AddNumeric (m_first, this, { 80, 28, 40, METER_DLG_ROW_HEIGHT }, true, 0);
    AddLabel (m_throughLabel, { 128, 28, 56, METER_DLG_ROW_HEIGHT }, true, TRANS ("through"), juce::Justification::centredLeft);
    AddNumeric (m_last, this, { 186, 28, 40, METER_DLG_ROW_HEIGHT }, true, 0);
    AddButton (m_endOfScore, this, { 234, 28, 40, METER_DLG_ROW_HEIGHT }, 0, "EOS");
    m_endOfScore.setTooltip (TRANS ("End of score"));
    AddButton (m_pickupBox, this, { 16, 54, 220, METER_DLG_CHECK_HEIGHT }, 0, TRANS ("This is a pickup measure"));
    // A stored measure outside the score is pulled inside: in a score of 20 measures, 25 is shown
    // as 20. The caller's array keeps its own value until Done.
    m_first.SetRange (1, m_numBars, std::clamp<int> (m_range[METER_DLG_FIRST_BAR], 1, m_numBars));
    m_last.SetRange (1, m_numBars, std::clamp<int> (m_range[METER_DLG_LAST_BAR], 1, m_numBars));

    AddGroupBox (m_presetBox, { 8, 84, groupWidth, 52 }, 1, TRANS ("Set Meter"));
    // The width of 286 is eleven squares of 26, so the squares fill the strip with nothing left
    // over.
    AddChild (&m_presets, { (WIDTH - 286) / 2, 104, 286, 26 });
    // Capturing this is sound because the strip is a member of the dialog and its callback goes
    // with it.
    m_presets.onChoose = [this] (int index) { ApplyPreset (index); };

    AddGroupBox (m_mainBox, { 8, 142, groupWidth, 48 }, 1, TRANS ("Main"));
    AddButton (m_showMain, this, { 16, 164, 60, METER_DLG_CHECK_HEIGHT }, 0, TRANS ("Show"));
    AddButton (m_mainParen, this, { 80, 164, 100, METER_DLG_CHECK_HEIGHT }, 0, TRANS ("Parentheses"));
    AddNumeric (m_top, this, { 196, 162, METER_DLG_NUMBER_WIDTH, METER_DLG_ROW_HEIGHT }, true, 0);
    AddLabel (m_slashLabel, { 228, 162, 12, METER_DLG_ROW_HEIGHT }, true, "/", juce::Justification::centred);
    AddNumeric (m_bottom, this, { 242, 162, METER_DLG_NUMBER_WIDTH, METER_DLG_ROW_HEIGHT }, true, 0);
    AddLabel (m_pulsesLabel, { 290, 162, 50, METER_DLG_ROW_HEIGHT }, true, TRANS ("Pulses"), juce::Justification::centredLeft);
    AddNumeric (m_pulses, this, { 344, 162, METER_DLG_NUMBER_WIDTH, METER_DLG_ROW_HEIGHT }, true, 0);

    AddGroupBox (m_compositeBox, { 8, 196, groupWidth, 74 }, 1, TRANS ("Composite"));
    AddButton (m_showComp, this, { 16, 226, 60, METER_DLG_CHECK_HEIGHT }, 0, TRANS ("Show"));
    AddButton (m_compParen, this, { 80, 226, 100, METER_DLG_CHECK_HEIGHT }, 0, TRANS ("Parentheses"));
    for (int k = 0; k < 3; ++k)
    {
        // Columns start at 196, 246 and 296. Fields 30 wide leave a gap of 20, and the plus sign,
        // 16 wide at x + 32, sits in the middle of it.
        const int x = 196 + k * 50;
        AddNumeric (m_compTop[static_cast<std::size_t> (k)], this, { x, 214, METER_DLG_NUMBER_WIDTH, METER_DLG_ROW_HEIGHT }, true, 0);
        AddNumeric (m_compBot[static_cast<std::size_t> (k)], this, { x, 238, METER_DLG_NUMBER_WIDTH, METER_DLG_ROW_HEIGHT }, true, 0);
        if (k < 2)
            AddLabel (m_compositePlus[static_cast<std::size_t> (k)], { x + 32, 226, 16, METER_DLG_ROW_HEIGHT }, true, "+",
                      juce::Justification::centred);
    }

    AddGroupBox (m_beamingBox, { 8, 276, groupWidth, 74 }, 1, TRANS ("Beaming"));
    AddLabel (m_primaryLabel, { 16, 296, 60, METER_DLG_ROW_HEIGHT }, true, TRANS ("Primary"), juce::Justification::centredLeft);
    for (int k = 0; k < 4; ++k)
    {
        // The same 50-pixel step as the composite columns, here starting at 80.
        const int x = 80 + k * 50;
        AddNumeric (m_beamPat[static_cast<std::size_t> (k)], this, { x, 296, METER_DLG_NUMBER_WIDTH, METER_DLG_ROW_HEIGHT }, true, 0);
        if (k < 3)
            AddLabel (m_beamPlus[static_cast<std::size_t> (k)], { x + 32, 296, 16, METER_DLG_ROW_HEIGHT }, true, "+",
                      juce::Justification::centred);
    }
    AddButton (m_breakSecondary, this, { 16, 324, 110, METER_DLG_CHECK_HEIGHT }, 0, TRANS ("Secondaries"));
    AddNumeric (m_secondary, this, { 130, 322, METER_DLG_NUMBER_WIDTH, METER_DLG_ROW_HEIGHT }, true, 0);
    AddButton (m_breakSecondary32, this, { 200, 324, 70, METER_DLG_CHECK_HEIGHT }, 0, TRANS ("32nds"));
    AddNumeric (m_secondary32, this, { 274, 322, METER_DLG_NUMBER_WIDTH, METER_DLG_ROW_HEIGHT }, true, 0);

    AddGroupBox (m_displayBox, { 8, 356, groupWidth, 118 }, 1, TRANS ("Display"));
    AddChild (&m_colour, { 16, 376, 24, METER_DLG_ROW_HEIGHT });
    AddLabel (m_colourLabel, { 44, 376, 60, METER_DLG_ROW_HEIGHT }, true, TRANS ("Color"), juce::Justification::centredLeft);
    AddButton (m_opaque, this, { 120, 378, 100, METER_DLG_CHECK_HEIGHT }, 0, TRANS ("Opaque"));
    AddButton (m_showAtBreaks, this, { 16, 402, 240, METER_DLG_CHECK_HEIGHT }, 0, TRANS ("Show before system breaks"));
    AddButton (m_alternateFont, this, { 16, 426, 130, METER_DLG_CHECK_HEIGHT }, 0, TRANS ("Alternate font"));
    AddButton (m_fontButton, this, { 150, 424, 70, METER_DLG_ROW_HEIGHT }, 0, TRANS ("Font") + "...");
    AddButton (m_hollywood, this, { 16, 450, 130, METER_DLG_CHECK_HEIGHT }, 0, TRANS ("Hollywood lines"));
    AddButton (m_hollywoodButton, this, { 150, 448, 90, METER_DLG_ROW_HEIGHT }, 0, TRANS ("Settings") + "...");

    CDialog::BuildControls();

    // The meter's colour number is one above the control's: 3 is shown as 2. Both 0 and 1 are
    // shown as 0.
    m_colour.m_colour = std::max (0, gEditMeter.m_color - 1);
    // Set directly and not through ApplyPreset, so opening the dialog marks the matching square
    // without applying a preset to the meter.
    m_presets.m_selected = PresetOfMeter (gEditMeter);
    m_pickupBox.setToggleState (m_pickup != 0, juce::dontSendNotification);
    // Comes last, as it needs the controls to exist and ends the refreshing state begun above.
    RefreshMeterControls();
}

// Each number's range and value and each check box from the meter; the
// refresh writes nothing back.
void CMeterDlg::RefreshMeterControls()
{
    // Set here as well because ApplyPreset calls this method long after the building is over. The
    // region, the pickup box and the colour are not touched, so a preset leaves them as the user
    // set them.
    m_refreshing = true;
    const TMeterFields shown = RefreshMeterFields (TMeterFields {});
    m_top.SetRange (1, 99, std::clamp (shown.top, 1, 99));
    m_bottom.SetRange (1, 64, std::clamp (shown.bottom, 1, 64));
    // The pulses can't exceed the top number: 6/8 allows 1 to 6. The inner maximum keeps the upper
    // bound from falling below the lower one.
    m_pulses.SetRange (1, std::max (1, shown.top), shown.pulses);
    for (std::size_t k = 0; k < 3; ++k)
    {
        // Unlike the main numbers, the composite ones may be 0.
        m_compTop[k].SetRange (0, 99, shown.compTop[k]);
        m_compBot[k].SetRange (0, 64, shown.compBot[k]);
    }
    // The first beaming group must be at least 1, while the others may be 0: a stored 0 is shown
    // as 1 in the first field and as 0 in the third.
    for (std::size_t k = 0; k < 4; ++k)
        m_beamPat[k].SetRange (k == 0 ? 1 : 0, 32, std::clamp (shown.beamPat[k], k == 0 ? 1 : 0, 32));
    m_secondary.SetRange (1, 64, shown.secondary);
    m_secondary32.SetRange (1, 64, shown.secondary32);
    const std::pair<CCheckBox*, bool> boxes[] = {
        { &m_showMain, gEditMeter.IsShowMain() },         { &m_mainParen, gEditMeter.IsMainParen() },
        { &m_showComp, gEditMeter.IsShowComp() },         { &m_compParen, gEditMeter.IsCompParen() },
        { &m_breakSecondary, gEditMeter.IsBreakSecondary() }, { &m_breakSecondary32, gEditMeter.IsBreakSecondary32() },
        { &m_opaque, (gEditMeter.m_flags1 & OPAQUE_FLAG) != 0 }, { &m_showAtBreaks, gEditMeter.IsShowAtBreaks() },
        { &m_alternateFont, gEditMeter.IsAlternateFont() }, { &m_hollywood, gEditMeter.IsHollywood() },
    };
    // Set without notification, so that buttonClicked does not run for a change the user did not
    // make.
    for (const auto& [box, on] : boxes)
        box->setToggleState (on, juce::dontSendNotification);
    m_refreshing = false;
}

// The preset, shown; "Show" goes when it repeats the meter before.
void CMeterDlg::ApplyPreset (int index)
{
    m_presets.m_selected = index;
    m_presets.repaint();
    // Must come before the refresh, which puts the meter's new numbers and flags on show.
    // m_previous is the dialog's own copy, so each preset is applied against the same earlier
    // meter.
    ApplyMeterPreset (index, m_previous);
    RefreshMeterControls();
}

// Plain arrows step the strip; the rest is the base's.
bool CMeterDlg::keyPressed (const juce::KeyPress& key)
{
    const juce::ModifierKeys mods = key.getModifiers();
    const bool plain = ! mods.isShiftDown() && ! mods.isCtrlDown() && ! mods.isAltDown();
    if (plain && (key.getKeyCode() == juce::KeyPress::rightKey || key.getKeyCode() == juce::KeyPress::leftKey))
    {
        // Steps from the strip's current selection, whether that came from a click, an earlier
        // arrow or the meter at opening. The true below tells JUCE the key is used up, so the base
        // does not see it.
        ApplyPreset (StepMeterPreset (m_presets.m_selected, key.getKeyCode() == juce::KeyPress::rightKey));
        return true;
    }
    return CDialog::keyPressed (key);
}

// The numbers as the controls hold them.
TMeterFields CMeterDlg::ReadFields() const
{
    TMeterFields fields;
    // Flags are left out of the fields, since buttonClicked has already stored them.
    fields.firstBar = m_first.GetValue();
    fields.lastBar = m_last.GetValue();
    fields.top = m_top.GetValue();
    fields.bottom = m_bottom.GetValue();
    fields.pulses = m_pulses.GetValue();
    for (std::size_t k = 0; k < 3; ++k)
    {
        fields.compTop[k] = m_compTop[k].GetValue();
        fields.compBot[k] = m_compBot[k].GetValue();
    }
    for (std::size_t k = 0; k < 4; ++k)
        fields.beamPat[k] = m_beamPat[k].GetValue();
    fields.secondary = m_secondary.GetValue();
    fields.secondary32 = m_secondary32.GetValue();
    // The colour control has no handler here that stores its choice, so this is where the choice
    // enters the fields for Done.
    fields.colorIndex = m_colour.m_colour;
    return fields;
}

// Refused numbers keep the dialog open (see the header).
void CMeterDlg::TryDone()
{
    const TMeterFields fields = ReadFields();
    const EMeterCheck check = ReadMeterFields (fields);
    if (check == EMeterCheck::ok)
    {
        // Written only after the check has passed, so a refused or cancelled dialog leaves the
        // caller's measures as they were.
        m_range[METER_DLG_FIRST_BAR] = fields.firstBar;
        m_range[METER_DLG_LAST_BAR] = fields.lastBar;
        EndDialog (1);
        return;
    }
    juce::Component* offending = nullptr;
    // The check reports a kind of error and not a single field, so a wrong composite bottom leads
    // to the first of the three. A refused range names no field: the focus stays where it is, and
    // the alert still sounds.
    switch (check)
    {
        case EMeterCheck::bottom: offending = &m_bottom; break;
        case EMeterCheck::compositeBottom: offending = &m_compBot[0]; break;
        case EMeterCheck::pulses: offending = &m_pulses; break;
        case EMeterCheck::barTooLong: offending = &m_top; break;
        case EMeterCheck::range:
        case EMeterCheck::ok: break;
    }
    // JUCE expects a component to be on screen when it takes the focus.
    if (offending != nullptr && offending->isShowing())
        offending->grabKeyboardFocus();
    PlayAlertSound();
    // Runs for every refusal and not just for a bad range: 5 through 3 becomes 5 through 5, and so
    // does 5 through 12 when the bottom number is refused.
    m_last.SetValue (m_first.GetValue());
}

// Check boxes into gEditMeter; Done, Cancel and the three buttons.
void CMeterDlg::buttonClicked (juce::Button* button)
{
    // JUCE flips a check box before it reports the click, so this is already the new state. The
    // plain buttons below ignore it.
    const bool on = button->getToggleState();
    if (button == &m_done)
        TryDone();
    else if (button == &m_cancel)
        EndDialog (0);
    else if (button == &m_endOfScore)
        m_last.SetValue (m_numBars);
    else if (button == &m_pickupBox)
        m_pickup = on ? 1 : 0;
    else if (button == &m_showMain)
        gEditMeter.SetShowMain (on);
    else if (button == &m_mainParen)
        gEditMeter.SetMainParen (on);
    else if (button == &m_showComp)
        gEditMeter.SetShowComp (on);
    else if (button == &m_compParen)
        gEditMeter.SetCompParen (on);
    else if (button == &m_breakSecondary)
        gEditMeter.SetBreakSecondary (on);
    else if (button == &m_breakSecondary32)
        gEditMeter.SetBreakSecondary32 (on);
    else if (button == &m_opaque)
        SetMeterFlagBit (gEditMeter.m_flags1, OPAQUE_FLAG, on);
    else if (button == &m_showAtBreaks)
        gEditMeter.SetShowAtBreaks (on);
    else if (button == &m_alternateFont)
        gEditMeter.SetAlternateFont (on);
    else if (button == &m_fontButton)
    {
        // A confirmed font is the one to draw with, so the box is ticked.
        if (ChooseFont (TRANS ("Font"), m_display.m_altMeterFont))
        {
            // The bit and the box are both set by hand, because a silent toggle does not reach the
            // branch above that stores the bit.
            gEditMeter.SetAlternateFont (true);
            m_alternateFont.setToggleState (true, juce::dontSendNotification);
        }
    }
    else if (button == &m_hollywood)
        gEditMeter.SetHollywood (on);
    else if (button == &m_hollywoodButton && gMeterDialogLinks.runHollywoodDialog != nullptr)
        gMeterDialogLinks.runHollywoodDialog (m_score, m_display);
}

// The top number bounds "Pulses", which is shown again and stored.
void CMeterDlg::labelTextChanged (juce::Label*)
{
    // Keeps the pulse updates below from entering this method again.
    if (m_refreshing)
        return;
    // Any number field's change leads here, but only the main numbers and the pulses are stored;
    // the others wait for Done. Lowering the top from 6 to 4 with 6 pulses cuts the pulses to 4,
    // and raising it again does not bring the 6 back.
    const int top = std::max (1, m_top.GetValue());
    gEditMeter.m_topNum = static_cast<std::uint8_t> (std::clamp (top, 1, 99));
    gEditMeter.m_botNum = static_cast<std::uint8_t> (std::clamp (m_bottom.GetValue(), 1, 64));
    m_refreshing = true;
    // The new bounds go in before the value, so the value is set against the range that belongs to
    // the new top number.
    m_pulses.SetMinMax (1, top);
    m_pulses.SetValue (std::clamp (m_pulses.GetValue(), 1, top));
    m_refreshing = false;
    gEditMeter.m_numPulses = static_cast<std::uint8_t> (m_pulses.GetValue());
}

// Made on the stack, titled "Set Meter" and run pointing at the current
// measure (centred when there is none to point at).
bool RunMeterDlg (CScore& score, std::uint8_t& pickup, std::int32_t* range, const TMeter& previous, TMeterDisplay& display)
{
    // The constructor already reads the range and builds the controls, so gEditMeter and both
    // measure entries must be filled in before this call.
    CMeterDlg dialog (score, pickup, range, previous, display);
    const juce::Point<int> anchor = GetMeasureAnchor (1);
    // The point (0, 0) stands for no anchor, and the dialog then runs without one. Any result
    // other than 1 counts as not done.
    if (anchor.isOrigin())
        return dialog.RunWithTitle (TRANS ("Set Meter")) == 1;
    return dialog.RunAtPoint (TRANS ("Set Meter"), anchor) == 1;
}
