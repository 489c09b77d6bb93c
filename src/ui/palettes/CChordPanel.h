#pragma once

#include "items/CGuitarFrame.h"
#include "items/ChordRecognition.h"
#include "ui/controls/CCheckBox.h"
#include "ui/controls/CComboBox.h"
#include "ui/controls/CComboPopupBox.h"
#include "ui/controls/CGroupBox.h"
#include "ui/controls/CLabel.h"
#include "ui/controls/CMenuButton.h"
#include "ui/controls/CNumeric.h"
#include "ui/controls/CRadioBtn.h"
#include "ui/controls/CSectionPane.h"
#include "ui/controls/CTabbedComponent.h"
#include "ui/dialogs/CTempoBtns.h"
#include "ui/palettes/CCPKeyBoard.h"
#include "ui/palettes/CChordBox.h"
#include "ui/palettes/CChordBox1.h"
#include "ui/palettes/CKBBtn.h"
#include "ui/panels/CChildPanel.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class CChordView;

// The "Chords" page of the tool panel: where the user chooses the chord a
// click into the score's chord row inserts, and where the chord of a
// selected chord symbol is changed. The chord is four numbers (tuning,
// root, suffix, bass) kept in the frame grid (CChordView); the library may
// hold several frames of it, of which one is chosen. The page is set by
// its controls, by a typed chord name, by a MIDI keyboard and by loading a
// chord symbol of the score. Its "Settings" and "Font" tabs edit how the
// score shows chord symbols. While the insert tool is refused (a part
// shown) the Chords tab's controls are greyed by the tool panel: a chord
// chosen there could neither be put in nor change a chord symbol; so are
// the Settings and Font tabs' writing controls, since the part's settings
// are a copy of the main score's. One page, made by the tool panel and
// published in gChordPanel.
class CChordPanel : public CChildPanel,
                    public juce::TextEditor::Listener
{
public:
    // The menus' "Enharmonic" item.
    static constexpr int ENHARMONIC_ITEM = 1000;
    // A typed chord name goes on while keys come within this many
    // milliseconds of each other.
    static constexpr int KEY_RUN_MS = 750;
    // The chord interval row: five note values and the dot.
    static constexpr int INTERVAL_CELLS = 6;
    // The heights of the Settings and Font tabs' pages.
    static constexpr int SETTINGS_PAGE_HEIGHT = 598;
    static constexpr int FONT_PAGE_HEIGHT = 330;
    // The categories of the Settings tab's Type list.
    static constexpr int NUM_CATEGORIES = 6;

    CChordPanel();
    ~CChordPanel() override;

    // --- The page's chord ---
    // Lists the library frames of the page's chord into the grid's
    // matches; the chosen one (or a new default frame) becomes gCurChord.
    // With addIfMissing a chord without any library frame gets the
    // default frame added to the library and chosen.
    void RefreshMatches (bool addIfMissing);
    // The library index of the grid's chosen frame of the page's chord;
    // when the chord has fewer frames, no frame is chosen and -1.
    int FindChosenFrame();
    // Makes the page show a chord symbol's chord (the page view on
    // selecting one, and MIDI input). The score is not changed meanwhile.
    void LoadFrame (const CGuitarFrame& frame);
    // Applies the library frame at the index to the score's one selected
    // chord symbol ("Change Chord"); nothing for -1 or an index outside the
    // library.
    void ApplyChordToSelection (int libraryIndex);
    // The frame grid, which keeps the page's chord and its matches.
    CChordView& GetFrameGrid() { return *m_frameGrid; }

    // --- Typed names, MIDI and the parser ---
    // A key while the Chords tab is current with the insert tool; true
    // when the page used it. The second form is given the time.
    bool HandleChordKey (const juce::KeyPress& key);
    bool HandleChordKey (const juce::KeyPress& key, juce::int64 nowMs);
    // The tool panel's timer: MIDI chord input (never blocks).
    void PollMidiInput();
    // Parses a chord name into the page's root, suffix and bass, with the
    // effects of choosing them with the controls; true when a library
    // frame of the chord is chosen (its index in gCurChordIndex).
    bool ParseChordText (const juce::String& text);

    // --- Settings ---
    // Brings the Settings and Font tabs in line with the current score.
    void UpdateSuffixSettings();
    // Fills the Spelling list with a category's choices and shows the
    // category's spelling, position and size.
    void ShowSuffixCategory (int category);
    // The Settings and Font tabs' controls that write the score's chord
    // settings and fonts (all but the Type list, which only chooses what
    // the lists show). The tool panel greys them while a part is shown,
    // whose settings its main score keeps.
    std::vector<juce::Component*> ScoreSettingControls();

    // --- Component and pane ---
    void resized() override;
    void PaneActivated (bool active) override;
    void buttonClicked (juce::Button* button) override;
    void comboBoxChanged (juce::ComboBox* box) override;
    void labelTextChanged (juce::Label* label) override;

    // Set from construction until the first chord is loaded, and while a
    // chord is being loaded: choices on the page leave the score alone.
    bool m_bLoading = true;
    // MIDI chord input is on.
    bool m_bMidiInput = false;

    // --- The Chords tab ---
    CMenuButton m_rootButton, m_bassButton;
    CComboPopupBox m_suffixList;
    CComboBox m_tuningList;
    CChordBox m_chordBox;
    CLabel m_rootLabel, m_bassLabel, m_suffixLabel, m_tuningLabel, m_intervalLabel;
    CTempoBtns m_intervalButtons;
    CKBBtn m_midiButton;
    CCPKeyBoard m_keyboard;

    // --- The Settings tab ---
    CChordBox1 m_settingsPreview;
    CGroupBox m_suffixGroup, m_parenGroup, m_displayGroup;
    CLabel m_typeLabel, m_spellingLabel, m_positionLabel, m_sizeLabel;
    CComboBox m_typeList, m_spellingList, m_positionList, m_sizeList;
    CCheckBox m_halfDimCheck, m_replaceOmitCheck, m_omitMaj7Check, m_omitSus4Check, m_bassBelowCheck;
    std::array<CRadioBtn, 3> m_belowRadios;
    std::array<CCheckBox, 3> m_parenChecks;
    CCheckBox m_largeChordsCheck, m_showFramesCheck, m_solidBarreCheck, m_showLegendCheck;

    // --- The Font tab: row 0 the chord-symbol font, row 1 the fret numbers ---
    CChordBox1 m_fontPreview;
    std::array<CGroupBox, 2> m_fontGroups;
    std::array<CLabel, 2> m_fontLabels, m_fontSizeLabels, m_fontStyleLabels;
    std::array<CComboBox, 2> m_fontNameLists, m_fontStyleLists;
    std::array<CNumeric, 2> m_fontSizeFields;
    CCheckBox m_grooveCheck;

    CSectionPane m_entrySection, m_settingsSection, m_fontSection;
    std::unique_ptr<CTabbedComponent> m_tabs;

private:
    // The three tabs' pages.
    void BuildEntrySection();
    // The Chords tab's controls laid out with grid cells of a size (pixels).
    void PlaceEntryControls (int cell);
    // The top of the Chords tab's page in the panel (pixels).
    int m_entryTop = CTabbedComponent::TAB_DEPTH;
    void BuildSettingsSection();
    void BuildFontSection();
    // The root or bass menu and what its choice does.
    void RunNoteMenu (bool bass);
    // The buttons name the page's root and bass.
    void ShowRootAndBass();
    // After a choice of root, bass, suffix or tuning: the matches again
    // (a missing chord gets its default frame), the chosen frame, the
    // selected chord symbol changed unless a chord is being loaded.
    void ChordChosen();
    // The previews, the grid and the Settings section repainted.
    void RepaintChord();
    // A check box, radio or list of the Settings and Font tabs.
    void SettingsButtonClicked (juce::Button* button);
    void SettingsListChanged (juce::ComboBox* box);
    // Every settings write's tail: the main view and the page repainted.
    void SettingsWritten();
    // The font of a row (0 chord symbols, 1 fret numbers) from the score,
    // or from the library's copy without one; and written to both.
    static TFontInfo GetRowFont (int row);
    static void SetRowFont (int row, const TFontInfo& font);

    std::unique_ptr<CChordView> m_frameGrid;
};

// The one chord page; null while there is none.
extern CChordPanel* gChordPanel;

// The current chord with its frame: what the previews draw and what a new
// chord symbol copies when no library frame is chosen.
extern CGuitarFrame gCurChord;
// gCurChordIndex (items/ChordRecognition): the library index of the
// chosen frame of the page's chord, -1 none.
// The root and the bass are named with a flat.
extern bool gRootFlat;
extern bool gBassFlat;
// The chord name being typed, and the time (milliseconds) after which a
// key starts a new one.
extern juce::String gChordKeyBuffer;
extern juce::int64 gChordKeyTime;

// The root and bass menus' name of a pitch class: the sharp name, and for
// the black keys "/" and the flat name ("A#/Bb").
juce::String GetRootMenuName (int pitchClass);

// What the chord page asks of the program above it; the program's
// start-up installs it. Without it MIDI chords are loaded into the page
// but not entered on the page.
struct TChordPanelLinks
{
    // Hands a chord name to the page view's open chord entry, which enters
    // it and moves on by the chord interval.
    std::function<void (const juce::String& text)> enterChordText;
};

extern TChordPanelLinks gChordPanelLinks;

// The page's program-wide state back to a new program's.
void ResetChordPanelState();
