/*
 * Builds the three-tab panel of engraving settings and turns edits into tasks on the shown score.
 * The panel works on its own copies, m_engraver and m_noteSpacing: UpdateFromScore fills them and
 * an edit changes them. ApplyToPart then writes both into a part's entry, while a main score gets
 * the change through a task. ShowSettings finally brings the fields back in line with the copies.
 * The static tables drive the layout, and the field table also decides how an edit is applied. A
 * drag of the preset slider spans several callbacks that share one task.
 */
#include "ui/panels/CEngraverPanel.h"

#include "commands/DocumentLinks.h"
#include "model/items/CBarItem.h"
#include "model/items/CTrkBar.h"
#include "model/score/CScore.h"
#include "model/score/CScoreTask.h"
#include "model/score/TPart.h"
#include "prefs/StyleFiles.h"
#include "prefs/TPrefs.h"
#include "tasks/edit/CEngraverTask.h"
#include "tasks/edit/CPartTask.h"
#include "ui/controls/ControlFonts.h"

#include <algorithm>
#include <cmath>

// Set by the constructor and cleared by the destructor, so it is null while no panel exists and
// has to be tested before use.
CEngraverPanel* gEngraverPanel = nullptr;

namespace
{
    // How an edit of a field is applied.
    enum EEngraverFieldKind
    {
        ENGRAVER_LAYOUT_BARS,   // engraver settings, bar attributes and re-spacing
        ENGRAVER_LAYOUT,        // engraver settings, re-spacing only
        ENGRAVER_GRACE,         // note spacing
        ENGRAVER_CUE,           // the cue sizes
    };

    // Where a field's label and field go: rows below a label of a fixed
    // width with the field at the shared column, at a fixed x, or 4 pixels
    // right of a label fitted to its caption; or in one of two columns of
    // a group, the left column's fields right of its widest caption, the
    // right column's at the shared column with its captions before them.
    enum EEngraverFieldPlace { ENGRAVER_SHARED_X, ENGRAVER_FIXED_X, ENGRAVER_FITTED, ENGRAVER_LEFT_COLUMN, ENGRAVER_RIGHT_COLUMN };

    // One row describes a field completely: the constructor builds the label and the field from
    // it, and FieldEdited stores and applies the value by its member and kind. The limits min and
    // max are in stored units, whatever hundredths says.
    struct TEngraverFieldRow
    {
        const char* caption;
        int page;
        // FieldEdited writes through this pointer for both layout kinds, so a row without a member
        // must have the kind ENGRAVER_GRACE.
        std::int16_t TEngraverSettings::* member;   // null for the grace fields
        int min;
        int max;
        bool hundredths;
        EEngraverFieldKind kind;
        EEngraverFieldPlace place;
        int y;
        // Left at 0 in the two-column rows, whose label width comes from the widest caption of the
        // column.
        int labelWidth;
    };

    constexpr int ENGRAVER_SCORE = CEngraverPanel::SCORE_PAGE;
    constexpr int ENGRAVER_NOTES = CEngraverPanel::NOTES_PAGE;
    constexpr int ENGRAVER_SYMBOLS = CEngraverPanel::SYMBOLS_PAGE;

