/*
 * Runs the inspector's track page, a name section above a set of tabs. UpdateFromTrack carries the
 * current track of gScore into the controls, with m_bUpdating set so that the handlers ignore
 * changes it causes. The handlers go the other way: they typically file an undo task first, stop
 * if that fails, then change the track and repaint. While a part is shown, the main score's track
 * must take the change too, because ShowPartAgain builds the part anew from it. That call can
 * replace gScore, so track pointers and references into the part must not be used after it.
 */
#include "ui/panels/CTrackInfoPanel.h"

#include "commands/CTrackPresets.h"
#include "commands/CurrentScore.h"
#include "commands/DocumentLinks.h"
#include "commands/TrackMixerOps.h"
#include "commands/TrackStateOps.h"
#include "devices/DevicePatchLookups.h"
#include "devices/DevicePortLinks.h"
#include "model/items/AlertLinks.h"
#include "model/items/CTrack.h"
#include "model/items/CTrackNames.h"
#include "model/score/CLine.h"
#include "model/score/CScore.h"
#include "model/score/CScoreParts.h"
#include "model/score/TScoreContext.h"
#include "notation/AutoBeam.h"
#include "prefs/PreferencesStore.h"
#include "prefs/TPrefs.h"
#include "tasks/edit/CTrackInfoTask.h"
#include "render/ChooseFont.h"
#include "render/FontTable.h"
#include "ui/dialogs/CChooseClef.h"
#include "ui/dialogs/CPickImage.h"
#include "ui/panels/CInfoPanel.h"
#include "ui/palettes/ToolMenus.h"
#include "ui/panels/TuningPresets.h"
#include "music/NoteGlyphTable.h"
#include "music/NoteNames.h"

#include <algorithm>
#include <cmath>

// Set by the constructor and cleared by the destructor, so it is null while no page exists.
CTrackInfoPanel* gTrackInfoPanel = nullptr;

namespace
{
    constexpr int NAME_SECTION_TOP = 8;
    constexpr int NAME_SECTION_HEIGHT = 184;
    constexpr int PAGE_WIDTH = 284;
    constexpr int TABS_HEIGHT = 410;
    constexpr int SETTINGS_PAGE_HEIGHT = 440;
    constexpr juce::uint32 TAB_COLOUR = 0xff808080;
    constexpr juce::uint32 TAB_BACKGROUND = 0xff4682b4;
    constexpr float TAB_BACKGROUND_ALPHA = 0.5f;
    constexpr int GROUP_WIDTH = 268;
    constexpr int LABEL_HEIGHT = 19;
    constexpr int BAR_END = 0x7fff;
    // These are the values of CTrack::m_trackType and also the indices of the style radios, so
    // STYLE_NAMES and the radio bounds in BuildSettingsPage must keep the same order.
    constexpr int STYLE_NORMAL = 0;
    constexpr int STYLE_PIANO = 1;
    constexpr int STYLE_ORGAN = 2;
    constexpr int STYLE_DRUM = 3;
    constexpr int STYLE_TAB = 4;
    constexpr int DRUM_CLEF = 11;
    constexpr int DRUM_CLEF_2 = 12;
    constexpr int TAB_CLEF = 13;
    constexpr int PLAIN_STAFF_SIZE = 24;
    constexpr int NEW_TAB_SIZE = 30;
    // One bit stands for one staff line: 0x7C0 has the five bits 6 to 10 set, and 0x7E0 adds bit 5
    // for a sixth line.
    constexpr int FIVE_LINES = 0x7C0;
    constexpr int SIX_LINES = 0x7E0;
    // Device ids from here up enable the button for the instrument's editor.
    constexpr int PLUGIN_DEVICES = 2000;
    constexpr int DAMAGED_LIBRARY_INDEX = 1000;
    constexpr int NAME_FIELD_FONT_SIZE = 12;
    constexpr int SPANISH = 8;
    constexpr int RUSSIAN = 9;

    const char* const STYLE_NAMES[] = { "Normal staff", "Piano system", "Organ system", "Percussive", "Tablature" };
    // The ten check boxes' labels by switch index (9 and 10 are the
    // accidental boxes).
    const char* const SHOW_LABELS[] = { "Bar lines", "Clefs", "Leger lines", "Key signature", "Time signature",
                                        "Filled rests", "Flat beams", "Staff clefs", "Key signatures on all staves",
                                        "Stems outside staff" };

    // The main score, or gScore when there is none.
    CScore* MainScore()
    {
        return gMainScore != nullptr ? gMainScore : gScore;
    }

    // The track's staves beyond the first removed, highest first.
    void RemoveUpperStaves (CScore& score, int track, int oldStyle)
    {
        // An organ track has staves 2 and 1 above the first, a piano track only staff 1. The other
        // styles pass both tests and lose nothing.
        if (oldStyle == STYLE_ORGAN)
            score.RemoveStaffItems (track, 2);
        if (oldStyle == STYLE_ORGAN || oldStyle == STYLE_PIANO)
            score.RemoveStaffItems (track, 1);
    }

    // Every measure of a track beamed again.
    void RebeamTrack (CScore& score, int track)
    {
        for (int bar = 0; bar < score.GetNumBars(); ++bar)
            if (CTrkBar* trkBar = score.GetTrkBar (track, bar))
            {
                // AutoBeam is given neither the score nor the measure, so InitAutoBeam has to set
                // up each measure immediately before the call that beams it.
                InitAutoBeam (&score, *trkBar, true, 0, false);
                AutoBeam (track, TItemSV { -1, -1 }, 0, BAR_END);
            }
    }

    // A numeric field: range, value and format.
    void SetUpField (CNumeric& field, int min, int max, int value)
    {
        field.SetRange (min, max, value);
    }
}

// ---------------------------------------------------------------------------
// Construction

// The name section and the five pages, then the tab component.
CTrackInfoPanel::CTrackInfoPanel()
{
    setName ("CTrackInfoPanel");
    gTrackInfoPanel = this;

    // The pages are built before the tab component, which is handed their addresses and takes its
    // top from the name section: 8 + 184 + 4 puts the tabs at y 196.
    BuildNameSection();
    BuildPlaybackPage();
    BuildSettingsPage();
    BuildShowPage();
    BuildTuningPage();
    BuildDrumPage();

    m_pTabs = std::make_unique<CTabbedComponent> (true);
    AddChild (m_pTabs.get(), 8, m_nameBox.getBottom() + 4, PAGE_WIDTH, TABS_HEIGHT);
    m_pTabs->setName ("In Panel");
    m_pTabs->AddTab (TRANS ("Playback"), juce::Colour (TAB_COLOUR), &m_playbackBox);
    m_pTabs->AddTab (TRANS ("Settings"), juce::Colour (TAB_COLOUR), &m_settingsBox);
    m_pTabs->AddTab (TRANS ("Show"), juce::Colour (TAB_COLOUR), &m_showBox);
    // Both pages are added here, and the first UpdatePageTabs takes them off and puts back at most
    // the one that suits the track's style.
    m_pTabs->AddTab (TRANS ("Drum Map"), juce::Colour (TAB_COLOUR), &m_drumBox);
    m_pTabs->AddTab (TRANS ("Tuning"), juce::Colour (TAB_COLOUR), &m_tuningBox);
    for (int t = 0; t < m_pTabs->getNumTabs(); ++t)
        m_pTabs->setTabBackgroundColour (t, juce::Colour (TAB_BACKGROUND).withAlpha (TAB_BACKGROUND_ALPHA));
    JoinColourListeners();
}

// The main view keeps each listener once; the page is made before the main
// view offers its list, so the first refresh asks again.
void CTrackInfoPanel::JoinColourListeners()
{
    if (m_bColourListening || gColorListenerLinks.add == nullptr)
        return;
    // The flag is set only once both components are registered. While the link is still empty the
    // method returns early and leaves the flag false, so a later refresh tries again.
    AddColorListener (&m_drumStaff);
    AddColorListener (&m_drumPanel);
    m_bColourListening = true;
}

// Unpublished; the tab component goes before the pages it shows.
CTrackInfoPanel::~CTrackInfoPanel()
{
    m_pTabs = nullptr;
    // m_scrollBarLF is a member of this page, and JUCE requires a look and feel to outlive the
    // components using it. Clearing it here makes the order in which the members are destroyed
    // harmless.
    m_voicePort.setLookAndFeel (nullptr);
    m_drumView.setLookAndFeel (nullptr);
    // The pointer is cleared only if it still names this page, so a page made later is not
    // unpublished when an older one goes.
    if (gTrackInfoPanel == this)
        gTrackInfoPanel = nullptr;
}

// At (8, 8, 284, 184) with the title "Name".
void CTrackInfoPanel::BuildNameSection()
{
    m_nameBox.m_kind = CTPGroupBox::NAME_SECTION;
    m_nameBox.SetTitle (TRANS ("Name"));
    AddChild (&m_nameBox, 8, NAME_SECTION_TOP, PAGE_WIDTH, NAME_SECTION_HEIGHT);
    // Bounds from here on are relative to the name box, not to the panel.
    m_nameBox.AddEditBox (m_nameEdit, this, { 126, 30, 150, 20 }, false);
    m_nameBox.AddEditBox (m_abbrEdit, this, { 126, 54, 150, 20 }, false);
    m_nameBox.AddEditBox (m_groupEdit, this, { 126, 78, 150, 20 }, false);
    m_nameBox.AddGroupBox (m_displayGroup, { 8, 110, GROUP_WIDTH, 70 }, 0, TRANS ("Display"));
    m_nameBox.AddButton (m_showName, this, { 16, 130, 150, 16 }, 0, TRANS ("Show name"));
    m_nameBox.AddButton (m_showAbbr, this, { 16, 152, 150, 16 }, 0, TRANS ("Show abbreviation"));
    m_nameBox.AddLabel (m_colorLabel, { 138, 156, 100, LABEL_HEIGHT }, false, TRANS ("Color") + ":",
                        juce::Justification::centredRight);
    m_nameBox.AddChild (&m_colorSwatch, 242, 152, 24, 24);
    m_nameBox.AddButton (m_nameFontButton, this, { 196, 129, 70, 20 }, 0, TRANS ("Font") + "...");
    // The swatch reports a new colour to this target, where handleCommandMessage puts it on the
    // track.
    m_colorSwatch.m_pTarget = this;
}

