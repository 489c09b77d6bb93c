#include "ui/dialogs/CImportDlg.h"

#include "devices/DevicePatchLookups.h"
#include "music/NoteNames.h"
#include "platform/AsciiCase.h"
#include "prefs/TPrefs.h"
#include "render/GeneralMidiNames.h"
#include "ui/controls/CTableHeaderComponent.h"
#include "ui/controls/ControlColours.h"
#include "ui/dialogs/NoteValueMenu.h"

#include <algorithm>

bool gScoreOrder = false;

namespace
{
    constexpr int DRUM_CHANNEL = 9;
    // Files of more tracks than this have no drum staff from channel 10 alone.
    constexpr int MAX_TRACKS_FOR_DRUM_CLEF = 16;
    constexpr int CLEF_TREBLE = 0;
    constexpr int CLEF_BASS = 1;
    constexpr int CLEF_PERCUSSION = 4;
    constexpr int NUM_CLEF_CHOICES = 5;
    constexpr int HARP_PROGRAM = 46;
    constexpr int LAST_PIANO_PROGRAM = 5;
    constexpr juce::uint32 GRID_COLOUR = 0xFFD3D3D3;
    constexpr juce::uint32 MIDDLE_C_COLOUR = 0xFFFFFF00;
    // The split menu's item ids: "None" 1, pitch p is p + 2.
    constexpr int SPLIT_NONE_ID = 1;
    constexpr int SPLIT_PITCH_ID_OFFSET = 2;

    struct TImportColumn
    {
        const char* title;
        int width;
    };

    constexpr TImportColumn kImportColumns[] = {
        { "Track", 38 },    { "Name", 160 },      { "Clef", 44 },       { "Voices", 48 },     { "Split", 40 },
        { "Quantize", 56 }, { "Transcribe", 68 }, { "Sustain", 68 },    { "Volume", 68 },
    };

    // The program a slot starts with: its main channel's first program, or
    // (a slot split from a format 0 file keeps its channel's statistics
    // first) the first entry's.
    int SlotProgram (const TMidiImportTrack& slot)
    {
        const TMidiChannelStats& main = slot.channels[static_cast<size_t> (std::clamp (slot.channel, 0, 15))];
        return main.used != 0 ? main.program : slot.channels[0].program;
    }

    // A definition's clef code as one of the dialog's five clefs.
    int ClefChoiceOf (int clefCode)
    {
        if (clefCode >= 0 && clefCode <= CLEF_PERCUSSION)
            return clefCode;
        if (clefCode == 8 || clefCode == 10)
            return CLEF_BASS;
        if (clefCode == 11 || clefCode == 12)
            return CLEF_PERCUSSION;
        return CLEF_TREBLE;
    }

    // The two-staff keyboard set-up: treble above a split at middle C, pedal marks.
    void MakeGrandStaff (TMidiImportTrack& slot)
    {
        slot.clef = CLEF_TREBLE;
        slot.splitPoint = CImportDlg::GRAND_STAFF_SPLIT;
        slot.sustainAsPedal = 1;
    }

    // The pianos and the harp are written on two staves.
    bool IsKeyboardProgram (int program)
    {
        return program == HARP_PROGRAM || (program >= 0 && program <= LAST_PIANO_PROGRAM);
    }

    // One slot's proposal from its notes, program and name.
    void ProposeSlot (TMidiImportTrack& slot, int slotCount)
    {
        const TMidiChannelStats totals = slot.Totals();
        slot.import = totals.noteOns > 0 ? 1 : 0;
        if (slot.import == 0)
            return;
        slot.clef = CLEF_TREBLE;
        slot.clefByProgram = 0;
        slot.splitPoint = -1;
        slot.sustainAsPedal = 0;

        const int program = SlotProgram (slot);
        const bool drums = slot.channel == DRUM_CHANNEL;
        const juce::String name = AsciiCase::Lower (slot.GetName());
        if (drums && slotCount <= MAX_TRACKS_FOR_DRUM_CLEF)
            slot.clef = CLEF_PERCUSSION;
        else if (program >= 24 && program <= 31)
        {
            slot.clef = CLEF_TREBLE;
            slot.clefByProgram = 1;
        }
        else if (program >= 32 && program <= 39)
        {
            slot.clef = CLEF_BASS;
            slot.clefByProgram = 1;
        }

        // On the drum channel the program picks a kit, never a keyboard.
        if (const TDevicePatch* patch = FindMatchingInstrument (slot.channel, program, name))
        {
            slot.clef = ClefChoiceOf (patch->clef);
            if (! drums && (patch->grandStaff != 0 || IsKeyboardProgram (program)))
                MakeGrandStaff (slot);
            return;
        }
        if (slot.clef == CLEF_TREBLE && slot.clefByProgram == 0 && totals.above55 < totals.below67)
            slot.clef = CLEF_BASS;
        if (! drums
            && (name.contains ("piano") || name.contains ("harp") || name.contains ("organ") || IsKeyboardProgram (program)))
            MakeGrandStaff (slot);
    }