    // In the order of CEngraverPanel::EField.
    const TEngraverFieldRow engraverFieldRows[CEngraverPanel::NUM_FIELDS] = {
        { "Spaces between staves", ENGRAVER_SCORE, &TEngraverSettings::staffSpace, 100, 3200, true, ENGRAVER_LAYOUT_BARS, ENGRAVER_SHARED_X, 30, 200 },
        { "Spaces between systems", ENGRAVER_SCORE, &TEngraverSettings::systemSpace, 100, 3200, true, ENGRAVER_LAYOUT_BARS, ENGRAVER_SHARED_X, 50, 200 },
        { "Spaces between groups", ENGRAVER_SCORE, &TEngraverSettings::groupSpace, 100, 3200, true, ENGRAVER_LAYOUT_BARS, ENGRAVER_SHARED_X, 70, 200 },
        { "Minimun space for empty measures", ENGRAVER_SCORE, &TEngraverSettings::emptyBarMinSpace, 800, 2500, true, ENGRAVER_LAYOUT_BARS, ENGRAVER_SHARED_X, 90, 200 },
        { "Systems per page", ENGRAVER_SCORE, &TEngraverSettings::linesPerPage, 1, 32, false, ENGRAVER_LAYOUT_BARS, ENGRAVER_SHARED_X, 110, 200 },
        { "Measures per system", ENGRAVER_SCORE, &TEngraverSettings::barsPerLine, 1, 32, false, ENGRAVER_LAYOUT_BARS, ENGRAVER_SHARED_X, 130, 200 },
        { "Bar line to clef", ENGRAVER_SCORE, &TEngraverSettings::barToClef, 0, 400, true, ENGRAVER_LAYOUT_BARS, ENGRAVER_SHARED_X, 186, 190 },
        { "Bar line to other", ENGRAVER_SCORE, &TEngraverSettings::barToOther, 0, 400, true, ENGRAVER_LAYOUT_BARS, ENGRAVER_SHARED_X, 206, 190 },
        { "Clef to note", ENGRAVER_SCORE, &TEngraverSettings::clefToNote, 0, 400, true, ENGRAVER_LAYOUT_BARS, ENGRAVER_SHARED_X, 226, 190 },
        { "Clef to other", ENGRAVER_SCORE, &TEngraverSettings::clefToOther, 0, 400, true, ENGRAVER_LAYOUT_BARS, ENGRAVER_SHARED_X, 246, 190 },
        { "Key to note", ENGRAVER_SCORE, &TEngraverSettings::keyToNote, 0, 400, true, ENGRAVER_LAYOUT_BARS, ENGRAVER_SHARED_X, 266, 190 },
        { "Key to other", ENGRAVER_SCORE, &TEngraverSettings::keyToOther, 0, 400, true, ENGRAVER_LAYOUT_BARS, ENGRAVER_SHARED_X, 286, 190 },
        { "Meter to other", ENGRAVER_SCORE, &TEngraverSettings::meterToOther, 0, 400, true, ENGRAVER_LAYOUT_BARS, ENGRAVER_SHARED_X, 306, 190 },
        { "Accidental to note", ENGRAVER_SCORE, &TEngraverSettings::accToNote, 0, 400, true, ENGRAVER_LAYOUT_BARS, ENGRAVER_SHARED_X, 326, 190 },
        { "Minimum space at end of bar", ENGRAVER_SCORE, &TEngraverSettings::endOfBarSpace, 0, 400, true, ENGRAVER_LAYOUT_BARS, ENGRAVER_SHARED_X, 346, 190 },
        { "Bracket to track name", ENGRAVER_SCORE, &TEngraverSettings::bracketToName, 0, 400, true, ENGRAVER_LAYOUT_BARS, ENGRAVER_SHARED_X, 366, 190 },
        // Five rows under each other would reach past the page's foot (and
        // a panel in a 720-pixel window): the line thicknesses stand in two
        // columns.
        { "Bar lines", ENGRAVER_SCORE, &TEngraverSettings::barLineUnits, 10, 100, true, ENGRAVER_LAYOUT, ENGRAVER_LEFT_COLUMN, 420, 0 },
        { "Beam lines", ENGRAVER_SCORE, &TEngraverSettings::beamLineUnits, 10, 100, true, ENGRAVER_LAYOUT, ENGRAVER_LEFT_COLUMN, 440, 0 },
        { "Staff lines", ENGRAVER_SCORE, &TEngraverSettings::staffLineUnits, 10, 100, true, ENGRAVER_LAYOUT, ENGRAVER_LEFT_COLUMN, 460, 0 },
        { "Stem lines", ENGRAVER_SCORE, &TEngraverSettings::stemLineUnits, 10, 100, true, ENGRAVER_LAYOUT, ENGRAVER_RIGHT_COLUMN, 420, 0 },
        { "Leger lines", ENGRAVER_SCORE, &TEngraverSettings::legerLineUnits, 10, 100, true, ENGRAVER_LAYOUT, ENGRAVER_RIGHT_COLUMN, 440, 0 },
        { "Space around grace notes", ENGRAVER_NOTES, nullptr, 0, 100, true, ENGRAVER_GRACE, ENGRAVER_FIXED_X, 352, 220 },
        { "Extra space after last grace note", ENGRAVER_NOTES, nullptr, 0, 100, true, ENGRAVER_GRACE, ENGRAVER_FIXED_X, 372, 220 },
        { "Cue note percentage", ENGRAVER_NOTES, &TEngraverSettings::cueNotePct, 25, 95, false, ENGRAVER_CUE, ENGRAVER_FIXED_X, 426, 220 },
        { "Cue text percentage", ENGRAVER_NOTES, &TEngraverSettings::cueTextPct, 25, 95, false, ENGRAVER_CUE, ENGRAVER_FIXED_X, 446, 220 },
        { "Thickness", ENGRAVER_SYMBOLS, &TEngraverSettings::hairpinThickness, 0, 32767, true, ENGRAVER_LAYOUT, ENGRAVER_FITTED, 30, 180 },
        { "Vertical space from note", ENGRAVER_SYMBOLS, &TEngraverSettings::slurYOffset, 0, 100, true, ENGRAVER_LAYOUT, ENGRAVER_FIXED_X, 86, 220 },
        { "Horizontal space from note center", ENGRAVER_SYMBOLS, &TEngraverSettings::slurXOffset, -50, 50, true, ENGRAVER_LAYOUT, ENGRAVER_FIXED_X, 106, 220 },
        { "Vertical space from stem", ENGRAVER_SYMBOLS, &TEngraverSettings::slurStemYOffset, -100, 100, true, ENGRAVER_LAYOUT, ENGRAVER_FIXED_X, 126, 220 },
        { "Horizontal space from stem", ENGRAVER_SYMBOLS, &TEngraverSettings::slurStemXOffset, 0, 50, true, ENGRAVER_LAYOUT, ENGRAVER_FIXED_X, 146, 220 },
        { "Thickness", ENGRAVER_SYMBOLS, &TEngraverSettings::slurThickness, 0, 50, true, ENGRAVER_LAYOUT, ENGRAVER_FIXED_X, 166, 220 },
        { "Min space above/below note", ENGRAVER_SYMBOLS, &TEngraverSettings::tieYOffset, 0, 100, true, ENGRAVER_LAYOUT, ENGRAVER_FIXED_X, 222, 220 },
        { "Min space between note and tie", ENGRAVER_SYMBOLS, &TEngraverSettings::tieXOffset, 0, 100, true, ENGRAVER_LAYOUT, ENGRAVER_FIXED_X, 242, 220 },
        { "Thickness", ENGRAVER_SYMBOLS, &TEngraverSettings::tieThickness, 10, 100, true, ENGRAVER_LAYOUT, ENGRAVER_FIXED_X, 262, 220 },
        { "Thickness", ENGRAVER_SYMBOLS, &TEngraverSettings::tupletThickness, 0, 32767, true, ENGRAVER_LAYOUT, ENGRAVER_FITTED, 362, 180 },
    };

