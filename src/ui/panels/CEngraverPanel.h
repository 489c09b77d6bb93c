#pragma once

#include "prefs/TEngraverSettings.h"
#include "prefs/TNoteSpacing.h"
#include "ui/controls/CCheckBox.h"
#include "ui/controls/CComboBox.h"
#include "ui/controls/CGroupBox.h"
#include "ui/controls/CImageBtn.h"
#include "ui/controls/CLabel.h"
#include "ui/controls/CNumeric.h"
#include "ui/controls/CRadioBtn.h"
#include "ui/controls/CSectionPane.h"
#include "ui/controls/CTabbedComponent.h"
#include "ui/panels/CChildPanel.h"

#include <array>
#include <cstdint>

// The "Engraver" page of the layout panel: the current score's engraver
// settings and note spacing on the pages "Score", "Notes" and "Symbols",
// with a load and a save button for style files. The panel works on copies
// of the two records, taken from the shown score, or from its entry in the
// parts list for a part score, at each refresh.
//
// Every edit is applied at once. On a main score it is one undo step (an
// engraver task, or for the cue sizes a plain task that saves the
// track-bars it changes); on a part score the part's entry takes the whole
// of both copies, under a part task filed first, and the part is shown
// again. The preset slider ("Tight" to "Loose") fills the note spacing
// from the chosen spacing kind at the factor 0.70 + 0.05 x position; one
// drag is one undo step. The one panel publishes itself in gEngraverPanel.
class CEngraverPanel : public CChildPanel, public juce::Slider::Listener
{
public:
    // The numeric fields of the three pages other than the 24 note-value
    // fields, in this order.
    enum EField
    {
        F_STAFF_SPACE, F_SYSTEM_SPACE, F_GROUP_SPACE, F_EMPTY_BAR, F_SYSTEMS_PER_PAGE, F_BARS_PER_SYSTEM,
        F_BAR_TO_CLEF, F_BAR_TO_OTHER, F_CLEF_TO_NOTE, F_CLEF_TO_OTHER, F_KEY_TO_NOTE, F_KEY_TO_OTHER,
        F_METER_TO_OTHER, F_ACC_TO_NOTE, F_END_OF_BAR, F_BRACKET_TO_NAME,
        F_BAR_LINES, F_BEAM_LINES, F_STAFF_LINES, F_STEM_LINES, F_LEGER_LINES,
        F_GRACE_AROUND, F_GRACE_AFTER, F_CUE_NOTE, F_CUE_TEXT,
        F_HAIRPIN, F_SLUR_Y, F_SLUR_X, F_SLUR_STEM_Y, F_SLUR_STEM_X, F_SLUR_THICKNESS,
        F_TIE_Y, F_TIE_X, F_TIE_THICKNESS, F_TUPLET_THICKNESS,
        NUM_FIELDS
    };
    static constexpr int SCORE_PAGE = 0;
    static constexpr int NOTES_PAGE = 1;
    static constexpr int SYMBOLS_PAGE = 2;
    static constexpr int NUM_GROUPS = 11;
    static constexpr int PRESET_POSITIONS = 13;
    static constexpr int DEFAULT_PRESET = 6;
    // The picture strip of the load (cell 1) and save (cell 2) buttons.
    static constexpr int TOOLBAR_CELLS = 10;

    CEngraverPanel();
    ~CEngraverPanel() override;

    // The working copies taken from the current score (a part score: its
    // parts-list entry) and shown. Nothing without a current score or for a
    // part whose entry is missing.
    void UpdateFromScore();
    // Every working value into its control, no listener told; the slider
    // and the spacing kind keep the last gesture's state.
    void ShowSettings();

    void labelTextChanged (juce::Label* label) override;
    void buttonClicked (juce::Button* button) override;
    void comboBoxChanged (juce::ComboBox* box) override;
    void sliderValueChanged (juce::Slider* slider) override;
    void sliderDragStarted (juce::Slider* slider) override;
    void sliderDragEnded (juce::Slider* slider) override;

    // The cue notes and cue texts of the shown score follow the new
    // percentages, and the settings take them.
    void ApplyCueSizes (int notePct, int textPct);
    // A note-spacing step for the slider's present position and the spacing
    // kind now chosen.
    void ReapplySpacingPreset();

    // The spacing kind of the radio button that is on: 0 "Normal",
    // 1 "Fibonacci", 2 "Proportional".
    int GetSpacingKind() const;

    // The preset factor of a slider position.
    static float PresetFactor (int position) { return 0.70f + 0.05f * static_cast<float> (position); }

    TEngraverSettings m_engraver;   // working copy, the factory defaults until the first refresh
    TNoteSpacing m_noteSpacing;     // working copy, shown only after the first refresh
    bool m_bSpacingShown = false;

    CTabbedComponent m_tabs { false };
    std::array<CSectionPane, 3> m_pages;
    std::array<CGroupBox, NUM_GROUPS> m_groups;
    std::array<CNumeric, NUM_FIELDS> m_fields;
    std::array<CLabel, NUM_FIELDS> m_labels;
    std::array<std::array<CNumeric, 3>, TNoteSpacing::NUM_CLASSES> m_noteFields;
    std::array<CLabel, TNoteSpacing::NUM_CLASSES> m_noteLabels;
    std::array<CLabel, 3> m_columnLabels;
    CLabel m_tightLabel, m_looseLabel, m_placementLabel;
    juce::Slider m_presetSlider;
    std::array<CRadioBtn, 3> m_kindRadios;
    CComboBox m_placementBox;
    CCheckBox m_outsideStaff;
    CImageBtn m_loadBtn, m_saveBtn;

    bool m_bSliderMoved = false;
    int m_dragStartValue = DEFAULT_PRESET;
    // A part task filed at the drag start of a part score's slider gesture.
    bool m_bPartGesture = false;

private:
    // The edit of a field into the working copies, then applied.
    void FieldEdited (int field);
    // The whole of both copies into the part's entry, under a part task,
    // and the part shown again; false when the shown score is no part or
    // its entry is missing (nothing happens then).
    bool ApplyToPart (const juce::String& taskName);
    // Loading or saving a style file of the tab's kind.
    void LoadOrSave (bool load);
    // The views repainted after a change made without a task's repaint.
    void RepaintViews();
};

extern CEngraverPanel* gEngraverPanel;
