#pragma once

#include "ui/controls/CButton.h"
#include "ui/controls/CCheckBox.h"
#include "ui/controls/CComboBox.h"
#include "ui/controls/CEditBox.h"
#include "ui/controls/CFontCharBtn.h"
#include "ui/controls/CGroupBox.h"
#include "ui/controls/CLabel.h"
#include "ui/controls/CNumeric.h"
#include "ui/controls/CRadioBtn.h"
#include "ui/controls/CTabbedComponent.h"
#include "ui/dialogs/CPickColor.h"
#include "ui/panels/CAcciBox.h"
#include "ui/panels/CChildPanel.h"
#include "ui/panels/CDeviceBtn.h"
#include "ui/panels/CPluginEditorBtn.h"
#include "ui/panels/CTPGroupBox.h"
#include "ui/panels/CClefBox.h"
#include "ui/panels/CStemPanel.h"
#include "ui/panels/CTabStaff.h"
#include "ui/panels/CTPStaffBox.h"
#include "ui/panels/CDrumLF.h"
#include "ui/panels/CDrumPanel.h"
#include "ui/panels/CDrumStaff.h"
#include "ui/panels/CDrumStaffView.h"
#include "ui/panels/CVoicePanel.h"
#include "ui/panels/CVoicePort.h"
#include "ui/controls/CScroLLBarLF.h"

#include <array>
#include <memory>
#include <vector>

struct CTrack;

// The "Track" page of the inspector: it shows and edits the current track
// of the shown score (the track of the cursor's context). At the top the
// name section (name, abbreviation, group, the two display switches, the
// colour swatch and the picture frame); below it a tab component with the
// pages "Playback", "Settings", "Show" and, by the track's staff style,
// "Drum Map" (percussive) or "Tuning" (normal staff and tablature).
//
// Every edit that changes the score files one "Edit Track" task
// (CTrackInfoTask) on the main score before it changes anything; undo and
// redo refresh the page. Holding Ctrl at a click on a display or show
// switch (or while typing a point size) applies it to every track. Edits
// made while a part is shown reach the main score's track. The picture, the
// colour, the staff lines, the voices' mute and solo and the tablature
// display switches are changed at once, without a task.
//
// The one page is published in gTrackInfoPanel while it lives.
class CTrackInfoPanel : public CChildPanel
{
public:
    // The tab component's tab indices.
    static constexpr int PLAYBACK_TAB = 0;
    static constexpr int SETTINGS_TAB = 1;
    static constexpr int SHOW_TAB = 2;
    static constexpr int FOURTH_TAB = 3;
    static constexpr int NUM_SHOW_SWITCHES = 12;
    static constexpr int NUM_STYLES = 5;
    // The show switch that re-beams the track's measures.
    static constexpr int FLAT_BEAMS_SWITCH = 6;
    // The context menu's items.
    static constexpr int MENU_HIDE_PANEL = 1;
    static constexpr int MENU_NEXT_TRACK = 2;
    static constexpr int MENU_PREVIOUS_TRACK = 3;

    CTrackInfoPanel();
    ~CTrackInfoPanel() override;

    // --- The current track ---
    // gScore's track at the cursor (its stored track when the context has
    // none); null without a score or a track there.
    static CTrack* CurrentTrack();
    static int CurrentTrackIndex();
    // The main score's index of the current track (itself in a main score);
    // -1 when there is none.
    static int CurrentMainTrackIndex();
    // The current track's tablature twin: the next track (gScore index) when
    // the current one is not tablature, not the last, and the next one is
    // tablature; -1 otherwise.
    static int TwinTrackIndex();

    // --- Refresh ---
    // Every control from the current track: all controls disabled (and the
    // first tab current) for a score without tracks or bars; nothing
    // without a score.
    void UpdateFromTrack();
    // The fourth tab by the staff style ("Drum Map" for percussive, "Tuning"
    // for normal staff and tablature, none for piano and organ systems), the
    // tuning page's list, fields and string rows; the current tab is kept
    // while it exists, else the first becomes current.
    void UpdatePageTabs();
    // The voices table's place on the Playback page, by "Show Voices".
    void LayoutPlaybackPage();

