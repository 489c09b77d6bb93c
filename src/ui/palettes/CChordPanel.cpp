#include "ui/palettes/CChordPanel.h"

#include "audio/CMidi.h"
#include "audio/CQueue.h"
#include "audio/TapeDeckSeams.h"
#include "commands/DocumentLinks.h"
#include "commands/PanelItemCommands.h"
#include "commands/ScoreAccessors.h"
#include "items/CGuitarLib.h"
#include "model/score/CBar.h"
#include "model/items/CTrkBar.h"
#include "model/items/ItemTypes.h"
#include "model/score/CScore.h"
#include "model/score/ChordNameStyle.h"
#include "music/PitchSpelling.h"
#include "music/PitchTables.h"
#include "notation/CTrkBarKeys.h"
#include "notation/DragState.h"
#include "notation/TToolState.h"
#include "prefs/ChordTunings.h"
#include "prefs/TPrefs.h"
#include "render/CArtist.h"
#include "render/ChooseFont.h"
#include "render/ChordNames.h"
#include "render/ChordTables.h"
#include "render/FontTable.h"
#include "ui/controls/ControlFonts.h"
#include "ui/palettes/CChordView.h"
#include "ui/palettes/CToolBox.h"
#include "ui/palettes/CToolPanel.h"
#include "ui/palettes/ToolMenus.h"

#include <algorithm>

CChordPanel* gChordPanel = nullptr;
CGuitarFrame gCurChord {};
bool gRootFlat = false;
bool gBassFlat = false;
juce::String gChordKeyBuffer;
juce::int64 gChordKeyTime = 0;
TChordPanelLinks gChordPanelLinks;

namespace
{
    constexpr int PANEL_WIDTH = 234;
    constexpr int TABS_X = 8;
    constexpr int TABS_Y = 6;
    constexpr int ENTRY_HEIGHT = 524;
    constexpr int SMALL_ENTRY_HEIGHT = 330;
    constexpr int TAB_STRIP_EXTRA = 24;
    // The grid's frame around its cells, the gap above the keyboard, the
    // margin under it and the smallest cell (pixels).
    constexpr int GRID_FRAME = 4;
    constexpr int KEYBOARD_GAP = 6;
    constexpr int FOOT_MARGIN = 2;
    constexpr int MIN_CELL_PIXELS = 30;
    constexpr juce::uint32 TAB_COLOUR = 0xff808080;
    constexpr float LABEL_FONT = 15.0f;
    // The interface language whose longer words move the Chords tab's
    // labels to the left.
    constexpr int WIDE_LANGUAGE = 8;
    // The tool box kind of the chord page.
    constexpr int CHORD_TOOL_KIND = CToolBox::FIRST_TAB_KIND + CToolPanel::CHORDS_TAB;
    // A new chord frame.
    constexpr int DEFAULT_FRETS = 4;
    // The Size list: 50 % to 100 % in steps of 5.
    constexpr int SMALLEST_SIZE = 50;
    constexpr int SIZE_STEP = 5;
    constexpr int NUM_SIZES = 11;
    constexpr int NO_SCORE_SIZE = 90;
    // The font size fields' range.
    constexpr int MIN_FONT_SIZE = 6;
    constexpr int MAX_FONT_SIZE = 72;
    // The MIDI chord: at most sixteen keys.
    constexpr int MAX_MIDI_KEYS = CQueue::MAX_INPUT_NOTES;

    // The black keys, named "C#/Db" and the like in the menus.
    bool IsBlackKey (int pitchClass)
    {
        return pitchClass == 1 || pitchClass == 3 || pitchClass == 6 || pitchClass == 8 || pitchClass == 10;
    }

    // E flat, A flat and B flat are named with flats, the other black keys
    // with sharps.
    bool NamedWithFlat (int pitchClass) { return pitchClass == 3 || pitchClass == 8 || pitchClass == 10; }

    // The widest of some words in the labels' font.
    int WidestWord (std::initializer_list<const char*> words)
    {
        const juce::Font font = InterfaceFont (LABEL_FONT);
        int widest = 0;
        for (const char* word : words)
            widest = std::max (widest, juce::roundToInt (font.getStringWidthFloat (TRANS (word))));
        return widest;
    }

    // A label's text: the translated word and ":".
    juce::String LabelText (const char* word) { return TRANS (word) + ":"; }

    // The Spelling list's choices of a category.
    juce::StringArray SpellingChoices (int category)
    {
        switch (category)
        {
            case 0: return { "C", "Cma", "Cmaj", "CM", "CMA", "CMAJ", "C^" };
            case 1: return { "Cm", "Cmi", "Cmin", "C-" };
            case 2: return { "Cma7", "Cmaj7", "CM", "CMA7", "CMAJ7", "C^7" };
            case 3: return { "sus, add, omit", "SUS, ADD, OMIT" };
            case 4: return { "aug, dim, half-dim", juce::String::fromUTF8 ("+, o, ") + gHalfDimSign };
            case 5: return { TRANS ("Linear"), TRANS ("Stacked") };
            default: return {};
        }
    }

    // The settings check boxes and the flags they write.
    struct TFlagCheck
    {
        CCheckBox CChordPanel::*check;
        EChordFlag flag;
    };
    constexpr TFlagCheck FLAG_CHECKS[] = {
        { &CChordPanel::m_halfDimCheck, EChordFlag::HALF_DIM },
        { &CChordPanel::m_replaceOmitCheck, EChordFlag::REPLACE_OMIT },
        { &CChordPanel::m_omitMaj7Check, EChordFlag::OMIT_MAJ7 },
        { &CChordPanel::m_omitSus4Check, EChordFlag::OMIT_SUS4 },
        { &CChordPanel::m_bassBelowCheck, EChordFlag::BASS_BELOW },
        { &CChordPanel::m_largeChordsCheck, EChordFlag::LARGE_CHORDS },
        { &CChordPanel::m_showFramesCheck, EChordFlag::SHOW_FRAMES },
        { &CChordPanel::m_solidBarreCheck, EChordFlag::SOLID_BARRE },
        { &CChordPanel::m_showLegendCheck, EChordFlag::SHOW_LEGEND },
        { &CChordPanel::m_grooveCheck, EChordFlag::GROOVE_SYMBOLS },
    };

