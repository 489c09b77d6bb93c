/*
 * Lets the user plan a new device, channel and instrument for the score's tracks, and hands the
 * plan to the remap task only on Done. The plan is m_rows, where -1 in a field means no choice;
 * the table clicks and the two top buttons write it, and CellText reads it for painting. The top
 * buttons go through FillAllRows, which overwrites devices and instruments chosen row by row.
 * RowTrack checks row numbers that come from the table before m_rows is indexed with them. Menu
 * ids are numbered by the Make methods, and the code that takes the answer must decode them by the
 * same count.
 */
#include "ui/dialogs/CSoundsDlg.h"

#include "audio/PluginMenus.h"
#include "devices/DeviceMenus.h"
#include "devices/DevicePatchLookups.h"
#include "devices/DevicePortLinks.h"
#include "devices/TDeviceDef.h"
#include "model/items/CTrack.h"
#include "model/items/CTrackNames.h"
#include "model/score/CScore.h"
#include "tasks/edit/InstrumentMatching.h"
#include "ui/controls/ControlColours.h"
#include "ui/controls/ControlFonts.h"

#include <algorithm>

namespace
{
    constexpr int SOUNDS_NUM_CHANNELS = 16;
    constexpr int SOUNDS_MAX_ROWS_SHOWN = 20;
    constexpr int SOUNDS_FIRST_PLUGIN = 2000;
    constexpr int SOUNDS_NO_DEVICE = CRemapSoundsTask::NO_DEVICE;
    const juce::Colour kSoundsGrey (0xffe0e0e0);
    const juce::Colour kSoundsRowLine (0xffeeeeee);

    struct TSoundsColumn
    {
        const char* name;
        int width;
    };
    // The order has to follow the column enum, since BuildControls hands out the ids by counting
    // up from COLUMN_TRACK. The widths add up to 820, which fits the narrower table of 824.
    constexpr TSoundsColumn kSoundsColumns[] = { { "Track", 120 },      { "Device", 170 }, { "Chn", 30 },
                                                 { "Instrument", 150 }, { "New Device", 170 }, { "Chn", 30 },
                                                 { "New Instrument", 150 } };
}

// Every row unchanged, the controls built at once.
CSoundsDlg::CSoundsDlg (CScore& score) : CDialog ({}), m_score (score)
{
    BuildControls();
}

// The table shows up to 20 rows before it scrolls, with room for the bar.
void CSoundsDlg::BuildControls()
{
    const CScore* main = m_score.GetMainScore();
    const int t = std::min (main->GetNumTracks(), SOUNDS_MAX_ROWS_SHOWN) * ROW_HEIGHT;
    SetDialogSize (930, t + 240);
    m_allDevice = m_allLibrary = -1;

    AddLabel (m_allDeviceLabel, { 76, 10, 210, 20 }, true, TRANS ("Set all output devices to") + ":",
              juce::Justification::centredRight);
    AddButton (m_allDeviceButton, this, { 290, 10, 250, 20 }, 1, TRANS ("None"));
    AddLabel (m_libraryLabel, { 76, 34, 210, 20 }, true, TRANS ("Library") + ":", juce::Justification::centredRight);
    AddButton (m_libraryButton, this, { 290, 34, 250, 20 }, 1, TRANS ("None"));
    AddButton (m_useNewName, this, { 10, 50, 250, 16 }, 1, TRANS ("Use new track name"));
    m_useNewName.setToggleState (gUseNewTrackName, juce::dontSendNotification);

    const int rows = m_score.GetNumTracks();
    const int width = rows > t / 18 ? 836 : 824;
    m_table.m_pOwner = this;
    m_table.m_numRows = rows;
    m_table.m_list.setRowHeight (ROW_HEIGHT);
    int id = COLUMN_TRACK;
    for (const TSoundsColumn& column : kSoundsColumns)
        m_table.GetHeader().addColumn (TRANS (column.name), id++, column.width, 50, 500, juce::TableHeaderComponent::visible);
    AddChild (&m_table, { 8, 70, width, t + 24 });
    m_table.m_list.updateContent();

    // The clamp comes before the cast because a negative count would turn into a huge size. Until
    // this line m_rows is empty and RowTrack answers null for every row.
    m_rows.assign (static_cast<std::size_t> (std::clamp (rows, 0, CScore::MAX_TRACKS)), TRemapRow {});
    CDialog::BuildControls();
}

