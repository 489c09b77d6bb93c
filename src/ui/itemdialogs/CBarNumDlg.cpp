/*
 * Edits a measure-number record that belongs to the task, with the controls acting as a view of
 * it. BuildControls fills in defaults, lays out the main or the shorter part form and loads the
 * fields; UpdateControls then derives the toggles and enabled states. Clicks and typed text write
 * to the record, and a click other than Done or Cancel ends in UpdateControls, so dependent
 * controls follow. The colour is the exception: it stays in its picker until Done. The start
 * number and track flags go through the task instead of the record.
 */
#include "ui/itemdialogs/CBarNumDlg.h"

#include "model/score/CScore.h"
#include "notation/CBarNumber.h"
#include "render/ChooseFont.h"
#include "tasks/edit/CBarNumberTask.h"
#include "ui/controls/ControlFonts.h"
#include "ui/itemdialogs/CTrackStateDlg.h"
#include "ui/itemdialogs/ItemDialogRuns.h"

#include <algorithm>

namespace
{
    constexpr int BARNUMDLG_ROW = 19;
    constexpr int BARNUMDLG_MAX_START = 999;
    constexpr int BARNUMDLG_MAX_INTERVAL = 99;
    constexpr int BARNUMDLG_DEFAULT_THICKNESS = 16;

    // The first characters of a text that a byte holds (a character past
    // 0xFF ends them), at most count; 0 where the text is shorter.
    std::array<std::uint8_t, 2> BarNumDlgBytes (const juce::String& text, int count)
    {
        // Both bytes start at 0, so unused places stay 0: "A" gives 65, 0, and so does "A"
        // followed by a character past 0xFF, because the loop stops there.
        std::array<std::uint8_t, 2> bytes {};
        int k = 0;
        for (auto p = text.getCharPointer(); ! p.isEmpty() && k < count; ++p, ++k)
        {
            if (*p > 0xFF)
                break;
            bytes[static_cast<std::size_t> (k)] = static_cast<std::uint8_t> (*p);
        }
        return bytes;
    }
}

// Nothing is built before BuildControls.
CBarNumDlg::CBarNumDlg (CBarNumberTask& task)
    : CDialog ({}), m_task (task), m_pane (task.GetTemplate())
{
}

