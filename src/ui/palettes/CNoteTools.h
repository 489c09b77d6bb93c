#pragma once

#include "ui/controls/CFontCharBtn.h"
#include "ui/palettes/CToolBox.h"

// The note box (kind 0): the note or rest value to enter and its options,
// kept in the note part of gToolState. Cells, by code:
//   0-8    note values, double whole .. 128th (m_noteCell, variant 0)
//   9-17   rests of the same values (m_noteCell, variant 13)
//   18-20  one, two, three dots (toggles; dots and a tuplet exclude each other)
//   21     tuplet (toggles the last tuplet, gTupletInfo's; a double click
//          asks for one in the tuplet dialog)
//   22     grace note (toggle)
//   23-27  sharp, flat, natural, double sharp, double flat (m_accidental 1-5;
//          a second click on the set one clears it; none on a rest)
//   28-32  the same, cautionary
//   33     empty
//   34, 35 slash heads (m_headStyle 3), rhythmic heads (2) (toggles)
// Below the cells a status row shows the step-entry pitch and the tuplet
// ("Tuplet 5:4"), with the step-input, settings and articulation buttons.
class CNoteTools : public CToolBox
{
public:
    static constexpr int NUM_CELLS = 36;
    static constexpr int FIRST_REST_CELL = 9;
    static constexpr int LAST_REST_CELL = 17;
    static constexpr int SINGLE_DOT_CELL = 18;
    static constexpr int TRIPLE_DOTS_CELL = 20;
    static constexpr int TUPLET_CELL = 21;
    static constexpr int GRACE_CELL = 22;
    static constexpr int SHARP_CELL = 23;
    static constexpr int LAST_PLAIN_ACCIDENTAL_CELL = 27;
    static constexpr int LAST_ACCIDENTAL_CELL = 32;
    static constexpr int EMPTY_CODE_CELL = 33;
    static constexpr int SLASH_HEAD_CELL = 34;
    static constexpr int RHYTHMIC_HEAD_CELL = 35;
    // The variant published with a rest value.
    static constexpr int REST_VARIANT = 13;
    // m_headStyle of the two head cells.
    static constexpr int SLASH_HEADS = 3;
    static constexpr int RHYTHMIC_HEADS = 2;
    // The command of the step-input button.
    static constexpr int STEP_INPUT_COMMAND = 0x3280;
    static constexpr int BUTTON_SIZE = 22;
    // A press on the articulation button held longer than this opens the
    // articulation chooser; a shorter click switches the articulation.
    static constexpr juce::uint32 ARTICULATION_HOLD_MS = 89;
    // The mark step input adds when nothing else was chosen: "Accent".
    static constexpr int DEFAULT_STEP_ARTICULATION = 16;

    CNoteTools();
    ~CNoteTools() override;

    // The three buttons and the empty cell 33.
    void AddControls() override;
    // The base layout, then the buttons in the extra row.
    juce::Rectangle<int> Layout() override;
    // One row more than the cells: the status row.
    int GetHeight() const override;
    // A value, an option or an accidental, by the cell's code.
    void SelectCell (int cell) override;
    // The value cell and the options lit as the record has them; the value
    // cell becomes the tool's code with its variant, and the insert tool
    // the transport's tool (not for a detached box).
    void UpdateCells() override;
    // An accidental or a head cell applied to the selection; the tool stays.
    void ApplyCell (int cell) override;

    // Un-lights the accidental cells and forgets the cautionary flag (note
    // entry calls it after entering a note).
    void ClearAccidentals();
    // The first cell holding a code; -1 for none.
    int FindCell (int code) const;
    // Lights the cells from the record alone (value, options, accidental)
    // without touching the tool: gRefreshNoteTools of the panel's note box.
    void RefreshFromTool();
    // "Grace" while the grace mode is on, "Tuplet 5:4" while a tuplet is
    // set, "Grace 5:4" for both (not on a detached box); empty otherwise.
    juce::String GetStatusText() const;
    // The pitch field's text: the typed pitch named as Return enters it
    // (with the pending accidental, else as it was chosen, else in the key
    // at the cursor); empty with no score.
    juce::String GetPitchFieldText() const;

    // The base, then the status row.
    void paint (juce::Graphics& g) override;
    // The MIDI notes played so far are dropped first. The settings button
    // runs the "Input Settings" pop-over, the step-input button switches
    // step input, the articulation button the step articulation (or, held,
    // opens its chooser); then the main view has the keyboard again.
    void buttonClicked (juce::Button* button) override;
    // Notes when the articulation button is pressed, for the hold.
    void buttonStateChanged (juce::Button* button) override;

    // --- Step input ---
    // The step-input button lit while step input is on, its tooltip
    // "Disable Step Input" or "Enable Step Input" with the command's key.
    void ShowStepInputState();
    // The articulation step input adds: -1, or the armed mark chosen
    // again, switches it off; another code arms it and shows its glyph on
    // the articulation button.
    void SetStepArticulation (int code);
    // A click on the articulation button that was held for heldMs: the
    // chooser (through RunToolMenu) after a long press, else the
    // articulation off when armed, or armed with the current mark.
    void HandleArticulationClick (juce::uint32 heldMs);
    // The keys of step entry at the cursor: ";" ties the selected notes
    // forward (the next note entered at the pitch joins the tie), "O" (Shift: down)
    // moves the typed pitch an octave and the selected notes with it, the
    // plain left and right arrows move the cursor by the note value, up and
    // down the typed pitch a semitone, "A"-"G" take the nearest pitch of the
    // letter in the key at the cursor (with the note box's sharp or flat),
    // and with "StepEnterTypedPitch" enter it; Return or the keypad's Enter
    // enter the typed pitch as a note (with Shift, or the keypad's Enter,
    // into the chord before the cursor), space and "R" a rest. True when
    // the key was used.
    bool HandleStepKey (const juce::KeyPress& key);
    // How far the articulation button's glyph is moved down for a mark code.
    static int StepMarkGlyphOffset (int code);

    CFontCharBtn m_articulationBtn, m_settingsBtn, m_stepInputBtn;

private:
    // The millisecond counter at the articulation button's press; 0 when
    // it was not pressed (a click from the program is a short one).
    juce::uint32 m_articulationPressMs = 0;

    // The tuplet cell: the dialog on a double click, else on or off.
    void ChooseTuplet();
    // A value cell (0-17): the new value clears dots, tuplet and grace.
    void ChooseValue (int code);
    // Whether the box's value is a rest.
    bool IsRestValue() const { return m_cell >= FIRST_REST_CELL && m_cell <= LAST_REST_CELL; }
    // The typed pitch after the pending accidental changed, from the kind
    // that spelled it: its letter with the new accidental.
    void FollowAccidental (int spelledWith);
    // Lights a cell by code when it is one of the box's.
    void LightCode (int code, bool lit);
};

// The tool panel's note box, or null; its refresh is gRefreshNoteTools.
extern CNoteTools* gPaletteNoteTools;

// Makes a box the tool panel's note box and its RefreshFromTool the tool
// record's refresh (gRefreshNoteTools); null uninstalls both. The symbol
// page calls it for its own box (never for a copy); the box uninstalls
// itself when it goes.
void InstallPaletteNoteTools (CNoteTools* box);