    // The score is laid out again (the legend's room changes).
    void PaginateScore()
    {
        if (gScore != nullptr)
            gScore->Paginate (true, false, nullptr);
    }

    // The main view repainted when it is there.
    void RepaintMainView()
    {
        if (gDocumentLinks.repaintMainView)
            gDocumentLinks.repaintMainView();
    }

    // The chord's name text in the score's spellings.
    juce::String ChordNameText (const CGuitarFrame& frame)
    {
        TChordNameParts parts;
        parts.root = frame.m_root % 12;
        parts.bass = frame.m_bass % 12;
        parts.rootFlat = frame.m_enharmonic == 1;
        parts.bassFlat = frame.m_bassEnharmonic == 1;
        parts.type = frame.m_chordType;
        parts.mask = frame.m_chordType < NUM_CHORD_SUFFIXES ? gChordSuffixes[frame.m_chordType].intervals : 0;
        return GetChordSuffixText (parts, gScore != nullptr ? GetChordNameStyle (*gScore) : TChordNameStyle {});
    }

    // A spelling flag advanced for a flat spelling: a black key's flag
    // alternates between 0 and 1, a white key's counts 0, 1, 2.
    std::uint8_t AdvanceSpelling (std::uint8_t flag, int pitchClass)
    {
        return static_cast<std::uint8_t> (IsBlackKey (pitchClass) ? (flag == 0 ? 1 : 0) : (flag + 1) % 3);
    }
}

// ---------------------------------------------------------------------------
// Construction and layout.

// The page's chord starts as C major in the first tuning with its first
// frame chosen; the score is left alone until a chord is loaded.
CChordPanel::CChordPanel()
    : m_frameGrid (std::make_unique<CChordView>())
{
    setName ("CChordPanel");
    gChordPanel = this;
    m_bMidiInput = false;
    m_bLoading = true;

    BuildEntrySection();
    BuildSettingsSection();
    BuildFontSection();

    m_tabs = std::make_unique<CTabbedComponent> (true);
    m_tabs->setComponentID ("In Panel");
    addAndMakeVisible (*m_tabs);
    m_tabs->setBounds (TABS_X, TABS_Y, PANEL_WIDTH, 400);
    m_tabs->AddTab (TRANS ("Chords"), juce::Colour (TAB_COLOUR), &m_entrySection);
    m_tabs->AddTab (TRANS ("Settings"), juce::Colour (TAB_COLOUR), &m_settingsSection);
    m_tabs->AddTab (TRANS ("Font"), juce::Colour (TAB_COLOUR), &m_fontSection);

    RefreshMatches (false);
}

// The tabs go before the pages they show.
CChordPanel::~CChordPanel()
{
    m_tabs.reset();
    if (gChordPanel == this)
        gChordPanel = nullptr;
}

// Interval row, MIDI button, preview, root and bass, suffix and tuning
// lists, frame grid and keyboard.
void CChordPanel::BuildEntrySection()
{
    m_entrySection.setBounds (0, 0, PANEL_WIDTH, ENTRY_HEIGHT);
    m_entrySection.SetTitle ("Enter Chords");
    m_entrySection.m_titleHeight = 0;
    const juce::Font labelFont = InterfaceFont (LABEL_FONT);

    m_entrySection.AddLabel (m_intervalLabel, { 10, 12, 40, 19 }, false, LabelText ("Interval"),
                             juce::Justification::centredLeft, &labelFont);
    m_intervalButtons.m_count = INTERVAL_CELLS;
    m_intervalButtons.m_firstValue = 0;
    m_intervalButtons.m_bLastCellToggles = 1;
    m_intervalButtons.m_bSecondClickDeselects = 1;
    const int interval = gToolState.m_chordInterval;
    m_intervalButtons.m_selected = interval < 0 ? -1 : interval % 8;
    m_intervalButtons.m_bToggle = interval >= 8 ? 1 : 0;
    m_intervalButtons.setTooltip (TRANS ("Set interval between chords"));
    m_entrySection.AddChild (&m_intervalButtons, m_intervalLabel.getRight() + 2, 10, 156, 26);
    m_intervalButtons.addListener (this);

    m_midiButton.SetImageStrip ("Keyboard_01_png", &m_entrySection, this, 1, 0);
    m_midiButton.setClickingTogglesState (true);
    m_midiButton.setTooltip (TRANS ("Enable MIDI input"));
    m_midiButton.setSize (40, 24);

    m_entrySection.AddChild (&m_chordBox, 10, 50, 212, 100);

    const int left = gPrefs.m_language == WIDE_LANGUAGE ? 10 : 16;
    const int words = WidestWord ({ "Root", "Suffix", "Tuning" });
    const int fieldX = left + words + 6;
    m_entrySection.AddLabel (m_rootLabel, { left, 160, words + 4, 19 }, false, LabelText ("Root"),
                             juce::Justification::centredLeft);
    m_entrySection.AddButton (m_rootButton, this, { fieldX, 160, 60, 20 }, 0, GetRootMenuName (0));
    m_entrySection.AddLabel (m_bassLabel, { m_rootButton.getRight() + 4, 160, 50, 19 }, false, LabelText ("Bass"),
                             juce::Justification::centredLeft);
    m_entrySection.AddButton (m_bassButton, this, { m_bassLabel.getRight() + 2, 160, 60, 20 }, 0, GetRootMenuName (0));

    m_entrySection.AddLabel (m_suffixLabel, { left, 184, words + 4, 19 }, false, LabelText ("Suffix"),
                             juce::Justification::centredLeft);
    m_entrySection.AddComboBox (m_suffixList, this, { fieldX, 184, 150, 20 }, false);
    for (int suffix = 0; suffix < NUM_CHORD_SUFFIXES; ++suffix)
        m_suffixList.addItem (GetChordSuffixName (suffix), suffix + 1);

    m_entrySection.AddLabel (m_tuningLabel, { left, 208, words + 4, 19 }, false, LabelText ("Tuning"),
                             juce::Justification::centredLeft);
    m_entrySection.AddComboBox (m_tuningList, this, { fieldX, 208, 150, 20 }, false);
    for (std::size_t t = 0; t < gChordTunings.size(); ++t)
        m_tuningList.addItem (juce::String::fromUTF8 (gChordTunings[t].name), static_cast<int> (t) + 1);

    CChordView& grid = *m_frameGrid;
    grid.m_cellPixels = CChordView::START_CELL_PIXELS;
    m_entrySection.AddChild (&grid, (PANEL_WIDTH - 212) / 2, 244, 212, 264);
    m_entrySection.AddChild (&m_keyboard, 16, grid.getBottom() + 6, 232, 56);

    m_suffixList.setSelectedItemIndex (0, juce::dontSendNotification);
    m_tuningList.setSelectedItemIndex (0, juce::dontSendNotification);
}

