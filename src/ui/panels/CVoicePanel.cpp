/*
 * Draws the table of the current track's voices and turns presses on its cells into track
 * operations. A press records column, row and Ctrl state; the switches, names, banks and patches
 * are handled at once, while the four number columns wait for the release or the hold timer. A
 * release before the hold time opens the editor on the cell, a longer hold opens a menu of values,
 * and both end in ApplyValue with the recorded press. The track is looked up anew at each step
 * rather than kept, and gPanelVoice carries the voice worked on to the track operations.
 */
#include "ui/panels/CVoicePanel.h"

#include "commands/TrackMixerOps.h"
#include "commands/TrackStateOps.h"
#include "devices/DeviceMenus.h"
#include "model/items/CTrack.h"
#include "model/items/CTrackNames.h"
#include "model/score/CScore.h"
#include "prefs/TPrefs.h"
#include "ui/controls/ControlFonts.h"
#include "ui/palettes/ToolMenus.h"
#include "ui/panels/CTrackInfoPanel.h"

#include <algorithm>

namespace
{
    constexpr int VOICE_CELL_WIDTH = 37;
    constexpr int VOICE_CELL_HEIGHT = 17;
    constexpr int VOICE_DAMAGED_INDEX = 1000;
    constexpr int VOICE_NONE_ITEM = 1;
    // Indexed by column number, so the order must match the column constants and the cells array
    // in paint.
    const char* const VOICE_TITLES[] = { "V", "M", "S", "Chan", "Instrument", "Vol", "Pan", "Pitch", "Bank", "Patch" };

    // The voice's instrument index, reset when damaged.
    int CheckedLibraryIndex (CTrack& track, int voice)
    {
        auto& index = track.m_voices[voice].libraryIndex;
        // The unsigned comparison catches negative values too: -1 becomes a huge number and fails
        // like 1001 does. As index is a reference, the reset to 0 is stored in the track.
        if (static_cast<unsigned> (index) > static_cast<unsigned> (VOICE_DAMAGED_INDEX))
            index = 0;
        return index;
    }
}

// Hidden at once.
void CVoicePanel::CVPNumeric::editorAboutToBeHidden (juce::TextEditor* editor)
{
    CNumeric::editorAboutToBeHidden (editor);
    // A label reports only changed text, so an edit that is cancelled or leaves the value as it
    // was is hidden here and not in labelTextChanged.
    setVisible (false);
}

// The editor is a hidden child.
CVoicePanel::CVoicePanel()
{
    addChildComponent (m_editor);
    m_editor.addListener (this);
}

// Nothing of its own to let go.
CVoicePanel::~CVoicePanel() = default;

// The widths and the closing line.
int CVoicePanel::TableWidth()
{
    int width = 1;
    for (int w : WIDTHS)
        width += w;
    return width;
}

// Spans accumulate from 0.
int CVoicePanel::ColumnAt (int x)
{
    int left = 0;
    for (int c = 0; c < NUM_COLUMNS; ++c)
    {
        // Spans are half open: a press on a boundary belongs to the column on its right. The
        // closing line's pixel, counted by TableWidth, belongs to no column and gives -1.
        if (x >= left && x < left + WIDTHS[static_cast<std::size_t> (c)])
            return c;
        left += WIDTHS[static_cast<std::size_t> (c)];
    }
    return -1;
}

// The widths before it.
int CVoicePanel::ColumnLeft (int column)
{
    int left = 0;
    // A column of NUM_COLUMNS gives the sum of all widths, which paint uses for the closing line.
    for (int c = 0; c < column && c < NUM_COLUMNS; ++c)
        left += WIDTHS[static_cast<std::size_t> (c)];
    return left;
}

// Editor ranges.
juce::Range<int> CVoicePanel::ValueRange (int column)
{
    // Both ends count as allowed values here, although juce::Range normally leaves its end out;
    // the menu loop and the clamp rely on this.
    switch (column)
    {
        case CHAN: return { 1, 16 };
        case VOL: return { 0, 127 };
        case PAN: return { -64, 63 };
        case PITCH: return { -24, 24 };
        default: return {};
    }
}

// As the cells show them.
int CVoicePanel::ShownValue (int column, int voice)
{
    CTrack* track = CTrackInfoPanel::CurrentTrack();
    if (track == nullptr || voice < 0 || voice >= CTrack::NUM_VOICES)
        return 0;
    const TTrackVoice& v = track->m_voices[voice];
    switch (column)
    {
        // Channels are stored from 0 and shown from 1; pan is stored around 64, so a stored 64
        // shows as 0. ApplyValue reverses both.
        case CHAN: return v.channel + 1;
        case VOL: return v.volume;
        case PAN: return v.pan - 64;
        case PITCH: return v.pitch;
        default: return 0;
    }
}

