#include "ui/palettes/CNoteTools.h"
#include "platform/AsciiCase.h"

#include "audio/CMidi.h"
#include "audio/CQueue.h"
#include "commands/CurrentScore.h"
#include "commands/EditKeys.h"
#include "commands/NotesMenuDispatch.h"
#include "commands/StepEntry.h"
#include "commands/TOpenScoreList.h"
#include "model/items/CTrack.h"
#include "model/items/CTrkBar.h"
#include "model/score/CScore.h"
#include "music/NoteNames.h"
#include "notation/CTrkBarKeys.h"
#include "prefs/TPrefs.h"
#include "render/MarkMetrics.h"
#include "tasks/core/CSelect.h"
#include "tasks/edit/CAddTupletTask.h"
#include "ui/controls/CDialog.h"
#include "ui/palettes/CDrawMarkPane.h"
#include "ui/palettes/CInputPane.h"
#include "ui/palettes/CToolPanel.h"
#include "ui/palettes/StepInput.h"
#include "ui/palettes/ToolMenus.h"

#include <algorithm>

CNoteTools* gPaletteNoteTools = nullptr;

namespace
{
    constexpr int NOTE_SYMBOLS_TAB = 0;
    constexpr int NOTE_BOX_NUM_ACCIDENTALS = 5;
    // The accidental cells' commands when applied to a selection.
    constexpr int NOTE_BOX_SET_ACCIDENTAL_COMMAND = 0x3401;
    constexpr int NOTE_BOX_SLASH_HEADS_COMMAND = 0x3531;
    constexpr int NOTE_BOX_RHYTHMIC_HEADS_COMMAND = 0x3530;
    // The music-font characters of the settings, step-input and
    // articulation buttons.
    constexpr int NOTE_BOX_SETTINGS_CHAR = 0x2609;
    constexpr int NOTE_BOX_STEP_INPUT_CHAR = 0x2615;
    constexpr int NOTE_BOX_ARTICULATION_CHAR = 0xE4A0;
    constexpr juce::uint32 NOTE_BOX_BUTTON_ON_COLOUR = 0xffe0e0e0;
    // The status row: the pitch field's size and fill, and its text size.
    constexpr int NOTE_BOX_PITCH_FIELD_WIDTH = 40;
    constexpr int NOTE_BOX_PITCH_FIELD_HEIGHT = 22;
    constexpr juce::uint32 NOTE_BOX_PITCH_FIELD_COLOUR = 0xffe0e0e0;
    constexpr float NOTE_BOX_STATUS_FONT_HEIGHT = 14.0f;

    // The accidental (1-5) of an accidental cell's code (23-32).
    int AccidentalOfCode (int code)
    {
        return 1 + (code - CNoteTools::SHARP_CELL) % NOTE_BOX_NUM_ACCIDENTALS;
    }

    // The glyph offsets of the articulation button for the marks 16-31.
    constexpr int FIRST_OFFSET_MARK = 16;
    constexpr int STEP_MARK_OFFSETS[] = { 4, 5, 5, 5, 9, 5, -6, -8, 4, 1, 1, 6, 5, 5, 6, 4 };
    constexpr int NATURAL_HARMONIC_MARK = 36;
    constexpr int SNAP_PIZZICATO_MARK = 52;

    // The Notes-menu commands step keys send: tie forward, octave up and
    // down.
    constexpr int STEP_TIE_COMMAND = 0x2571;
    constexpr int STEP_OCTAVE_UP_COMMAND = 0x2501;
    constexpr int STEP_OCTAVE_DOWN_COMMAND = 0x2502;
    constexpr int NOTE_BOX_OCTAVE = 12;

    // The pitch-letter steps of "C" .. "B".
    int LetterStep (juce::juce_wchar letter)
    {
        switch (letter)
        {
            case 'C': return 0;
            case 'D': return 1;
            case 'E': return 2;
            case 'F': return 3;
            case 'G': return 4;
            case 'A': return 5;
            case 'B': return 6;
            default: return -1;
        }
    }

    // The key in force at the cursor of the current score; C major without one.
    int KeyAtCursor()
    {
        if (gScore == nullptr)
            return 0;
        const TScoreContext& context = gScore->GetContext();
        CTrkBar* trkBar = gScore->GetTrkBar (context.m_track, context.m_measure);
        if (trkBar == nullptr)
            return 0;
        int clef = 0;
        int key = 0;
        trkBar->LinkChain();
        CTrkBarKeys (*trkBar).GetClefAndKey (context.m_hPos, context.m_staff, clef, key, nullptr);
        return key;
    }