// The preview, the suffix display group, the parentheses and the chord
// display check boxes.
void CChordPanel::BuildSettingsSection()
{
    m_settingsSection.setBounds (0, 0, 240, SETTINGS_PAGE_HEIGHT);
    m_settingsSection.SetTitle ("Settings");
    m_settingsSection.m_titleHeight = 0;
    constexpr int y0 = 120;

    m_settingsSection.AddChild (&m_settingsPreview, 10, 10, 212, 100);
    m_settingsSection.AddGroupBox (m_suffixGroup, { 8, y0, 212, 280 }, 0, TRANS ("Suffix Display"));

    const int words = WidestWord ({ "Type", "Spelling", "Position", "Size" });
    CLabel* labels[] = { &m_typeLabel, &m_spellingLabel, &m_positionLabel, &m_sizeLabel };
    const char* labelWords[] = { "Type", "Spelling", "Position", "Size" };
    CComboBox* lists[] = { &m_typeList, &m_spellingList, &m_positionList, &m_sizeList };
    for (int k = 0; k < 4; ++k)
    {
        m_settingsSection.AddLabel (*labels[k], { 16, y0 + 20 + 24 * k, words + 4, 19 }, false, LabelText (labelWords[k]),
                                    juce::Justification::centredLeft);
        m_settingsSection.AddComboBox (*lists[k], this, { words + 22, y0 + 20 + 24 * k, 226 - words, 20 }, false);
    }
    m_typeList.addItemList ({ TRANS ("Major"), TRANS ("Minor"), TRANS ("Major 7th"), TRANS ("Sus/Add/Omit"),
                              TRANS ("Aug/dim/half-dim"), TRANS ("Alterations and Extensions") },
                            1);
    m_typeList.setSelectedItemIndex (0, juce::dontSendNotification);
    m_positionList.addItemList ({ TRANS ("BaseLine"), TRANS ("SuperScript") }, 1);
    for (int k = 0; k < NUM_SIZES; ++k)
        m_sizeList.addItem (juce::String (SMALLEST_SIZE + SIZE_STEP * k) + "%", k + 1);

    struct TBox
    {
        CCheckBox* box;
        juce::String text;
        int y;
        int width;
    } const boxes[] = {
        { &m_halfDimCheck, TRANS ("Prefer half-dim over") + " " + "m7b5", y0 + 122, 228 },
        { &m_replaceOmitCheck, TRANS ("Replace omit with no"), y0 + 142, 180 },
        { &m_omitMaj7Check, TRANS ("Omit 7 on Major^7"), y0 + 162, 220 },
        { &m_omitSus4Check, TRANS ("Omit 4 on sus4"), y0 + 182, 220 },
        { &m_bassBelowCheck, TRANS ("Bass on bottom"), y0 + 202, 180 },
    };
    for (const TBox& b : boxes)
        m_settingsSection.AddButton (*b.box, this, { 18, b.y, b.width, 16 }, 0, b.text);

    const char* radioWords[] = { "Vertical", "Jazz style 1", "Jazz style 2" };
    for (int k = 0; k < 3; ++k)
    {
        m_settingsSection.AddButton (m_belowRadios[static_cast<std::size_t> (k)], this, { 38, y0 + 220 + 18 * k, 180, 16 }, 0,
                                     TRANS (radioWords[k]));
        m_belowRadios[static_cast<std::size_t> (k)].setRadioGroupId (1, juce::dontSendNotification);
    }

    const int parenY = m_suffixGroup.getBottom() + 6;
    m_settingsSection.AddGroupBox (m_parenGroup, { 8, parenY, 212, 78 }, 0, TRANS ("Parentheses Around"));
    const char* parenWords[] = { "Alterations and extensions", "Modifiers (sus,add,omit)", "Major 7ths on minor chords" };
    for (int k = 0; k < 3; ++k)
        m_settingsSection.AddButton (m_parenChecks[static_cast<std::size_t> (k)], this, { 18, parenY + 18 + 18 * k, 230, 16 }, 0,
                                     TRANS (parenWords[k]));

    const int displayY = m_parenGroup.getBottom() + 6;
    m_settingsSection.AddGroupBox (m_displayGroup, { 8, displayY, 212, 96 }, 0, TRANS ("Chord Display"));
    CCheckBox* displayBoxes[] = { &m_largeChordsCheck, &m_showFramesCheck, &m_solidBarreCheck, &m_showLegendCheck };
    const char* displayWords[] = { "Large chords", "Show guitar frames", "Solid barre lines", "Show legend" };
    for (int k = 0; k < 4; ++k)
        m_settingsSection.AddButton (*displayBoxes[k], this, { 18, displayY + 24 + 18 * k, 180, 16 }, 0, TRANS (displayWords[k]));

    for (auto* button : { &m_halfDimCheck, &m_replaceOmitCheck, &m_omitMaj7Check, &m_omitSus4Check, &m_bassBelowCheck,
                          &m_largeChordsCheck, &m_showFramesCheck, &m_solidBarreCheck, &m_showLegendCheck })
        button->setClickingTogglesState (true);
    for (auto& button : m_parenChecks)
        button.setClickingTogglesState (true);
    for (auto& button : m_belowRadios)
        button.setClickingTogglesState (true);

    UpdateSuffixSettings();
}