    // The key a slot sorts by in score order; -1 when it has none.
    int ScoreOrderKey (const TMidiImportTrack& slot)
    {
        const int program = SlotProgram (slot);
        if (slot.import == 0 || slot.Totals().used == 0 || program == -1)
            return -1;
        if (slot.channel == DRUM_CHANNEL)
            return 3 * 128;
        TGMFamily family;
        return GetGMFamily (program, family) ? family.order * 128 + family.index : -1;
    }
}

// A drum kit on channel 10; elsewhere the built-in synthesizer's patch of
// the program and name.
const TDevicePatch* FindMatchingInstrument (int channel, int program, const juce::String& name)
{
    if (channel != DRUM_CHANNEL)
    {
        TSoundId soundId {};
        const TDevicePatch* patch = InstrumentNamesMatch (program, name, soundId);
        return patch != nullptr && patch->channel != DRUM_CHANNEL ? patch : nullptr;
    }
    const TDeviceDef* device = FindDevice (0, 0);
    if (device == nullptr)
        return nullptr;
    const TDevicePatch* anyKit = nullptr;
    for (const TDevicePatch& patch : device->patches)
        if (patch.channel == DRUM_CHANNEL)
        {
            if (patch.program == program)
                return &patch;
            if (anyKit == nullptr)
                anyKit = &patch;
        }
    return anyKit;
}

// The table is made now; its model and header when the controls are built.
CImportDlg::CImportDlg() : CDialog ({}), m_table ({}, nullptr)
{
}

// The table lets go of its model before the model goes.
CImportDlg::~CImportDlg()
{
    m_table.setModel (nullptr);
}

// Both are only borrowed.
void CImportDlg::Attach (CMidiFileReader* reader, TMidiImport* import)
{
    m_pReader = reader;
    m_pImport = import;
}

// Done ends with 1.
bool CImportDlg::Run (CMidiFileReader* reader, TMidiImport* import, const juce::String& title)
{
    Attach (reader, import);
    BuildControls();
    return RunWithTitle (title) > 0;
}

// The sizes follow the rows shown; more than 20 rows scroll.
void CImportDlg::BuildControls()
{
    const int rows = SlotCount();
    const int shown = std::min (rows, VISIBLE_ROWS);
    m_frame.centreWithSize (rows <= VISIBLE_ROWS ? 710 : 728, ROW_HEIGHT * shown + 160);
    m_rowBackgroundFlag = false;
    CDialog::BuildControls();

    AddButton (m_scoreOrderBox, this, { 16, 10, 200, 16 }, 1, TRANS ("Score Order"));
    m_scoreOrderBox.setToggleState (gScoreOrder, juce::dontSendNotification);
    AddButton (m_hideEmptyBox, this, { 16, 30, 200, 16 }, 1, TRANS ("Hide Empty Staves"));
    m_hideEmptyBox.setToggleState (m_pImport != nullptr && m_pImport->hideEmptyStaves != 0, juce::dontSendNotification);
    AddButton (m_mapChannelsBox, this, { 16, 50, 200, 16 }, 1, TRANS ("Map Channels to Staves"));
    m_mapChannelsBox.setToggleState (m_pImport != nullptr && m_pImport->mapChannelsToStaves != 0,
                                     juce::dontSendNotification);

    auto header = std::make_unique<CTableHeaderComponent>();
    const int properties = juce::TableHeaderComponent::visible | juce::TableHeaderComponent::draggable
                         | juce::TableHeaderComponent::appearsOnColumnMenu;
    int id = COLUMN_TRACK;
    for (const TImportColumn& column : kImportColumns)
        header->addColumn (TRANS (column.title), id++, column.width, 30, -1, properties);

    // Room for the scroll bar when the rows scroll.
    const int width = VisibleColumnsWidth() + (rows > VISIBLE_ROWS ? 18 : 0);
    AddChild (&m_table, 16, 80, width, ROW_HEIGHT * shown + 20);
    m_table.setModel (this);
    m_table.updateContent();
    m_table.getHeader().setSize (m_table.getHeader().getWidth(), 20);
    header->setBounds (m_table.getHeader().getBounds());
    m_table.setHeader (std::move (header));
    m_table.getHeader().setVisible (true);
    m_table.setColour (juce::ListBox::backgroundColourId, juce::Colours::transparentBlack);
    m_table.setRowHeight (ROW_HEIGHT);

    if (const int dropped = CountDroppedTracks(); dropped > 0)
    {
        AddLabel (m_noteLabel, { 190, getHeight() - 18, 300, 19 }, true,
                  TRANS ("Note: The number of tracks that can be read was reduced by") + " " + juce::String (dropped),
                  juce::Justification::centredLeft);
    }

    ComputeTrackDefaults();
    SortTracks();
    UpdateDone();
}