// Null past the score's tracks or the rows.
CTrack* CSoundsDlg::RowTrack (int row) const
{
    // The bound is the size of m_rows, not the track count, so a non-null answer also proves that
    // m_rows may be indexed with this row.
    return row >= 0 && row < static_cast<int> (m_rows.size()) ? m_score.GetTrack (row) : nullptr;
}

// The chosen device, else the track's own.
int CSoundsDlg::RowDevice (int row) const
{
    const CTrack* track = RowTrack (row);
    if (track == nullptr)
        return -1;
    const int chosen = m_rows[static_cast<std::size_t> (row)].device;
    return chosen != -1 ? chosen : track->GetDeviceId();
}

// The chosen definition with a chosen device, else the track's own.
int CSoundsDlg::RowDefinition (int row) const
{
    CTrack* track = RowTrack (row);
    if (track == nullptr)
        return 0;
    const TRemapRow& choice = m_rows[static_cast<std::size_t> (row)];
    // A device chosen without a definition has library -1, which the max turns into 0, the first
    // definition. MatchRowInstrument reads -1 the same way.
    return choice.device != -1 ? std::max (0, choice.library) : track->GetVoiceLibrary (0);
}

// Grey for what the track has, yellow for what it will have.
juce::String CSoundsDlg::CellText (int row, int columnId, bool& changed) const
{
    changed = false;
    CTrack* track = RowTrack (row);
    if (track == nullptr)
        return {};
    const TRemapRow& choice = m_rows[static_cast<std::size_t> (row)];
    auto deviceName = [track] {
        const juce::String name = GetPortName (track->GetDeviceId(), false);
        return name.isNotEmpty() ? name : TRANS ("None");
    };
    auto instrumentName = [track] {
        // Only the first voice counts: device ids below 1000 are named by patch, the others by
        // voice.
        if (track->m_voices[0].deviceId < 1000)
        {
            juce::String name;
            CTrackNames::GetPatchName (*track, 0, name);
            return name;
        }
        return CTrackNames::GetVoiceNameString (*track, 0);
    };
    switch (columnId)
    {
        case COLUMN_TRACK: return CTrackNames::GetName (*track, false);
        case COLUMN_DEVICE: return deviceName();
        case COLUMN_CHANNEL: return juce::String (track->GetVoiceChannel (0) + 1);
        case COLUMN_INSTRUMENT: return instrumentName();
        case COLUMN_NEW_DEVICE:
            if (choice.device == -1)
                return deviceName();
            changed = true;
            return choice.device == SOUNDS_NO_DEVICE ? TRANS ("None") : GetPortName (choice.device, false);
        case COLUMN_NEW_CHANNEL:
            changed = choice.channel != -1;
            return juce::String ((changed ? choice.channel : track->GetVoiceChannel (0)) + 1);
        case COLUMN_NEW_INSTRUMENT:
        {
            if (choice.instrument == -1)
                return instrumentName();
            changed = true;
            // The instrument is an index into the patches of the definition the row will use, so
            // it is looked up with RowDevice and RowDefinition. A missing definition or an index
            // past its patches gives an empty cell that still counts as changed.
            const TDeviceDef* def = FindDevice (RowDevice (row), RowDefinition (row));
            if (def == nullptr || choice.instrument >= static_cast<int> (def->patches.size()))
                return {};
            return def->patches[static_cast<std::size_t> (choice.instrument)].name.Text();
        }
        default: return {};
    }
}

// The list's colour with a faint line under each row.
void CSoundsDlg::PaintTableRow (juce::Graphics& g, int row, int width, int height, bool)
{
    if (RowTrack (row) == nullptr)
        return;
    g.setColour (ThemeColour (TThemeRole::sectionInner));
    g.fillRect (0, 0, width, height);
    g.setColour (kSoundsRowLine.withAlpha (0.2f));
    g.fillRect (0, height - 1, width, 1);
}