    // Files "Edit Track"; with saveBars every track-bar of the current track
    // (and of its tablature twin) is saved too. Null when nothing could be
    // filed (no score).
    static class CTrackInfoTask* BeginTrackEdit (bool saveBars);
    // The tracks a tuning edit changes: the current track and its
    // tablature twin, and while a part is shown their twins in the main
    // score, which "Edit Track" saved and from which the part is built
    // again.
    static std::vector<CTrack*> TuningTracks();
    // The current track's twin in the main score while a part is shown,
    // else null.
    static CTrack* MainTwin();
    // A part shown is built again from the main score, its current track
    // kept.
    static void ShowPartAgain();

    // --- Handlers ---
    void buttonClicked (juce::Button* button) override;
    void labelTextChanged (juce::Label* label) override;
    void comboBoxChanged (juce::ComboBox* box) override;
    // The colour swatch's command: the track takes the swatch's colour.
    void handleCommandMessage (int commandId) override;
    // The context menu on the page's background; Ctrl alone: the user-preset
    // menu.
    void mouseDown (const juce::MouseEvent& event) override;
    // The picture chooser at a screen point; a choice is stored at once.
    void ChoosePicture (juce::Point<int> screenPoint);
    // A chosen context-menu item.
    void DoMenuItem (int item);
    // The context menu with its items enabled by the current track.
    juce::PopupMenu MakeContextMenu() const;

    // --- Operations the handlers share, public for the tests ---
    // The staff style change of the style radios (0-4).
    void SetStaffStyle (int style);
    // Show switch k (0-11) set to on, on the current track or every track.
    void SetShowSwitch (int k, bool on, bool allTracks);
    // A clef box clicked: the clef chooser, and a new clef set on the track
    // as one step (the tablature clef makes a tablature track, the
    // percussion clefs a percussive one).
    void ClickClef (bool written);
    // The name section's "Font...": the score's track-name font chosen, as
    // one step (a part's choice reaches the main score too).
    void ChooseNameFont();
    // The Tuning page's "Font...": the track's tablature font (from the
    // score's while the track has none), stored at once.
    void ChooseTablatureFont();
    // A press on the stem chooser: the voice's stem direction as one step.
    void ClickStemPanel (juce::Point<int> at);
    // The Show page's right column for an interface language.
    static int ShowRightColumnX (int language);

    // --- The drum map ---
    // The entry with the pitch becomes the picked one and the staff scrolls
    // to centre it; nothing when no entry has the pitch.
    void SelectDrumPart (int pitch);
    // A staff press on an entry (-1: none, the picked entry stays).
    void PickDrumEntry (int entry);
    // The picked entry to a staff position; fileStep files "Edit Track"
    // first (the drag's first move).
    void MoveDrumEntry (int position, bool fileStep);
    // A press on the "Note Settings" area.
    void DrumPanelPressed (juce::Point<int> at);
    // The menus of the pitch box (kind 0) and the head box (kind 1).
    static constexpr int PITCH_MENU = 0;
    static constexpr int HEAD_MENU = 1;
    juce::PopupMenu MakeDrumMenu (int kind);
    // A menu's result for a page (gone: nothing); dismissed (<= 0) changes
    // nothing and files nothing.
    static void DrumMenuChosen (int result, juce::Component::SafePointer<CTrackInfoPanel> page, int kind);

    // --- Controls ---
    // The name section.
    CTPGroupBox m_nameBox;
    CEditBox m_nameEdit, m_abbrEdit, m_groupEdit;
    CGroupBox m_displayGroup;
    CCheckBox m_showName, m_showAbbr;
    CLabel m_colorLabel;
    CPickColor m_colorSwatch;
    CButton m_nameFontButton;