    // A titled frame on a page, with bounds in the page's coordinates. The fields inside are
    // placed by their own rows, so moving a frame means changing the y of those rows too.
    struct TEngraverGroupRow
    {
        const char* title;
        int page;
        juce::Rectangle<int> bounds;
    };

    // Frames on a page are 6 pixels apart: "Layout Spacing" ends at 10 + 150 = 160 and "Element
    // Spacing" starts at 166. A frame that grows pushes those below it.
    const TEngraverGroupRow engraverGroupRows[CEngraverPanel::NUM_GROUPS] = {
        { "Layout Spacing", ENGRAVER_SCORE, { 8, 10, 268, 150 } },
        { "Element Spacing", ENGRAVER_SCORE, { 8, 166, 268, 228 } },
        { "Line Thickness", ENGRAVER_SCORE, { 8, 400, 268, 88 } },
        { "Apply Note Spacing", ENGRAVER_NOTES, { 8, 10, 268, 110 } },
        { "Note Spacing", ENGRAVER_NOTES, { 8, 126, 268, 200 } },
        { "Grace Notes", ENGRAVER_NOTES, { 8, 332, 268, 68 } },
        { "Cue Notes", ENGRAVER_NOTES, { 8, 406, 268, 68 } },
        { "Hairpins", ENGRAVER_SYMBOLS, { 8, 10, 268, 50 } },
        { "Slurs", ENGRAVER_SYMBOLS, { 8, 66, 268, 130 } },
        { "Ties", ENGRAVER_SYMBOLS, { 8, 202, 268, 90 } },
        { "Tuplets", ENGRAVER_SYMBOLS, { 8, 298, 268, 92 } },
    };

    const char* const engraverPageTitles[3] = { "Score Spacing", "Note Spacing", "Symbols" };
    const char* const engraverTabNames[3] = { "Score", "Notes", "Symbols" };
    // The order is that of the first index of TNoteSpacing::m_widths, and the column names below
    // follow its second index.
    const char* const engraverNoteNames[TNoteSpacing::NUM_CLASSES] = {
        "Breve", "Whole", "Half", "Quarter", "Eighth", "Sixteenth", "Thirty second", "Sixty fourth"
    };
    const char* const engraverColumnNames[3] = { "Normal", "Dotted", "Triplet" };
    // A name's position is the kind number that GetSpacingKind returns and SetNoteSpacingPreset
    // receives, so a new order here would change what a radio button does.
    const char* const engraverKindNames[3] = { "Normal", "Fibonacci", "Proportional" };
    // A name's position is the value stored in tupletSide.
    const char* const engraverPlacements[4] = { "Beam/Stem Side", "Head Side", "Above", "Below" };

    constexpr int ENGRAVER_LABEL_HEIGHT = 19;
    constexpr int ENGRAVER_FIELD_WIDTH = 36;
    constexpr int ENGRAVER_FIXED_FIELD_X = 234;
    constexpr int ENGRAVER_NOTE_FIELD_X[3] = { 134, 182, 230 };
    // The groups end at x 8 + 268 = 276, and 50 less is 226. A field 36 wide placed there ends at
    // 262, still inside the frame.
    constexpr int ENGRAVER_SHARED_X_LIMIT = 226;
    // A caption's width to the width of its label, as a label fitted to its
    // caption has it.
    constexpr int ENGRAVER_LABEL_SLACK = 2;

    // The grace fields' values in the note spacing.
    std::int16_t& EngraverGraceValue (TNoteSpacing& spacing, int field)
    {
        // The result is a reference, so ShowSettings can read and FieldEdited can write through
        // the same function. Any field but F_GRACE_AROUND yields the space after, so only the two
        // grace fields may be passed.
        return field == CEngraverPanel::F_GRACE_AROUND ? spacing.m_graceSpaceAround : spacing.m_graceSpaceAfter;
    }

    // The edit name of the engraver tasks, also the part tasks'.
    const char* const engraverEditName = "Edit Engraver Settings";
    const char* const engraverSpacingEditName = "Edit Note Spacing Settings";
}