// See the header.
void CBarNumDlg::BuildControls()
{
    CScore* score = m_task.GetScore();
    // Without a score the dialog takes the full main-score form.
    m_bPart = score != nullptr && score->IsPartScore();
    m_frame.centreWithSize (FRAME_WIDTH, m_bPart ? PART_FRAME_HEIGHT : FRAME_HEIGHT);
    CDialog::BuildControls();
    CBarNumber& record = m_task.GetTemplate();
    // A thickness of 0 counts as an enclosure not yet set up, and the whole set of values is
    // replaced. This happens on opening, before any click, and ahead of UpdateControls, which
    // reads the enclosure state.
    if (record.m_enclosure.enclThickness == 0)
    {
        record.m_enclosure.hShift = 0;
        record.m_enclosure.vShift = 0;
        record.m_enclosure.enclThickness = BARNUMDLG_DEFAULT_THICKNESS;
        record.m_enclosure.enclType = 0;
        record.m_enclosure.spare = 0;
    }
    // The track is limited to 0-255 before the cast, since the field is a byte and a larger number
    // would wrap.
    if (score != nullptr)
        record.m_track = static_cast<std::uint8_t> (std::clamp (score->GetContext().m_track, 0, 255));

    // Boxes flip themselves before the click is reported, so buttonClicked can store their new
    // state directly.
    const auto box = [this] (CCheckBox& check, juce::Rectangle<int> bounds, const juce::String& text) {
        AddButton (check, this, bounds, 0, text);
        check.setClickingTogglesState (true);
    };
    // Radios never flip themselves; UpdateControls turns them on from the record, which keeps a
    // chosen radio on when it is clicked again.
    const auto radio = [this] (CRadioBtn& button, juce::Rectangle<int> bounds, const juce::String& text) {
        AddButton (button, this, bounds, 0, text);
        button.setClickingTogglesState (false);
    };

    // y0 is the top of the first box row. A part score starts at 30; a main score needs that row
    // for the start number and moves the boxes down to 54.
    int y0 = 30;
    const int displayHeight = m_bPart ? 104 : 170;
    AddGroupBox (m_display, { 8, 10, 330, displayHeight }, 1, TRANS ("Display"));
    if (! m_bPart)
    {
        const juce::String startText = TRANS ("Start number sequence at") + ":";
        // The field is placed after the measured text, so a longer translation pushes it to the
        // right instead of running under it.
        const int w = InterfaceFont (15.0f).getStringWidth (startText) + 2;
        AddLabel (m_labels[START_LABEL], { 16, 30, w, BARNUMDLG_ROW }, true, startText, juce::Justification::centredLeft);
        AddNumeric (m_start, this, { w + 20, 30, 40, BARNUMDLG_ROW }, true, 0);
        // A start number outside 1-999 is brought to the nearer limit for the field, so 0 opens as
        // 1.
        m_start.SetRange (1, BARNUMDLG_MAX_START, std::clamp (m_task.GetStartNumber(), 1, BARNUMDLG_MAX_START));
        y0 = 54;
    }
    box (m_enclosure, { 16, y0, 110, 16 }, TRANS ("Enclosure"));
    box (m_showAtStart, { 16, y0 + 20, 240, 16 }, TRANS ("Show at start of section"));
    // y sets the button row below the last box. In a part score it is 30 + 16 = 46, which puts
    // "Font..." at 80; in a main score it becomes 54 + 60 = 114, which puts the buttons at 148.
    int y = y0 + 16;
    if (! m_bPart)
    {
        box (m_onTop, { 16, y0 + 40, 240, 16 }, TRANS ("Always on top staff"));
        box (m_onBottom, { 16, y0 + 60, 240, 16 }, TRANS ("Always on bottom staff"));
        m_onTop.setToggleState (record.m_onTop != 0, juce::dontSendNotification);
        m_onBottom.setToggleState (record.m_onBottom != 0, juce::dontSendNotification);
        y = y0 + 60;
    }
    AddButton (m_fontBtn, this, { 16, y + 34, 90, 21 }, 1, TRANS ("Font") + "...");
    if (! m_bPart)
    {
        AddButton (m_tracks, this, { 136, y + 34, 90, 21 }, 1, TRANS ("Tracks") + "...");
        // Choosing tracks is offered only when there are at least two.
        m_tracks.setEnabled (score != nullptr && score->GetNumTracks() > 1);
    }
    const int displayRight = 8 + 330;
    AddChild (&m_colour, { displayRight - 40, y + 30, 30, 30 });
    m_colour.m_colour = record.m_color;
    AddLabel (m_labels[COLOR_LABEL], { displayRight - 124, y + 34, 80, BARNUMDLG_ROW }, true, TRANS ("Color"),
              juce::Justification::centredRight);

    // The lower groups follow the height of the display group: they start at 10 + 170 + 6 = 186 in
    // a main score and at 10 + 104 + 6 = 120 in a part.
    const int intervalTop = 10 + displayHeight + 6;
    AddGroupBox (m_intervalGroup, { 8, intervalTop, 160, 104 }, 1, TRANS ("Interval"));
    // The position in this list is the record's kind. The third name is empty because the number
    // field and "measure(s)" stand beside that radio in place of a text.
    const juce::String intervalNames[NUM_INTERVALS] = { TRANS ("Page"), TRANS ("System"), {}, TRANS ("None") };
    for (int i = 0; i < NUM_INTERVALS; ++i)
        radio (m_intervals[static_cast<std::size_t> (i)],
               { 16, intervalTop + 20 + 20 * i, m_font.getStringWidth (intervalNames[i]) + 16 + (intervalNames[i].isEmpty() ? 0 : 4), 16 },
               intervalNames[i]);
    // This is the third radio's row, index 2. The field starts at 34, just past that radio's 16
    // pixels, which begin at 16.
    const int everyY = intervalTop + 20 + 20 * 2;
    AddNumeric (m_interval, this, { 34, everyY, 30, BARNUMDLG_ROW }, true, 0);
    // The explicit int makes clamp compare the record's value and the limits as one type.
    m_interval.SetRange (1, BARNUMDLG_MAX_INTERVAL, std::clamp<int> (record.m_interval, 1, BARNUMDLG_MAX_INTERVAL));
    AddLabel (m_labels[MEASURES_LABEL], { 34 + 30 + 4, everyY, 100, BARNUMDLG_ROW }, true, TRANS ("measure(s)"),
              juce::Justification::centredLeft);

    AddGroupBox (m_position, { 178, intervalTop, 160, 104 }, 1, TRANS ("Position"));
    // The pane was constructed over the same record, so it needs no values passed here.
    AddChild (&m_pane, { 178, intervalTop + 10, 160, 90 });

    if (! m_bPart)
    {
        const int textTop = intervalTop + 104 + 6;
        AddGroupBox (m_text, { 10, textTop, 160, 110 }, 1, TRANS ("Text"));
        AddLabel (m_labels[PREFIX_LABEL], { 22, textTop + 20, 46, BARNUMDLG_ROW }, true, TRANS ("Prefix") + ":",
                  juce::Justification::centredLeft);
        AddEditBox (m_prefix, this, { 70, textTop + 20, 30, BARNUMDLG_ROW }, true);
        juce::String prefix;
        // The second character counts only after a first one; a 0 in the first place means no
        // prefix at all.
        if (record.m_prefix0 != 0)
        {
            prefix << juce::String::charToString (record.m_prefix0);
            if (record.m_prefix1 != 0)
                prefix << juce::String::charToString (record.m_prefix1);
        }
        m_prefix.setText (prefix, juce::dontSendNotification);
        AddLabel (m_labels[JUSTIFY_LABEL], { 22, textTop + 44, 66, BARNUMDLG_ROW }, true, TRANS ("Justify") + ":",
                  juce::Justification::centredLeft);
        const juce::String justifyNames[NUM_JUSTIFICATIONS] = { TRANS ("Left"), TRANS ("Center"), TRANS ("Right") };
        for (int i = 0; i < NUM_JUSTIFICATIONS; ++i)
            radio (m_justifications[static_cast<std::size_t> (i)], { 90, textTop + 44 + 20 * i, 100, 16 }, justifyNames[i]);

        AddGroupBox (m_characters, { 180, textTop, 160, 110 }, 1, TRANS ("Characters"));
        const juce::String startText = TRANS ("Start with") + ":";
        const int startWidth = m_font.getStringWidth (startText) + 16;
        box (m_startWith, { 188, textTop + 20, startWidth, 16 }, startText);
        AddEditBox (m_startLetter, this, { 188 + startWidth + 4, textTop + 18, 30, BARNUMDLG_ROW }, true);
        // A start character of 0 shows as an empty field, not as a NUL character.
        m_startLetter.setText (record.m_startChar != 0 ? juce::String::charToString (record.m_startChar) : juce::String(),
                               juce::dontSendNotification);
        radio (m_letterStyles[0], { 204, textTop + 44, 100, 16 }, "AA,BB,CC");
        radio (m_letterStyles[1], { 204, textTop + 64, 100, 16 }, "AA,AB,AC");
    }
    UpdateControls();
}