// The preview, the two font rows and the music-font check box.
void CChordPanel::BuildFontSection()
{
    m_fontSection.setBounds (0, 0, PANEL_WIDTH, FONT_PAGE_HEIGHT);
    m_fontSection.SetTitle ("Font");
    m_fontSection.m_titleHeight = 0;
    m_fontSection.AddChild (&m_fontPreview, 10, 10, 214, 100);

    const int words = WidestWord ({ "Font", "Size" });
    const char* groupWords[] = { "Default Font", "Fret Number Font" };
    for (std::size_t k = 0; k < 2; ++k)
    {
        const int g = 120 + 84 * static_cast<int> (k);
        m_fontSection.AddGroupBox (m_fontGroups[k], { 8, g, 214, 72 }, 0, TRANS (groupWords[k]));
        m_fontSection.AddLabel (m_fontLabels[k], { 14, g + 20, words + 8, 19 }, false, LabelText ("Font"),
                                juce::Justification::centredLeft);
        m_fontSection.AddComboBox (m_fontNameLists[k], this, { words + 24, g + 20, 178, 20 }, false);
        FillFontNameCombo (m_fontNameLists[k]);
        m_fontSection.AddLabel (m_fontSizeLabels[k], { 14, g + 44, words + 8, 19 }, false, LabelText ("Size"),
                                juce::Justification::centredLeft);
        m_fontSection.AddNumeric (m_fontSizeFields[k], this, { words + 24, g + 44, 30, 19 }, false, 0);
        m_fontSizeFields[k].SetMinMax (MIN_FONT_SIZE, MAX_FONT_SIZE);
        const int styleX = m_fontSizeFields[k].getRight() + 4;
        m_fontSection.AddLabel (m_fontStyleLabels[k], { styleX, g + 44, 50, 19 }, false, LabelText ("Style"),
                                juce::Justification::centredLeft);
        const int listX = m_fontStyleLabels[k].getRight();
        m_fontSection.AddComboBox (m_fontStyleLists[k], this, { listX, g + 44, m_fontNameLists[k].getRight() - listX, 20 },
                                   false);
        FillFontStyleCombo (m_fontStyleLists[k]);
    }
    m_fontSection.AddButton (m_grooveCheck, this, { 16, 288, PANEL_WIDTH, 16 }, 0, TRANS ("Use Raziro Font for Symbols"));
    m_grooveCheck.setClickingTogglesState (true);
    UpdateSuffixSettings();
}

// Group boxes, grid, tab heights, previews, MIDI button and keyboard
// follow the page's width; the grid's cells shrink as far as the part of
// the page its container shows needs to hold the keyboard whole under the
// grid (a tool panel in a 720-pixel window is that short).
void CChordPanel::resized()
{
    const int width = getWidth();
    for (CGroupBox* group : { &m_suffixGroup, &m_parenGroup, &m_displayGroup, &m_fontGroups[0], &m_fontGroups[1] })
        group->setSize (std::max (0, width - 32), group->getHeight());

    int cell = std::max (MIN_CELL_PIXELS, width / 4 - 10);
    PlaceEntryControls (cell);
    // The Chords tab's page lies in the tab container only while it is the
    // tab shown; its top is kept for the other tabs' turns.
    if (isParentOf (&m_entrySection))
        m_entryTop = getLocalPoint (&m_entrySection, juce::Point<int>()).y;
    const int shown = getParentComponent() != nullptr ? std::min (getHeight(), getParentHeight() - getY()) : getHeight();
    const int overflow = m_entryTop + m_keyboard.getBottom() + FOOT_MARGIN - shown;
    if (gPrefs.m_chordPanelFrames && overflow > 0)
    {
        cell = std::max (MIN_CELL_PIXELS, cell - (overflow + CChordView::GRID_ROWS - 1) / CChordView::GRID_ROWS);
        PlaceEntryControls (cell);
    }
}

// The tabs at the height of their page, the grid with cells of a size, the
// previews, the MIDI button and the keyboard under the grid.
void CChordPanel::PlaceEntryControls (int cell)
{
    const int width = getWidth();
    CChordView& grid = *m_frameGrid;
    grid.m_cellPixels = cell;
    const bool frames = gPrefs.m_chordPanelFrames;
    const int entryHeight = frames ? (cell + 64) * 5 : SMALL_ENTRY_HEIGHT;

    int tabsHeight = entryHeight + TAB_STRIP_EXTRA;
    if (m_tabs->getCurrentTabIndex() == 1)
        tabsHeight = SETTINGS_PAGE_HEIGHT + TAB_STRIP_EXTRA;
    else if (m_tabs->getCurrentTabIndex() == 2)
        tabsHeight = FONT_PAGE_HEIGHT + TAB_STRIP_EXTRA;
    m_entrySection.setSize (std::max (0, width - 16), entryHeight);
    m_settingsSection.setSize (std::max (0, width - 16), SETTINGS_PAGE_HEIGHT);
    m_fontSection.setSize (std::max (0, width - 16), FONT_PAGE_HEIGHT);
    m_tabs->setBounds (TABS_X, TABS_Y, std::max (0, width - 16), tabsHeight);

    const int inner = width - 16;
    if (frames)
    {
        const int gridWidth = CChordView::GRID_COLUMNS * cell + GRID_FRAME;
        grid.setBounds ((inner - gridWidth) / 2, grid.getY(), gridWidth, CChordView::GRID_ROWS * cell + GRID_FRAME);
        grid.setVisible (true);
    }
    else
    {
        grid.setSize (grid.getWidth(), 10);
        grid.setVisible (false);
    }

    for (juce::Component* preview : std::initializer_list<juce::Component*> { &m_chordBox, &m_settingsPreview, &m_fontPreview })
        preview->setBounds (10, preview->getY(), std::max (0, width - 36), preview->getHeight());

    const juce::Rectangle<int> row = m_intervalButtons.getBounds();
    const int free = inner - row.getRight();
    m_midiButton.setBounds (row.getRight() + (free - m_midiButton.getWidth()) / 2 - 4, row.getY() + 3,
                            m_midiButton.getWidth(), std::max (0, row.getHeight() - 6));

    m_keyboard.setTopLeftPosition ((inner - m_keyboard.getWidth()) / 2, (frames ? grid.getBottom() : grid.getY()) + KEYBOARD_GAP);
}