    // Whether the selection of the current score holds a note.
    bool SelectionHoldsNotes()
    {
        if (! CSelect::CurrentScoreHasSelection())
            return false;
        CTrkBar* trkBar = nullptr;
        return CSelect::Of (*gScore).FindFirstSelected (true, &trkBar) != nullptr;
    }
}

// The three buttons are made in AddControls, when the box knows whether it
// is detached.
CNoteTools::CNoteTools() = default;

// The record's refresh must not outlive the box.
CNoteTools::~CNoteTools()
{
    if (gPaletteNoteTools == this)
        InstallPaletteNoteTools (nullptr);
}

// Building a box leaves the step-input switch as it is, so that a copy in
// the quick symbols or the graphic editor cannot switch off the panel's
// while its button still shows it on; the new box's button shows the
// switch as it stands.
void CNoteTools::AddControls()
{
    m_codes[EMPTY_CODE_CELL] = EMPTY_CELL;

    AddCommandButton (m_settingsBtn, this, this, NOTE_BOX_SETTINGS_CHAR, false);
    AddCommandButton (m_stepInputBtn, this, this, NOTE_BOX_STEP_INPUT_CHAR, false);
    AddCommandButton (m_articulationBtn, this, this, NOTE_BOX_ARTICULATION_CHAR, false);

    m_settingsBtn.setTooltip ("Show Settings");
    m_articulationBtn.setTooltip ("Enable Articulation");
    m_stepInputBtn.setConnectedEdges (juce::Button::ConnectedOnRight);
    m_settingsBtn.setConnectedEdges (juce::Button::ConnectedOnLeft);

    for (auto* button : { &m_settingsBtn, &m_stepInputBtn, &m_articulationBtn })
    {
        button->m_onColour = NOTE_BOX_BUTTON_ON_COLOUR;
        button->m_offColour = gPrefs.m_theme.panelTextC;
        button->setSize (BUTTON_SIZE, BUTTON_SIZE);
    }

    m_stepInputBtn.setClickingTogglesState (false);
    ShowStepInputState();
    m_articulationBtn.setToggleState (gToolState.m_bStepArticulation, juce::dontSendNotification);
    m_articulationBtn.setVisible (! m_bDetached);
}

// The buttons sit centred in the extra row, from the right edge.
juce::Rectangle<int> CNoteTools::Layout()
{
    const auto bounds = CToolBox::Layout();
    const int y = m_rows * m_cellSize + (m_cellSize - BUTTON_SIZE) / 2;
    const int width = getWidth();

    m_stepInputBtn.setBounds (width - 44, y, BUTTON_SIZE, BUTTON_SIZE);
    m_settingsBtn.setBounds (width - 23, y, BUTTON_SIZE, BUTTON_SIZE);
    m_articulationBtn.setBounds (width - 68, y, BUTTON_SIZE, BUTTON_SIZE);
    m_articulationBtn.setVisible (! m_bDetached);
    return bounds;
}

// The status row is one cell high.
int CNoteTools::GetHeight() const
{
    return (m_rows + 1) * m_cellSize;
}