// With channels mapped to staves each slot keeps the channel the reader
// gave it; otherwise its busiest channel becomes its own.
void CImportDlg::ComputeTrackDefaults()
{
    if (m_pImport == nullptr)
        return;
    const int count = SlotCount();
    for (int s = 0; s < count; ++s)
    {
        TMidiImportTrack& slot = m_pImport->slots[static_cast<size_t> (s)];
        if (m_pImport->mapChannelsToStaves == 0)
            slot.channel = slot.BusiestChannel();
        ProposeSlot (slot, count);
    }
}

// Exchanges neighbours until none is due.
void CImportDlg::SortTracks()
{
    if (m_pImport == nullptr)
        return;
    // Every exchange lowers the disorder; the bound only guards the loop.
    const int count = SlotCount();
    for (int steps = 0; steps < count * count * 4 + 4 && SortStep(); ++steps)
    {
    }
    m_table.repaint();
}

// The running key rises along the records; the first record that falls
// below it moves up one place.
bool CImportDlg::SortStep()
{
    auto& slots = m_pImport->slots;
    int key = 0;
    for (int i = 0; i < SlotCount(); ++i)
    {
        const TMidiImportTrack& slot = slots[static_cast<size_t> (i)];
        if (! gScoreOrder)
        {
            if (i > 0 && slot.filePosition < key)
            {
                std::swap (slots[static_cast<size_t> (i)], slots[static_cast<size_t> (i - 1)]);
                return true;
            }
            key = slot.filePosition;
            continue;
        }
        if (i > 0 && slot.import == 0)
            continue;
        if (i > 0 && slots[static_cast<size_t> (i - 1)].import == 0)
        {
            std::swap (slots[static_cast<size_t> (i)], slots[static_cast<size_t> (i - 1)]);
            return true;
        }
        const int slotKey = ScoreOrderKey (slot);
        if (slotKey < 0)
            continue;
        if (i > 0 && slotKey < key)
        {
            std::swap (slots[static_cast<size_t> (i)], slots[static_cast<size_t> (i - 1)]);
            return true;
        }
        key = slotKey;
    }
    return false;
}

// The table has already written every change into the slots.
void CImportDlg::buttonClicked (juce::Button* button)
{
    if (button == &m_done)
        EndDialog (1);
    else if (button == &m_cancel)
        EndDialog (0);
    else if (button == &m_scoreOrderBox)
    {
        gScoreOrder = m_scoreOrderBox.getToggleState();
        SortTracks();
    }
    else if (m_pImport == nullptr)
        return;
    else if (button == &m_mapChannelsBox)
    {
        m_pImport->mapChannelsToStaves = m_mapChannelsBox.getToggleState() ? 1 : 0;
        ComputeTrackDefaults();
        SortTracks();
        UpdateDone();
    }
    else if (button == &m_hideEmptyBox)
        m_pImport->hideEmptyStaves = m_hideEmptyBox.getToggleState() ? 1 : 0;
}

// One row per slot.
int CImportDlg::getNumRows()
{
    return SlotCount();
}

// The rows tint the transparent table.
void CImportDlg::paintRowBackground (juce::Graphics& g, int, int width, int height, bool)
{
    g.setColour (ThemeColour (TThemeRole::hilite1).withAlpha (0.25f));
    g.fillRect (0, 0, width, height);
}