// The pages with their controls, the tabs, the two picture buttons; the
// fields show the factory defaults.
CEngraverPanel::CEngraverPanel()
{
    setName ("CEngraverPanel");
    // The defaults have to be in place first, because the fields, the placement box and "Outside
    // Staff" take their starting values from m_engraver further down.
    SetEngraverDefaults (m_engraver);
    gEngraverPanel = this;

    for (int p = 0; p < 3; ++p)
    {
        CSectionPane& page = m_pages[static_cast<std::size_t> (p)];
        page.setName (engraverTabNames[p]);
        page.SetTitle (engraverPageTitles[p]);
        page.m_titleHeight = 0;
        page.setSize (284, 516);
    }
    for (int g = 0; g < NUM_GROUPS; ++g)
    {
        const TEngraverGroupRow& row = engraverGroupRows[g];
        m_pages[static_cast<std::size_t> (row.page)].AddGroupBox (m_groups[static_cast<std::size_t> (g)], row.bounds, 0,
                                                                  TRANS (row.title));
    }

    // The shared column of the "Score" page: the widest caption + 26, at
    // most the group's right edge less 50.
    const juce::Font labelFont = InterfaceFont (15.0f);
    // Only rows at the shared column count. A widest caption of 190 puts the fields at x 216; one
    // of 210 would give 236 and is held at 226.
    int widest = 0;
    for (const TEngraverFieldRow& row : engraverFieldRows)
        if (row.place == ENGRAVER_SHARED_X)
            widest = std::max (widest, juce::roundToInt (labelFont.getStringWidthFloat (TRANS (row.caption))));
    const int sharedX = std::min (widest + 26, ENGRAVER_SHARED_X_LIMIT);
    // The two columns' captions, each as wide as the column's widest.
    int widestLeft = 0;
    int widestRight = 0;
    for (const TEngraverFieldRow& row : engraverFieldRows)
    {
        // The colon is measured too and the width rounded up before the slack is added, so that
        // the text fits: a caption of 61.3 pixels gets a label of 62 + 2 = 64.
        const int width = juce::roundToInt (std::ceil (labelFont.getStringWidthFloat (TRANS (row.caption) + ":"))) + ENGRAVER_LABEL_SLACK;
        if (row.place == ENGRAVER_LEFT_COLUMN)
            widestLeft = std::max (widestLeft, width);
        else if (row.place == ENGRAVER_RIGHT_COLUMN)
            widestRight = std::max (widestRight, width);
    }

    // The number f stands for the row, the label and the field alike. ShowSettings and
    // labelTextChanged rely on this to get from a field to its row.
    for (int f = 0; f < NUM_FIELDS; ++f)
    {
        const TEngraverFieldRow& row = engraverFieldRows[f];
        CSectionPane& page = m_pages[static_cast<std::size_t> (row.page)];
        CLabel& label = m_labels[static_cast<std::size_t> (f)];
        CNumeric& field = m_fields[static_cast<std::size_t> (f)];
        const bool fitted = row.place == ENGRAVER_FITTED;
        juce::Rectangle<int> labelArea (16, row.y, row.labelWidth, ENGRAVER_LABEL_HEIGHT);
        // Left-column labels all get the same width, so the fields after them line up. The right
        // column is laid out backwards from its fields: with sharedX at 226 and a widest caption
        // of 70, its labels run from 152 to 222.
        if (row.place == ENGRAVER_LEFT_COLUMN)
            labelArea.setWidth (widestLeft);
        else if (row.place == ENGRAVER_RIGHT_COLUMN)
            labelArea = { sharedX - 4 - widestRight, row.y, widestRight, ENGRAVER_LABEL_HEIGHT };
        page.AddLabel (label, labelArea, false, TRANS (row.caption) + ":", juce::Justification::centredLeft,
                       fitted ? &labelFont : nullptr);
        // The label must have been added by now, since fitted and left-column fields start 4
        // pixels after its right edge.
        int x = ENGRAVER_FIXED_FIELD_X;
        if (row.place == ENGRAVER_SHARED_X || row.place == ENGRAVER_RIGHT_COLUMN)
            x = sharedX;
        else if (fitted || row.place == ENGRAVER_LEFT_COLUMN)
            x = label.getRight() + 4;
        page.AddNumeric (field, this, { x, row.y, ENGRAVER_FIELD_WIDTH, ENGRAVER_LABEL_HEIGHT }, false, row.hundredths ? 1u : 0u);
        // Grace fields have no member and start at 0 until ShowSettings has a spacing table to
        // take them from.
        field.SetRange (row.min, row.max, row.member != nullptr ? m_engraver.*row.member : 0);
    }

    // The note-value table: empty until the first refresh.
    CSectionPane& notes = m_pages[NOTES_PAGE];
    // A heading is 100 wide and starts 33 left of its field, which puts its middle 17 pixels into
    // the field, close to the middle of a field 36 wide.
    for (int c = 0; c < 3; ++c)
        notes.AddLabel (m_columnLabels[static_cast<std::size_t> (c)], { ENGRAVER_NOTE_FIELD_X[c] - 33, 140, 100, ENGRAVER_LABEL_HEIGHT },
                        false, TRANS (engraverColumnNames[c]), juce::Justification::centred);
    for (int k = 0; k < TNoteSpacing::NUM_CLASSES; ++k)
    {
        // Rows are 20 apart, so the eighth one starts at 299 and ends at 318, within the group
        // that ends at 326.
        const int y = 159 + 20 * k;
        notes.AddLabel (m_noteLabels[static_cast<std::size_t> (k)], { 16, y, 150, ENGRAVER_LABEL_HEIGHT }, false,
                        TRANS (engraverNoteNames[k]) + ":", juce::Justification::centredLeft);
        for (int c = 0; c < 3; ++c)
        {
            CNumeric& field = m_noteFields[static_cast<std::size_t> (k)][static_cast<std::size_t> (c)];
            notes.AddNumeric (field, this, { ENGRAVER_NOTE_FIELD_X[c], y, ENGRAVER_FIELD_WIDTH, ENGRAVER_LABEL_HEIGHT }, false, 1u);
            field.SetMinMax (100, 1000);
            // Emptied silently: a notification could reach labelTextChanged, which would take the
            // unfinished table for an edit.
            field.setText ({}, juce::dontSendNotification);
        }
    }

    // The preset slider between "Tight" and "Loose", and the spacing kinds.
    notes.AddLabel (m_tightLabel, { 16, 30, 70, ENGRAVER_LABEL_HEIGHT }, false, TRANS ("Tight"), juce::Justification::centredLeft, &labelFont);
    notes.AddLabel (m_looseLabel, { 198, 30, 70, ENGRAVER_LABEL_HEIGHT }, false, TRANS ("Loose"), juce::Justification::centredRight, &labelFont);
    m_presetSlider.setName ("Preset");
    m_presetSlider.setSliderStyle (juce::Slider::LinearHorizontal);
    m_presetSlider.setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
    m_presetSlider.setRange (0, PRESET_POSITIONS - 1, 1);
    // Set silently and before the panel listens, so no preset is applied while the panel is being
    // built.
    m_presetSlider.setValue (DEFAULT_PRESET, juce::dontSendNotification);
    m_presetSlider.setColour (juce::Slider::trackColourId, juce::Colour (0xffd3d3d3));
    m_presetSlider.setColour (juce::Slider::thumbColourId, juce::Colour (gPrefs.m_theme.panelTextC));
    m_presetSlider.setColour (juce::Slider::textBoxBackgroundColourId, juce::Colour (0x00ffffff));
    m_presetSlider.setColour (juce::Slider::textBoxOutlineColourId, juce::Colour (0x00ffffff));
    m_presetSlider.addListener (this);
    // The slider fills the gap between "Tight" and "Loose" with 2 pixels free at each end, so both
    // labels have to be placed before it.
    notes.AddChild (&m_presetSlider, m_tightLabel.getRight() + 2, 30, m_looseLabel.getX() - 2 - (m_tightLabel.getRight() + 2), 24);
    for (int i = 0; i < 3; ++i)
    {
        CRadioBtn& radio = m_kindRadios[static_cast<std::size_t> (i)];
        notes.AddButton (radio, this, { 16, 60 + 18 * i, 100, 16 }, 0, TRANS (engraverKindNames[i]));
        // A click does not flip the button by itself. buttonClicked sets all three states, so one
        // stays on even when the lit button is clicked again.
        radio.setClickingTogglesState (false);
        radio.setToggleState (i == 0, juce::dontSendNotification);
    }

    // The tuplets' placement and "Outside Staff".
    CSectionPane& symbols = m_pages[SYMBOLS_PAGE];
    symbols.AddLabel (m_placementLabel, { 16, 318, 150, 18 }, false, TRANS ("Default Placement") + ":",
                      juce::Justification::centredLeft, &labelFont);
    const int boxX = m_placementLabel.getRight() + 4;
    // The box takes the width left up to 6 pixels before the group's right edge, x 270, and so
    // shrinks when a longer caption moves boxX to the right.
    symbols.AddComboBox (m_placementBox, this, { boxX, 318, 8 + 268 - 6 - boxX, 20 }, false);
    // Item ids start at 1 because a JUCE combo box uses 0 for no selection. The rest of the code
    // works with the index, 0 to 3.
    for (int i = 0; i < 4; ++i)
        m_placementBox.addItem (TRANS (engraverPlacements[i]), i + 1);
    m_placementBox.setSelectedItemIndex (m_engraver.tupletSide, juce::dontSendNotification);
    symbols.AddButton (m_outsideStaff, this, { 16, 340, 160, 16 }, 0, TRANS ("Outside Staff"));
    m_outsideStaff.setToggleState (m_engraver.tupletAvoidStaff != 0, juce::dontSendNotification);

    m_tabs.setComponentID ("In Panel");
    m_tabs.setBounds (8, 6, 284, 542);
    // Tabs are added in page order, so a tab's index is its page number; LoadOrSave depends on
    // that.
    for (int p = 0; p < 3; ++p)
        m_tabs.AddTab (TRANS (engraverTabNames[p]), juce::Colour (0xff808080), &m_pages[static_cast<std::size_t> (p)]);
    addAndMakeVisible (m_tabs);

    m_loadBtn.SetImageStrip ("StdToolbar_png", this, this, TOOLBAR_CELLS, 1);
    m_loadBtn.setBounds (246, 6, 22, 22);
    m_loadBtn.setToggleState (true, juce::dontSendNotification);
    m_loadBtn.setTooltip (TRANS ("Load Settings"));
    m_saveBtn.SetImageStrip ("StdToolbar_png", this, this, TOOLBAR_CELLS, 2);
    m_saveBtn.setBounds (268, 6, 22, 22);
    m_saveBtn.setToggleState (true, juce::dontSendNotification);
    m_saveBtn.setTooltip (TRANS ("Save Settings As"));
}

