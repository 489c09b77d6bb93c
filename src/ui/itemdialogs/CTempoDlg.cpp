/*
 * Lets the user set a tempo mark and the measures it covers. The handlers that change the mark
 * write one part of m_tempo and finish in ShowLive, which first refills the controls from m_tempo
 * and then has the task show the result, so m_tempo is the single source for what the controls
 * display. The measure range is handled apart: it stays in its two fields until Done has checked
 * it and passed it to the task. BuildControls must come before the run, and RunTempoDlg sees to
 * that and picks the place on screen.
 */
#include "ui/itemdialogs/CTempoDlg.h"

#include "model/items/AlertLinks.h"
#include "commands/ScoreAccessors.h"
#include "model/score/CScore.h"
#include "render/ChooseFont.h"
#include "tasks/edit/CTempoTask.h"
#include "ui/itemdialogs/ItemDialogRuns.h"

#include <algorithm>

namespace
{
    constexpr juce::uint32 TEMPO_DLG_HUNDREDTHS = 1;
    // The music glyphs are drawn this much larger than the metronome font's size.
    constexpr double TEMPO_DLG_GLYPH_FACTOR = 1.4;
    constexpr int TEMPO_DLG_ABOVE_STAFF = 20;
}

// See the header.
juce::String CTempoDlg::DecimalCaption (int tempo)
{
    // Tempos are kept in hundredths: 12050 gives "= 120.50", and 12005 gives "= 120.05" because
    // the padding keeps the zero. A whole tempo such as 12000 reads "= 120(.00)".
    const int hundredths = tempo % 100;
    if (hundredths == 0)
        return "= " + juce::String (tempo / 100) + "(.00)";
    return "= " + juce::String (tempo / 100) + "." + juce::String (hundredths).paddedLeft ('0', 2);
}

// See the header.
juce::String CTempoDlg::WholeCaption (int tempo)
{
    // The hundredths are cut off, not rounded: 12099 gives "= 120".
    return "= " + juce::String (tempo / 100);
}

// Nothing is built before BuildControls.
CTempoDlg::CTempoDlg (CTempoTask& task) : CDialog (TRANS ("Set Tempo")), m_task (task), m_tempo (task.m_tempo)
{
    // At least 1, so that the measure fields, whose range starts at 1, never get an upper limit
    // below the lower one.
    if (CScore* score = task.GetScore())
        m_numBars = std::max (1, score->GetNumBars());
}