// The output device, the plug-in editor and the voices shown.
void CTrackInfoPanel::BuildPlaybackPage()
{
    m_playbackBox.m_kind = CTPGroupBox::PLAYBACK_PAGE;
    m_playbackBox.m_titleHeight = 0;
    m_playbackBox.setSize (PAGE_WIDTH, TABS_HEIGHT);
    m_playbackBox.AddGroupBox (m_outputGroup, { 8, 16, GROUP_WIDTH, 84 }, 0, TRANS ("Output Device"));
    AddCommandButton (m_pluginButton, &m_playbackBox, this, 0x2609, false);
    m_pluginButton.setBounds (16, 36, 22, 22);
    m_pluginButton.setTooltip (TRANS ("Show the instrument's editor"));
    m_playbackBox.AddButton (m_deviceButton, this, { 46, 34, 220, 28 }, 0, {});
    m_playbackBox.AddButton (m_showVoices, this, { 16, 70, 140, 16 }, 0, TRANS ("Show Voices"));
    m_showVoices.m_fontHeight = 15;
    // On from the start and set without a notification; LayoutPlaybackPage reads this state to
    // decide whether the voice table is shown.
    m_showVoices.setToggleState (true, juce::dontSendNotification);
    m_playbackBox.AddNumeric (m_voicesField, this, { m_showVoices.getRight() + 4, 70, 32, LABEL_HEIGHT }, false, 0);
    SetUpField (m_voicesField, 1, 8, 1);
    m_voicePort.setLookAndFeel (&m_scrollBarLF);
    m_voicePort.setScrollBarThickness (12);
    // The false leaves ownership with this page: the viewport must not delete a component that is
    // a member here.
    m_voicePort.setViewedComponent (&m_voicePanel, false);
    // Sized for the header and one voice to begin with. The viewport is 12 pixels taller than the
    // table, which is the thickness of its scroll bar, so the bar does not cover the last row.
    m_voicePanel.setSize (CVoicePanel::TableWidth(), CVoicePanel::HEADER_HEIGHT + CVoicePanel::ROW_HEIGHT);
    m_playbackBox.AddChild (&m_voicePort, 16, 92, 252, m_voicePanel.getHeight() + 12);
}

// Staff style, point size, clefs' transposition and range.
void CTrackInfoPanel::BuildSettingsPage()
{
    m_settingsBox.m_kind = CTPGroupBox::SETTINGS_PAGE;
    m_settingsBox.m_titleHeight = 0;
    // Taller than the other pages: the stem group ends 430 pixels down.
    m_settingsBox.setSize (PAGE_WIDTH, SETTINGS_PAGE_HEIGHT);
    m_settingsBox.AddGroupBox (m_styleGroup, { 8, 8, GROUP_WIDTH, 108 }, 0, TRANS ("Staff Style"));
    const juce::Rectangle<int> radioBounds[] = { { 16, 30, 120, 16 }, { 16, 48, 120, 16 }, { 16, 66, 120, 16 },
                                                 { 184, 30, 100, 16 }, { 184, 48, 100, 16 } };
    for (int s = 0; s < NUM_STYLES; ++s)
    {
        m_settingsBox.AddButton (m_styleRadios[static_cast<std::size_t> (s)], this, radioBounds[s], 0,
                                 TRANS (STYLE_NAMES[s]));
        // A click does not mark the radio itself. SetStaffStyle marks the new one after its undo
        // step is filed, so a change that could not be filed leaves the old style marked.
        m_styleRadios[static_cast<std::size_t> (s)].setClickingTogglesState (false);
    }
    m_styleRadios[0].setToggleState (true, juce::dontSendNotification);
    m_settingsBox.AddLabel (m_pointSizeLabel, { 16, 90, 106, LABEL_HEIGHT }, false, TRANS ("Point size") + ":",
                            juce::Justification::centredLeft);
    m_settingsBox.AddNumeric (m_pointSize, this, { 126, 90, 36, LABEL_HEIGHT }, false, 0);
    SetUpField (m_pointSize, 6, 64, 24);

    // The groups stack from here: the style group ends at 8 + 108 = 116, transposition runs from
    // 122 to 268, and the stems from 274 to 430. A taller group pushes the rest down and needs a
    // taller SETTINGS_PAGE_HEIGHT.
    const int t = m_styleGroup.getBottom() + 6;
    // A quarter of the group width, 268 / 4 = 67, gives the two columns at 67 and 201. The clef
    // boxes then start at 50 and 184, and the four fields below them at 32, 82, 166 and 216.
    constexpr int v = GROUP_WIDTH / 4;
    m_settingsBox.AddGroupBox (m_transposeGroup, { 8, t, GROUP_WIDTH, 146 }, 0, TRANS ("Transposition"));
    m_settingsBox.AddLabel (m_startingLabel, { v - 42, t + 16, 100, LABEL_HEIGHT }, false, TRANS ("Starting"),
                            juce::Justification::centred);
    m_settingsBox.AddLabel (m_transposedLabel, { 3 * v - 42, t + 16, 100, LABEL_HEIGHT }, false, TRANS ("Transposed"),
                            juce::Justification::centred);
    m_settingsBox.AddLabel (m_rangeLabel, { v - 42, t + 86, 100, LABEL_HEIGHT }, false, TRANS ("Note Range"),
                            juce::Justification::centred);
    m_settingsBox.AddLabel (m_transposeLabel, { 3 * v - 42, t + 86, 100, LABEL_HEIGHT }, false, TRANS ("Transpose"),
                            juce::Justification::centred);
    const int clef1 = v - 17;
    const int clef2 = 3 * v - 17;
    const struct { CLabel& label; CNumeric& field; int x; const char* text; int min; int max; } fields[] = {
        { m_lowLabel, m_low, clef1, "Low", 0, 127 },
        { m_highLabel, m_high, clef1 + 50, "High", 0, 127 },
        { m_partLabel, m_part, clef2, "Part", -36, 36 },
        { m_playLabel, m_playTranspose, clef2 + 50, "Playback", -36, 36 },
    };
    for (const auto& f : fields)
    {
        m_settingsBox.AddLabel (f.label, { f.x - 30, t + 102, 60, LABEL_HEIGHT }, false, TRANS (f.text),
                                juce::Justification::centred);
        m_settingsBox.AddNumeric (f.field, this, { f.x - 18, t + 122, 36, LABEL_HEIGHT }, false, 0);
        SetUpField (f.field, f.min, f.max, 0);
    }
    // Low and high are pitches, so they are switched to pitch display. High is then raised from 0
    // to 127, which leaves the range fully open until a track is shown.
    m_low.SetPitchMode (true);
    m_high.SetPitchMode (true);
    m_high.SetValue (127);
    m_settingsBox.AddButton (m_writtenClef, this, { clef1, t + 38, 50, 40 }, 0, {});
    m_settingsBox.AddButton (m_transposedClef, this, { clef2, t + 38, 50, 40 }, 0, {});
    const int stems = m_transposeGroup.getBottom() + 6;
    m_settingsBox.AddGroupBox (m_stemGroup, { 8, stems, GROUP_WIDTH, 156 }, 0, TRANS ("Stems"));
    m_settingsBox.AddButton (m_stemPanel, this, { 16, m_transposeGroup.getBottom() + 20, 254, 136 }, 0, {});
}

// The switches in two columns.
void CTrackInfoPanel::BuildShowPage()
{
    m_showBox.m_kind = CTPGroupBox::SHOW_PAGE;
    m_showBox.m_titleHeight = 0;
    m_showBox.setSize (PAGE_WIDTH, TABS_HEIGHT);
    m_showBox.AddChild (&m_staffBox, 16, 10, 252, 140);
    const int s = m_staffBox.getBottom() + 8;
    m_showBox.AddGroupBox (m_showGroup, { 8, s, GROUP_WIDTH, 204 }, 0, TRANS ("Show"));
    const int right = ShowRightColumnX (gLanguage);
    // Switch index, x, y.
    const int places[][3] = { { 0, 16, s + 18 }, { 1, right, s + 18 }, { 3, 16, s + 36 }, { 7, right, s + 36 },
                              { 4, 16, s + 54 }, { 2, right, s + 54 }, { 6, 16, s + 72 }, { 5, right, s + 72 },
                              { 11, 16, s + 90 }, { 8, 16, s + 108 } };
    for (const auto& place : places)
    {
        // Switches 9 and 10 are the accidental boxes and have no entry in m_showChecks, so switch
        // 11 uses slot 9 there and in SHOW_LABELS. m_showSwitches stays indexed by the switch
        // number itself.
        const int k = place[0];
        CCheckBox& box = m_showChecks[static_cast<std::size_t> (k == 11 ? 9 : k)];
        m_showBox.AddButton (box, this, { place[1], place[2], place[1] == 16 ? 240 : 120, 16 }, 0,
                             TRANS (SHOW_LABELS[k == 11 ? 9 : k]));
        m_showSwitches[static_cast<std::size_t> (k)] = &box;
    }
    m_showBox.AddLabel (m_changeKeyLabel, { 16, s + 130, 240, 16 }, false, TRANS ("Change key signatures on"),
                        juce::Justification::centredLeft);
    m_showBox.AddLabel (m_changeKeyLabel2, { 16, s + 144, 240, 16 }, false, TRANS ("transposing instruments from"),
                        juce::Justification::centredLeft);
    m_showBox.AddButton (m_acciSharps, this, { 16, s + 164, 240, 16 }, 0, {});
    m_showBox.AddButton (m_acciFlats, this, { 16, s + 182, 240, 16 }, 0, {});
    // With these two, indices 0 to 11 each have a box. UpdateSettings and buttonClicked walk the
    // array by switch number, so a new switch needs its entry here before either runs.
    m_showSwitches[9] = &m_acciSharps;
    m_showSwitches[10] = &m_acciFlats;
}