// Any click drops a set accidental unless it picks another one; a second
// click on the set accidental's own cell only clears it. An accidental
// asked for on a rest changes nothing at all.
void CNoteTools::SelectCell (int cell)
{
    if (m_kind != MIXER_KIND && gToolBoxHost.findBox)
        if (auto* box = gToolBoxHost.findBox (m_kind))
            box->repaint();

    const int code = IsCell (cell) ? m_codes[static_cast<size_t> (cell)] : EMPTY_CELL;
    if (code == EMPTY_CELL)
    {
        repaint();
        return;
    }

    const bool accidentalCell = code >= SHARP_CELL && code <= LAST_ACCIDENTAL_CELL;
    if (accidentalCell && IsRestValue())
        return;

    const int pendingBefore = gToolState.m_accidental;
    const int spelledWith = pendingBefore != 0 ? pendingBefore : gToolState.m_stepSpelling;
    if (gToolState.m_accidental != 0)
    {
        ClearAccidentals();
        if (code == gToolState.m_accidental + SHARP_CELL - 1)
        {
            gToolState.m_accidental = 0;
            gToolState.m_sub = 0;
            FollowAccidental (spelledWith);
            repaint();
            RepaintPageUnderMouse();
            return;
        }
    }

    ClearAccidentals();
    gToolState.m_accidental = 0;
    m_sub = 0;
    gToolState.m_sub = 0;

    auto& tool = gToolState;
    if (code >= SINGLE_DOT_CELL && code <= TRIPLE_DOTS_CELL)
    {
        const int dots = code - SINGLE_DOT_CELL + 1;
        tool.m_bGrace = false;
        tool.m_dots = tool.m_dots == dots ? 0 : dots;
    }
    else if (code == TUPLET_CELL)
        ChooseTuplet();
    else if (code == GRACE_CELL)
        tool.m_bGrace = ! tool.m_bGrace;
    else if (accidentalCell)
    {
        tool.m_bCautionary = code > LAST_PLAIN_ACCIDENTAL_CELL;
        tool.m_accidental = AccidentalOfCode (code);
        m_selected[static_cast<size_t> (cell)] = 1;
    }
    else if (code == SLASH_HEAD_CELL)
        tool.m_headStyle = tool.m_headStyle == SLASH_HEADS ? 0 : SLASH_HEADS;
    else if (code == RHYTHMIC_HEAD_CELL)
        tool.m_headStyle = tool.m_headStyle == RHYTHMIC_HEADS ? 0 : RHYTHMIC_HEADS;
    else if (code <= LAST_REST_CELL)
        ChooseValue (code);

    if (tool.m_dots != 0)
    {
        tool.m_tupletNum = 0;
        tool.m_tupletIn = 0;
    }

    if (tool.m_accidental != pendingBefore)
        FollowAccidental (spelledWith);
    UpdateCells();
    RepaintPageUnderMouse();
}

// The typed pitch keeps its letter under the new accidental (or the key's
// own, when the accidental went), so that the pitch field names what
// Return enters: "A" after a natural, "Ab" after a flat.
void CNoteTools::FollowAccidental (int spelledWith)
{
    auto& tool = gToolState;
    tool.SetStepPitch (ReaccidentedPitch (tool.m_stepPitch, KeyAtCursor(), spelledWith, tool.m_accidental), tool.m_accidental);
}

// The dialog edits the program's tuplet description, which is also the
// last tuplet chosen; a single click (or a cancelled dialog) switches the
// last tuplet on, or the set one off.
void CNoteTools::ChooseTuplet()
{
    auto& tool = gToolState;
    tool.m_dots = 0;

    if (gClickCount == 2 && gTupletDialogLinks.runTupletDlg != nullptr && gTupletDialogLinks.runTupletDlg (gTupletInfo))
    {
        tool.m_tupletNum = gTupletInfo.top;
        tool.m_tupletIn = gTupletInfo.bottom;
        return;
    }

    if (tool.m_tupletNum == 0)
    {
        tool.m_tupletNum = gTupletInfo.top;
        tool.m_tupletIn = gTupletInfo.bottom;
    }
    else
    {
        tool.m_tupletNum = 0;
        tool.m_tupletIn = 0;
    }
}

// The variant follows in UpdateCells.
void CNoteTools::ChooseValue (int code)
{
    auto& tool = gToolState;
    m_cell = code;
    tool.m_bGrace = false;
    tool.m_dots = 0;
    tool.m_tupletNum = 0;
    tool.m_tupletIn = 0;

    if (code != tool.m_noteCell)
    {
        LightCode (tool.m_noteCell, false);
        tool.m_noteCell = code;
    }
}

// The transport's tool changes only for the panel's own box; a quick copy
// (whose clicks go to the panel's box) only lights its cells, so that
// opening the quick symbols leaves the current tool as it is.
void CNoteTools::UpdateCells()
{
    const int valueCell = FindCell (m_cell);
    if (valueCell < 0)
        return;

    m_sub = valueCell <= FIRST_REST_CELL - 1 ? 0 : REST_VARIANT;
    if (m_bQuickCopy)
    {
        RefreshFromTool();
        return;
    }

    gToolState.m_code = valueCell;
    if (! m_bDetached)
        SetMouseTool (TToolState::INSERT_TOOL);

    RefreshFromTool();
    gToolState.m_sub = m_sub;
}