// The four groups.
void CTempoDlg::BuildControls()
{
    m_frame.centreWithSize (FRAME_WIDTH, FRAME_HEIGHT);
    CDialog::BuildControls();

    AddGroupBox (m_regionGroup, { 8, 10, 290, 48 }, 1, TRANS ("Region"));
    // The row is laid out from measured widths, with 2 pixels to spare, so translated words push
    // the fields along and are not cut off.
    const auto textWidth = [this] (const juce::String& text) {
        return juce::roundToInt (m_font.getStringWidthFloat (text)) + 2;
    };
    const juce::String measureText = TRANS ("Measure");
    const juce::String throughText = TRANS ("through");
    int x = 16;
    AddLabel (m_measureLabel, { x, 30, textWidth (measureText), 19 }, true, measureText, juce::Justification::centredLeft);
    x += textWidth (measureText) + 4;
    AddNumeric (m_fromBar, this, { x, 30, 30, 19 }, true, 0);
    x += 34;
    AddLabel (m_throughLabel, { x, 30, textWidth (throughText), 19 }, true, throughText, juce::Justification::centredLeft);
    x += textWidth (throughText) + 4;
    AddNumeric (m_throughBar, this, { x, 30, 30, 19 }, true, 0);
    x += 40;
    m_endOfScore.SetImageStrip ("EOS_png", this, this, 1, 0);
    m_endOfScore.setBounds (x, 29, 25, 21);
    m_endOfScore.setTooltip (TRANS ("End of score"));
    // Each field is limited to the score's measures on its own; whether the two are in order is
    // checked at Done.
    m_fromBar.SetRange (1, m_numBars, m_task.m_firstBar);
    m_throughBar.SetRange (1, m_numBars, m_task.m_lastBar);

    AddGroupBox (m_playbackGroup, { 8, 64, 290, 50 }, 1, TRANS ("Playback"));
    AddChild (&m_metroNote, { 16, 82, 182, 26 });
    AddLabel (m_equalsLabel, { 204, 85, 14, 19 }, true, "=", juce::Justification::centredLeft);
    AddNumeric (m_tempoField, this, { 220, 85, 50, 19 }, true, TEMPO_DLG_HUNDREDTHS);
    // Only the limits are set here; the value arrives with ShowMark below.
    m_tempoField.SetMinMax (CTempo::MIN_VALUE, CTempo::MAX_VALUE);

    AddGroupBox (m_showGroup, { 8, 120, 290, 190 }, 1, TRANS ("Show"));
    AddButton (m_showText, this, { 16, 140, 50, 16 }, 0, TRANS ("Text"));
    AddEditBox (m_text, this, { 70, 138, 200, 19 }, true);
    AddButton (m_showMetro, this, { 16, 162, 150, 16 }, 0, TRANS ("Metronome"));
    AddButton (m_parentheses, this, { 140, 162, 150, 16 }, 0, TRANS ("in parentheses"));
    const juce::Rectangle<int> displayPlaces[NUM_DISPLAYS] = { { 16, 186, 120, 16 }, { 140, 186, 120, 16 },
                                                               { 16, 214, 40, 16 }, { 16, 246, 40, 16 } };
    for (int d = 0; d < NUM_DISPLAYS; ++d)
    {
        // Added without captions: the first two depend on the tempo and are set in ShowMark, the
        // last two get a plain "=" in front of the note row and the text field beside them.
        AddButton (m_displays[static_cast<std::size_t> (d)], this, displayPlaces[d], 0, {});
        m_displays[static_cast<std::size_t> (d)].setClickingTogglesState (false);
    }
    m_displays[2].setButtonText ("=");
    m_displays[3].setButtonText ("=");
    AddChild (&m_secondNote, { 60, 208, 182, 26 });
    AddEditBox (m_valueText, this, { 60, 244, 200, 19 }, true);
    AddButton (m_swing, this, { 16, 280, 120, 16 }, 0, TRANS ("Swing Eighths"));
    // The handler copies the state of these boxes into the mark, so the click has to have toggled
    // them by then.
    for (CCheckBox* box : { &m_showText, &m_showMetro, &m_parentheses, &m_swing })
        box->setClickingTogglesState (true);

    AddGroupBox (m_fontsGroup, { 8, 316, 290, 50 }, 1, TRANS ("Fonts"));
    AddButton (m_textFont, this, { 16, 336, 120, 22 }, 0, TRANS ("Text Font") + "...");
    AddButton (m_metroFont, this, { 146, 336, 144, 22 }, 0, TRANS ("Metronome Font") + "...");

    for (CTempoBtns* row : { &m_metroNote, &m_secondNote })
    {
        // AddChild is given no listener, unlike AddButton, so the two note rows are connected by
        // hand.
        row->addListener (this);
        row->m_count = NOTE_BUTTONS;
        row->m_firstValue = FIRST_NOTE_VALUE;
        row->m_bLastCellToggles = 1;
    }
    // Last of the filling steps, because it writes to controls of all the groups above and needs
    // the rows set up.
    ShowMark();
    m_pEditLabel = &m_tempoField;
    startTimer (1);
}