// White 13-point texts on the baseline 14; an arrow marks an imported slot.
void CImportDlg::paintCell (juce::Graphics& g, int row, int column, int width, int height, bool)
{
    const TMidiImportTrack* slot = Slot (row);
    if (slot == nullptr)
        return;
    g.saveState();
    g.setFont (juce::Font (13.0f));
    g.setColour (juce::Colours::white);
    constexpr int baseline = 14;
    if (column == COLUMN_TRACK)
    {
        g.drawSingleLineText (juce::String (row + 1), 15, baseline, juce::Justification::horizontallyCentred);
        if (slot->import != 0)
        {
            juce::Path arrow;
            arrow.addArrow ({ 20.0f, 10.0f, 28.0f, 10.0f }, 1.0f, 8.0f, 8.0f);
            g.fillPath (arrow);
        }
    }
    else if (column == COLUMN_NAME)
        g.drawSingleLineText (slot->GetName(), 3, baseline);
    else
        g.drawSingleLineText (CellText (*slot, column), width / 2, baseline, juce::Justification::horizontallyCentred);
    g.restoreState();

    g.setColour (juce::Colour (GRID_COLOUR));
    g.fillRect (0, 0, 1, height);
    g.fillRect (0, height - 1, width, 1);
    if (column == COLUMN_VOLUME && ! m_table.getVerticalScrollBar().isVisible())
        g.fillRect (width - 1, 0, 1, height);
}

// The modifier decides whether later rows follow.
void CImportDlg::cellClicked (int row, int column, const juce::MouseEvent& event)
{
    ClickCell (row, column, event.mods.isShiftDown(), event.getScreenPosition());
}

// Toggles and the clef cycle write the row's new value, with Shift into
// every later row too; the menus change only their row's value (the
// quantize value with Shift also later rows').
void CImportDlg::ClickCell (int row, int column, bool shift, juce::Point<int> screenPosition)
{
    TMidiImportTrack* slot = Slot (row);
    if (slot == nullptr)
        return;
    const int last = shift ? SlotCount() - 1 : row;
    auto applyToRows = [this, row, last] (auto&& write) {
        for (int r = row; r <= last; ++r)
            write (*Slot (r));
    };
    switch (column)
    {
        case COLUMN_TRACK:
        {
            const std::uint8_t value = slot->import != 0 ? 0 : 1;
            applyToRows ([value] (TMidiImportTrack& s) { s.import = value; });
            break;
        }
        case COLUMN_VOICES:
        {
            const std::int32_t value = slot->voices != 0 ? 0 : 1;
            applyToRows ([value] (TMidiImportTrack& s) { s.voices = value; });
            break;
        }
        case COLUMN_CLEF:
        {
            const std::int32_t value = (std::clamp (slot->clef, 0, NUM_CLEF_CHOICES - 1) + 1) % NUM_CLEF_CHOICES;
            applyToRows ([value] (TMidiImportTrack& s) { s.clef = value; });
            break;
        }
        case COLUMN_TRANSCRIBE:
        {
            const std::uint8_t value = slot->transcribe != 0 ? 0 : 1;
            applyToRows ([value] (TMidiImportTrack& s) { s.transcribe = value; });
            break;
        }
        case COLUMN_SUSTAIN:
        {
            const std::uint8_t value = slot->sustainAsPedal != 0 ? 0 : 1;
            applyToRows ([value] (TMidiImportTrack& s) { s.sustainAsPedal = value; });
            break;
        }
        case COLUMN_VOLUME:
        {
            const std::uint8_t value = slot->volumeFromModWheel != 0 ? 0 : 1;
            applyToRows ([value] (TMidiImportTrack& s) { s.volumeFromModWheel = value; });
            break;
        }
        case COLUMN_SPLIT:
        {
            const int result = MakeSplitMenu (slot->splitPoint)
                                   .showMenu (juce::PopupMenu::Options().withTargetScreenArea (
                                       { screenPosition.x, screenPosition.y, 1, 1 }));
            int split = slot->splitPoint;
            if (TakeSplitChoice (result, split))
                Slot (row)->splitPoint = split;
            break;
        }
        case COLUMN_QUANTIZE:
        {
            const juce::Rectangle<int> cell = m_table.getCellPosition (COLUMN_SPLIT, row, true);
            const juce::Point<int> anchor = m_table.localPointToGlobal (cell.getBottomLeft());
            int value = slot->quantize;
            if (ChooseNoteValue (anchor, value))
                applyToRows ([value] (TMidiImportTrack& s) {
                    s.quantize = value;
                    s.quantizeDots = 0;
                });
            break;
        }
        default:
            break;
    }
    UpdateDone();
    repaint();
    m_table.repaint();
}