// The saved tool comes back whole, and the box's value cell with it.
void CNoteTools::ApplyCell (int cell)
{
    const TToolState saved = gToolState;
    gToolState.m_accidental = 0;

    SelectCell (cell);
    ActivatePaletteKind (NOTES_KIND);

    const int code = IsCell (cell) ? m_codes[static_cast<size_t> (cell)] : EMPTY_CELL;
    if (gToolState.m_tool == TToolState::INSERT_TOOL && gToolState.m_tab == NOTE_SYMBOLS_TAB && gToolState.m_kind == NOTES_KIND)
    {
        if (gToolState.m_accidental > 0)
        {
            SendCommand (NOTE_BOX_SET_ACCIDENTAL_COMMAND, gToolState.m_accidental);
            ClearAccidentals();
        }
        else if (code == SLASH_HEAD_CELL)
            SendCommand (NOTE_BOX_SLASH_HEADS_COMMAND, -1);
        else if (code == RHYTHMIC_HEAD_CELL)
            SendCommand (NOTE_BOX_RHYTHMIC_HEADS_COMMAND, -1);
    }

    RestoreTool (saved);
    m_cell = saved.m_noteCell;
    RefreshFromTool();
}

// The record's cautionary flag goes with the cells.
void CNoteTools::ClearAccidentals()
{
    for (int code = SHARP_CELL; code <= LAST_ACCIDENTAL_CELL; ++code)
        LightCode (code, false);

    gToolState.m_bCautionary = false;
    repaint();
}

// A linear search: 36 cells.
int CNoteTools::FindCell (int code) const
{
    for (int cell = 0; cell < m_count; ++cell)
        if (m_codes[static_cast<size_t> (cell)] == code)
            return cell;

    return -1;
}

// Every cell's light is set again from the record; the box's value follows
// the record's (step entry may change it).
void CNoteTools::RefreshFromTool()
{
    const auto& tool = gToolState;

    if (tool.m_noteCell >= 0 && tool.m_noteCell <= LAST_REST_CELL)
        m_cell = tool.m_noteCell;

    for (int code = 0; code <= LAST_REST_CELL; ++code)
        LightCode (code, code == m_cell);

    for (int dots = 1; dots <= 3; ++dots)
        LightCode (SINGLE_DOT_CELL + dots - 1, tool.m_dots == dots);

    LightCode (GRACE_CELL, tool.m_bGrace);
    LightCode (TUPLET_CELL, tool.m_tupletNum != 0);
    LightCode (SLASH_HEAD_CELL, tool.m_headStyle == SLASH_HEADS);
    LightCode (RHYTHMIC_HEAD_CELL, tool.m_headStyle == RHYTHMIC_HEADS);

    const int accidentalCell = tool.m_accidental > 0 && tool.m_accidental <= NOTE_BOX_NUM_ACCIDENTALS
                                   ? SHARP_CELL + tool.m_accidental - 1 + (tool.m_bCautionary ? NOTE_BOX_NUM_ACCIDENTALS : 0)
                                   : -1;
    for (int code = SHARP_CELL; code <= LAST_ACCIDENTAL_CELL; ++code)
        LightCode (code, code == accidentalCell);

    m_articulationBtn.setToggleState (tool.m_bStepArticulation, juce::dontSendNotification);
    repaint();
}

// Only the panel's box shows the grace mode and the tuplet: both change
// what every entry makes, so the row says so while they are on.
juce::String CNoteTools::GetStatusText() const
{
    if (m_bDetached)
        return {};

    const bool grace = gToolState.m_bGrace;
    const bool tuplet = gToolState.m_tupletNum != 0;
    const juce::String ratio = juce::String (gToolState.m_tupletNum) + ":" + juce::String (gToolState.m_tupletIn);

    if (grace)
        return tuplet ? TRANS ("Grace") + " " + ratio : TRANS ("Grace");

    return tuplet ? "Tuplet " + ratio : juce::String();
}

// Spelled with the pending accidental, else as the pitch was chosen.
juce::String CNoteTools::GetPitchFieldText() const
{
    if (gScore == nullptr)
        return {};
    const auto& tool = gToolState;
    const int spelling = tool.HasPendingAccidental() ? tool.m_accidental : tool.m_stepSpelling;
    return GetPitchName (tool.m_stepPitch, SpellPitchWithAccidental (tool.m_stepPitch, KeyAtCursor(), spelling),
                         gPrefs.m_noteNameType, gPrefs.m_middleC);
}