// See the header.
void CTempoDlg::ShowMark()
{
    // The clamp covers the field and the captions; the mark's own value is not altered by showing
    // it.
    const int tempo = std::clamp<int> (m_tempo.m_displayedValue, CTempo::MIN_VALUE, CTempo::MAX_VALUE);
    m_tempoField.SetValue (tempo);
    // The rows count from 0 while the mark stores note values, so FIRST_NOTE_VALUE is taken off
    // here and added again in buttonClicked.
    m_metroNote.m_selected = m_tempo.GetNoteHead() - FIRST_NOTE_VALUE;
    m_metroNote.m_bToggle = m_tempo.HasFlag1 (CTempo::HAS_DOT) ? 1 : 0;
    m_secondNote.m_selected = m_tempo.GetEndNoteHead() - FIRST_NOTE_VALUE;
    m_secondNote.m_bToggle = m_tempo.HasFlag2 (CTempo::END_HAS_DOT) ? 1 : 0;
    m_metroNote.repaint();
    m_secondNote.repaint();
    m_showText.setToggleState (m_tempo.HasFlag1 (CTempo::SHOW_TEXT), juce::dontSendNotification);
    m_showMetro.setToggleState (m_tempo.HasFlag1 (CTempo::SHOW_METRO), juce::dontSendNotification);
    m_parentheses.setToggleState (m_tempo.HasFlag1 (CTempo::HAS_PAREN), juce::dontSendNotification);
    m_swing.setToggleState (m_tempo.HasFlag2 (CTempo::SHOW_SWING), juce::dontSendNotification);
    m_displays[0].setButtonText (DecimalCaption (tempo));
    m_displays[1].setButtonText (WholeCaption (tempo));
    // DISPLAY_OF_BUTTON translates a button's position into the stored display type; a type that
    // is not in the table leaves all four off.
    for (int d = 0; d < NUM_DISPLAYS; ++d)
        m_displays[static_cast<std::size_t> (d)].setToggleState (m_tempo.m_showMetroType == DISPLAY_OF_BUTTON[d],
                                                                 juce::dontSendNotification);
    // Typing leads back here through labelTextChanged and ShowLive, so a field that already agrees
    // with the mark is left alone and not rewritten during the edit. Where the mark holds
    // something else, the field takes over the stored text.
    if (m_text.getText() != m_tempo.GetMetroText())
        m_text.setText (m_tempo.GetMetroText(), juce::dontSendNotification);
    if (m_valueText.getText() != m_tempo.GetValueText())
        m_valueText.setText (m_tempo.GetValueText(), juce::dontSendNotification);
}

// See the header.
void CTempoDlg::ShowLive()
{
    // The controls first, then the score, so both follow the same state of the mark.
    ShowMark();
    m_task.ShowLive();
}