// Presets, strings, capo, spacing, the display switches and the strings.
void CTrackInfoPanel::BuildTuningPage()
{
    m_tuningBox.m_kind = CTPGroupBox::MAP_PAGE;
    m_tuningBox.m_titleHeight = 0;
    m_tuningBox.setSize (PAGE_WIDTH, TABS_HEIGHT);
    const auto left = juce::Justification::centredLeft;
    m_tuningBox.AddLabel (m_instrumentLabel, { 10, 17, 70, LABEL_HEIGHT }, false, TRANS ("Instrument") + ":", left);
    m_tuningBox.AddComboBox (m_presetList, this, { 90, 17, 170, 20 }, false);
    // JUCE keeps item id 0 for no selection, so preset i gets id i + 1. UpdatePageTabs selects by
    // that id, while comboBoxChanged reads the index, which starts at 0.
    for (int i = 0; i < GetTuningCount(); ++i)
        m_presetList.addItem (GetTuningName (i), i + 1);
    m_tuningBox.AddLabel (m_stringsLabel, { 10, 47, 110, LABEL_HEIGHT }, false, TRANS ("Number of strings"), left);
    m_tuningBox.AddNumeric (m_numStrings, this, { 130, 46, 30, LABEL_HEIGHT }, false, 0);
    SetUpField (m_numStrings, 1, 8, 6);
    m_tuningBox.AddButton (m_tabFontButton, this, { 190, 46, 70, 21 }, 0, TRANS ("Font") + "...");
    m_tuningBox.AddLabel (m_capoLabel, { 10, 67, 110, LABEL_HEIGHT }, false, TRANS ("Capo is on fret"), left);
    m_tuningBox.AddNumeric (m_capo, this, { 130, 66, 30, LABEL_HEIGHT }, false, 0);
    SetUpField (m_capo, 0, 20, 0);
    m_tuningBox.AddLabel (m_lowestFretLabel, { 10, 87, 110, LABEL_HEIGHT }, false, TRANS ("Default lowest fret"), left);
    m_tuningBox.AddNumeric (m_lowestFret, this, { 130, 86, 30, LABEL_HEIGHT }, false, 0);
    SetUpField (m_lowestFret, 0, 26, 0);
    m_tuningBox.AddLabel (m_spacingLabel, { 10, 117, 110, LABEL_HEIGHT }, false, TRANS ("Spacing Point Size"), left);
    m_tuningBox.AddNumeric (m_spacing, this, { 130, 116, 30, LABEL_HEIGHT }, false, 0);
    SetUpField (m_spacing, 6, 64, 30);
    m_tuningBox.AddButton (m_tabRhythms, this, { 10, 146, 270, 16 }, 0, TRANS ("Beam, Stems, Ties, etc."));
    m_tuningBox.AddButton (m_transparentTab, this, { 10, 166, 270, 16 }, 0, TRANS ("Transparent tablature numbers"));
    m_tuningBox.AddButton (m_showTuning, this, { 10, 186, 270, 16 }, 0, TRANS ("Show tuning above staff"));
    m_tuningBox.AddLabel (m_stringHeader, { 50, 222, 50, LABEL_HEIGHT }, false, TRANS ("String"), left);
    m_tuningBox.AddLabel (m_pitchHeader, { 200, 222, 50, LABEL_HEIGHT }, false, TRANS ("Pitch"), left);
    // All eight rows are made once; UpdatePageTabs then shows as many as the track has strings.
    for (int j = 0; j < 8; ++j)
    {
        const auto index = static_cast<std::size_t> (j);
        m_tuningBox.AddLabel (m_stringLabels[index], { 60, 242 + 24 * j, 10, LABEL_HEIGHT }, false,
                              juce::String (j + 1), left);
        m_tuningBox.AddNumeric (m_stringPitches[index], this, { 200, 242 + 24 * j, 30, LABEL_HEIGHT }, false, 0);
        SetUpField (m_stringPitches[index], 0, 127, 0);
        m_stringPitches[index].SetPitchMode (true);
    }
    // The staff draws its first line at 0.5, which lands at 251.5, the middle of the first pitch
    // field (242 to 261). Both step by 24, so moving the rows means moving the staff by the same
    // amount.
    m_tuningBox.AddChild (&m_tabStaff, 85, 251, 104, 192);
}

// The staff in its scroller, the note settings below.
void CTrackInfoPanel::BuildDrumPage()
{
    m_drumBox.m_kind = CTPGroupBox::MAP_PAGE;
    m_drumBox.m_titleHeight = 0;
    m_drumBox.setSize (PAGE_WIDTH, TABS_HEIGHT);
    m_drumStaff.setSize (CDrumStaff::WIDTH, CDrumStaff::HEIGHT);
    m_drumView.setLookAndFeel (&m_scrollBarLF);
    m_drumView.setScrollBarThickness (12);
    // As with the voice table, the false keeps the viewport from deleting a member of this page.
    m_drumView.setViewedComponent (&m_drumStaff, false);
    m_drumBox.AddChild (&m_drumView, 10, 10, 260, 112);
    m_drumBox.AddGroupBox (m_noteSettingsGroup, { 8, 132, GROUP_WIDTH, 130 }, 0, TRANS ("Note Settings"));
    m_drumBox.AddChild (&m_drumPanel, 10, 150, 254, 200);
}

// 146 Spanish, 151 Russian, else 166.
int CTrackInfoPanel::ShowRightColumnX (int language)
{
    return language == SPANISH ? 146 : (language == RUSSIAN ? 151 : 166);
}

// ---------------------------------------------------------------------------
// The current track

// The context's track, the first when the context has none.
int CTrackInfoPanel::CurrentTrackIndex()
{
    if (gScore == nullptr)
        return -1;
    const int track = gScore->GetContext().m_track;
    // A context without a track gives 0, so with a score the result is never negative. It is not
    // checked against the number of tracks; CurrentTrack is the call that tells whether there is a
    // track.
    return track >= 0 ? track : 0;
}

// gScore's track.
CTrack* CTrackInfoPanel::CurrentTrack()
{
    return gScore != nullptr ? gScore->GetTrack (CurrentTrackIndex()) : nullptr;
}

// Through the part's track list for a part.
int CTrackInfoPanel::CurrentMainTrackIndex()
{
    // The test covers a missing score too, so gScore can be used below it.
    if (CurrentTrack() == nullptr)
        return -1;
    if (! gScore->IsPartScore())
        return CurrentTrackIndex();
    // The part numbers its own tracks from 0, and this looks up which track of the main score the
    // shown one stands for.
    return CScoreParts::GetPartTrack (*gScore, CurrentTrackIndex());
}

// The next track when it is tablature and this one is not.
int CTrackInfoPanel::TwinTrackIndex()
{
    CTrack* track = CurrentTrack();
    // The pairing works one way. With a normal track 2 and a tablature track 3, track 2 has twin
    // 3, but track 3 gets -1 because it is tablature itself.
    if (track == nullptr || track->IsTablature())
        return -1;
    CTrack* next = gScore->GetTrack (CurrentTrackIndex() + 1);
    return next != nullptr && next->IsTablature() ? CurrentTrackIndex() + 1 : -1;
}

// The main score's index of the current track and its twin.
CTrackInfoTask* CTrackInfoPanel::BeginTrackEdit (bool saveBars)
{
    std::vector<int> tracks;
    // Without saveBars the list stays empty and the task is filed with no track named in it.
    // Callers ask for the bars when their change reaches the notes or the layout, such as a new
    // style, clef or capo.
    if (saveBars)
    {
        const int main = CurrentMainTrackIndex();
        if (main >= 0)
            tracks.push_back (main);
        const int twin = TwinTrackIndex();
        // The task works on the main score, so a twin found in a part is translated to the main
        // score's numbering like the track itself.
        if (twin >= 0)
            tracks.push_back (gScore->IsPartScore() ? CScoreParts::GetPartTrack (*gScore, twin) : twin);
    }
    // Null means that nothing was filed, and callers must then leave the track unchanged.
    return CTrackInfoTask::File (tracks);
}

// ---------------------------------------------------------------------------
// Refresh