// The pitch field is spelled in the key at the cursor.
void CNoteTools::paint (juce::Graphics& g)
{
    CToolBox::paint (g);

    const int height = getHeight();
    const int fieldX = m_bDetached ? m_cellSize + 4 : (getWidth() - NOTE_BOX_PITCH_FIELD_WIDTH) / 2 - 3;
    g.setFont (juce::Font (NOTE_BOX_STATUS_FONT_HEIGHT, juce::Font::bold));
    g.setColour (juce::Colour (NOTE_BOX_PITCH_FIELD_COLOUR));
    g.fillRoundedRectangle (juce::Rectangle<int> (fieldX, height - 25, NOTE_BOX_PITCH_FIELD_WIDTH, NOTE_BOX_PITCH_FIELD_HEIGHT).toFloat(), 4.0f);

    if (const auto name = GetPitchFieldText(); name.isNotEmpty())
    {
        g.setColour (juce::Colours::black);
        g.drawText (name, fieldX, height - 25, NOTE_BOX_PITCH_FIELD_WIDTH, NOTE_BOX_PITCH_FIELD_HEIGHT, juce::Justification::centred);
    }

    if (const auto status = GetStatusText(); status.isNotEmpty())
    {
        g.setColour (juce::Colour (gPrefs.m_theme.panelTextC));
        g.drawSingleLineText (status, 10, height - 10);
    }
}

// Notes played before a click are not entered after it.
void CNoteTools::buttonClicked (juce::Button* button)
{
    if (gMidiInQueue != nullptr)
        gMidiInQueue->Clear();

    if (button == &m_settingsBtn)
        ShowInputSettings (&m_settingsBtn);
    else if (button == &m_stepInputBtn)
    {
        ToggleStepInput();
        ShowStepInputState();
    }
    else if (button == &m_articulationBtn)
    {
        const juce::uint32 now = juce::Time::getMillisecondCounter();
        const juce::uint32 held = m_articulationPressMs != 0 && now > m_articulationPressMs ? now - m_articulationPressMs : 0;
        m_articulationPressMs = 0;
        HandleArticulationClick (held);
    }

    if (gDialogFocusMainView != nullptr)
        gDialogFocusMainView();
}

// Only the press of the articulation button counts.
void CNoteTools::buttonStateChanged (juce::Button* button)
{
    if (button == &m_articulationBtn && m_articulationBtn.isDown())
        m_articulationPressMs = juce::Time::getMillisecondCounter();
}

// The command's key follows the words, as on the other command buttons.
void CNoteTools::ShowStepInputState()
{
    const juce::String stepKey = gToolPanelShellLinks.commandKeyText
                                     ? gToolPanelShellLinks.commandKeyText (STEP_INPUT_COMMAND)
                                     : juce::String();
    m_stepInputBtn.setTooltip ((gStepInputOn ? "Disable Step Input" : "Enable Step Input") + stepKey);
    m_stepInputBtn.setToggleState (gStepInputOn, juce::dontSendNotification);
    m_stepInputBtn.repaint();
}

// The glyph is the mark's own (its metric row's first glyph).
void CNoteTools::SetStepArticulation (int code)
{
    auto& tool = gToolState;
    if (code < 0 || (code == tool.m_stepArticulation && tool.m_bStepArticulation))
        tool.m_bStepArticulation = false;
    else
    {
        tool.m_bStepArticulation = true;
        tool.m_stepArticulation = code;
        if (const TMarkMetrics* metrics = GetSymbolMetrics (code); metrics != nullptr && metrics->glyphAbove > 0)
            m_articulationBtn.m_charCode = metrics->glyphAbove;
        m_articulationBtn.m_glyphOffset = StepMarkGlyphOffset (code);
    }

    m_articulationBtn.setToggleState (tool.m_bStepArticulation, juce::dontSendNotification);
    m_articulationBtn.repaint();
}

// The chooser answers a mark code, or 0 when dismissed.
void CNoteTools::HandleArticulationClick (juce::uint32 heldMs)
{
    if (heldMs > ARTICULATION_HOLD_MS)
    {
        const int chosen = RunToolMenu (MakeStepArticulationMenu (gToolState.m_bStepArticulation ? gToolState.m_stepArticulation : -1));
        if (chosen > 0)
            SetStepArticulation (chosen);
        else
            m_articulationBtn.setToggleState (gToolState.m_bStepArticulation, juce::dontSendNotification);
        return;
    }

    SetStepArticulation (gToolState.m_bStepArticulation ? -1 : gToolState.m_stepArticulation);
}

// Table of the marks 16-31, two more, 0 for the rest.
int CNoteTools::StepMarkGlyphOffset (int code)
{
    if (code >= FIRST_OFFSET_MARK && code < FIRST_OFFSET_MARK + static_cast<int> (std::size (STEP_MARK_OFFSETS)))
        return STEP_MARK_OFFSETS[code - FIRST_OFFSET_MARK];
    if (code == NATURAL_HARMONIC_MARK)
        return 2;
    if (code == SNAP_PIZZICATO_MARK)
        return 4;
    return 0;
}

