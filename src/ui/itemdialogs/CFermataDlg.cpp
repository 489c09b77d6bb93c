/*
 * Shows a fermata's play switch, pause length and symbol, and hands the three values to a callback
 * on Done. SetupControls reads them from the mark, and ChooseType keeps one symbol lit. The dialog
 * does not change the mark itself: RunFermataDlg connects m_apply to the task, so that must be set
 * before the dialog runs.
 */
#include "ui/itemdialogs/CFermataDlg.h"

#include "notation/TNoteMark.h"
#include "tasks/edit/CEditMarkTask.h"

#include <algorithm>

namespace
{
    constexpr int FERMATA_GLYPH_SIZE = 20;
    constexpr int FERMATA_GLYPH_OFFSET = 4;

    int FermataTextWidth (const juce::Font& font, const juce::String& text)
    {
        return juce::roundToInt (font.getStringWidthFloat (text));
    }
}

// See the header.
void CFermataDlg::CSymbolPane::mouseDown (const juce::MouseEvent& event)
{
    // The base handles the press first, then the pane reports its index. The type thus changes on
    // the press, without waiting for the release.
    CFontCharBtn::mouseDown (event);
    if (m_choose)
        m_choose (m_index);
}

// Nothing is built before SetupControls.
CFermataDlg::CFermataDlg() : CDialog (TRANS ("Fermata Settings"))
{
}

// See the header.
void CFermataDlg::SetupControls (const TNoteMark& mark)
{
    m_frame.centreWithSize (FRAME_WIDTH, FRAME_HEIGHT);
    CDialog::BuildControls();
    m_type = mark.GetKindValue();
    m_playback = mark.m_playback;

    AddButton (m_play, this, { 16, 16, 100, 16 }, 0, TRANS ("Play"));
    m_play.setClickingTogglesState (true);
    m_play.setToggleState ((m_playback.m_flags & TPlayback::PAUSE_FLAG) != 0, juce::dontSendNotification);
    const juce::String pauseText = TRANS ("Pause for");
    const int w = FermataTextWidth (m_font, pauseText);
    AddLabel (m_pauseLabel, { 16, 40, w, 19 }, true, pauseText, juce::Justification::centredLeft);
    // The positions follow the translated caption's width w: the label ends at w + 16, and 4
    // pixels separate it from the field, and the field from the unit text.
    AddNumeric (m_pause, this, { w + 20, 40, 30, 19 }, true, 0);
    m_pause.SetRange (0, MAX_PAUSE, m_playback.m_pauseValue);
    AddLabel (m_tenthsLabel, { w + 54, 40, 150, 19 }, true, TRANS ("1/10ths of a second"),
              juce::Justification::centredLeft);
    AddLabel (m_typeLabel, { 16, 72, 150, 19 }, true, TRANS ("Type") + ":", juce::Justification::centredLeft);
    const int o = FermataTextWidth (m_font, TRANS ("Type"));
    for (int i = 0; i < NUM_TYPES; ++i)
    {
        CSymbolPane& pane = m_types[static_cast<std::size_t> (i)];
        AddCommandButton (pane, this, this, GLYPHS[i], false);
        pane.m_fontHeight = FERMATA_GLYPH_SIZE;
        pane.m_glyphOffset = FERMATA_GLYPH_OFFSET;
        pane.m_index = i;
        pane.m_choose = [this] (int index) { ChooseType (index); };
        // Panes 30 wide at steps of 29 overlap by one pixel, so neighbours share an edge.
        pane.setBounds (o + 26 + 29 * i, 70, 30, 26);
    }
    // Lights the mark's symbol and also brings a kind outside the table into range.
    ChooseType (m_type);
}

// See the header.
void CFermataDlg::ChooseType (int type)
{
    m_type = std::clamp (type, 0, NUM_TYPES - 1);
    for (int i = 0; i < NUM_TYPES; ++i)
        m_types[static_cast<std::size_t> (i)].setToggleState (i == m_type, juce::dontSendNotification);
}

// See the header.
void CFermataDlg::buttonClicked (juce::Button* button)
{
    // Clicks on anything but Done and Cancel end in ChooseType with the current type, which
    // restores the single lit symbol if a click toggled one.
    if (button == &m_done)
    {
        // The controls are read only now. A pause of 15 is handed on as 15 tenths, or 1.5 seconds.
        if (m_apply)
            m_apply (m_play.getToggleState(), m_pause.GetValue(), m_type);
        EndDialog (1);
    }
    else if (button == &m_cancel)
        EndDialog (0);
    else
        ChooseType (m_type);
}

// See the header.
bool RunFermataDlg (CEditMarkTask& task)
{
    const TNoteMark* mark = task.GetMark();
    if (mark == nullptr)
        return false;
    CFermataDlg dialog;
    dialog.SetupControls (*mark);
    // Capturing the task by reference is enough, as the dialog ends its life inside this function.
    dialog.m_apply = [&task] (bool play, int pause, int type) { task.ApplyFermata (play, pause, type); };
    return dialog.RunWithTitle (TRANS ("Fermata Settings")) > 0;
}