// Through the track operations, voice by voice.
void CVoicePanel::ApplyValue (int column, int voice, int value, bool allFollowing)
{
    const int track = CTrackInfoPanel::CurrentTrackIndex();
    if (CTrackInfoPanel::CurrentTrack() == nullptr || voice < 0)
        return;
    const juce::Range<int> range = ValueRange (column);
    // The editor's value is limited here before it reaches the track: a volume of 200 becomes 127.
    value = std::clamp (value, range.getStart(), range.getEnd());
    // The first pass runs in any case; later ones only with allFollowing, up to the last voice of
    // the track and not just the last row shown.
    for (int v = voice; v < CTrack::NUM_VOICES && (v == voice || allFollowing); ++v)
    {
        // The volume, pan and pitch calls take no voice argument, so the voice must be in
        // gPanelVoice before each of them.
        gPanelVoice = v;
        switch (column)
        {
            case CHAN: SetTrackChannel (track, v, value - 1); break;
            case VOL: SetTrackVolume (track, value); break;
            case PAN: SetTrackPan (track, value + 64); break;
            case PITCH: SetTrackVoicePitch (track, value); break;
            default: break;
        }
    }
    // The loop leaves the last voice changed in gPanelVoice; the pressed one is put back.
    gPanelVoice = voice;
}

// The range as items; wide ranges in columns.
juce::PopupMenu CVoicePanel::MakeValueMenu (int column, int voice) const
{
    juce::PopupMenu menu;
    const juce::Range<int> range = ValueRange (column);
    const int current = ShownValue (column, voice);
    // Item ids start at 1 because a dismissed menu returns 0. For pan, -64 is item 1 and 0 is item
    // 65.
    for (int value = range.getStart(); value <= range.getEnd(); ++value)
        menu.addItem (value - range.getStart() + 1, juce::String (value), true, value == current);
    // "Vol" and "Pan" in at most eight columns, "Pitch" in three.
    BreakIntoColumns (menu, column == VOL || column == PAN ? 8 : (column == PITCH ? 3 : 1));
    return menu;
}

// See the class comment.
void CVoicePanel::mouseDown (const juce::MouseEvent& event)
{
    CTrack* track = CTrackInfoPanel::CurrentTrack();
    // The header and the voice number column do not react.
    if (! isEnabled() || event.y < HEADER_HEIGHT || track == nullptr || event.x < WIDTHS[0])
        return;

    // Kept for the editor and the value menu, which finish after the press, when Ctrl may already
    // be released.
    m_bCtrl = event.mods.isCommandDown();
    m_column = ColumnAt (event.x);
    // A press below the last voice counts as the last one, so m_row stays a valid voice index.
    m_row = std::min (std::max (0, (event.y - HEADER_HEIGHT) / ROW_HEIGHT), CTrack::NUM_VOICES - 1);
    gPanelVoice = m_row;
    const int index = CTrackInfoPanel::CurrentTrackIndex();

    switch (m_column)
    {
        case MUTE: SetTrackMute (index, m_row, ! track->IsMute (m_row), false, *gScore); break;
        case SOLO: SetTrackSolo (index, m_row, ! track->IsSolo (m_row), false, *gScore); break;
        case CHAN:
        case VOL:
        case PAN:
        case PITCH:
            // The cell ends one pixel past the next column's left edge and so covers the dividing
            // line.
            m_cell = { ColumnLeft (m_column + 1) - 36, m_row * ROW_HEIGHT + HEADER_HEIGHT, VOICE_CELL_WIDTH, VOICE_CELL_HEIGHT };
            startTimer (HOLD_MS);
            return;
        case INSTRUMENT:
            // The popup button offers only "None", which empties the voice's name, with Ctrl those
            // of the following voices too; another button opens the instrument chooser.
            if (event.mods.isPopupMenu())
            {
                juce::PopupMenu menu;
                menu.addItem (VOICE_NONE_ITEM, TRANS ("None"));
                if (RunToolMenu (menu) == VOICE_NONE_ITEM)
                    for (int v = m_row; v < CTrack::NUM_VOICES && (v == m_row || m_bCtrl); ++v)
                        track->m_voiceNames[v][0] = 0;
            }
            else
                ChooseTrackInstrument (index, m_row, localPointToGlobal (juce::Point<int> (126, m_row * ROW_HEIGHT + 24)));
            break;
        case BANK:
        {
            // The bank is the patch id without its low eight bits: 515 gives bank 2.
            int bank = track->m_voices[m_row].patchId >> 8;
            if (ShowBankMenu (track->m_voices[0].deviceId, CheckedLibraryIndex (*track, m_row), bank))
                SetTrackVoiceBank (index, m_row, bank);
            break;
        }
        case PATCH:
        {
            int patch = track->m_voices[m_row].patchId;
            // The device comes from voice 0 whichever row is pressed, while library index and
            // channel are the row's own. The menu runs once and its patch goes to each voice in
            // the loop.
            if (ShowProgramMenu (track->m_voices[0].deviceId, CheckedLibraryIndex (*track, m_row),
                                 track->m_voices[m_row].channel, patch))
                for (int v = m_row; v < CTrack::NUM_VOICES && (v == m_row || m_bCtrl); ++v)
                    SetTrackVoiceProgram (index, v, patch);
            break;
        }
        default: break;
    }
    repaint();
}