// The column's words, translated but for the dash.
juce::String CImportDlg::CellText (const TMidiImportTrack& slot, int column)
{
    static const char* const clefs[] = { "Treble", "Bass", "Alto", "Tenor", "Perc." };
    static const char* const quantizes[] = { "Half", "Quarter", "Eighth", "16th", "32nd", "64th" };
    switch (column)
    {
        case COLUMN_CLEF:
            return TRANS (clefs[std::clamp (slot.clef, 0, NUM_CLEF_CHOICES - 1)]);
        case COLUMN_VOICES:
            return TRANS (slot.voices != 0 ? "Multiple" : "Single");
        case COLUMN_SPLIT:
            return slot.splitPoint == -1 ? TRANS ("None")
                                         : GetPitchName (slot.splitPoint, 0, gPrefs.m_noteNameType, gPrefs.m_middleC);
        case COLUMN_QUANTIZE:
            return slot.quantize >= 2 && slot.quantize <= 7 ? TRANS (quantizes[slot.quantize - 2]) : juce::String();
        case COLUMN_TRANSCRIBE:
            return TRANS (slot.transcribe != 0 ? "Auto" : "Manual");
        case COLUMN_SUSTAIN:
            return slot.sustainAsPedal != 0 ? TRANS ("Pedal Mark") : juce::String ("-");
        case COLUMN_VOLUME:
            return slot.volumeFromModWheel != 0 ? TRANS ("Mod Wheel") : juce::String ("-");
        default:
            return {};
    }
}

// "None", then the pitches from C3 to C5 with middle C marked.
juce::PopupMenu CImportDlg::MakeSplitMenu (int split)
{
    juce::PopupMenu menu;
    menu.addItem (SPLIT_NONE_ID, TRANS ("None"), true, split == -1);
    for (int pitch = FIRST_SPLIT_PITCH; pitch <= LAST_SPLIT_PITCH; ++pitch)
    {
        juce::PopupMenu::Item item (GetPitchName (pitch, 0, gPrefs.m_noteNameType, gPrefs.m_middleC));
        item.itemID = pitch + SPLIT_PITCH_ID_OFFSET;
        item.isTicked = pitch == split;
        if (pitch == GRAND_STAFF_SPLIT)
            item.colour = juce::Colour (MIDDLE_C_COLOUR);
        menu.addItem (item);
    }
    return menu;
}

// 0 is a dismissed menu.
bool CImportDlg::TakeSplitChoice (int result, int& split)
{
    if (result <= 0)
        return false;
    split = result == SPLIT_NONE_ID ? -1 : result - SPLIT_PITCH_ID_OFFSET;
    return true;
}

// The header's track count as the file has it, less the slots kept.
int CImportDlg::CountDroppedTracks() const
{
    if (m_pReader == nullptr || m_pImport == nullptr || m_pReader->GetSize() < CMidiFileReader::HEADER_SIZE)
        return 0;
    const std::uint8_t* data = m_pReader->GetData();
    const int declared = (data[10] << 8) | data[11];
    return declared > TMidiImport::MAX_SLOTS ? declared - SlotCount() : 0;
}

// The import's slot count within the slots it holds.
int CImportDlg::SlotCount() const
{
    return m_pImport == nullptr ? 0 : std::clamp<int> (m_pImport->slotCount, 0, TMidiImport::MAX_SLOTS);
}

// Rows past the slots have none.
TMidiImportTrack* CImportDlg::Slot (int row) const
{
    return row >= 0 && row < SlotCount() ? &m_pImport->slots[static_cast<size_t> (row)] : nullptr;
}

// Nothing to import, nothing to be done.
void CImportDlg::UpdateDone()
{
    bool any = false;
    for (int r = 0; r < SlotCount(); ++r)
        any = any || Slot (r)->import != 0;
    m_done.setEnabled (any);
}

// The sum of the visible columns.
int CImportDlg::VisibleColumnsWidth() const
{
    int width = 0;
    for (const TImportColumn& column : kImportColumns)
        width += column.width;
    return width;
}

// Made on the stack, run, gone; the reader comes with the import.
bool RunImportDialog (TMidiImport& import, const juce::String& title)
{
    CImportDlg dialog;
    return dialog.Run (import.reader, &import, title);
}