    // The pages.
    CTPGroupBox m_playbackBox, m_settingsBox, m_showBox, m_drumBox, m_tuningBox;
    std::unique_ptr<CTabbedComponent> m_pTabs;

    // Playback.
    CGroupBox m_outputGroup;
    CPluginEditorBtn m_pluginButton;
    CDeviceBtn m_deviceButton;
    CCheckBox m_showVoices;
    CNumeric m_voicesField;
    CScroLLBarLF m_scrollBarLF;
    CVoicePort m_voicePort;
    CVoicePanel m_voicePanel;

    // Settings.
    CGroupBox m_styleGroup, m_transposeGroup;
    std::array<CRadioBtn, NUM_STYLES> m_styleRadios;
    CLabel m_pointSizeLabel;
    CNumeric m_pointSize;
    CLabel m_startingLabel, m_transposedLabel, m_rangeLabel, m_transposeLabel;
    CLabel m_lowLabel, m_highLabel, m_partLabel, m_playLabel;
    CNumeric m_low, m_high, m_part, m_playTranspose;
    CClefBox m_writtenClef, m_transposedClef;
    CGroupBox m_stemGroup;
    CStemPanel m_stemPanel;

    // Show.
    CTPStaffBox m_staffBox;
    CGroupBox m_showGroup;
    std::array<CCheckBox, 10> m_showChecks;
    CAcciBox m_acciSharps { 6, 6 };
    CAcciBox m_acciFlats { 7, 5 };
    CLabel m_changeKeyLabel, m_changeKeyLabel2;
    // The twelve switches in the order of CTrack::GetStaffFlag.
    std::array<CCheckBox*, NUM_SHOW_SWITCHES> m_showSwitches {};

    // Drum Map.
    int m_curDrumPart = 0;
    CDrumLF m_drumLF;
    CDrumStaffView m_drumView;
    CDrumStaff m_drumStaff { *this };
    CGroupBox m_noteSettingsGroup;
    CDrumPanel m_drumPanel { *this };

    // Tuning.
    CLabel m_instrumentLabel, m_stringsLabel, m_capoLabel, m_lowestFretLabel, m_spacingLabel;
    CComboBox m_presetList;
    CNumeric m_numStrings, m_capo, m_lowestFret, m_spacing;
    CCheckBox m_tabRhythms, m_transparentTab, m_showTuning;
    CButton m_tabFontButton;
    CLabel m_stringHeader, m_pitchHeader;
    std::array<CLabel, 8> m_stringLabels;
    std::array<CNumeric, 8> m_stringPitches;
    CTabStaff m_tabStaff;

private:
    void BuildNameSection();
    void BuildPlaybackPage();
    void BuildSettingsPage();
    void BuildShowPage();
    void BuildTuningPage();
    void BuildDrumPage();
    // The fields of the Settings, Show and Tuning pages from the track.
    void UpdateSettings (CTrack& track);
    // The name section from the track.
    void UpdateNameSection (CTrack& track);
    // The text fields of the name section.
    void NameChanged (juce::Label& field);
    // The Settings page's fields.
    void SettingsFieldChanged (juce::Label& field);
    // The Tuning page's fields.
    void TuningFieldChanged (juce::Label& field);
    // "Show name" / "Show abbreviation".
    void DisplaySwitchClicked (CCheckBox& box, std::uint8_t bit);
    // The score view repainted.
    static void RepaintScore();
    // The common end of a switch: layout and the score view.
    static void RecalcAndRepaint();
    // Whether Ctrl was held at the button's press.
    static bool CtrlAtPress (const juce::Button& button);

    // The drum staff and the drum panel among the main view's colour
    // listeners (once the main view offers its list).
    void JoinColourListeners();

    bool m_bUpdating = false;
    bool m_bColourListening = false;
};

extern CTrackInfoPanel* gTrackInfoPanel;