// Before the hold time: the editor on the cell.
void CVoicePanel::mouseUp (const juce::MouseEvent&)
{
    // No running timer means that the press was not on a number column or that the hold menu has
    // already taken it.
    if (! isTimerRunning())
        return;
    stopTimer();
    const juce::Range<int> range = ValueRange (m_column);
    m_editor.setBounds (m_cell);
    m_editor.SetRange (range.getStart(), range.getEnd(), ShownValue (m_column, m_row));
    m_editor.setVisible (true);
    // The label must be visible first, as a hidden component cannot take the keyboard focus.
    m_editor.showEditor();
}

// Held: the value menu, the choice applied.
void CVoicePanel::timerCallback()
{
    // A juce timer repeats until stopped; stopping it before the menu runs keeps one press to one
    // menu and makes the later release do nothing.
    stopTimer();
    const int chosen = RunToolMenu (MakeValueMenu (m_column, m_row));
    // Reverses the menu's numbering: pan item 65 gives -64 + 65 - 1 = 0. A dismissed menu changes
    // nothing.
    if (chosen > 0)
        ApplyValue (m_column, m_row, ValueRange (m_column).getStart() + chosen - 1, m_bCtrl);
    repaint();
}

// The editor's value; the editor hidden.
void CVoicePanel::labelTextChanged (juce::Label* label)
{
    if (label != &m_editor)
        return;
    ApplyValue (m_column, m_row, m_editor.GetValue(), m_bCtrl);
    m_editor.setVisible (false);
    repaint();
}

// Titles, lines and the rows of the voices in use.
void CVoicePanel::paint (juce::Graphics& g)
{
    const auto& theme = gPrefs.m_theme;
    CTrack* track = CTrackInfoPanel::CurrentTrack();
    // At least one row is drawn for a track, whatever its voice count says; without a track only
    // the header remains.
    const int rows = track != nullptr ? std::clamp (static_cast<int> (track->m_numVoices), 1, CTrack::NUM_VOICES) : 0;
    const int bottom = HEADER_HEIGHT + rows * ROW_HEIGHT;

    // The titles in the theme's text colour: black would vanish on the dark
    // themes' page.
    g.setFont (InterfaceFont (12.0f));
    g.setColour (juce::Colour (theme.panelTextC).withAlpha (0.8f));
    for (int c = 0; c < NUM_COLUMNS; ++c)
        g.drawText (TRANS (VOICE_TITLES[c]), ColumnLeft (c), 0, WIDTHS[static_cast<std::size_t> (c)], HEADER_HEIGHT,
                    juce::Justification::centred, true);

    g.setColour (juce::Colour (theme.sectionFrameC));
    for (int c = 0; c <= NUM_COLUMNS; ++c)
        g.drawVerticalLine (ColumnLeft (c), 0.0f, static_cast<float> (bottom));
    // The top line lies one pixel higher, inside the header, so that it does not cut into the
    // first row.
    for (int r = 0; r <= rows; ++r)
        g.drawHorizontalLine (HEADER_HEIGHT + r * ROW_HEIGHT - (r == 0 ? 1 : 0), 0.0f, static_cast<float> (TableWidth()));

    if (track == nullptr)
        return;
    for (int v = 0; v < rows; ++v)
    {
        const TTrackVoice& voice = track->m_voices[v];
        juce::String bank, patch;
        const bool hasBank = CTrackNames::GetBankName (*track, v, bank);
        CTrackNames::GetPatchName (*track, v, patch);
        const juce::String cells[] = { juce::String (v + 1), track->IsMute (v) ? "M" : "", track->IsSolo (v) ? "S" : "",
                                       juce::String (voice.channel + 1), CTrackNames::GetVoiceNameString (*track, v),
                                       voice.volume < 0 ? juce::String ("-") : juce::String (voice.volume),
                                       juce::String (voice.pan - 64), juce::String (voice.pitch), bank, patch };
        for (int c = 0; c < NUM_COLUMNS; ++c)
        {
            // A bank cell for which GetBankName returned false is set apart in light blue.
            g.setColour (c == BANK && ! hasBank ? juce::Colour (0xff87ceeb) : juce::Colour (theme.panelTextC));
            g.drawText (cells[c], ColumnLeft (c) + 2, HEADER_HEIGHT + v * ROW_HEIGHT,
                        WIDTHS[static_cast<std::size_t> (c)] - 4, ROW_HEIGHT, c == INSTRUMENT || c >= BANK
                            ? juce::Justification::centredLeft : juce::Justification::centred, true);
        }
    }
}