// Controls follow the track; nothing is notified.
void CTrackInfoPanel::UpdateFromTrack()
{
    if (gScore == nullptr)
        return;

    JoinColourListeners();
    // The setter puts the flag back at each way out, the early return below included. While it is
    // set, buttonClicked, labelTextChanged and comboBoxChanged return at once.
    const juce::ScopedValueSetter<bool> updating (m_bUpdating, true);
    const bool usable = ! gScore->IsEmpty();
    // This comes before the early return so that the children are also disabled when the score is
    // empty, and enabled again once it has content.
    for (auto* child : getChildren())
        child->setEnabled (usable);

    CTrack* track = CurrentTrack();
    if (! usable || track == nullptr)
    {
        // With nothing to show the page falls back to the first tab, and the controls keep their
        // last values.
        m_pTabs->setCurrentTabIndex (0);
        repaint();
        return;
    }

    UpdatePageTabs();
    UpdateSettings (*track);

    m_voicesField.SetValue (std::max (1, static_cast<int> (track->m_numVoices)));
    TTrackVoice& voice = track->m_voices[0];
    // The cast turns a negative index into a very large number, so one comparison catches both
    // ends: -1 and 1001 become 0, while 1000 stays. voice is a reference, so the track itself is
    // corrected before the index is used for the device name.
    if (static_cast<unsigned> (voice.libraryIndex) > static_cast<unsigned> (DAMAGED_LIBRARY_INDEX))
        voice.libraryIndex = 0;
    m_deviceButton.SetTexts (GetPortName (voice.deviceId, false), GetPortDeviceName (voice.deviceId, voice.libraryIndex));
    m_pluginButton.setEnabled (voice.deviceId >= PLUGIN_DEVICES);

    UpdateNameSection (*track);
    // After the voice count has been put in its field, because the table's height is taken from
    // there.
    LayoutPlaybackPage();
    repaint();
    m_colorSwatch.m_colour = CTrack::Ops::GetColor (*track);
    m_colorSwatch.repaint();
}

// The styles, the fields, the switches and the tablature page's switches.
void CTrackInfoPanel::UpdateSettings (CTrack& track)
{
    for (int s = 0; s < NUM_STYLES; ++s)
        m_styleRadios[static_cast<std::size_t> (s)].setToggleState (s == track.m_trackType, juce::dontSendNotification);
    m_pointSize.SetValue (track.m_staffSize);
    m_low.SetValue (track.GetRangeLow());
    m_high.SetValue (track.GetRangeHigh());
    // The two transpositions have different sources: the part's comes from the track, the playback
    // one from the pitch of its first voice.
    m_part.SetValue (track.m_transposeSteps);
    m_playTranspose.SetValue (track.m_voices[0].pitch);
    for (int k = 0; k < NUM_SHOW_SWITCHES; ++k)
        m_showSwitches[static_cast<std::size_t> (k)]->setToggleState (track.GetStaffFlag (k), juce::dontSendNotification);

    const int style = track.m_trackType;
    m_writtenClef.m_clef = track.GetClef();
    // Percussive and tablature tracks have no separate transposed clef on this page, so both boxes
    // show the same one.
    m_transposedClef.m_clef = style == STYLE_DRUM || style == STYLE_TAB ? track.GetClef() : track.m_transposeClef;
    // A normal staff can change both clefs and a percussive one only the written clef. Piano,
    // organ and tablature can change neither.
    m_writtenClef.setEnabled (style == STYLE_NORMAL || style == STYLE_DRUM);
    m_transposedClef.setEnabled (style == STYLE_NORMAL);
    m_writtenClef.repaint();
    m_transposedClef.repaint();
    m_stemPanel.repaint();
    m_staffBox.repaint();
    // The bits 0x04, 0x02 and SHOW_TUNING must match those buttonClicked writes for the same three
    // boxes.
    m_tabRhythms.setToggleState ((track.m_staffFlags2 & 0x04) != 0, juce::dontSendNotification);
    m_transparentTab.setToggleState ((track.m_staffFlags2 & 0x02) != 0, juce::dontSendNotification);
    m_showTuning.setToggleState ((track.m_staffFlags2 & CTrack::SHOW_TUNING) != 0, juce::dontSendNotification);
    const bool tab = track.IsTablature();
    // The spacing applies to tablature alone, so for other styles the field and its label are
    // hidden and the 0 is not seen.
    m_spacing.SetValue (tab ? track.m_tablatureSize : 0);
    m_spacing.setVisible (tab);
    m_spacingLabel.setVisible (tab);
}

// Names, switches; the name fields in the score's name fonts at 12.
void CTrackInfoPanel::UpdateNameSection (CTrack& track)
{
    // A field takes its font only when it differs, then repaints.
    auto showIn = [] (CEditBox& field, int slot) {
        // A copy of the score's font entry, so setting its size to 12 affects the edit field and
        // not the score.
        TFontInfo info = gScore->GetActiveFont (slot);
        info.m_size = NAME_FIELD_FONT_SIZE;
        const juce::Font font = MakeFont (info);
        if (field.getFont() != font)
        {
            field.setFont (font);
            field.repaint();
        }
    };
    showIn (m_nameEdit, TFontSet::TRACK_NUM);
    showIn (m_groupEdit, TFontSet::TRACK_NUM);
    showIn (m_abbrEdit, TFontSet::TRACK_ABBR);
    m_nameEdit.setText (CTrackNames::GetName (track, false), juce::dontSendNotification);
    m_abbrEdit.setText (CTrackNames::GetAbbr (track, false), juce::dontSendNotification);
    m_groupEdit.setText (CTrackNames::GetShortName (track, true), juce::dontSendNotification);
    m_showName.setToggleState ((track.m_flags & CTrack::SHOW_NAME) != 0, juce::dontSendNotification);
    m_showAbbr.setToggleState ((track.m_flags & CTrack::SHOW_ABBR) != 0, juce::dontSendNotification);
    m_nameBox.repaint();
}

// Tabs 3 and 4 made again for the style; the tuning page filled.
void CTrackInfoPanel::UpdatePageTabs()
{
    CTrack* track = CurrentTrack();
    if (track == nullptr)
        return;

    // Read before the tabs are removed, since taking away the shown tab changes the current index.
    const int current = m_pTabs->getCurrentTabIndex();
    while (m_pTabs->getNumTabs() > FOURTH_TAB)
        m_pTabs->removeTab (m_pTabs->getNumTabs() - 1);

    // A percussive track gets the drum map, a normal or tablature track the tuning page. Piano and
    // organ systems match neither branch and keep just the first three tabs.
    const int style = track->m_trackType;
    if (style == STYLE_DRUM)
    {
        m_pTabs->AddTab (TRANS ("Drum Map"), juce::Colour (TAB_COLOUR), &m_drumBox);
        m_pTabs->setTabBackgroundColour (FOURTH_TAB, juce::Colour (TAB_BACKGROUND).withAlpha (TAB_BACKGROUND_ALPHA));
    }
    else if (style == STYLE_NORMAL || style == STYLE_TAB)
    {
        // A 0 for the first string counts as not tuned yet. The default goes into the track
        // itself, before the preset search and the pitch fields read the tuning.
        if (track->m_tunings[0] == 0)
            track->SetDefaultTuning();
        const int preset = FindTuningPreset (*track);
        if (preset >= 0)
            m_presetList.setSelectedId (preset + 1, juce::dontSendNotification);
        m_numStrings.SetValue (track->GetNumStrings());
        m_capo.SetValue (track->m_capo);
        m_pTabs->AddTab (TRANS ("Tuning"), juce::Colour (TAB_COLOUR), &m_tuningBox);
        m_pTabs->setTabBackgroundColour (FOURTH_TAB, juce::Colour (TAB_BACKGROUND).withAlpha (TAB_BACKGROUND_ALPHA));
        for (int j = 0; j < 8; ++j)
        {
            const auto index = static_cast<std::size_t> (j);
            const bool shown = j < track->GetNumStrings();
            // Rows beyond the string count are hidden without being given a value, so m_tunings is
            // read only for strings in use.
            if (shown)
                m_stringPitches[index].SetValue (track->m_tunings[j]);
            m_stringPitches[index].setVisible (shown);
            m_stringLabels[index].setVisible (shown);
        }
        m_tabStaff.repaint();
    }

    // If the fourth tab was open and the new track has none, the old index 3 is no longer below
    // the count of 3 and the first tab is shown. Otherwise the same position stays open, even if
    // its page has changed from tuning to drum map.
    const int restored = current >= m_pTabs->getNumTabs() || current < 0 ? 0 : current;
    if (restored != m_pTabs->getCurrentTabIndex())
        m_pTabs->setCurrentTabIndex (restored);
}

// Without "Show Voices" the group ends 8 pixels below it; else the table
// shows the voices in use and the group ends 7 pixels below it.
void CTrackInfoPanel::LayoutPlaybackPage()
{
    int bottom = m_showVoices.getBottom() + 8;
    m_voicePort.setVisible (m_showVoices.getToggleState());
    if (m_showVoices.getToggleState())
    {
        // Clamped to 1 to 8, so the table has at least one row whatever the field holds.
        const int shown = std::clamp (m_voicesField.GetValue(), 1, 8);
        m_voicePanel.setSize (CVoicePanel::TableWidth(), shown * CVoicePanel::ROW_HEIGHT + CVoicePanel::HEADER_HEIGHT);
        // Resizing can move the scroll position, so it is kept and put back after the viewport has
        // its new height.
        const auto position = m_voicePort.getViewPosition();
        m_voicePort.setSize (m_voicePort.getWidth(), m_voicePanel.getHeight() + 12);
        m_voicePort.setViewPosition (position);
        bottom = m_voicePort.getBottom() + 7;
    }
    m_voicePanel.repaint();
    // The group's top stays 18 above the device button and only its height changes. With the
    // voices hidden, the check box ends at 86 and the bottom is 94; the button at 34 puts the top
    // at 16, which makes the height 78.
    m_outputGroup.setBounds (m_outputGroup.getX(), m_deviceButton.getY() - 18, m_outputGroup.getWidth(),
                             bottom - (m_deviceButton.getY() - 18));
}

// ---------------------------------------------------------------------------
// Handlers

// The command modifier of the press that started the click.
bool CTrackInfoPanel::CtrlAtPress (const juce::Button& button)
{
    // The click is reported on release, when the key may already be up, so the modifiers stored at
    // the press are used. A button that is not a CButton has no stored state and counts as pressed
    // without Ctrl. On macOS the command modifier is the Command key.
    if (auto* own = dynamic_cast<const CButton*> (&button))
        return juce::ModifierKeys (own->m_pressMods).isCommandDown();
    return false;
}