// On activation the insert tool becomes current and inserts chord symbols,
// and the check boxes follow their program-wide copies; a stopped transport's input queue is
// emptied either way.
void CChordPanel::PaneActivated (bool active)
{
    if (gScore != nullptr)
    {
        auto& flags = gScore->GetContext().m_flags;
        flags[TScoreContext::FLAG_CHORD_ROWS] = active ? 1 : 0;
        flags[TScoreContext::FLAG_LYRICS] = active ? 1 : 0;
    }
    if (gPlayState.load() == 0 && gMidiInQueue != nullptr)
        gMidiInQueue->Clear();

    if (active)
    {
        // Choosing the page makes the insert tool insert chord symbols.
        gToolState.m_code = 0;
        gToolState.m_sub = 0;
        CToolBox::SetMouseTool (TToolState::INSERT_TOOL);
        gToolState.m_kind = CHORD_TOOL_KIND;
        m_halfDimCheck.setToggleState (gChordMirrors.halfDim, juce::dontSendNotification);
        m_replaceOmitCheck.setToggleState (gChordMirrors.replaceOmit, juce::dontSendNotification);
        m_showFramesCheck.setToggleState (gChordMirrors.showFrames, juce::dontSendNotification);
        m_bassBelowCheck.setToggleState (gChordMirrors.bassBelow, juce::dontSendNotification);
    }
    resized();
    RepaintMainView();
}

// ---------------------------------------------------------------------------
// The page's chord.

// Every library frame of the chord in library order; the chosen one, or a
// default frame, becomes the current chord.
void CChordPanel::RefreshMatches (bool addIfMissing)
{
    CChordView& grid = *m_frameGrid;
    grid.m_matchIndices.clear();
    bool chosen = false;
    for (int i = 0; i < gGuitarLib.GetNumRecords(); ++i)
    {
        const CGuitarFrame& record = *gGuitarLib.GetChord (i);
        if (record.m_tuning != grid.m_chordTuning || record.m_root != grid.m_chordRoot
            || record.m_chordType != grid.m_chordSuffix || record.m_bass != grid.m_chordBass)
            continue;
        if (static_cast<int> (grid.m_matchIndices.size()) == grid.m_chosenFrame)
        {
            gCurChord = record;
            chosen = true;
        }
        grid.m_matchIndices.push_back (i);
    }
    grid.m_matchCount = static_cast<int> (grid.m_matchIndices.size());

    if (! chosen)
    {
        CGuitarFrame frame {};
        frame.Init (GUITARFRAME_OBJ, CGuitarFrame::RECORD_LENGTH);
        frame.InitNew();
        frame.m_numFrets = DEFAULT_FRETS;
        frame.m_minNumFrets = DEFAULT_FRETS;
        frame.m_tuning = static_cast<std::uint8_t> (grid.m_chordTuning);
        frame.m_root = static_cast<std::uint8_t> (grid.m_chordRoot);
        frame.m_chordType = static_cast<std::uint8_t> (grid.m_chordSuffix);
        frame.m_bass = static_cast<std::uint8_t> (grid.m_chordBass);
        // The chord's interval mask, as the library gives its chords.
        frame.m_uniqueID = static_cast<std::int16_t> (gChordSuffixes[static_cast<std::size_t> (frame.m_chordType % NUM_CHORD_SUFFIXES)].intervals);
        if (const TChordTuning* tuning = GetChordTuning (grid.m_chordTuning))
            frame.m_numStrings = tuning->numStrings;
        frame.m_enharmonic = gRootFlat ? 1 : 0;
        frame.m_bassEnharmonic = gBassFlat ? 1 : 0;
        frame.SetName (ChordNameText (frame));
        gCurChord = frame;
        if (grid.m_matchCount == 0 && addIfMissing)
        {
            grid.m_chosenFrame = 0;
            // Marked as a library default, so that it is neither removed
            // nor saved with the user's chords until it is edited.
            frame.SetFactoryChord (true);
            if (gGuitarLib.AddChord (frame) != nullptr)
            {
                grid.m_matchIndices.push_back (gGuitarLib.GetNumRecords() - 1);
                grid.m_matchCount = 1;
            }
        }
    }

    gCurChord.m_enharmonic = gRootFlat ? 1 : 0;
    gCurChord.m_bassEnharmonic = gBassFlat ? 1 : 0;
    m_keyboard.repaint();
}

// The library's frames of the chord counted up to the chosen one.
int CChordPanel::FindChosenFrame()
{
    CChordView& grid = *m_frameGrid;
    const int index = FindLibraryChord (grid.m_chordTuning, grid.m_chordRoot, grid.m_chordSuffix, grid.m_chordBass,
                                        grid.m_chosenFrame);
    if (index < 0)
        grid.m_chosenFrame = -1;
    return index;
}

// The lists follow the record and the chord's frames are listed (the
// score is left alone); the record's fingering is looked for among them.
// A fingering the library does not hold leaves no cell chosen.
void CChordPanel::LoadFrame (const CGuitarFrame& frame)
{
    m_bLoading = true;
    CChordView& grid = *m_frameGrid;
    grid.m_chordRoot = frame.m_root % 12;
    grid.m_chordBass = frame.m_bass % 12;
    grid.m_chordSuffix = std::clamp<int> (frame.m_chordType, 0, NUM_CHORD_SUFFIXES - 1);
    grid.m_chordTuning = std::clamp<int> (frame.m_tuning, 0, std::max (0, m_tuningList.getNumItems() - 1));
    m_suffixList.setSelectedItemIndex (grid.m_chordSuffix, juce::dontSendNotification);
    m_tuningList.setSelectedItemIndex (grid.m_chordTuning, juce::dontSendNotification);
    ChordChosen();

    int index = -1;
    int position = 0;
    if (gGuitarLib.FindChordIndex (frame, index, position))
    {
        gCurChordIndex = index;
        grid.m_chosenFrame = position;
    }
    else
        grid.m_chosenFrame = grid.m_matchCount;
    ShowRootAndBass();
    gCurChord = frame;
    repaint();
    RepaintChord();
    m_bLoading = false;
}