// See the header.
void CBarNumDlg::UpdateControls()
{
    // In a part score this also sets controls that were not added to the dialog, so the code needs
    // no case for the two forms.
    const CBarNumber& record = m_task.GetTemplate();
    m_enclosure.setToggleState (record.ShowsEnclosure(), juce::dontSendNotification);
    m_showAtStart.setToggleState (! record.IsHidden(), juce::dontSendNotification);
    for (int i = 0; i < NUM_INTERVALS; ++i)
        m_intervals[static_cast<std::size_t> (i)].setToggleState (i == record.m_kind, juce::dontSendNotification);
    // The measure count can be typed only while the every-n kind is chosen; for the others the
    // stored number stays but is greyed.
    m_interval.setEnabled (record.m_kind == CBarNumber::EVERY_INTERVAL);
    for (int i = 0; i < NUM_JUSTIFICATIONS; ++i)
        m_justifications[static_cast<std::size_t> (i)].setToggleState (i == record.GetJustification(), juce::dontSendNotification);
    // The start letter and both styles depend on "Start with" and are greyed together, though the
    // styles still show which one is stored.
    const bool letters = record.UsesChar();
    m_startWith.setToggleState (letters, juce::dontSendNotification);
    m_startLetter.setEnabled (letters);
    for (int k = 0; k < 2; ++k)
    {
        CRadioBtn& style = m_letterStyles[static_cast<std::size_t> (k)];
        style.setEnabled (letters);
        // Exactly one style is on: index 0, "AA,BB,CC", when letters double up, and index 1 when
        // they don't.
        style.setToggleState (record.DoublesUp() == (k == 0), juce::dontSendNotification);
    }
    m_pane.repaint();
}