// Unpublished; the tabs go before the pages they show.
CEngraverPanel::~CEngraverPanel()
{
    m_presetSlider.removeListener (this);
    m_tabs.clearTabs();
    // Only the panel that is still published clears the pointer, so a newer panel that has taken
    // its place stays published.
    if (gEngraverPanel == this)
        gEngraverPanel = nullptr;
}

// A part score's settings live in its entry.
void CEngraverPanel::UpdateFromScore()
{
    if (gScore == nullptr)
        return;
    if (gScore->IsPartScore())
    {
        // A part score without an entry is left before either copy is touched, so the panel goes
        // on showing its former values.
        const TPart* part = gScore->FindPart();
        if (part == nullptr)
            return;
        m_engraver = part->engraver;
        m_noteSpacing = part->noteSpacing;
    }
    else
    {
        gScore->GetEngraverSettings (m_engraver);
        gScore->GetNoteSpacingTable (m_noteSpacing);
    }
    // From now on there is a spacing table to show. Until this is set, ShowSettings skips the
    // grace and note-value fields instead of filling them from a table that was not read.
    m_bSpacingShown = true;
    ShowSettings();
}

// Each field clamps what it shows to its range.
void CEngraverPanel::ShowSettings()
{
    // The preset slider and the kind buttons are not touched here: no position or kind is read
    // back from the table of widths, so they keep the user's last choice.
    for (int f = 0; f < NUM_FIELDS; ++f)
    {
        const TEngraverFieldRow& row = engraverFieldRows[f];
        CNumeric& field = m_fields[static_cast<std::size_t> (f)];
        if (row.member != nullptr)
            field.SetValue (m_engraver.*row.member);
        else if (m_bSpacingShown)
            field.SetValue (EngraverGraceValue (m_noteSpacing, f));
    }
    if (m_bSpacingShown)
        for (int k = 0; k < TNoteSpacing::NUM_CLASSES; ++k)
            for (int c = 0; c < 3; ++c)
                m_noteFields[static_cast<std::size_t> (k)][static_cast<std::size_t> (c)].SetValue (m_noteSpacing.m_widths[k][c]);
    // Only the shown item is held to the four choices; m_engraver keeps the value it has. The
    // update is silent, so a refresh does not come back through comboBoxChanged as an edit.
    m_placementBox.setSelectedItemIndex (juce::jlimit (0, 3, static_cast<int> (m_engraver.tupletSide)), juce::dontSendNotification);
    m_outsideStaff.setToggleState (m_engraver.tupletAvoidStaff != 0, juce::dontSendNotification);
    for (CSectionPane& page : m_pages)
        page.repaint();
}