// Only with a library frame; ChangeChord itself refuses an index outside
// the library and acts only on one selected chord symbol.
void CChordPanel::ApplyChordToSelection (int libraryIndex)
{
    if (libraryIndex < 0 || libraryIndex >= gGuitarLib.GetNumRecords())
        return;
    juce::String text;
    ChangeChord (text, libraryIndex);
    RepaintMainView();
}

// GetRootMenuName of the page's root and bass.
void CChordPanel::ShowRootAndBass()
{
    m_rootButton.setButtonText (GetRootMenuName (m_frameGrid->m_chordRoot));
    m_bassButton.setButtonText (GetRootMenuName (m_frameGrid->m_chordBass));
}

// The common tail of the menus and the lists.
void CChordPanel::ChordChosen()
{
    RefreshMatches (true);
    gCurChordIndex = FindChosenFrame();
    if (! m_bLoading && gCurChordIndex != -1)
        ApplyChordToSelection (gCurChordIndex);
    RepaintChord();
}

// What shows the chord.
void CChordPanel::RepaintChord()
{
    m_chordBox.repaint();
    m_settingsPreview.repaint();
    m_fontPreview.repaint();
    m_frameGrid->repaint();
    m_settingsSection.repaint();
    m_keyboard.repaint();
}

// Twelve notes, a separator and "Enharmonic (h)".
void CChordPanel::RunNoteMenu (bool bass)
{
    CChordView& grid = *m_frameGrid;
    const int current = bass ? grid.m_chordBass : grid.m_chordRoot;
    juce::PopupMenu menu;
    for (int pc = 0; pc < 12; ++pc)
        menu.addItem (pc + 1, GetRootMenuName (pc), true, pc == current);
    menu.addSeparator();
    menu.addItem (ENHARMONIC_ITEM, TRANS ("Enharmonic") + " (h)", true, bass ? gBassFlat : gRootFlat);

    const int chosen = RunToolMenu (menu);
    if (chosen == ENHARMONIC_ITEM)
    {
        if (bass)
            gBassFlat = ! gBassFlat;
        else
        {
            gRootFlat = ! gRootFlat;
            gBassFlat = gRootFlat;
        }
    }
    else if (chosen >= 1 && chosen <= 12)
    {
        const int pc = chosen - 1;
        if (bass)
        {
            grid.m_chordBass = pc;
            gBassFlat = (IsBlackKey (pc) && IsBlackKey (grid.m_chordRoot)) ? gRootFlat : NamedWithFlat (pc);
        }
        else
        {
            grid.m_chordRoot = pc;
            grid.m_chordBass = pc;
            gRootFlat = NamedWithFlat (pc);
        }
    }
    ShowRootAndBass();
    ChordChosen();
}

// ---------------------------------------------------------------------------
// Listeners.

// The page's own buttons; the rest are the settings'.
void CChordPanel::buttonClicked (juce::Button* button)
{
    if (button == &m_rootButton || button == &m_bassButton)
    {
        RunNoteMenu (button == &m_bassButton);
        return;
    }
    gCurChordIndex = FindChosenFrame();
    if (button == &m_midiButton)
    {
        m_bMidiInput = m_midiButton.getToggleState();
        if (gMidiInQueue != nullptr)
            gMidiInQueue->Clear();
        return;
    }
    if (button == &m_intervalButtons)
    {
        m_intervalButtons.setToggleState (false, juce::dontSendNotification);
        m_intervalButtons.ClickAtLastPress();
        m_intervalButtons.repaint();
        const int cell = m_intervalButtons.m_selected;
        gToolState.m_chordInterval = cell < 0 ? -1 : cell + (m_intervalButtons.m_bToggle != 0 ? 8 : 0);
        return;
    }
    SettingsButtonClicked (button);
}

// The suffix and tuning lists; the rest are the settings'.
void CChordPanel::comboBoxChanged (juce::ComboBox* box)
{
    if (box != &m_suffixList && box != &m_tuningList)
    {
        SettingsListChanged (box);
        return;
    }
    if (auto* focused = juce::Component::getCurrentlyFocusedComponent())
        focused->giveAwayKeyboardFocus();
    const int index = box->getSelectedItemIndex();
    if (index == -1)
        return;
    if (box == &m_suffixList)
        m_frameGrid->m_chordSuffix = index;
    else
        m_frameGrid->m_chordTuning = index;
    ChordChosen();
}

// The font size fields. Every direct change of the score's chord settings
// marks the score changed, the font sizes too.
void CChordPanel::labelTextChanged (juce::Label* label)
{
    for (std::size_t row = 0; row < m_fontSizeFields.size(); ++row)
        if (label == &m_fontSizeFields[row])
        {
            TFontInfo font = GetRowFont (static_cast<int> (row));
            font.m_size = static_cast<std::int16_t> (m_fontSizeFields[row].GetValue());
            SetRowFont (static_cast<int> (row), font);
            SettingsWritten();
        }
}

// ---------------------------------------------------------------------------
// Typed names and MIDI.

// The program's clock.
bool CChordPanel::HandleChordKey (const juce::KeyPress& key)
{
    return HandleChordKey (key, juce::Time::currentTimeMillis());
}

// A key run builds one name; "h" and "H" flip the spellings; a capital
// letter names a bass.
bool CChordPanel::HandleChordKey (const juce::KeyPress& key, juce::int64 nowMs)
{
    const auto mods = key.getModifiers();
    if (gAltDown || gCtrlDown || mods.isCtrlDown() || mods.isAltDown() || mods.isCommandDown())
        return false;
    const int code = key.getKeyCode();
    if (code == juce::KeyPress::backspaceKey || code == juce::KeyPress::escapeKey || code == juce::KeyPress::spaceKey
        || code == juce::KeyPress::deleteKey)
    {
        gChordKeyBuffer.clear();
        return false;
    }
    const juce::juce_wchar typed = key.getTextCharacter();
    if (typed < ' ')
        return false;

    if (nowMs > gChordKeyTime)
        gChordKeyBuffer.clear();
    gChordKeyTime = nowMs + KEY_RUN_MS;

    if (typed == 'h')
    {
        gRootFlat = ! gRootFlat;
        gBassFlat = gRootFlat;
        m_chordBox.repaint();
        return true;
    }
    if (typed == 'H')
    {
        gBassFlat = ! gBassFlat;
        m_chordBox.repaint();
        return true;
    }
    if (typed >= 'A' && typed <= 'G')
        gChordKeyBuffer << "/";
    gChordKeyBuffer << juce::String::charToString (typed);
    ParseChordText (gChordKeyBuffer);
    return true;
}