// See the header.
void CBarNumDlg::buttonClicked (juce::Button* button)
{
    CBarNumber& record = m_task.GetTemplate();
    if (button == &m_done)
    {
        // The picker's choice reaches the record only here, limited to the byte that holds it.
        // After Cancel the record therefore keeps its former colour.
        record.m_color = static_cast<std::uint8_t> (std::clamp (m_colour.m_colour, 0, 255));
        EndDialog (1);
        return;
    }
    if (button == &m_cancel)
    {
        EndDialog (0);
        return;
    }
    // The top and bottom boxes are independent: turning one on leaves the other as it was.
    if (button == &m_onTop)
        record.m_onTop = m_onTop.getToggleState() ? 1 : 0;
    else if (button == &m_onBottom)
        record.m_onBottom = m_onBottom.getToggleState() ? 1 : 0;
    else if (button == &m_tracks)
    {
        // The track dialog works on the task's own flags; without a score the click does nothing.
        if (CScore* score = m_task.GetScore())
            RunTrackShowDlg (*score, m_task.GetTrackFlags(), false);
    }
    else if (button == &m_enclosure)
        record.SetShowEnclosure (m_enclosure.getToggleState());
    else if (button == &m_showAtStart)
        record.m_flags = static_cast<std::uint8_t> (m_showAtStart.getToggleState() ? record.m_flags & ~BAR_ITEM_HIDDEN
                                                                                    : record.m_flags | BAR_ITEM_HIDDEN);
    else if (button == &m_startWith)
        record.SetOption (CBarNumber::USE_CHAR, m_startWith.getToggleState());
    else if (button == &m_fontBtn)
    {
        // The chooser edits a copy, so a font choice that isn't confirmed leaves the record's font
        // alone.
        TFontInfo font = record.m_font;
        if (ChooseFont ("1", font))
            record.m_font = font;
    }
    else if (button == &m_letterStyles[0] || button == &m_letterStyles[1])
        record.SetOption (CBarNumber::DOUBLE_UP, button == &m_letterStyles[0]);
    else
    {
        // Here the button is an interval or a justification radio, and its index is the value
        // stored.
        for (int i = 0; i < NUM_INTERVALS; ++i)
            if (button == &m_intervals[static_cast<std::size_t> (i)])
                CBarNumber::Ops::SetKind (record, i);
        for (int i = 0; i < NUM_JUSTIFICATIONS; ++i)
            if (button == &m_justifications[static_cast<std::size_t> (i)])
                record.SetJustification (i);
    }
    // A single refresh after each change is enough, because it reads the whole record. Choosing
    // another interval, for example, enables or greys the count here, and the position drawing is
    // repainted.
    UpdateControls();
}

// See the header.
void CBarNumDlg::labelTextChanged (juce::Label* label)
{
    CBarNumber& record = m_task.GetTemplate();
    if (label == &m_start)
        m_task.SetStartNumber (m_start.GetValue());
    else if (label == &m_interval)
        record.m_interval = static_cast<std::int16_t> (m_interval.GetValue());
    else if (label == &m_prefix)
    {
        // "No" stores 78 and 111, "N" stores 78 and 0, and an emptied field stores 0 twice, which
        // removes the prefix.
        const auto bytes = BarNumDlgBytes (m_prefix.getText(), 2);
        record.m_prefix0 = bytes[0];
        record.m_prefix1 = bytes[0] != 0 ? bytes[1] : 0;
    }
    else if (label == &m_startLetter)
    {
        const auto bytes = BarNumDlgBytes (m_startLetter.getText(), 1);
        // An empty field, or one whose first character doesn't fit a byte, keeps the former
        // letter. Letters are turned off by the "Start with" box, not by clearing this field.
        if (bytes[0] != 0)
            record.m_startChar = bytes[0];
    }
}

// See the header.
bool RunBarNumDlg (CBarNumberTask& task)
{
    CBarNumDlg dialog (task);
    dialog.BuildControls();
    CScore* score = task.GetScore();
    // Without a score there is no staff to point at, and the point is 0, 0.
    const juce::Point<int> point = score != nullptr ? MeasureStaffScreenPoint (*score, task.GetBar(), false) : juce::Point<int>();
    return dialog.RunAtPoint (TRANS ("Set Measure Numbers"), point) != 0;
}