// Inset text, the channels centred, a line at the right edge; a changed
// device shows the "X" that clears the row.
void CSoundsDlg::PaintTableCell (juce::Graphics& g, int row, int columnId, int width, int height, bool)
{
    bool changed = false;
    const juce::String text = CellText (row, columnId, changed);
    const juce::Colour colour = changed ? juce::Colours::yellow
                                        : (columnId == COLUMN_TRACK ? juce::Colours::white : kSoundsGrey);
    g.setColour (colour);
    g.setFont (InterfaceFont (13.0f));
    const bool centred = columnId == COLUMN_CHANNEL || columnId == COLUMN_NEW_CHANNEL;
    g.drawText (text, 2, 0, width - 4, height, centred ? juce::Justification::centred : juce::Justification::centredLeft,
                true);
    if (columnId == COLUMN_NEW_DEVICE && changed)
        g.drawSingleLineText ("X", width - CLEAR_WIDTH, height - 4);
    g.setColour (kSoundsRowLine.withAlpha (0.2f));
    g.fillRect (width - 1, 0, 1, height);
}

// The three columns of the new sound open their menus; the "X" clears.
void CSoundsDlg::TableCellClicked (int row, int columnId, int x, int, const juce::ModifierKeys& mods)
{
    if (RowTrack (row) == nullptr)
        return;
    juce::TableHeaderComponent& header = m_table.GetHeader();
    // The click's x is compared with the cell's right edge in the header, so it counts from the
    // start of the row and not of the cell. With the widths of kSoundsColumns the new device spans
    // 470 to 640, and the clear zone starts past 630.
    const juce::Rectangle<int> cell = header.getColumnPosition (header.getIndexOfColumnId (columnId, true));
    switch (columnId)
    {
        case COLUMN_NEW_DEVICE:
            if (x > cell.getRight() - CLEAR_WIDTH)
                m_rows[static_cast<std::size_t> (row)] = TRemapRow {};
            else
                ChooseRowDevice (row, ShowInstrumentMenu (nullptr, -1));
            break;
        case COLUMN_NEW_CHANNEL:
        {
            // Beside the column, lower for each later row.
            const juce::Point<int> at = localPointToGlobal (juce::Point<int> (cell.getX() + 10, 110 + 30 * row));
            // A dismissed menu gives 0, which ChooseRowChannel rejects; Ctrl held at the click
            // becomes its toEnd.
            ChooseRowChannel (row, ShowMenu (MakeChannelMenu (row), nullptr, at), mods.isCtrlDown());
            break;
        }
        case COLUMN_NEW_INSTRUMENT:
        {
            const int id = ShowMenu (MakeInstrumentMenu (row), nullptr);
            // Turns the id back into definition and instrument by walking the definitions as
            // MakeInstrumentMenu did, from the same start and in the same order. A definition's
            // ids run from firstId + 1 to firstId + count. With counts of 5 and 10 the ranges are
            // 2 to 6 and 7 to 16, so id 9 misses the first, moves firstId to 6 and gives
            // definition 1, instrument 9 - 6 - 1 = 2.
            int firstId = 1;
            const int device = RowDevice (row);
            for (int i = 0; i < CountDevicesForPort (device) && id > 0; ++i)
            {
                juce::PopupMenu probe;
                const int count = BuildInstrumentMenu (device, i, probe, firstId);
                if (id > firstId && id <= firstId + count)
                {
                    ChooseRowInstrument (row, i, id - firstId - 1);
                    break;
                }
                firstId += count;
            }
            break;
        }
        default: break;
    }
    m_table.m_list.repaint();
}

// The row's own device, or its present choice, takes the choice back.
void CSoundsDlg::ChooseRowDevice (int row, int device)
{
    CTrack* track = RowTrack (row);
    if (track == nullptr || device == -1)
        return;
    TRemapRow& choice = m_rows[static_cast<std::size_t> (row)];
    // On a track with device 3, picking 5 stores 5; picking 5 again, or 3, puts device and channel
    // back to -1. Going from 5 to 7 keeps the channel already chosen.
    if (device == choice.device || device == track->GetDeviceId())
        choice.device = choice.channel = -1;
    else
        choice.device = device;
    // Both are indices into the previous device's definitions and mean nothing on another device.
    choice.library = choice.instrument = -1;
}