// Through the view's link.
void CTrackInfoPanel::RepaintScore()
{
    if (gCurrentScoreViews.repaintScoreView != nullptr)
        gCurrentScoreViews.repaintScoreView();
}

// Measures computed again, the view repainted.
void CTrackInfoPanel::RecalcAndRepaint()
{
    if (gScore != nullptr)
        gScore->RecalcBars();
    RepaintScore();
}

// By control.
void CTrackInfoPanel::buttonClicked (juce::Button* button)
{
    // Past this test the current track exists, and the helpers called below rely on that when they
    // dereference it.
    if (m_bUpdating || gScore == nullptr || gScore->IsEmpty() || CurrentTrack() == nullptr)
        return;

    if (button == &m_showName)
        return DisplaySwitchClicked (m_showName, CTrack::SHOW_NAME);
    if (button == &m_showAbbr)
        return DisplaySwitchClicked (m_showAbbr, CTrack::SHOW_ABBR);

    for (int s = 0; s < NUM_STYLES; ++s)
        if (button == &m_styleRadios[static_cast<std::size_t> (s)])
        {
            SetStaffStyle (s);
            RecalcAndRepaint();
            return;
        }

    // Comparing with the pointers in m_showSwitches lets the ten check boxes and the two
    // accidental boxes share one path, with k as the switch number for CTrack.
    for (int k = 0; k < NUM_SHOW_SWITCHES; ++k)
        if (button == m_showSwitches[static_cast<std::size_t> (k)])
        {
            // The button has already taken its new state when the click arrives, so the toggle
            // state is the value wanted.
            SetShowSwitch (k, button->getToggleState(), CtrlAtPress (*button));
            RecalcAndRepaint();
            return;
        }

    CTrack& track = *CurrentTrack();
    if (button == &m_writtenClef || button == &m_transposedClef)
        ClickClef (button == &m_writtenClef);
    else if (button == &m_nameFontButton)
        ChooseNameFont();
    else if (button == &m_tabFontButton)
        ChooseTablatureFont();
    else if (button == &m_showVoices)
        LayoutPlaybackPage();
    else if (button == &m_deviceButton)
    {
        ChooseTrackInstrument (CurrentTrackIndex(), -1, m_deviceButton.getScreenPosition());
        // The choice may have changed the device, so its name and the editor button are read from
        // the track again.
        UpdateFromTrack();
    }
    else if (button == &m_pluginButton)
        track.ShowInstrumentWindow();
    else if (button == &m_tabRhythms || button == &m_transparentTab || button == &m_showTuning)
    {
        const std::uint8_t bit = button == &m_tabRhythms ? 0x04 : (button == &m_transparentTab ? 0x02 : CTrack::SHOW_TUNING);
        if (button->getToggleState())
            track.m_staffFlags2 |= bit;
        else
            track.m_staffFlags2 &= static_cast<std::uint8_t> (~bit);
        // Unlike the voice table's switch above, these bits affect the drawn score, so the
        // measures are computed again before the repaint.
        RecalcAndRepaint();
    }
}

// One task; the bit on the current track or every track (and on a part's
// main-score tracks).
void CTrackInfoPanel::DisplaySwitchClicked (CCheckBox& box, std::uint8_t bit)
{
    if (BeginTrackEdit (false) == nullptr)
        return;
    const bool on = box.getToggleState();
    const bool all = CtrlAtPress (box);
    // The wanted state is captured once, so with Ctrl every track ends with the same value and is
    // not flipped from whatever it had.
    auto apply = [bit, on] (CTrack& track) {
        if (on)
            track.m_flags |= bit;
        else
            track.m_flags &= static_cast<std::uint8_t> (~bit);
    };
    for (int t = 0; t < gScore->GetNumTracks(); ++t)
    {
        if (! all && t != CurrentTrackIndex())
            continue;
        apply (*gScore->GetTrack (t));
        // Each track touched in the part has its counterpart in the main score changed as well.
        // With Ctrl on a part, main-score tracks that the part does not contain stay as they are.
        if (gScore->IsPartScore() && gMainScore != nullptr)
            if (CTrack* main = gMainScore->GetTrack (CScoreParts::GetPartTrack (*gScore, t)))
                apply (*main);
    }
    gScore->RespaceLines();
    RepaintScore();
}

// One task saving the bars of every affected track, then the switch.
void CTrackInfoPanel::SetShowSwitch (int k, bool on, bool allTracks)
{
    if (gScore == nullptr || CurrentTrack() == nullptr)
        return;

    CScore& score = *gScore;
    // Numbers of the shown score. They are translated to the main score's wherever that one is
    // meant: in the saved list and for the twin below.
    std::vector<int> tracks;
    for (int t = 0; t < score.GetNumTracks(); ++t)
        if (allTracks || t == CurrentTrackIndex())
            tracks.push_back (t);

    std::vector<int> saved;
    // Only the flat-beams switch rebuilds beams, so only then are the measures saved. Other
    // switches file a task with an empty list.
    if (k == FLAT_BEAMS_SWITCH)
        for (int t : tracks)
            saved.push_back (score.IsPartScore() ? CScoreParts::GetPartTrack (score, t) : t);
    // Filed before the first flag is set, so the task sees the tracks as they were, and a failure
    // leaves them untouched.
    if (CTrackInfoTask::File (saved) == nullptr)
        return;

    // On a part the main score's tracks take the switch too, and the part
    // is built again from them.
    CScore* main = score.IsPartScore() && gMainScore == score.GetMainScore() ? gMainScore : nullptr;
    for (int t : tracks)
    {
        score.GetTrack (t)->SetStaffFlag (k, on);
        // The flag is already set at this point, so the measures are beamed with the new setting.
        if (k == FLAT_BEAMS_SWITCH)
            RebeamTrack (score, t);
        const int twin = main != nullptr ? CScoreParts::GetPartTrack (score, t) : -1;
        if (CTrack* mainTrack = main != nullptr ? main->GetTrack (twin) : nullptr)
        {
            mainTrack->SetStaffFlag (k, on);
            if (k == FLAT_BEAMS_SWITCH)
                RebeamTrack (*main, twin);
        }
    }
    // This can replace the part score, so score must not be used below it; the loop fetches the
    // current track afresh to show the stored flags.
    ShowPartAgain();
    for (int k2 = 0; k2 < NUM_SHOW_SWITCHES; ++k2)
        m_showSwitches[static_cast<std::size_t> (k2)]->setToggleState (CurrentTrack()->GetStaffFlag (k2),
                                                                       juce::dontSendNotification);
}

// The five styles with their staves, clefs, lines and sizes. On a part the
// style is set on the main score's track, which "Edit Track" saved, and the
// part is built again from it.
void CTrackInfoPanel::SetStaffStyle (int style)
{
    CTrack* track = CurrentTrack();
    // The filing stands last in the condition, so a missing track or a style out of range returns
    // before an undo step is made.
    if (track == nullptr || style < 0 || style >= NUM_STYLES || BeginTrackEdit (true) == nullptr)
        return;

    const bool part = gScore->IsPartScore() && gMainScore == gScore->GetMainScore();
    CScore& score = part ? *gMainScore : *gScore;
    const int index = part ? CurrentMainTrackIndex() : CurrentTrackIndex();
    // From here on track is the one that takes the change: the main score's on a part, the shown
    // one otherwise.
    track = score.GetTrack (index);
    if (track == nullptr)
        return;
    // Both are read before anything is changed, since the branches below decide by the former
    // style and clef after parts of the track have been altered.
    const int old = track->m_trackType;
    const int oldClef = track->GetClef();

    for (int s = 0; s < NUM_STYLES; ++s)
        m_styleRadios[static_cast<std::size_t> (s)].setToggleState (s == style, juce::dontSendNotification);

    if (old == STYLE_TAB && style != STYLE_TAB)
        track->SetStaffSize (PLAIN_STAFF_SIZE, true);

    switch (style)
    {
        case STYLE_NORMAL:
        {
            // From a percussive or tablature staff the transposed clef starts as the written one.
            // Only clefs 0 to 2 are carried over to a normal staff: coming from drum clef 11, both
            // become 0 and the head codes are cleared, while a written clef 2 stays 2.
            int kept = (old == STYLE_DRUM || old == STYLE_TAB) ? oldClef : track->m_transposeClef;
            int written = oldClef;
            if (oldClef > 2)
            {
                track->ClearHeadCodes();
                kept = written = 0;
            }
            score.m_settings.leftEdge = true;
            RemoveUpperStaves (score, index, old);
            track->m_trackType = STYLE_NORMAL;
            track->SetStaffType (STYLE_NORMAL, true);
            track->SetClef (written, true);
            track->SetTransposeClef (kept);
            break;
        }
        case STYLE_PIANO:
            if (oldClef > 2)
                track->ClearHeadCodes();
            score.m_settings.leftEdge = true;
            // A piano system keeps the second staff of an organ track and loses only the third, so
            // RemoveUpperStaves would take too much here.
            if (old == STYLE_ORGAN)
                score.RemoveStaffItems (index, 2);
            track->m_trackType = STYLE_PIANO;
            track->SetStaffType (STYLE_PIANO, true);
            track->SetClef (0, true);
            track->SetTransposeClef (0);
            break;
        case STYLE_ORGAN:
            // No other style has more staves than an organ system, so there are none to remove.
            track->m_trackType = STYLE_ORGAN;
            track->SetStaffType (STYLE_ORGAN, true);
            track->SetClef (0, true);
            track->SetTransposeClef (0);
            break;
        case STYLE_DRUM:
        {
            RemoveUpperStaves (score, index, old);
            // A track that already has clef 12 keeps it; a track arriving with another clef gets
            // 11.
            const int clef = oldClef == DRUM_CLEF || oldClef == DRUM_CLEF_2 ? oldClef : DRUM_CLEF;
            track->m_trackType = STYLE_DRUM;
            track->SetStaffType (STYLE_DRUM, true);
            track->SetClef (clef, true);
            track->SetTransposeClef (clef);
            break;
        }
        default:
            // The range test at the top leaves STYLE_TAB as the one value that reaches the
            // default.
            RemoveUpperStaves (score, index, old);
            track->m_trackType = STYLE_TAB;
            track->SetStaffType (STYLE_TAB, true);
            track->SetClef (TAB_CLEF, true);
            track->SetTransposeClef (TAB_CLEF);
            break;
    }

    track->SetupStaffForClef();
    constexpr std::uint8_t metersAndRests = 0x04 | 0x20;
    if (style != STYLE_TAB)
    {
        // Every style but tablature gets five lines and both flag bits, also when the same style
        // is picked again. Tablature gets six lines and has those bits cleared.
        track->SetLineMap (FIVE_LINES, true);
        track->m_staffFlags |= metersAndRests;
    }
    else
    {
        if (track->m_tunings[0] == 0)
            track->SetDefaultTuning();
        track->SetLineMap (SIX_LINES, true);
        track->m_staffFlags &= static_cast<std::uint8_t> (~metersAndRests);
        // A track that becomes tablature starts with the default tuning and spacing 30, whatever
        // it had before. One that was tablature already keeps its tuning and spacing, unless its
        // first string was 0 and was filled above.
        if (old != STYLE_TAB)
        {
            track->SetDefaultTuning();
            track->m_tablatureSize = NEW_TAB_SIZE;
        }
    }

    // The score that took the change is laid out first, then the part is built from it, and only
    // then are the controls read from the track that is current afterwards.
    score.UpdateLayout();
    ShowPartAgain();
    UpdateFromTrack();
}