// The played chord recognised in the library, spelled for the key at the
// entry position, loaded and, with the insert tool, entered on the page.
void CChordPanel::PollMidiInput()
{
    if (gPlaying.load() || gMidiInQueue == nullptr)
        return;
    if (gToolState.m_tab != CToolPanel::CHORDS_TAB)
        return;
    if (! m_bMidiInput)
    {
        gMidiInQueue->Clear();
        return;
    }

    TInputNote notes[MAX_MIDI_KEYS] {};
    const int count = std::clamp (gMidiInQueue->GetQueuedInputNotes (notes), 0, MAX_MIDI_KEYS);
    if (count == 0)
        return;
    SortInputNotes (notes, count, false);

    std::vector<int> pitches;
    for (int i = 0; i < count; ++i)
        pitches.push_back (notes[i].note);

    bool lowestFlat = false;
    if (gScore != nullptr)
    {
        const TScoreContext& context = gScore->GetContext();
        if (CTrkBar* trkBar = gScore->GetTrkBar (context.m_track, context.m_measure))
        {
            int slot = context.m_hPos;
            if (CBar* bar = gScore->GetBar (context.m_measure))
                slot = bar->ClockToPos (static_cast<int> (context.m_clock), false);
            int clef = 0;
            int key = 0;
            trkBar->LinkChain();
            CTrkBarKeys (*trkBar).GetClefAndKey (slot, context.m_staff, clef, key, nullptr);
            lowestFlat = SpellPitch (pitches.front(), key).accidental == ACC_FLAT;
        }
    }

    int root = 0;
    int bass = 0;
    std::int32_t mask = 0;
    int index = RecognizeChord (pitches, root, bass, mask);
    if (index < 0)
        index = std::min (gGuitarLib.GetNumRecords() - 1, gCurChordIndex);
    const CGuitarFrame* entry = gGuitarLib.GetChord (index);
    if (entry == nullptr)
    {
        // Nothing recognised and nothing to fall back on (an empty library).
        gMidiInQueue->Clear();
        return;
    }

    CGuitarFrame copy = *entry;
    copy.m_alwaysShow = 0;
    gCurChordIndex = index;
    if (lowestFlat)
    {
        copy.m_enharmonic = AdvanceSpelling (copy.m_enharmonic, copy.m_root % 12);
        copy.m_bassEnharmonic = AdvanceSpelling (copy.m_bassEnharmonic, copy.m_bass % 12);
    }
    LoadFrame (copy);
    gMidiInQueue->Clear();

    if (gToolState.m_tool == TToolState::INSERT_TOOL && gChordPanelLinks.enterChordText)
        gChordPanelLinks.enterChordText (ChordNameText (copy));
}

// The typed name read by the one chord-name reader; each part is set as
// its control would set it (the chord's frames listed again, a default
// frame for a chord without any). The selected chord symbol is changed
// once, for the whole name, unless a chord is being loaded.
bool CChordPanel::ParseChordText (const juce::String& text)
{
    const TTypedChord chord = ReadTypedChord (text);
    CChordView& grid = *m_frameGrid;
    const bool loading = m_bLoading;
    m_bLoading = true;
    if (chord.root >= 0)
    {
        grid.m_chordRoot = chord.root;
        grid.m_chordBass = chord.root;
        ShowRootAndBass();
        m_suffixList.setSelectedItemIndex (0, juce::dontSendNotification);
        grid.m_chordSuffix = 0;
        gRootFlat = chord.rootFlat;
        ChordChosen();
    }
    if (chord.bass >= 0)
    {
        gBassFlat = chord.bassFlat;
        grid.m_chordBass = chord.bass;
        ShowRootAndBass();
        ChordChosen();
    }
    if (chord.suffix >= 0)
    {
        m_suffixList.setSelectedItemIndex (chord.suffix, juce::dontSendNotification);
        grid.m_chordSuffix = chord.suffix;
        ChordChosen();
    }
    m_bLoading = loading;
    gCurChordIndex = FindChosenFrame();
    const bool parsed = chord.root >= 0 || chord.bass >= 0 || chord.suffix >= 0;
    if (parsed && ! m_bLoading && gCurChordIndex != -1)
        ApplyChordToSelection (gCurChordIndex);
    return gCurChordIndex != -1;
}

// ---------------------------------------------------------------------------
// Settings and fonts.

// The score's font set, else the library's copy.
TFontInfo CChordPanel::GetRowFont (int row)
{
    if (gScore != nullptr)
        return row == 0 ? GetChordFont() : GetChordFretFont();
    return row == 0 ? gGuitarLib.m_chordFont : gGuitarLib.m_fretFont;
}

// Into the score (marking it changed) and the copy.
void CChordPanel::SetRowFont (int row, const TFontInfo& font)
{
    if (row == 0)
    {
        SetChordFont (font);
        gGuitarLib.m_chordFont = font;
    }
    else
    {
        SetChordFretFont (font);
        gGuitarLib.m_fretFont = font;
    }
}