// The field, or a note-value field, that was edited.
void CEngraverPanel::labelTextChanged (juce::Label* label)
{
    if (gScore == nullptr)
        return;
    // The sender is found by address, first among the settings fields and then in the note-value
    // table. A label that is in neither is ignored.
    for (int f = 0; f < NUM_FIELDS; ++f)
        if (label == &m_fields[static_cast<std::size_t> (f)])
        {
            FieldEdited (f);
            return;
        }
    for (auto& row : m_noteFields)
        for (CNumeric& field : row)
            if (label == &field)
            {
                // The whole table is gathered from the fields, whichever one was edited, because
                // the part's entry and the task both take a complete TNoteSpacing.
                for (int k = 0; k < TNoteSpacing::NUM_CLASSES; ++k)
                    for (int c = 0; c < 3; ++c)
                        m_noteSpacing.m_widths[k][c] = static_cast<std::int16_t> (
                            m_noteFields[static_cast<std::size_t> (k)][static_cast<std::size_t> (c)].GetValue());
                m_bSpacingShown = true;
                // ApplyToPart returns false for a main score, but also for a part score without an
                // entry. The second test keeps the latter from getting a task meant for a main
                // score; the edit then stays in the panel's copy. The other handlers use the same
                // pair of tests.
                if (! ApplyToPart (engraverSpacingEditName) && ! gScore->IsPartScore())
                    (new CEngraverTask (true, &m_presetSlider, static_cast<int> (m_presetSlider.getValue())))->ApplyNoteSpacing (m_noteSpacing);
                ShowSettings();
                return;
            }
}

// Read (clamped), stored, applied by the field's kind.
void CEngraverPanel::FieldEdited (int f)
{
    const TEngraverFieldRow& row = engraverFieldRows[f];
    // Both percentages go along, whichever was edited. ApplyCueSizes stores them in m_engraver
    // itself, so nothing is written here.
    if (row.kind == ENGRAVER_CUE)
    {
        ApplyCueSizes (m_fields[F_CUE_NOTE].GetValue(), m_fields[F_CUE_TEXT].GetValue());
        return;
    }
    // The widest range in the table ends at 32767, the top of int16, so a value within its range
    // survives the casts below.
    const int value = m_fields[static_cast<std::size_t> (f)].GetValue();
    const bool spacing = row.kind == ENGRAVER_GRACE;
    if (spacing)
        EngraverGraceValue (m_noteSpacing, f) = static_cast<std::int16_t> (value);
    else
        m_engraver.*row.member = static_cast<std::int16_t> (value);

    if (! gScore->IsPartScore())
    {
        auto* task = new CEngraverTask (spacing, &m_presetSlider, static_cast<int> (m_presetSlider.getValue()));
        if (spacing)
            task->ApplyNoteSpacing (m_noteSpacing);
        else
            task->ApplyEngraverLayout (m_engraver, row.kind == ENGRAVER_LAYOUT_BARS);
    }
    else
        ApplyToPart (spacing ? engraverSpacingEditName : engraverEditName);
    ShowSettings();
}

// The part's entry takes both copies; the part is built and shown again.
bool CEngraverPanel::ApplyToPart (const juce::String& taskName)
{
    // The false result tells callers that nothing was filed or changed and that the main-score way
    // is still open to them.
    if (gScore == nullptr || ! gScore->IsPartScore() || gScore->FindPart() == nullptr)
        return false;
    CScore* main = gScore->GetMainScore();
    // The step is filed before the entry is changed; filed afterwards, it would find the new
    // settings already in place.
    FilePartTask (taskName);
    // Looked up again after the filing, so no pointer from before that call is relied on.
    TPart* part = gScore->FindPart();
    part->engraver = m_engraver;
    part->noteSpacing = m_noteSpacing;
    // The part is built again here, so pointers into the part score should not be kept across this
    // call.
    main->ShowPart (main->m_curPart, false);
    return true;
}