// The chooser at the box's centre; a different clef as one step.
void CTrackInfoPanel::ClickClef (bool written)
{
    CTrack* track = CurrentTrack();
    if (track == nullptr)
        return;
    const int style = track->m_trackType;
    // The chooser starts from the clef the box shows, which for percussive and tablature tracks is
    // the written one in either box.
    int clef = written || style == STYLE_DRUM || style == STYLE_TAB ? track->GetClef() : track->m_transposeClef;
    const int old = clef;
    CClefBox& box = written ? m_writtenClef : m_transposedClef;
    // A cancelled dialog or the same clef returns here, before anything is filed.
    if (! RunChooseClefDlg (box.getScreenBounds().getCentre(), clef, style != STYLE_DRUM) || clef == old)
        return;
    const bool drumClef = clef == DRUM_CLEF || clef == DRUM_CLEF_2;
    if (written && ((clef == TAB_CLEF && style != STYLE_TAB) || (drumClef && style != STYLE_DRUM)))
    {
        // The style changes with the radios' steps, then the chosen clef.
        // On a part the style went to the main score's track and the part
        // was built again: the clef follows it there.
        SetStaffStyle (clef == TAB_CLEF ? STYLE_TAB : STYLE_DRUM);
        CTrack* main = MainTwin();
        CTrack* styled = main != nullptr ? main : CurrentTrack();
        // SetStaffStyle has already set 13 for tablature or, for a track new to percussion, 11.
        // Only a choice of 12 still differs and is set here, under the undo step that
        // SetStaffStyle filed.
        if (styled != nullptr && styled->GetClef() != clef)
        {
            styled->SetClef (clef, true);
            styled->SetTransposeClef (clef);
            if (main != nullptr)
                ShowPartAgain();
            UpdateFromTrack();
        }
        RecalcAndRepaint();
        return;
    }
    if (BeginTrackEdit (true) == nullptr)
        return;
    // Takes the shown score's track number; the task before it was filed under the main score's.
    SetTrackClef (CurrentTrackIndex(), clef, written);
    UpdateFromTrack();
    RecalcAndRepaint();
}

// The active set's track-name slot of gScore (and of the main score).
void CTrackInfoPanel::ChooseNameFont()
{
    // The dialog works on a copy, so cancelling it leaves the scores as they were. The undo step
    // is filed after the choice for the same reason: a cancelled dialog leaves no empty step.
    TFontInfo font = gScore->GetActiveFont (TFontSet::TRACK_NUM);
    m_nameFontButton.setToggleState (false, juce::dontSendNotification);
    if (! ChooseFont (TRANS ("Track Name"), font) || BeginTrackEdit (false) == nullptr)
        return;
    for (CScore* score : { gScore, gScore->IsPartScore() ? gMainScore : nullptr })
        if (score != nullptr)
        {
            // The set number is clamped so that an unusual m_fontType still picks an existing font
            // set. Each score uses its own active set, which need not be the same one in the part
            // and the main score.
            score->m_fontSets[std::clamp<int> (score->m_fontType, 0, CScore::NUM_FONT_SETS - 1)].m_fonts[TFontSet::TRACK_NUM] = font;
            score->RespaceLines();
        }
    UpdateFromTrack();
    RepaintScore();
}

// The track's own font once chosen.
void CTrackInfoPanel::ChooseTablatureFont()
{
    CTrack& track = *CurrentTrack();
    // A size of 0 means that the track has no tablature font of its own, and the dialog then
    // starts from the score's.
    TFontInfo font = track.m_tabFont.m_size != 0 ? track.m_tabFont : gScore->GetActiveFont (TFontSet::TABLATURE);
    if (! ChooseFont (TRANS ("Tablature"), font))
        return;
    track.m_tabFont = font;
    if (CTrack* main = MainTwin())
        main->m_tabFont = font;
    RepaintScore();
}

// Voice and option under the press.
void CTrackInfoPanel::ClickStemPanel (juce::Point<int> at)
{
    const auto [voice, option] = CStemPanel::HitTest (at);
    CTrack* track = CurrentTrack();
    // A press beside the options gives a negative voice and ends here before a step is filed.
    if (voice < 0 || track == nullptr || BeginTrackEdit (false) == nullptr)
        return;
    track->SetStemDir (voice, option);
    if (CTrack* main = MainTwin())
    {
        main->SetStemDir (voice, option);
        // After this the shown track may be a new object; the stem panel is only repainted and
        // track is not used again.
        ShowPartAgain();
    }
    m_stemPanel.repaint();
    RepaintScore();
}

// By field.
void CTrackInfoPanel::labelTextChanged (juce::Label* label)
{
    if (m_bUpdating || label == nullptr || gScore == nullptr || gScore->IsEmpty() || CurrentTrack() == nullptr)
        return;

    if (label == &m_nameEdit || label == &m_abbrEdit || label == &m_groupEdit)
        NameChanged (*label);
    else if (label == &m_pointSize || label == &m_low || label == &m_high || label == &m_part
             || label == &m_playTranspose)
        SettingsFieldChanged (*label);
    else if (label == &m_voicesField)
    {
        if (BeginTrackEdit (false) == nullptr)
            return;
        // The same count goes to the shown track, its tablature twin and the main score's track,
        // then back into the field, so the field and the table below it agree with what was
        // stored.
        const int count = std::clamp (m_voicesField.GetValue(), 1, 8);
        CurrentTrack()->SetNumVoices (count);
        if (const int twin = TwinTrackIndex(); twin >= 0)
            gScore->GetTrack (twin)->SetNumVoices (count);
        if (gScore->IsPartScore() && gMainScore != nullptr)
            if (CTrack* main = gMainScore->GetTrack (CurrentMainTrackIndex()))
                main->SetNumVoices (count);
        m_voicesField.SetValue (count);
        LayoutPlaybackPage();
    }
    else
        TuningFieldChanged (*label);
}

// A task, then the track operation.
void CTrackInfoPanel::NameChanged (juce::Label& field)
{
    const juce::String text = field.getText();
    if (BeginTrackEdit (false) == nullptr)
        return;
    // The two calls count differently: the short name goes by the shown score's track number, the
    // name and the abbreviation by the main score's.
    if (&field == &m_groupEdit)
        SetTrackShortName (CurrentTrackIndex(), text);
    else
        SetTrackNameText (CurrentMainTrackIndex(), text, &field == &m_nameEdit);
    RepaintScore();
}

// Point size (nothing when unchanged), range and transposition.
void CTrackInfoPanel::SettingsFieldChanged (juce::Label& field)
{
    CTrack& track = *CurrentTrack();
    const int track_ = CurrentTrackIndex();

    if (&field == &m_pointSize)
    {
        const int value = std::clamp (m_pointSize.GetValue(), 6, 64);
        // Committing the size the track already has files no step. The comparison uses the clamped
        // value, so 70 entered on a track of size 64 counts as unchanged.
        if (value == track.m_staffSize || BeginTrackEdit (true) == nullptr)
            return;
        // Ctrl as it was at the press on the field, not at the commit.
        const bool all = juce::ModifierKeys (m_pointSize.m_pressMods).isCommandDown();
        CScore& main = *MainScore();
        // The loop runs over the main score's tracks, so with Ctrl even those the shown part does
        // not contain take the size.
        for (int t = 0; t < main.GetNumTracks(); ++t)
            if (all || t == CurrentMainTrackIndex())
                main.GetTrack (t)->SetStaffSize (value, true);
        // On a part the shown track is a separate object and needs the size as well, because this
        // path does not build the part again.
        if (gScore != &main)
            track.SetStaffSize (value, true);
        for (int l = 0; l < gScore->GetNumLines(); ++l)
            if (CLine* line = gScore->GetLine (l))
                line->SetStaffDistances (-1);
        // After the lines have had their staff distances reset, so that the pages are divided with
        // the new heights.
        gScore->Paginate (true, false, nullptr);
        RepaintScore();
        return;
    }

    if (BeginTrackEdit (false) == nullptr)
        return;
    // The cast holds because labelTextChanged passes this method only the five numeric fields of
    // the settings page. A field of another type must not be sent here.
    auto& numeric = static_cast<CNumeric&> (field);
    const int value = numeric.GetValue();
    if (&field == &m_low)
        SetTrackRangeLow (track_, value);
    else if (&field == &m_high)
        SetTrackRangeHigh (track_, value);
    else if (&field == &m_part)
        SetTrackTranspose (track_, std::clamp (value, -36, 36));
    else
        SetTrackPitch (track_, std::clamp (value, -36, 36));
    RepaintScore();
}