// Ctrl carries the channel down the table.
void CSoundsDlg::ChooseRowChannel (int row, int id, bool toEnd)
{
    if (RowTrack (row) == nullptr || id < 1 || id > SOUNDS_NUM_CHANNELS)
        return;
    // With Ctrl on row 2 of 6, rows 2 to 5 take the channel, over any they had; id 10 is stored as
    // 9.
    const int last = toEnd ? static_cast<int> (m_rows.size()) - 1 : row;
    for (int r = row; r <= last; ++r)
        m_rows[static_cast<std::size_t> (r)].channel = id - 1;
}

// See the header.
void CSoundsDlg::ChooseRowInstrument (int row, int library, int instrument)
{
    if (RowTrack (row) == nullptr)
        return;
    m_rows[static_cast<std::size_t> (row)].library = library;
    m_rows[static_cast<std::size_t> (row)].instrument = instrument;
}

// "None" clears both top values; another device refills every row.
void CSoundsDlg::ChooseAllDevice (int device)
{
    if (device == -1)
        return;
    // Kept so that the comparison below sees the value after "None" has become -1. Choosing "None"
    // after a device therefore refills the rows with -1, which returns them to their tracks' own
    // devices.
    const int before = m_allDevice;
    m_allDevice = device;
    for (TRemapRow& choice : m_rows)
        choice.channel = -1;
    if (device == SOUNDS_NO_DEVICE)
    {
        m_allDevice = m_allLibrary = -1;
        m_allDeviceButton.setButtonText (TRANS ("None"));
    }
    if (m_allDevice == before)
        return;
    // The old definition index belongs to the previous device and must go before FillAllRows
    // copies it into the rows.
    m_allLibrary = -1;
    FillAllRows();
    m_table.m_list.repaint();
    if (m_allDevice != -1)
        m_allDeviceButton.setButtonText (GetPortName (m_allDevice, false));
    m_libraryButton.setButtonText (TRANS ("None"));
}

// See the header.
void CSoundsDlg::ChooseAllLibrary (int id)
{
    if (id <= 0)
        return;
    // The menu's 10000 for "None" becomes -1, other ids go down by one: id 3 is definition 2. A
    // dismissed menu's 0 has left above.
    const int library = id == SOUNDS_NO_DEVICE ? -1 : id - 1;
    if (library == m_allLibrary)
        return;
    m_allLibrary = library;
    FillAllRows();
    m_table.m_list.repaint();
    m_libraryButton.setButtonText (library == -1 ? TRANS ("None") : GetPortDeviceName (m_allDevice, library));
}

// An ARIA instance takes sixteen channels: its rows count through them.
void CSoundsDlg::FillAllRows()
{
    const bool aria = GetPortName (m_allDevice, false).startsWith ("ARIA Player");
    // With aria set, the channel follows the row number: row 15 gets 15, row 16 starts again at 0,
    // and a row without a match still uses up its number. Otherwise each row is offered channel 0.
    int channel = 0;
    for (int j = 0; j < static_cast<int> (m_rows.size()); ++j)
    {
        TRemapRow& choice = m_rows[static_cast<std::size_t> (j)];
        choice.device = m_allDevice;
        choice.library = m_allLibrary;
        choice.instrument = -1;
        MatchRowInstrument (j, channel);
        if (aria)
            channel = (channel + 1) % SOUNDS_NUM_CHANNELS;
    }
}

// By the track's sound ids and program, else by its voice or patch name.
void CSoundsDlg::MatchRowInstrument (int row, int channel)
{
    CTrack* track = RowTrack (row);
    if (track == nullptr)
        return;
    TRemapRow& choice = m_rows[static_cast<std::size_t> (row)];
    const int device = track->GetDeviceId();
    const int definition = track->GetVoiceLibrary (0);
    const int program = track->GetVoiceProgram (0);
    TSoundId ids = track->m_voiceSounds[0];
    // Searches the track's present device, by ids first and then by name. The result only decides
    // whether to go on: the index stored at the end comes from a second search in the new device,
    // and may be -1, which leaves the row without a chosen instrument.
    int found = FindMatchingInstrument (device, definition, program, ids);
    if (found == -1)
    {
        juce::String name = CTrackNames::GetVoiceNameRefreshed (*track, 0);
        if (name.isEmpty())
            CTrackNames::GetPatchName (*track, 0, name);
        found = FindInstrumentByName (device, definition, name, program, ids);
    }
    if (found == -1 || choice.device < SOUNDS_FIRST_PLUGIN)
        return;
    choice.channel = channel;
    choice.instrument = FindMatchingInstrument (choice.device, std::max (0, choice.library), program, ids);
}