// The check boxes, the Shift-click on "Show guitar frames", the
// parentheses and the vertical bass styles.
void CChordPanel::SettingsButtonClicked (juce::Button* button)
{
    for (const TFlagCheck& f : FLAG_CHECKS)
        if (button == &(this->*f.check))
        {
            const bool on = button->getToggleState();
            SetChordFlag (f.flag, on);
            if (f.flag == EChordFlag::LARGE_CHORDS && GetChordFlag (EChordFlag::SHOW_LEGEND))
                PaginateScore();
            if (f.flag == EChordFlag::SHOW_LEGEND)
                PaginateScore();
            if (f.flag == EChordFlag::SHOW_FRAMES && gShiftDown)
            {
                gPrefs.m_chordPanelFrames = on;
                resized();
            }
            SettingsWritten();
            return;
        }

    for (std::size_t k = 0; k < m_parenChecks.size(); ++k)
        SetChordParentheses (static_cast<int> (k), m_parenChecks[k].getToggleState() ? 1 : 0);
    for (std::size_t k = 0; k < m_belowRadios.size(); ++k)
        if (button == &m_belowRadios[k] && button->getToggleState())
        {
            m_bassBelowCheck.setToggleState (true, juce::dontSendNotification);
            SetChordFlag (EChordFlag::BASS_BELOW, true);
            SetChordBelowStyle (static_cast<int> (k));
        }
    const int style = GetChordBelowStyle();
    for (std::size_t k = 0; k < m_belowRadios.size(); ++k)
        m_belowRadios[k].setToggleState (static_cast<int> (k) == style, juce::dontSendNotification);
    SettingsWritten();
}

// The Type, Spelling, Position and Size lists and the font lists.
void CChordPanel::SettingsListChanged (juce::ComboBox* box)
{
    const int index = box->getSelectedItemIndex();
    if (index < 0)
        return;
    const int category = std::max (0, m_typeList.getSelectedItemIndex());
    if (box == &m_typeList)
    {
        ShowSuffixCategory (index);
        return;
    }
    if (box == &m_spellingList)
        SetChordSpelling (category, index);
    else if (box == &m_positionList)
        SetChordBaseline (category, index);
    else if (box == &m_sizeList)
        SetChordScale (category, SMALLEST_SIZE + SIZE_STEP * index);
    else
    {
        for (std::size_t row = 0; row < 2; ++row)
            if (box == &m_fontNameLists[row] || box == &m_fontStyleLists[row])
            {
                TFontInfo font = GetRowFont (static_cast<int> (row));
                if (box == &m_fontNameLists[row])
                    font.m_id = static_cast<std::int16_t> (index);
                else
                    font.m_style = static_cast<std::uint8_t> (index);
                SetRowFont (static_cast<int> (row), font);
            }
    }
    SettingsWritten();
}

// Every write's tail.
void CChordPanel::SettingsWritten()
{
    RepaintMainView();
    RepaintChord();
}

// See the header.
std::vector<juce::Component*> CChordPanel::ScoreSettingControls()
{
    std::vector<juce::Component*> controls { &m_spellingList, &m_positionList, &m_sizeList, &m_grooveCheck };
    for (const TFlagCheck& f : FLAG_CHECKS)
        if (&(this->*f.check) != &m_grooveCheck)
            controls.push_back (&(this->*f.check));
    for (auto& radio : m_belowRadios)
        controls.push_back (&radio);
    for (auto& check : m_parenChecks)
        controls.push_back (&check);
    for (std::size_t row = 0; row < 2; ++row)
        for (juce::Component* font : std::initializer_list<juce::Component*> { &m_fontNameLists[row], &m_fontSizeFields[row],
                                                                               &m_fontStyleLists[row] })
            controls.push_back (font);
    return controls;
}

// The category's choices; its spelling, position and size from the score
// (the first choices and 90 % without one). Nothing notifies.
void CChordPanel::ShowSuffixCategory (int category)
{
    m_spellingList.clear (juce::dontSendNotification);
    m_spellingList.addItemList (SpellingChoices (category), 1);
    const bool score = gScore != nullptr;
    const int spelling = score ? GetChordSpelling (category) : 0;
    const int position = score ? GetChordBaseline (category) : 0;
    const int size = score ? GetChordScale (category) : NO_SCORE_SIZE;
    m_spellingList.setSelectedItemIndex (spelling, juce::dontSendNotification);
    m_positionList.setSelectedItemIndex (position, juce::dontSendNotification);
    m_sizeList.setSelectedItemIndex (size / SIZE_STEP - SMALLEST_SIZE / SIZE_STEP, juce::dontSendNotification);
}

// The fonts, the check boxes and radios from the score (its values copied
// into the program-wide copies on the way), then the lists of the category
// the Type list shows (a choice in them is stored for that category).
void CChordPanel::UpdateSuffixSettings()
{
    for (std::size_t row = 0; row < 2; ++row)
    {
        const TFontInfo font = GetRowFont (static_cast<int> (row));
        m_fontNameLists[row].setSelectedItemIndex (font.m_id, juce::dontSendNotification);
        m_fontSizeFields[row].SetValue (font.m_size);
        m_fontStyleLists[row].setSelectedItemIndex (font.m_style, juce::dontSendNotification);
    }
    for (const TFlagCheck& f : FLAG_CHECKS)
        (this->*f.check).setToggleState (GetChordFlag (f.flag), juce::dontSendNotification);
    const int style = GetChordBelowStyle();
    for (std::size_t k = 0; k < m_belowRadios.size(); ++k)
        m_belowRadios[k].setToggleState (static_cast<int> (k) == style, juce::dontSendNotification);
    for (std::size_t k = 0; k < m_parenChecks.size(); ++k)
        m_parenChecks[k].setToggleState (GetChordParentheses (static_cast<int> (k)) != 0, juce::dontSendNotification);
    ShowSuffixCategory (std::max (0, m_typeList.getSelectedItemIndex()));
}

// ---------------------------------------------------------------------------
// Free functions.

// The sharp name; the black keys with their flat name after "/".
juce::String GetRootMenuName (int pitchClass)
{
    if (pitchClass < 0 || pitchClass > 11)
        return {};
    const juce::String sharp = GetChordRootName (pitchClass, false, gPrefs.m_noteNameType);
    if (! IsBlackKey (pitchClass))
        return sharp;
    return sharp + "/" + GetChordRootName (pitchClass, true, gPrefs.m_noteNameType);
}

// No chord chosen, sharp names, no typed name, no links.
void ResetChordPanelState()
{
    gCurChord = CGuitarFrame {};
    gRootFlat = false;
    gBassFlat = false;
    gChordKeyBuffer.clear();
    gChordKeyTime = 0;
    gChordPanelLinks = {};
}