// Shown and main score alike.
std::vector<CTrack*> CTrackInfoPanel::TuningTracks()
{
    // The result holds one to four tracks: the shown one, its tablature twin, and on a part the
    // counterparts of both in the main score. The pointers into the part are good only until
    // ShowPartAgain.
    std::vector<CTrack*> tracks;
    CTrack* track = CurrentTrack();
    if (track == nullptr)
        return tracks;
    const int twin = TwinTrackIndex();
    tracks.push_back (track);
    if (CTrack* twinTrack = twin >= 0 ? gScore->GetTrack (twin) : nullptr)
        tracks.push_back (twinTrack);
    if (gScore->IsPartScore() && gMainScore == gScore->GetMainScore())
    {
        if (CTrack* main = gMainScore->GetTrack (CurrentMainTrackIndex()))
            tracks.push_back (main);
        if (CTrack* mainTwin = twin >= 0 ? gMainScore->GetTrack (CScoreParts::GetPartTrack (*gScore, twin)) : nullptr)
            tracks.push_back (mainTwin);
    }
    return tracks;
}

// Through the part's track list.
CTrack* CTrackInfoPanel::MainTwin()
{
    // Twin here means the same track in the main score, not the tablature neighbour that
    // TwinTrackIndex finds. It is null when the score itself is shown, so callers can use it as
    // the test for a part.
    if (gScore == nullptr || ! gScore->IsPartScore() || gMainScore != gScore->GetMainScore() || CurrentTrack() == nullptr)
        return nullptr;
    return gMainScore->GetTrack (CurrentMainTrackIndex());
}

// The main score's current part, while one is shown; the new part score
// is made current at its first track, so the track the page showed is made
// current again.
void CTrackInfoPanel::ShowPartAgain()
{
    // Does nothing when no part is shown, so callers can use it after a change without asking
    // first.
    if (gScore == nullptr || ! gScore->IsPartScore())
        return;
    const int track = CurrentTrackIndex();
    // The main score is taken from the part before the call, since the part that gScore points to
    // may be gone afterwards.
    CScore& main = *gScore->GetMainScore();
    main.ShowPart (main.m_curPart, false);
    // gScore is tested afresh because it may now be another score, and the remembered track is
    // made current only if the new part still has it.
    if (gScore != nullptr && gScore->IsPartScore() && track >= 0 && track < gScore->GetNumTracks())
        gScore->SetCurPosition (track, -1, -1, -1);
}

// Strings, capo (checked first), spacing and the string pitches; the lowest
// fret has nothing behind it and files nothing. On a part the main score's
// tracks take the change as well and the part is built again from them, so
// that the step filed on the main score's list holds it.
void CTrackInfoPanel::TuningFieldChanged (juce::Label& field)
{
    CTrack& track = *CurrentTrack();

    if (&field == &m_numStrings)
    {
        if (BeginTrackEdit (false) == nullptr)
            return;
        const int count = std::clamp (m_numStrings.GetValue(), 1, 8);
        // The loop is finished before the part is built again, since the list holds tracks of the
        // part that is about to be replaced.
        for (CTrack* each : TuningTracks())
            each->SetNumStrings (count);
        ShowPartAgain();
        UpdatePageTabs();
        RepaintScore();
    }
    else if (&field == &m_capo)
    {
        const int capo = std::clamp (m_capo.GetValue(), 0, 20);
        // The capo is checked before the filing, so a refused one leaves no undo step. It needs a
        // tablature track and the track's own consent for that fret.
        if (! track.IsTablature() || ! track.CanSetCapo (capo))
        {
            if (gAlertLinks.playSound)
                gAlertLinks.playSound();
            // The field goes back to the track's capo; the flag keeps that correction from being
            // handled as another edit.
            const juce::ScopedValueSetter<bool> updating (m_bUpdating, true);
            m_capo.SetValue (track.m_capo);
            return;
        }
        if (BeginTrackEdit (true) == nullptr)
            return;
        for (CTrack* each : TuningTracks())
            each->SetCapo (capo, true);
        ShowPartAgain();
        UpdatePageTabs();
        RepaintScore();
    }
    else if (&field == &m_spacing)
    {
        if (BeginTrackEdit (true) == nullptr)
            return;
        // The current track alone, here and in the main score.
        const int spacing = std::clamp (m_spacing.GetValue(), 6, 64);
        track.m_tablatureSize = spacing;
        if (gScore->IsPartScore())
            if (CTrack* main = gMainScore->GetTrack (CurrentMainTrackIndex()))
                main->m_tablatureSize = spacing;
        gScore->UpdateLayout();
        ShowPartAgain();
        RepaintScore();
    }
    else
    {
        // Only fields of strings the track has are matched. The lowest-fret field matches none, so
        // the loop runs out and nothing is filed.
        for (int j = 0; j < track.GetNumStrings(); ++j)
            if (&field == &m_stringPitches[static_cast<std::size_t> (j)])
            {
                if (BeginTrackEdit (true) == nullptr)
                    return;
                const int pitch = std::clamp (m_stringPitches[static_cast<std::size_t> (j)].GetValue(), 0, 127);
                for (CTrack* each : TuningTracks())
                    each->m_tunings[j] = static_cast<std::uint8_t> (pitch);
                ShowPartAgain();
                // Leaving here also keeps the loop condition from asking track for its strings,
                // since on a part that track may just have been replaced.
                return;
            }
    }
}

// A preset sets the strings and their pitches on the current track only
// (on a part on its twin in the main score too, the part built again).
void CTrackInfoPanel::comboBoxChanged (juce::ComboBox* box)
{
    if (m_bUpdating || box != &m_presetList || gScore == nullptr || gScore->IsEmpty() || CurrentTrack() == nullptr)
        return;

    // Takes the focus from a field that is still being typed in before the preset is read and
    // applied.
    if (auto* focused = juce::Component::getCurrentlyFocusedComponent())
        focused->giveAwayKeyboardFocus();
    const int preset = m_presetList.getSelectedItemIndex();
    // No selection gives -1, and nothing is filed for it.
    if (preset < 0 || BeginTrackEdit (false) == nullptr)
        return;

    const int strings = GetTuningStrings (preset);
    std::uint8_t pitches[8] = {};
    // A choice beyond the known tunings sets the number of strings but leaves the pitches alone.
    const bool pitched = preset < GetTuningCount();
    if (pitched)
        GetTuningPitches (pitches, preset);
    CTrack* mainTwin = gScore->IsPartScore() ? gMainScore->GetTrack (CurrentMainTrackIndex()) : nullptr;
    for (CTrack* track : { CurrentTrack(), mainTwin })
        if (track != nullptr)
        {
            track->SetNumStrings (strings);
            // The test against 8 keeps the index inside pitches, whatever number of strings the
            // preset reports.
            for (int j = 0; pitched && j < strings && j < 8; ++j)
                track->m_tunings[j] = pitches[j];
        }
    ShowPartAgain();
    {
        // Refilling the tuning page selects the preset and sets the fields; the flag keeps those
        // changes from coming back to the handlers as edits.
        const juce::ScopedValueSetter<bool> updating (m_bUpdating, true);
        UpdatePageTabs();
    }
    LayoutPlaybackPage();
    RepaintScore();
}

// The swatch's colour, at once.
void CTrackInfoPanel::handleCommandMessage (int commandId)
{
    if (commandId != CPickColor::COLOUR_CHANGED_COMMAND)
        return;
    if (CTrack* track = CurrentTrack())
    {
        CTrack::Ops::SetColor (*track, m_colorSwatch.m_colour);
        // The main score's track takes the same colour, so a part built again later has it too.
        if (CTrack* main = MainTwin())
            CTrack::Ops::SetColor (*main, m_colorSwatch.m_colour);
        RepaintScore();
        if (gDocumentLinks.repaintMainView)
            gDocumentLinks.repaintMainView();
    }
}

// -1 cancelled, 0 no picture, n picture n - 1; stored at once.
void CTrackInfoPanel::ChoosePicture (juce::Point<int> screenPoint)
{
    CTrack* track = CurrentTrack();
    if (track == nullptr || gScore->IsEmpty())
        return;
    const bool shown = (track->m_viewFlags & CTrack::SHOW_IMAGE) != 0;
    // A track whose picture is switched off is offered to the chooser as -1, although m_imageIndex
    // may still hold an earlier picture.
    const int result = ChooseTrackImage (shown ? track->m_imageIndex : -1, screenPoint);
    if (result < 0)
        return;
    for (CTrack* each : { track, MainTwin() })
    {
        if (each == nullptr)
            continue;
        if (result != 0)
        {
            each->m_viewFlags |= CTrack::SHOW_IMAGE;
            // Result 0 means no picture, so picture numbers are one higher than the index: result
            // 1 stores index 0. Choosing no picture clears only the flag and leaves the index as
            // it was.
            each->m_imageIndex = result - 1;
        }
        else
            each->m_viewFlags &= static_cast<std::uint8_t> (~CTrack::SHOW_IMAGE);
    }
    UpdateFromTrack();
    if (gDocumentLinks.repaintMainView)
        gDocumentLinks.repaintMainView();
}