// Ids are the channels + 1.
juce::PopupMenu CSoundsDlg::MakeChannelMenu (int row) const
{
    juce::PopupMenu menu;
    const CTrack* track = RowTrack (row);
    if (track == nullptr)
        return menu;
    const int chosen = m_rows[static_cast<std::size_t> (row)].channel;
    const int current = chosen != -1 ? chosen : track->GetVoiceChannel (0);
    for (int c = 0; c < SOUNDS_NUM_CHANNELS; ++c)
        menu.addItem (c + 1, juce::String (c + 1), true, c == current);
    return menu;
}

// One submenu per definition, named as it.
juce::PopupMenu CSoundsDlg::MakeInstrumentMenu (int row) const
{
    juce::PopupMenu menu;
    if (RowTrack (row) == nullptr)
        return menu;
    const int device = RowDevice (row);
    int firstId = 1;
    for (int i = 0; i < CountDevicesForPort (device); ++i)
    {
        juce::PopupMenu sub;
        // The count returned moves firstId past this submenu's ids, so the next one goes on after
        // them; TableCellClicked repeats this sum to decode the answer.
        firstId += BuildInstrumentMenu (device, i, sub, firstId);
        menu.addSubMenu (GetDeviceDefName (device, i), sub);
    }
    return menu;
}

// See the header.
juce::PopupMenu CSoundsDlg::MakeLibraryMenu() const
{
    juce::PopupMenu menu;
    // "None" needs an id of its own, since 0 is what a dismissed menu returns.
    menu.addItem (SOUNDS_NO_DEVICE, TRANS ("None"));
    menu.addSeparator();
    for (int i = 0; i < CountDevicesForPort (m_allDevice); ++i)
        menu.addItem (i + 1, GetDeviceDefName (m_allDevice, i), true, i == m_allLibrary);
    return menu;
}

// Through the menu link when one is installed (tests pick there).
int CSoundsDlg::ShowMenu (const juce::PopupMenu& menu, juce::Component* target, std::optional<juce::Point<int>> at)
{
    if (gPluginMenuLinks.showMenu)
        return gPluginMenuLinks.showMenu (menu, target);
    juce::PopupMenu::Options options;
    if (target != nullptr)
        options = options.withTargetComponent (target);
    else if (at.has_value())
        options = options.withTargetScreenArea ({ at->x, at->y, 1, 1 });
    // JUCE's showMenu is not const, so a copy is shown; it blocks until the menu closes.
    juce::PopupMenu shown (menu);
    return shown.showMenu (options);
}

// The top buttons, the check box, Done and Cancel.
void CSoundsDlg::buttonClicked (juce::Button* button)
{
    if (button == &m_allDeviceButton)
        ChooseAllDevice (ShowInstrumentMenu (&m_allDeviceButton, -1));
    else if (button == &m_libraryButton)
        ChooseAllLibrary (ShowMenu (MakeLibraryMenu(), &m_libraryButton));
    else if (button == &m_useNewName)
        gUseNewTrackName = m_useNewName.getToggleState();
    else if (button == &m_done)
    {
        // The rows go to the global task before the dialog ends; without a task Done still ends it
        // with 1.
        if (gRemapTask != nullptr)
            gRemapTask->ApplyRows (m_rows);
        EndDialog (1);
    }
    else if (button == &m_cancel)
        EndDialog (0);
}

// See the header.
bool RunSoundsDialog (CRemapSoundsTask& task)
{
    // The dialog holds a reference to the score, so a task without one is turned away first.
    if (task.GetScore() == nullptr)
        return false;
    CSoundsDlg dialog (*task.GetScore());
    return dialog.RunWithTitle (TRANS ("Remap Playback")) == 1;
}