// Radio buttons, "Outside Staff", load and save.
void CEngraverPanel::buttonClicked (juce::Button* button)
{
    if (gScore == nullptr)
        return;
    for (int i = 0; i < 3; ++i)
        if (button == &m_kindRadios[static_cast<std::size_t> (i)])
        {
            // The states must be set before the preset is applied again, since GetSpacingKind
            // looks for the lit button. They are set silently so that this does not count as
            // another edit.
            for (int j = 0; j < 3; ++j)
                m_kindRadios[static_cast<std::size_t> (j)].setToggleState (i == j, juce::dontSendNotification);
            // No drag precedes this change, so the present position also serves as the start
            // value, in case sliderValueChanged has to make a task.
            m_dragStartValue = static_cast<int> (m_presetSlider.getValue());
            ReapplySpacingPreset();
            return;
        }
    if (button == &m_outsideStaff)
    {
        m_engraver.tupletAvoidStaff = m_outsideStaff.getToggleState() ? 1 : 0;
        if (! ApplyToPart (engraverEditName) && ! gScore->IsPartScore())
            (new CEngraverTask (false, &m_presetSlider, static_cast<int> (m_presetSlider.getValue())))->ApplyEngraverSettings (m_engraver);
        return;
    }
    if (button == &m_loadBtn || button == &m_saveBtn)
        LoadOrSave (button == &m_loadBtn);
}

// The tuplets' placement, drawn only.
void CEngraverPanel::comboBoxChanged (juce::ComboBox* box)
{
    if (gScore == nullptr || box != &m_placementBox)
        return;
    // Whatever holds the keyboard focus gives it up before the new placement is stored, so a
    // number still being typed can be finished first.
    if (auto* focused = juce::Component::getCurrentlyFocusedComponent())
        focused->giveAwayKeyboardFocus();
    // With nothing selected the index is -1, which becomes 0 here, so tupletSide remains a valid
    // position in the list of placements.
    m_engraver.tupletSide = static_cast<std::int16_t> (juce::jmax (0, m_placementBox.getSelectedItemIndex()));
    if (! ApplyToPart (engraverEditName) && ! gScore->IsPartScore())
        (new CEngraverTask (false, &m_presetSlider, static_cast<int> (m_presetSlider.getValue())))->ApplyEngraverSettings (m_engraver);
}

// One task for the whole gesture: a main score's note-spacing task, or a
// part task for a part score.
void CEngraverPanel::sliderDragStarted (juce::Slider* slider)
{
    if (gScore == nullptr || slider != &m_presetSlider)
        return;
    m_bSliderMoved = false;
    // Kept for the whole gesture: a task that sliderValueChanged has to make later still gets the
    // position from before the drag.
    m_dragStartValue = static_cast<int> (m_presetSlider.getValue());
    m_bPartGesture = gScore->IsPartScore();
    if (m_bPartGesture)
    {
        // Without an entry no part task is filed, and the flag goes back to false so that
        // sliderDragEnded does not take a step of some other edit off the main score.
        if (gScore->FindPart() == nullptr)
            m_bPartGesture = false;
        else
            FilePartTask (engraverSpacingEditName);
        return;
    }
    // Made at the press, before the first move applies a spacing, so that the later steps find a
    // task to go through.
    gSliderTask = new CEngraverTask (true, &m_presetSlider, m_dragStartValue);
}

// The preset at the slider's position through the gesture's task; a step
// that finds no live task of its own makes one.
void CEngraverPanel::sliderValueChanged (juce::Slider* slider)
{
    if (gScore == nullptr || slider != &m_presetSlider)
        return;
    m_bSliderMoved = true;
    // The preset is worked out from the slider's position and the lit kind, not from the distance
    // moved since the last step.
    SetNoteSpacingPreset (m_noteSpacing, PresetFactor (static_cast<int> (m_presetSlider.getValue())), GetSpacingKind());
    m_bSpacingShown = true;
    if (gScore->IsPartScore())
    {
        TPart* part = gScore->FindPart();
        if (part == nullptr)
            return;
        // During a drag the flag is already set, so its steps share the task filed at the start. A
        // call from ReapplySpacingPreset comes with the flag cleared and files a task of its own.
        if (! m_bPartGesture)
            FilePartTask (engraverSpacingEditName);
        m_bPartGesture = true;
        CScore* main = gScore->GetMainScore();
        // The pointer from above may be older than the task just filed, so the entry is looked up
        // once more before it is written.
        part = gScore->FindPart();
        part->engraver = m_engraver;
        part->noteSpacing = m_noteSpacing;
        main->ShowPart (main->m_curPart, false);
    }
    else
    {
        // The pointer is global and outlives a gesture, so it is tested against the shown score
        // before use. A replacement takes over the start position saved by sliderDragStarted.
        if (! IsSliderTaskCurrent (*gScore))
            gSliderTask = new CEngraverTask (true, &m_presetSlider, m_dragStartValue);
        gSliderTask->ApplyNoteSpacing (m_noteSpacing);
    }
    ShowSettings();
}

// A gesture without a step leaves no undo step.
void CEngraverPanel::sliderDragEnded (juce::Slider* slider)
{
    if (gScore == nullptr || slider != &m_presetSlider)
        return;
    // The press alone has already made a task. Since sliderValueChanged did not run, that task
    // holds no change and is taken back.
    if (! m_bSliderMoved)
    {
        // DropLastTask is not told which task to drop, so each branch first makes sure that the
        // gesture has one: by the flag for a part, whose step is taken off the main score, and by
        // IsSliderTaskCurrent for a main score.
        if (m_bPartGesture)
        {
            if (gMainScore != nullptr)
                gMainScore->DropLastTask();
        }
        else if (IsSliderTaskCurrent (*gScore))
            gScore->DropLastTask();
    }
    // Both flags are cleared for the next gesture, and the start value follows the slider to where
    // it was left.
    m_bSliderMoved = false;
    m_bPartGesture = false;
    m_dragStartValue = static_cast<int> (m_presetSlider.getValue());
}