// Letters, ";" and "O" leave Ctrl and Alt to the menus' keys.
bool CNoteTools::HandleStepKey (const juce::KeyPress& key)
{
    auto& tool = gToolState;
    const auto mods = key.getModifiers();
    const bool shift = mods.isShiftDown();
    const bool plain = ! shift && ! mods.isCtrlDown() && ! mods.isAltDown();
    const bool noCommand = ! mods.isCtrlDown() && ! mods.isAltDown();
    const int code = key.getKeyCode();
    const juce::juce_wchar typed = AsciiCase::UpperLetter (key.getTextCharacter());

    // The note just entered is the selection, and the note it is to be
    // tied to is not there yet: the tie goes forward even from the first
    // note of a measure (where "Tie" would tie back from the measure
    // before), and the next note entered at its pitch joins it. With no
    // note selected the key is left to the menus, whose "Tie" is disabled.
    if (typed == ';' && noCommand)
    {
        if (! SelectionHoldsNotes())
            return false;
        DoNotesCommand (gOpenScores, STEP_TIE_COMMAND, -1);
        return true;
    }

    if (typed == 'O' && noCommand)
    {
        tool.SetStepPitch (tool.m_stepPitch + (shift ? -NOTE_BOX_OCTAVE : NOTE_BOX_OCTAVE), tool.m_stepSpelling);
        if (SelectionHoldsNotes())
            DoNotesCommand (gOpenScores, shift ? STEP_OCTAVE_DOWN_COMMAND : STEP_OCTAVE_UP_COMMAND, -1);
        repaint();
        return true;
    }

    if ((code == juce::KeyPress::leftKey || code == juce::KeyPress::rightKey) && plain)
    {
        DeselectAll();
        StepCursor (code == juce::KeyPress::rightKey);
        repaint();
        return true;
    }

    if ((code == juce::KeyPress::upKey || code == juce::KeyPress::downKey) && plain)
    {
        tool.SetStepPitch (tool.m_stepPitch + (code == juce::KeyPress::upKey ? 1 : -1));
        repaint();
        return true;
    }

    bool enter = (code == juce::KeyPress::returnKey || code == CInputPane::KEYPAD_ENTER) && noCommand;
    const bool rest = (code == juce::KeyPress::spaceKey || typed == 'R') && plain;

    if (const int step = LetterStep (typed); step >= 0 && noCommand)
    {
        tool.SetStepPitch (TypedLetterPitch (step, KeyAtCursor(), tool.m_stepPitch, tool.m_accidental), tool.m_accidental);
        repaint();
        if (! gPrefs.m_stepEnterTypedPitch)
            return true;
        enter = true;
    }

    if (! enter && ! rest)
        return false;

    DeselectAll();
    if (gScore == nullptr)
        return true;

    CScore& score = *gScore;
    TStepChord chord;
    chord.spelling = gStepAccidentals;
    chord.accidental = tool.m_accidental;
    chord.cautionary = tool.m_bCautionary;
    chord.Add (tool.m_stepPitch, gPrefs.m_stepVelocity, std::clamp (static_cast<int> (score.GetContext().m_staff), 0, 1));

    if (rest)
    {
        InsertAtCursor (chord, false, true);
        return true;
    }

    const bool joined = (shift || code == CInputPane::KEYPAD_ENTER) && StepBackIntoChord (score);

    const int voice = score.GetContext().m_voice;
    InsertAtCursor (chord, true, ! joined);
    if (CTrack* track = score.GetTrack (score.GetContext().m_track))
        track->PlayNote (tool.m_stepPitch, gPrefs.m_stepVelocity, voice, true);
    repaint();
    return true;
}

// Cells holding the code; codes the box lacks are skipped.
void CNoteTools::LightCode (int code, bool lit)
{
    const int cell = FindCell (code);
    if (cell >= 0)
        m_selected[static_cast<size_t> (cell)] = lit ? 1 : 0;
}

// The refresh reaches the box through the pointer, so that a box that goes
// takes its refresh with it.
void InstallPaletteNoteTools (CNoteTools* box)
{
    gPaletteNoteTools = box;
    gRefreshNoteTools = box == nullptr ? nullptr : +[] {
        if (gPaletteNoteTools != nullptr)
            gPaletteNoteTools->RefreshFromTool();
    };
}