// "Hide Panel", "Next Track" below the last, "Previous Track" above the first.
juce::PopupMenu CTrackInfoPanel::MakeContextMenu() const
{
    juce::PopupMenu menu;
    // Without a score this is -1 and the count 0, which disables both track items. With three
    // tracks, next is open for tracks 0 and 1 and previous for 1 and 2.
    const int track = CurrentTrackIndex();
    const int count = gScore != nullptr ? gScore->GetNumTracks() : 0;
    menu.addItem (MENU_HIDE_PANEL, TRANS ("Hide Panel"));
    menu.addItem (MENU_NEXT_TRACK, TRANS ("Next Track"), track >= 0 && track < count - 1);
    menu.addItem (MENU_PREVIOUS_TRACK, TRANS ("Previous Track"), track > 0 && track < count);
    return menu;
}

// The right button's menu; Ctrl alone the user presets.
void CTrackInfoPanel::mouseDown (const juce::MouseEvent& event)
{
    // JUCE on macOS also counts Ctrl with the left button as a menu click; the second condition
    // keeps that press from opening this menu. The presets open with the command modifier, and
    // only when a whole score and not a part is shown.
    if (event.mods.isPopupMenu() && ! (event.mods.isCtrlDown() && event.mods.isLeftButtonDown()))
        DoMenuItem (RunToolMenu (MakeContextMenu()));
    else if (event.mods.isCommandDown() && CurrentTrack() != nullptr && ! gScore->IsPartScore())
        CTrackPresets::ShowUserPresetMenu();
}

// Hide, or the cursor to the neighbouring track (staff and measure kept).
void CTrackInfoPanel::DoMenuItem (int item)
{
    if (item == MENU_HIDE_PANEL)
    {
        // The shell's button works as a switch, so it is clicked only while the panel is showing.
        if (isShowing() && gInfoPanelShellLinks.clickPanelButton)
            gInfoPanelShellLinks.clickPanelButton();
        return;
    }
    if (gScore == nullptr || (item != MENU_NEXT_TRACK && item != MENU_PREVIOUS_TRACK))
        return;
    const int track = CurrentTrackIndex() + (item == MENU_NEXT_TRACK ? 1 : -1);
    // The new number is checked again here, so the method holds its range even if it is called
    // without the menu.
    if (track < 0 || track >= gScore->GetNumTracks())
        return;
    MoveCursor (false, track, -1, -1);
    UpdateFromTrack();
}

// ---------------------------------------------------------------------------
// The drum map

// The first entry of the pitch; the staff scrolled to it.
void CTrackInfoPanel::SelectDrumPart (int pitch)
{
    CTrack* track = CurrentTrack();
    if (track == nullptr)
        return;
    for (int i = 0; i < CTrack::NUM_DRUM_PARTS; ++i)
        if (track->m_drumMap[i].pitch == pitch)
        {
            // m_curDrumPart is an index into the drum map, not a pitch; the panel, the menus and
            // MoveDrumEntry all work on that entry. If no entry has the pitch, the selection stays
            // as it was.
            m_curDrumPart = i;
            m_drumPanel.repaint();
            m_drumStaff.repaint();
            // Centres the entry: at a view width of 260 the view starts 130 pixels before it.
            // Entries near the left end would give a negative start and are held at 0.
            m_drumView.setViewPosition (std::max (0, i * CDrumStaff::STEP - m_drumView.getWidth() / 2), 0);
            return;
        }
}

// An entry of the map; presses beside the entries keep the picked one.
void CTrackInfoPanel::PickDrumEntry (int entry)
{
    if (entry >= 0 && entry < CTrack::NUM_DRUM_PARTS)
        m_curDrumPart = entry;
    m_drumPanel.repaint();
    m_drumStaff.repaint();
}

// On the main score's track and on a shown part's.
void CTrackInfoPanel::MoveDrumEntry (int position, bool fileStep)
{
    CTrack* track = CurrentTrack();
    if (track == nullptr || gScore->IsEmpty())
        return;
    // With fileStep false the entry moves without a step of its own, so several moves can share
    // the step filed by the first.
    if (fileStep && BeginTrackEdit (true) == nullptr)
        return;
    // Both tracks are changed directly and the part is not built again, so the track pointer stays
    // good for the call after this.
    if (MainScore() != nullptr && MainScore() != gScore)
        if (CTrack* main = MainScore()->GetTrack (CurrentMainTrackIndex()))
            main->SetDrumStaffPos (m_curDrumPart, position);
    track->SetDrumStaffPos (m_curDrumPart, position);
    m_drumStaff.repaint();
    RepaintScore();
}

// Voice cells at once; the boxes' menus after the press.
void CTrackInfoPanel::DrumPanelPressed (juce::Point<int> at)
{
    CTrack* track = CurrentTrack();
    if (track == nullptr || gScore->IsEmpty())
        return;
    for (int k = 0; k < 8; ++k)
        if (CDrumPanel::VoiceCell (k).contains (at))
        {
            // The change goes to the main score's track alone, and ShowPartAgain brings it into a
            // shown part. If no part is shown, both are the same track and one change is enough.
            if (CTrack* main = MainScore()->GetTrack (CurrentMainTrackIndex()))
                main->ChangeDrumVoice (m_curDrumPart, k);
            ShowPartAgain();
            m_drumPanel.repaint();
            RepaintScore();
            return;
        }
    const int kind = CDrumPanel::PitchBox().contains (at) ? PITCH_MENU : (CDrumPanel::HeadBox().contains (at) ? HEAD_MENU : -1);
    if (kind < 0)
        return;
    juce::PopupMenu menu = MakeDrumMenu (kind);
    // The menu runs after this press has been handled, and the page may be deleted by then. The
    // safe pointer turns null in that case, which DrumMenuChosen tests; the menu itself is copied
    // into the callback.
    juce::Component::SafePointer<CTrackInfoPanel> page (this);
    juce::MessageManager::callAsync ([menu, page, kind] { DrumMenuChosen (RunToolMenu (menu), page, kind); });
}

// 128 pitches (5 columns) or 18 head shapes (2 columns), the current ticked.
juce::PopupMenu CTrackInfoPanel::MakeDrumMenu (int kind)
{
    juce::PopupMenu menu;
    CTrack* track = CurrentTrack();
    if (track == nullptr)
        return menu;
    const TDrumPart& entry = track->m_drumMap[m_curDrumPart];
    if (kind == PITCH_MENU)
    {
        // Ids are the pitch plus one, because 0 is what a dismissed menu returns. With 128 items
        // the square root is cut to 11, and half of that gives the 5 columns.
        for (int p = 0; p < 128; ++p)
        {
            juce::String text = GetPitchName (p, 0, 0, 0);
            const juce::String sound = CTrackNames::GetDrumSoundName (*track, p);
            if (sound.isNotEmpty())
                text << " - " << sound;
            menu.addItem (p + 1, text, true, p == entry.pitch);
        }
        // At most half the square root of the item count: five columns.
        BreakIntoColumns (menu, static_cast<int> (std::sqrt (static_cast<double> (menu.getNumItems()))) / 2);
        return menu;
    }
    // Ids are the shape plus one, as for the pitches. Each item shows two glyphs of the shape, one
    // for each value of GetHeadShapeGlyph's second argument.
    for (int shape = 0; shape < NUM_HEAD_SHAPES; ++shape)
        menu.addItem (shape + 1, juce::String::charToString (GetHeadShapeGlyph (shape, false))
                                     + juce::String::charToString (GetHeadShapeGlyph (shape, true)),
                      true, shape == entry.head);
    BreakIntoColumns (menu, 2);
    menu.setLookAndFeel (&m_drumLF);
    return menu;
}

// A chosen pitch swaps with the entry that has it, a chosen head is set on
// the entry's notes; the whole track is saved first.
void CTrackInfoPanel::DrumMenuChosen (int result, juce::Component::SafePointer<CTrackInfoPanel> page, int kind)
{
    // A result of 0 is a dismissed menu. The page is tested before it is used, since the method is
    // static and may run after the page has gone.
    if (result <= 0 || page == nullptr || page->CurrentTrack() == nullptr || MainScore() == nullptr)
        return;
    CTrack* track = MainScore()->GetTrack (CurrentMainTrackIndex());
    if (track == nullptr)
        return;
    const int picked = page->m_curDrumPart;

    if (kind == PITCH_MENU)
    {
        const int pitch = result - 1;
        TDrumPart entry = track->m_drumMap[picked];
        // Choosing the pitch the entry already has ends here and files nothing.
        if (entry.pitch == pitch || BeginTrackEdit (true) == nullptr)
            return;
        // Swapping keeps a pitch from standing in two entries. If the picked entry has 36 and the
        // choice is 38, the entry that had 38 takes 36 and the picked one gets 38.
        for (int other = 0; other < CTrack::NUM_DRUM_PARTS; ++other)
            if (other != picked && track->m_drumMap[other].pitch == pitch)
            {
                TDrumPart swapped = track->m_drumMap[other];
                swapped.pitch = entry.pitch;
                track->SetDrumPart (other, swapped);
                break;
            }
        // Only now, since the loop above still needs the old pitch to hand to the other entry.
        entry.pitch = static_cast<std::int16_t> (pitch);
        track->SetDrumPart (picked, entry);
        // Once, after both entries are in place, so that the notes are set from the finished map.
        track->RenotateTrack();
    }
    else
    {
        if (BeginTrackEdit (true) == nullptr)
            return;
        track->SetDrumHead (picked, result - 1);
    }

    // track belongs to the main score, so the change reaches a shown part only through this
    // rebuild.
    ShowPartAgain();
    page->m_drumPanel.repaint();
    page->m_drumStaff.repaint();
    RepaintScore();
}