// One undo step for the kind just chosen at the present factor.
void CEngraverPanel::ReapplySpacingPreset()
{
    if (gScore == nullptr)
        return;
    // Cleared so that sliderValueChanged files a new part task. For a main score the new task
    // below does the same job; without it the change could join the step of the last drag.
    m_bPartGesture = false;
    if (! gScore->IsPartScore())
        gSliderTask = new CEngraverTask (true, &m_presetSlider, static_cast<int> (m_presetSlider.getValue()));
    // Called directly, because the slider has not moved and so sends no notification of its own.
    sliderValueChanged (&m_presetSlider);
    // The call above has set both flags. Left on, they would make a later change look like part of
    // this one, and no step would be filed for it.
    m_bPartGesture = false;
    m_bSliderMoved = false;
}

// The radio button that is on.
int CEngraverPanel::GetSpacingKind() const
{
    for (int i = 0; i < 3; ++i)
        if (m_kindRadios[static_cast<std::size_t> (i)].getToggleState())
            return i;
    // With no button lit the kind is 0, "Normal", the one the constructor starts with.
    return 0;
}

// Every live cue-sized item of the shown score takes the new percentage of
// its kind, its track-bar saved first; one undo step.
void CEngraverPanel::ApplyCueSizes (int notePct, int textPct)
{
    if (gScore == nullptr)
        return;
    // The panel's copy is updated first because both ways below take the percentages from it:
    // ApplyToPart for a part's entry, the final lines for the score.
    m_engraver.cueNotePct = static_cast<std::int16_t> (notePct);
    m_engraver.cueTextPct = static_cast<std::int16_t> (textPct);
    // For a part score no items are scaled here: the percentages go into its entry and the part is
    // built again.
    if (ApplyToPart (engraverEditName))
        return;

    CScore& score = *gScore;
    auto* task = new CScoreTask();
    task->BeginTask (&score, engraverEditName);
    task->m_bRefreshEngraver = true;
    // The task is begun and on the undo list before the first track-bar is saved into it or
    // changed.
    score.AddUndoTask (task);
    for (int t = 0; t < score.GetNumTracks(); ++t)
        for (int b = 0; b < score.GetNumBars(); ++b)
        {
            CTrkBar* trkBar = score.GetTrkBar (t, b);
            if (trkBar == nullptr || trkBar->GetItems() == nullptr)
                continue;
            // Makes the save happen once per track-bar, at its first cue item and before that item
            // is scaled. Three cue items in a track-bar lead to one save, and a track-bar without
            // any is not saved at all.
            bool saved = false;
            for (CBarItem* item : trkBar->GetItems()->GetLiveRecords())
            {
                if (! item->IsCue())
                    continue;
                if (! saved)
                    task->SaveTrkBar (*trkBar);
                saved = true;
                // With 70 for notes and 60 for text, a cue text gets 60 and any other cue item 70.
                // The percentage is passed as it is, not multiplied with the item's present scale.
                item->SetScale (item->IsText() ? textPct : notePct);
            }
        }
    // No CEngraverTask runs on this path, so the score's settings and the global ones are set
    // here, ahead of the repaint.
    score.m_engraver = m_engraver;
    gEngraver = m_engraver;
    RepaintViews();
    ShowSettings();
}

// "Notes" works on note-spacing files, the other tabs on engraving files.
void CEngraverPanel::LoadOrSave (bool load)
{
    const bool spacing = m_tabs.getCurrentTabIndex() == NOTES_PAGE;
    // Saving hands over the panel's copy as it stands and files no task.
    if (! load)
    {
        if (spacing)
            SaveNoteSpacingAs (m_noteSpacing);
        else
            SaveEngraverSettingsAs (m_engraver);
        return;
    }

    // Filled in by LoadStyleLibrary; when that returns false, neither the copies nor the score
    // have been touched.
    juce::File file;
    if (! LoadStyleLibrary (spacing ? STYLE_NOTE_SPACING : STYLE_ENGRAVING, file))
        return;
    if (spacing)
    {
        // Read into a copy, so a file that fails to load leaves the panel's table as it was. The
        // copy starts from the present values, which stay in place wherever the reader sets
        // nothing.
        TNoteSpacing read = m_noteSpacing;
        if (! LoadNoteSpacing (read, file))
            return;
        m_noteSpacing = read;
        m_bSpacingShown = true;
    }
    else
    {
        // Handled like the spacing above: m_engraver is replaced only after the load has
        // succeeded.
        TEngraverSettings read = m_engraver;
        if (! LoadEngraverSettings (read, file))
            return;
        m_engraver = read;
    }

    if (! ApplyToPart (spacing ? engraverSpacingEditName : engraverEditName) && ! gScore->IsPartScore())
    {
        auto* task = new CEngraverTask (spacing, &m_presetSlider, static_cast<int> (m_presetSlider.getValue()));
        // A loaded engraving file can change many settings at once, so it is applied with the flag
        // that FieldEdited passes for ENGRAVER_LAYOUT_BARS.
        if (spacing)
            task->ApplyNoteSpacing (m_noteSpacing);
        else
            task->ApplyEngraverLayout (m_engraver, true);
    }
    RepaintViews();
    ShowSettings();
}

// The main view and the views beside it.
void CEngraverPanel::RepaintViews()
{
    // The link may be empty, in which case nothing is repainted, so it is tested before the call.
    if (gDocumentLinks.repaintMainView)
        gDocumentLinks.repaintMainView();
}