// See the header.
void CTempoDlg::buttonClicked (juce::Button* button)
{
    if (button == &m_done)
    {
        const int from = m_fromBar.GetValue();
        const int through = m_throughBar.GetValue();
        // A range from 8 through 5 sounds the alert, sets the second field to 8 and keeps the
        // dialog open, so the user sees the corrected range before pressing Done again.
        if (from > through)
        {
            PlayAlertSound();
            m_throughBar.SetValue (from);
            return;
        }
        m_task.m_firstBar = from;
        m_task.m_lastBar = through;
        // Worked out again at Done, so the glyph size fits the metronome font even if that font
        // was never changed here. A size of 12 gives 16.8, cut to 16; a size of 200 would give 280
        // and is held at 255 to fit the byte.
        m_tempo.m_musicFontSize = static_cast<std::uint8_t> (std::clamp (
            static_cast<int> (m_tempo.m_metroFont.m_size * TEMPO_DLG_GLYPH_FACTOR), 0, 255));
        EndDialog (1);
        return;
    }
    if (button == &m_cancel)
    {
        EndDialog (0);
        return;
    }
    if (button == &m_endOfScore)
    {
        // The range is no part of the mark, so there is nothing to show live.
        m_throughBar.SetValue (m_numBars);
        return;
    }
    if (button == &m_metroNote || button == &m_secondNote)
    {
        auto& row = *static_cast<CTempoBtns*> (button);
        // Must come before the row is read: it turns the last press into the row's new selection
        // and dot.
        row.ClickAtLastPress();
        // A row with nothing selected has a negative index and counts as the first note value.
        const int noteHead = std::max (0, row.m_selected) + FIRST_NOTE_VALUE;
        if (button == &m_metroNote)
        {
            m_tempo.SetNoteHead (noteHead);
            m_tempo.SetFlag1 (CTempo::HAS_DOT, row.m_bToggle != 0);
        }
        else
        {
            m_tempo.SetEndNoteHead (noteHead);
            m_tempo.SetFlag2 (CTempo::END_HAS_DOT, row.m_bToggle != 0);
        }
    }
    else if (button == &m_showText)
        m_tempo.SetFlag1 (CTempo::SHOW_TEXT, m_showText.getToggleState());
    else if (button == &m_showMetro)
        m_tempo.SetFlag1 (CTempo::SHOW_METRO, m_showMetro.getToggleState());
    else if (button == &m_parentheses)
        m_tempo.SetFlag1 (CTempo::HAS_PAREN, m_parentheses.getToggleState());
    else if (button == &m_swing)
        m_tempo.SetFlag2 (CTempo::SHOW_SWING, m_swing.getToggleState());
    else if (button == &m_textFont)
        ChooseFont (TRANS ("Text Font"), m_tempo.m_font);
    else if (button == &m_metroFont)
    {
        // The glyph size follows the font only when one was really chosen; a cancelled chooser
        // leaves both as they were.
        if (ChooseFont (TRANS ("Metronome Font"), m_tempo.m_metroFont))
            m_tempo.m_musicFontSize = static_cast<std::uint8_t> (std::clamp (
                static_cast<int> (m_tempo.m_metroFont.m_size * TEMPO_DLG_GLYPH_FACTOR), 0, 255));
    }
    else
    {
        // Reached by the display buttons, whose position goes through the same table that ShowMark
        // compares with.
        for (int d = 0; d < NUM_DISPLAYS; ++d)
            if (button == &m_displays[static_cast<std::size_t> (d)])
                m_tempo.m_showMetroType = static_cast<std::uint8_t> (DISPLAY_OF_BUTTON[d]);
    }
    // Done, Cancel and the end-of-score button have returned before this point; the changes to the
    // mark all meet here.
    ShowLive();
}

// See the header.
void CTempoDlg::labelTextChanged (juce::Label* label)
{
    if (label == &m_tempoField)
        m_tempo.m_displayedValue = static_cast<std::uint16_t> (m_tempoField.GetValue());
    else if (label == &m_text)
        m_tempo.SetMetroText (m_text.getText());
    else if (label == &m_valueText)
        m_tempo.SetValueText (m_valueText.getText());
    else
        return;
    // The two measure fields end in the return above, because their values are first read at Done.
    ShowLive();
}

// At the mark, or above the cursor's measure.
bool RunTempoDlg (CTempoTask& task)
{
    CScore* score = task.GetScore();
    // Without a score there is no measure to place the dialog at, and the caller gets the same
    // answer as for Cancel.
    if (score == nullptr)
        return false;
    CTempoDlg dialog (task);
    dialog.BuildControls();
    juce::Rectangle<int> target;
    if (task.m_pMark != nullptr)
        GetItemScreenRect (target, *task.m_pMark);
    else
    {
        // The task counts measures from 1 and the lookup from 0: measure 5 asks for index 4, and a
        // first measure of 0 is held at index 0.
        const juce::Point<int> start = MeasureStaffScreenPoint (*score, std::max (0, task.m_firstBar - 1), false);
        // A small target 20 pixels higher than the staff point stands in for the mark that does
        // not exist yet.
        target = juce::Rectangle<int> (start.x, start.y - TEMPO_DLG_ABOVE_STAFF, 10, 10);
    }
    return dialog.RunAtRect (TRANS ("Set Tempo"), target) > 0;
}
