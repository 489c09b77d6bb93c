/*
 * Runs the new-score dialog with its four pages: create from a template (0), recent scores (1),
 * existing scores (2) and import (3). gNewScoreInfo.page decides which pane shows and how clicks
 * are handled; on pages 1 to 3 a clicked row leaves its path in m_path, on page 0 Done fetches it,
 * and RunNewScoreDlg hands it to the caller. On the create page a template is opened as a preview
 * first, then ApplyToPreview writes the key, tempo, meter and font choices into the current score.
 * The folders, the template row and the recent list are globals that outlive the dialog; Done
 * stores the choices, and Cancel puts the recent list back.
 */
#include "ui/dialogs/CNewScoreDlg.h"

#include "commands/CurrentScore.h"
#include "commands/OpenScores.h"
#include "commands/ScoreAccessors.h"
#include "commands/TOpenScoreList.h"
#include "files/BuildNewScore.h"
#include "items/CTempo.h"
#include "model/score/CScore.h"
#include "platform/DataFolders.h"
#include "platform/ScopedCMessages.h"
#include "prefs/TPrefs.h"
#include "render/FontTable.h"
#include "tasks/edit/KeySigName.h"
#include "ui/itemdialogs/CChooseKeyDlg.h"
#include "platform/XmlNames.h"
#include "platform/AsciiCase.h"

namespace
{
    constexpr int PAGE_BUTTON_WIDTH = 160;
    constexpr int PAGE_BUTTON_STEP = 170;
    constexpr int PAGE_BUTTON_HEIGHT = 24;
    constexpr int PAGE_BUTTON_Y = 10;
    constexpr int WIDE_MAIN_WINDOW = 1400;
    constexpr int LIST_ROW_HEIGHT = 18;
    // Tempos are held in hundredths, so the field runs from 10 to 300 beats per minute.
    constexpr int TEMPO_MIN = 1000;
    constexpr int TEMPO_MAX = 30000;
    constexpr juce::uint32 HUNDREDTHS_FORMAT = 1;
    constexpr juce::uint32 EDIT_BOX_BACK = 0xFFEEEEEE;

    // The music fonts of the radios, not translated.
    const char* const MUSIC_FONT_NAMES[3] = { "Corvane", "Corvane Raziro", "Bravura" };

    // The name of a file with its extension only for ".stv" and ".lrw"
    // exactly, as the template list shows it.
    juce::String TemplateRowName (const juce::File& file)
    {
        // The comparison minds the case: "March.stv" stays whole, while "March.stvx" and
        // "March.STV" both show as "March".
        const juce::String extension = file.getFileExtension();
        return extension == ".stv" || extension == ".lrw" ? file.getFileName() : file.getFileNameWithoutExtension();
    }

    // The first four bytes of a file ("" when it cannot be read).
    juce::String ReadFileTag (const juce::File& file)
    {
        const ScopedCMessages cMessages;
        juce::FileInputStream stream (file);
        if (! stream.openedOk())
            return {};
        char tag[4] {};
        // A file shorter than four bytes also gives "", which matches no tag in AddTemplateFile.
        if (stream.read (tag, 4) != 4)
            return {};
        return juce::String (tag, 4);
    }
}

// Silver, crossed corner to corner 2 pixels in, in dark grey.
void CNewScoreDlg::CDeleteBtn::paintButton (juce::Graphics& g, bool, bool)
{
    const float w = static_cast<float> (getWidth());
    const float h = static_cast<float> (getHeight());
    g.fillAll (juce::Colour (0xFFC0C0C0));
    g.setColour (juce::Colour (0xFF555555));
    g.drawLine (2.0f, 2.0f, w - 2.0f, h - 2.0f);
    g.drawLine (w - 2.0f, 2.0f, 2.0f, h - 2.0f);
}

// No controls until BuildControls; no chosen file.
CNewScoreDlg::CNewScoreDlg() : CDialog ({})
{
}

// The browsers stop listening before they go; the preview is the opener's.
CNewScoreDlg::~CNewScoreDlg()
{
    // The browsers are members and are destroyed after this body, so they must forget the dialog
    // here. They are null when BuildControls never ran.
    if (m_openBrowser != nullptr)
        m_openBrowser->removeListener (this);
    if (m_importBrowser != nullptr)
        m_importBrowser->removeListener (this);
}

// Everything, then the page of the last run.
void CNewScoreDlg::BuildControls()
{
    m_frame.centreWithSize (FRAME_WIDTH, FRAME_HEIGHT);
    // The hook may be unset and may return null; the frame then stays centred. Beside a wide main
    // window it moves right: a width of 1600 puts its left edge at 600.
    if (auto* main = gDialogMainWindow != nullptr ? gDialogMainWindow() : nullptr)
        if (main->getWidth() > WIDE_MAIN_WINDOW)
            m_frame.setTopLeftPosition (main->getWidth() - 1000, m_frame.getY());
    CDialog::BuildControls();

    // Cancel restores the list from this copy, because the delete buttons change gRecentFiles at
    // once.
    m_recentCopy = gRecentFiles;
    m_recentMax = MAX_RECENT_FILES;

    // The first run starts from the default choices, keeping just the page, which may have been
    // set earlier. The mark lets later runs find the choices of the last one.
    if (gNewScoreInfo.initialised == 0)
    {
        const int page = gNewScoreInfo.page;
        gNewScoreInfo = TNewScoreInfo();
        gNewScoreInfo.page = page;
        gNewScoreInfo.initialised = TNewScoreInfo::DONE_MARK;
    }

    // Each button takes a step of 170, so four need 680 and three need 510. In a width of 900 the
    // row would start at 110 or at 195. With no recent files the second button is left out and the
    // others close up.
    const bool hasRecent = ! gRecentFiles.isEmpty();
    int x = (getWidth() - (hasRecent ? 680 : 510)) / 2;
    AddButton (m_createBtn, this, { x, PAGE_BUTTON_Y, PAGE_BUTTON_WIDTH, PAGE_BUTTON_HEIGHT }, 1,
               TRANS ("Create from Template"));
    x += PAGE_BUTTON_STEP;
    if (hasRecent)
    {
        AddButton (m_recentBtn, this, { x, PAGE_BUTTON_Y, PAGE_BUTTON_WIDTH, PAGE_BUTTON_HEIGHT }, 1,
                   TRANS ("Open Recent Score"));
        x += PAGE_BUTTON_STEP;
    }
    AddButton (m_openBtn, this, { x, PAGE_BUTTON_Y, PAGE_BUTTON_WIDTH, PAGE_BUTTON_HEIGHT }, 1,
               TRANS ("Open Existing Score"));
    x += PAGE_BUTTON_STEP;
    AddButton (m_importBtn, this, { x, PAGE_BUTTON_Y, PAGE_BUTTON_WIDTH, PAGE_BUTTON_HEIGHT }, 1,
               TRANS ("Import File"));
    // A click must not toggle these by itself, since ShowPageButtons sets all four states from the
    // page number.
    for (CButton* button : { &m_createBtn, &m_recentBtn, &m_openBtn, &m_importBtn })
        button->setClickingTogglesState (false);

    CLabel* captions[3] = { &m_nameCaption, &m_pathCaption, &m_dateCaption };
    CLabel* values[3] = { &m_nameValue, &m_pathValue, &m_dateValue };
    const char* captionTexts[3] = { "Name", "Path", "Date Modified" };
    for (int i = 0; i < 3; ++i)
    {
        // The rows count up from the bottom edge: in a height of 560 they would lie at 504, 523
        // and 542.
        const int y = getHeight() - 56 + 19 * i;
        AddLabel (*captions[i], { 20, y, 100, 19 }, true, TRANS (captionTexts[i]) + ":",
                  juce::Justification::centredLeft);
        captions[i]->setFont (m_font.boldened());
        const int valueX = 20 + 100 + 3;
        AddLabel (*values[i], { valueX, y, getWidth() - valueX, 19 }, true, {}, juce::Justification::centredLeft);
        values[i]->setFont (m_font);
    }
    // Hidden until a file is chosen; FileRowClicked fills the values and shows them.
    ShowFileLabels (false);

    BuildCreatePane();
    BuildOpenPane();
    BuildImportPane();
    BuildRecentPane();

    // Needs the names that BuildCreatePane listed through SelectBasicFolder, and must precede
    // ShowPage, which selects this row. Without a "Piano" template the first row is taken.
    gTemplateRow = 0;
    const int piano = m_templateList.m_names.indexOf ("Piano");
    if (piano >= 0)
        gTemplateRow = piano;

    ShowPage (gNewScoreInfo.page);
    if (gNewScoreInfo.page == 2 && gLastFolder.isNotEmpty())
        m_openList.FillFromFolder (juce::File::createFileWithoutCheckingPath (gLastFolder), CTemplatePane::SCORE_FILES);
    else if (gNewScoreInfo.page == 3 && gLastFolder.isNotEmpty())
        m_importList.FillFromFolder (juce::File::createFileWithoutCheckingPath (gLastFolder), CTemplatePane::IMPORT_FILES);
}

// The create page's controls, tree and lists.
void CNewScoreDlg::BuildCreatePane()
{
    // As wide as the dialog: the right-hand boxes reach x 858.
    AddChild (&m_createPane, { 0, 50, getWidth(), 450 });
    CNewScorePane& pane = m_createPane;
    pane.AddGroupBox (m_chooseScoreBox, { 8, 10, 430, 386 }, 1, TRANS ("Choose Score"));
    pane.AddLabel (m_templateFolderLabel, { 28, 30, 150, 19 }, true, TRANS ("Template Folder"),
                   juce::Justification::centredLeft);
    pane.AddChild (&m_folderPane, { 28, 50, 190, 330 });
    pane.AddLabel (m_templateLabel, { 232, 30, 150, 19 }, true, TRANS ("Template"), juce::Justification::centredLeft);
    pane.AddChild (&m_templateList, { 232, 50, 190, 330 });
    for (CListBox* list : { static_cast<CListBox*> (&m_folderPane), static_cast<CListBox*> (&m_templateList) })
    {
        list->setColour (juce::ListBox::backgroundColourId, juce::Colour (gPrefs.m_theme.panelBack2C));
        list->setColour (juce::ListBox::textColourId, juce::Colours::white);
        list->setRowHeight (LIST_ROW_HEIGHT);
    }
    // The pane looks at the dialog's own row list, so RebuildFolderRows changes what both see.
    m_folderPane.m_pRows = &m_folderRows;
    // The first template of the clicked folder is previewed at once. In an empty folder,
    // SelectTemplate finds no row and leaves no selection and no preview.
    m_folderPane.onFolderClicked = [this] (int row) {
        ClickFolderRow (row);
        SelectTemplate (0);
    };
    m_templateList.onRowClicked = [this] (int row, bool single) { FileRowClicked (m_templateList, row, single); };
    m_templateList.onRowDoubleClicked = [this] (int) { PressDone(); };

    pane.AddGroupBox (m_titlePageBox, { 448, 10, 410, 100 }, 1, TRANS ("Title Page"));
    CLabel* textLabels[3] = { &m_titleLabel, &m_composerLabel, &m_copyrightLabel };
    const juce::String labelTexts[3] = { TRANS ("Title"), TRANS ("Composer"), TRANS ("Copyright") };
    // The widest translated caption sets the column: at 70 pixels the edit boxes start at 544, so
    // a long translation pushes them right instead of running into them.
    int widest = 0;
    for (const auto& text : labelTexts)
        widest = std::max (widest, juce::roundToInt (m_font.getStringWidthFloat (text)));
    const char* fields[3] = { gNewScoreInfo.title, gNewScoreInfo.composer, gNewScoreInfo.copyright };
    juce::ignoreUnused (fields);
    for (int k = 0; k < 3; ++k)
    {
        const int y = 30 + 24 * k;
        pane.AddLabel (*textLabels[k], { 464, y, widest, 19 }, true, labelTexts[k], juce::Justification::centredLeft);
        pane.AddEditBox (m_textBoxes[static_cast<size_t> (k)], this, { widest + 474, y, 260, 19 }, true);
        m_textBoxes[static_cast<size_t> (k)].setColour (juce::Label::backgroundColourId,
                                                        juce::Colour (EDIT_BOX_BACK).withAlpha (0.25f));
        m_textBoxes[static_cast<size_t> (k)].setColour (juce::Label::textColourId, juce::Colours::white);
        m_textBoxes[static_cast<size_t> (k)].setText ({}, juce::dontSendNotification);
    }

    pane.AddGroupBox (m_firstMeasureBox, { 448, 116, 400, 210 }, 1, TRANS ("First Measure"));
    pane.AddLabel (m_keyLabel, { 464, 136, 50, 19 }, true, TRANS ("Key") + ":", juce::Justification::centredLeft);
    // The key pane needs its key and music font before it first paints; later changes come through
    // SetKeyPosition and ChooseMusicFont.
    m_ksPane.SetKey (gNewScoreInfo.keyPos);
    m_ksPane.m_fontId = static_cast<std::int16_t> (GetFontId (MUSIC_FONT_NAMES[gNewScoreInfo.musicFont], false));
    pane.AddChild (&m_ksPane, { 524, 136, 130, 80 });
    pane.AddButton (m_keyBtn, this, { 664, 166, 150, 21 }, 1, GetKeySigName (gNewScoreInfo.keyPos));
    m_keyBtn.setClickingTogglesState (false);
    pane.AddChild (&m_meterBtns, { 514, 236, 286, 26 });
    m_meterBtns.addListener (this);
    m_meterBtns.m_selected = gNewScoreInfo.meter;
    // The strip reports a choice here, not through buttonClicked, where its click does no more
    // than reset the toggle state.
    m_meterBtns.onChoose = [this] (int) { ApplyToPreview(); };
    pane.AddLabel (m_meterLabel, { 464, 236, 50, 19 }, true, TRANS ("Meter") + ":", juce::Justification::centredLeft);
    pane.AddButton (m_showTempoBox, this, { 464, 272, 100, 16 }, 1, TRANS ("Show Tempo"));
    m_showTempoBox.setToggleState (gNewScoreInfo.showTempo != 0, juce::dontSendNotification);
    pane.AddChild (&m_tempoBtns, { 584, 268, 156, 26 });
    m_tempoBtns.addListener (this);
    // Six cells, the last of which switches the dot on or off instead of choosing a note.
    // m_selected and m_bToggle are therefore independent, and both go into the tempo.
    m_tempoBtns.m_count = 6;
    m_tempoBtns.m_firstValue = 1;
    m_tempoBtns.m_bLastCellToggles = 1;
    m_tempoBtns.m_selected = gNewScoreInfo.tempoNote;
    m_tempoBtns.m_bToggle = gNewScoreInfo.dotted;
    pane.AddLabel (m_equalsLabel, { 744, 272, 10, 19 }, true, "=", juce::Justification::centredLeft);
    pane.AddNumeric (m_tempoField, this, { 760, 272, 50, 19 }, true, HUNDREDTHS_FORMAT);
    // The stored tempo is in hundredths too, so 12000 stands for 120 beats per minute.
    m_tempoField.SetRange (TEMPO_MIN, TEMPO_MAX, gNewScoreInfo.tempo);
    pane.AddButton (m_pickupBox, this, { 464, 296, 200, 16 }, 1, TRANS ("Pickup Measure"));
    m_pickupBox.setToggleState (gNewScoreInfo.pickup != 0, juce::dontSendNotification);

    pane.AddGroupBox (m_musicFontBox, { 448, 332, 390, 64 }, 1, TRANS ("Music Font"));
    const juce::Rectangle<int> fontBounds[3] = { { 464, 352, 200, 16 }, { 464, 372, 200, 16 }, { 614, 352, 200, 16 } };
    // An id of -1 means the font is not there. Its radio is still built but hidden, so that the
    // index k stays equal to the stored font number.
    const bool bravura = GetFontId (MUSIC_FONT_NAMES[2], false) != -1;
    for (int k = 0; k < 3; ++k)
    {
        CRadioBtn& radio = m_fontRadios[static_cast<size_t> (k)];
        pane.AddButton (radio, this, fontBounds[k], 1, MUSIC_FONT_NAMES[k]);
        // ChooseMusicFont switches the three radios together, so a click may not toggle one alone.
        radio.setClickingTogglesState (false);
        radio.setToggleState (gNewScoreInfo.musicFont == k, juce::dontSendNotification);
        if (k == 2 && ! bravura)
            radio.setVisible (false);
    }
    pane.AddButton (m_startupBox, this, { 26, 402, 250, 16 }, 1, TRANS ("Open this dialog at startup"));
    m_startupBox.setToggleState (gPrefs.m_newDialog, juce::dontSendNotification);

    // The order matters: the folder rows are made from the tree, and SelectBasicFolder searches
    // those rows.
    m_mainTree = std::make_unique<juce::XmlElement> ("MainTree");
    BuildTemplateTree();
    RebuildFolderRows();
    SelectBasicFolder();
}

// The open page on the open folder.
void CNewScoreDlg::BuildOpenPane()
{
    BuildFilePane (m_openPane, m_openBrowser, m_openFolderBox, m_openFileBox, m_openList, gOpenFolder,
                   gPrefs.m_musicFolder, TRANS ("Choose Staverly File"));
}

// The import page on the import folder.
void CNewScoreDlg::BuildImportPane()
{
    BuildFilePane (m_importPane, m_importBrowser, m_importFolderBox, m_importFileBox, m_importList, gImportFolder,
                   gPrefs.m_importInputFolder, TRANS ("Choose MIDI or MusicXML File"));
}

// A hidden page with a folder browser on the left and the file list right.
void CNewScoreDlg::BuildFilePane (CNewScorePane& pane, std::unique_ptr<CBrowser>& browser, CGroupBox& folderBox,
                                  CGroupBox& fileBox, CTemplatePane& list, juce::String& folder,
                                  const juce::String& preference, const juce::String& fileTitle)
{
    AddChild (&pane, { 10, 50, 790, getHeight() - 100 });
    pane.setVisible (false);
    pane.AddGroupBox (folderBox, { 8, 0, 460, 370 }, 1, TRANS ("Choose Folder"));
    // folder refers to gOpenFolder or gImportFolder, so the preference fills the global itself,
    // and just while that is empty. Later runs start where the page was left.
    if (folder.isEmpty())
        folder = preference;

    // A browser from an earlier build must drop the dialog as its listener before it is replaced
    // and destroyed.
    if (browser != nullptr)
        browser->removeListener (this);
    browser = std::make_unique<CBrowser> (juce::File::createFileWithoutCheckingPath (folder));
    pane.AddChild (browser.get(), { 10, 23, 450, 368 });
    browser->addListener (this);

    // The right half is placed from the browser's edge: it ends at 460, so the box starts at 470
    // and the list at 478.
    const int right = browser->getRight();
    pane.AddGroupBox (fileBox, { right + 10, 0, 360, 370 }, 1, fileTitle);
    pane.AddChild (&list, { right + 18, 20, 306, 342 });
    list.ClearFiles();
    list.setColour (juce::ListBox::backgroundColourId, juce::Colour (gPrefs.m_theme.panelBack2C));
    list.setColour (juce::ListBox::textColourId, juce::Colours::white);
    list.setRowHeight (LIST_ROW_HEIGHT);
    list.getViewport()->setSingleStepSizes (20, LIST_ROW_HEIGHT);
    // The list is captured by reference, which requires a list that outlives its own callback; the
    // callers pass members of the dialog.
    list.onRowClicked = [this, &list] (int row, bool single) { FileRowClicked (list, row, single); };
    list.onRowDoubleClicked = [this] (int) { PressDone(); };
    list.updateContent();
}

// The filters, the striped list and its delete buttons.
void CNewScoreDlg::BuildRecentPane()
{
    AddChild (&m_recentPane, { 50, 50, getWidth() - 120, getHeight() - 100 });
    m_recentPane.setVisible (false);
    const char* filters[4] = { "All", "Today", "This week", "This month" };
    for (int k = 0; k < 4; ++k)
    {
        CRadioBtn& radio = m_filterBtns[static_cast<size_t> (k)];
        m_recentPane.AddButton (radio, this, { 0, 10 + 18 * k, 200, 16 }, 1, TRANS (filters[k]));
        radio.setClickingTogglesState (false);
        radio.setToggleState (gNewScoreInfo.recentFilter == k, juce::dontSendNotification);
    }
    // Centres the box, 450 wide, in the pane: a pane of 780 gives x 165.
    const int boxX = (m_recentPane.getWidth() - 450) / 2;
    m_recentPane.AddGroupBox (m_recentBox, { boxX, 0, 450, 410 }, 1, TRANS ("Choose Recent Score"));
    const int y0 = std::min (21, getHeight() - 110);
    m_recentPane.AddChild (&m_recentList, { boxX + 10, y0, 430, getHeight() - 110 - y0 });
    m_recentList.ClearFiles();
    m_recentList.setColour (juce::ListBox::backgroundColourId, juce::Colour (gPrefs.m_theme.panelBack2C));
    m_recentList.setColour (juce::ListBox::textColourId, juce::Colours::white);
    m_recentList.m_bStripes = true;
    m_recentList.setRowHeight (LIST_ROW_HEIGHT);
    m_recentList.getViewport()->setSingleStepSizes (20, LIST_ROW_HEIGHT);
    m_recentList.onRowClicked = [this] (int row, bool single) { FileRowClicked (m_recentList, row, single); };
    m_recentList.onRowDoubleClicked = [this] (int) { PressDone(); };
    // The list's bounds are just a start value here. FillRecentList moves each button beside its
    // row and hides the ones without a row.
    for (auto& button : m_deleteBtns)
    {
        m_recentPane.AddButton (button, this, m_recentList.getBounds(), 1, {});
        button.setTooltip (TRANS ("Remove from list"));
    }
    // Needs the list's final bounds and row height, from which it works out the button positions.
    FillRecentList();
}

// Each page button on for its own page; its pane alone visible.
void CNewScoreDlg::ShowPageButtons (int page)
{
    // Stored first, because browserRootChanged, selectionChanged and FileRowClicked all branch on
    // this number.
    gNewScoreInfo.page = page;
    // The position in both arrays is the page number, so their order must agree with the cases in
    // ShowPage.
    CButton* buttons[NUM_PAGES] = { &m_createBtn, &m_recentBtn, &m_openBtn, &m_importBtn };
    CNewScorePane* panes[NUM_PAGES] = { &m_createPane, &m_recentPane, &m_openPane, &m_importPane };
    for (int i = 0; i < NUM_PAGES; ++i)
    {
        buttons[i]->setToggleState (i == page, juce::dontSendNotification);
        panes[i]->setVisible (i == page);
    }
}

// The captions and the values together.
void CNewScoreDlg::ShowFileLabels (bool visible)
{
    for (CLabel* label : { &m_nameCaption, &m_pathCaption, &m_dateCaption, &m_nameValue, &m_pathValue, &m_dateValue })
        label->setVisible (visible);
}

// The page, its labels, no preview, then what the page looks at.
void CNewScoreDlg::ShowPage (int page)
{
    ShowPageButtons (page);
    // The create page has no file details, and the other pages show them just when a file was
    // chosen before.
    ShowFileLabels (page != 0 && m_path.isNotEmpty());
    ClosePreviewScore();

    switch (page)
    {
        case 2:
            m_listMode = CTemplatePane::SCORE_FILES;
            if (gOpenFolder.isEmpty())
                gOpenFolder = gPrefs.m_musicFolder;
            // Called directly so that both lists are filled even when the browser already stands
            // on this folder. It relies on the page number set by ShowPageButtons above.
            browserRootChanged (juce::File::createFileWithoutCheckingPath (gOpenFolder));
            break;
        case 3:
            m_listMode = CTemplatePane::IMPORT_FILES;
            if (gImportFolder.isEmpty())
                gImportFolder = gPrefs.m_importInputFolder;
            browserRootChanged (juce::File::createFileWithoutCheckingPath (gImportFolder));
            break;
        // Nothing to load: BuildRecentPane filled the list, and the filter and delete buttons keep
        // it up to date.
        case 1:
            m_listMode = CTemplatePane::SCORE_FILES;
            break;
        default:
            m_listMode = CTemplatePane::SCORE_FILES;
            // The template has to be open before the choices are applied, since ApplyToPreview
            // works on the current score.
            SelectTemplate (gTemplateRow);
            ApplyToPreview();
            break;
    }
}

// The row selected, the old preview gone, the template previewed.
void CNewScoreDlg::SelectTemplate (int row)
{
    // A row beyond the end clears the selection instead: row 5 of a list of three ends with
    // nothing selected and no preview.
    if (row >= 0 && row < m_templateList.getNumRows())
        m_templateList.selectRow (row, true, true);
    else
        m_templateList.deselectAllRows();
    ClosePreviewScore();
    if (row < 0)
        return;
    // The list is asked again rather than trusting row, so a path is fetched just for a row that
    // is really selected.
    const int selected = m_templateList.getSelectedRow();
    if (selected < 0)
        return;
    PreviewScoreFile (m_templateList.GetPath (selected));
}

// Only native score files are previewed.
void CNewScoreDlg::PreviewScoreFile (const juce::String& path)
{
    // The old preview goes even when the new path is empty or of another kind, so the preview
    // never shows a file other than the one chosen.
    ClosePreviewScore();
    if (path.isEmpty())
        return;
    // Lower case lets "Song.STV" pass as well; MIDI and MusicXML files end here without a preview.
    const juce::String lower = AsciiCase::Lower (path);
    // The preview pane behind the dialog shows it (OpenScoreFile tells it).
    if (lower.endsWith (".stv") || lower.endsWith (".stvx"))
        OpenPreviewScore (juce::File (path));
}

// 0 Corvane, 1 Corvane Raziro, else 2.
int CNewScoreDlg::GetChosenMusicFont() const
{
    if (m_fontRadios[0].getToggleState())
        return 0;
    // With no radio on, the answer is 2 as well.
    return m_fontRadios[1].getToggleState() ? 1 : 2;
}

// The tempo mark, the music font, then key, opening tempo and meters.
void CNewScoreDlg::ApplyToPreview()
{
    if (gScore == nullptr)
        return;
    NewScoreChoices choices;
    // The division drops the fraction, so 12050 gives 120 here. InitTempo below receives the full
    // value in hundredths.
    choices.tempoBpm = m_tempoField.GetValue() / 100;
    // The strip counts its cells from 0 and the beat unit from 1, so the cell with index 2 gives
    // unit 3.
    choices.tempoBeatUnit = m_tempoBtns.m_selected + 1;
    choices.tempoDisplay = CTempo::SHOW_METRO | (m_tempoBtns.m_bToggle != 0 ? CTempo::HAS_DOT : 0);
    choices.hideTempo = ! m_showTempoBox.getToggleState();
    CTempo tempo = NewScoreTempo (choices);
    tempo.InitTempo (m_tempoField.GetValue(), choices.tempoBeatUnit, m_tempoBtns.m_bToggle != 0);
    // The tempo is still set in the score when Show Tempo is off; the flag just hides its mark.
    if (choices.hideTempo)
        tempo.m_flags |= BAR_ITEM_HIDDEN;

    // The font applies even to a score without tracks or bars, while the key, tempo and meters
    // below need at least one of each.
    SetScoreMusicFont (GetChosenMusicFont());
    CScore* score = gScore;
    if (score == nullptr || score->GetNumTracks() == 0 || score->GetNumBars() == 0)
        return;
    // The key comes from the stored record, not from a control, so SetKeyPosition must write the
    // record before it calls this method. Tempo, meter and pickup are read from the controls as
    // they stand.
    score->SetAllKeySigs (TNewScoreInfo::KeyCodeOfPosition (gNewScoreInfo.keyPos), gNewScoreInfo.noKey != 0);
    score->SetOpeningTempo (tempo);
    score->SetAllMeters (m_meterBtns.m_selected, m_pickupBox.getToggleState());
    RepaintScoreViews (false);
}

// Texts cut to their fields, the other controls, the font radios.
void CNewScoreDlg::StoreChoices()
{
    // Key, page and recent filter are absent because their handlers store them at the click.
    CopyTextField (gNewScoreInfo.title, TNewScoreInfo::TITLE_BYTES, m_textBoxes[0].getText());
    CopyTextField (gNewScoreInfo.composer, TNewScoreInfo::TEXT_BYTES, m_textBoxes[1].getText());
    CopyTextField (gNewScoreInfo.copyright, TNewScoreInfo::TEXT_BYTES, m_textBoxes[2].getText());
    gNewScoreInfo.meter = m_meterBtns.m_selected;
    // The highest tempo, 30000, fits the 16-bit field.
    gNewScoreInfo.tempo = static_cast<std::uint16_t> (m_tempoField.GetValue());
    gNewScoreInfo.dotted = m_tempoBtns.m_bToggle;
    gNewScoreInfo.tempoNote = m_tempoBtns.m_selected;
    gNewScoreInfo.pickup = m_pickupBox.getToggleState() ? 1 : 0;
    gNewScoreInfo.showTempo = m_showTempoBox.getToggleState() ? 1 : 0;
    gPrefs.m_newDialog = m_startupBox.getToggleState();
    gNewScoreInfo.musicFont = GetChosenMusicFont();
}

// The key chooser pointing at the key button's centre.
void CNewScoreDlg::ChooseKey()
{
    const juce::Point<int> centre = m_keyBtn.getScreenBounds().getCentre();
    const int chosen = RunChooseKeyDlg (centre, gNewScoreInfo.keyPos);
    // A negative result means no key was chosen and leaves everything as it was; 0 is a real
    // position.
    if (chosen >= 0)
        SetKeyPosition (chosen);
}

// The record, the button's name and the preview take the position.
void CNewScoreDlg::SetKeyPosition (int position)
{
    // "No key" is a position of its own in the chooser, but the score takes it as a separate flag,
    // so the two are always set together.
    gNewScoreInfo.noKey = position == TNewScoreInfo::NO_KEY_POSITION ? 1 : 0;
    gNewScoreInfo.keyPos = position;
    m_ksPane.SetKey (position);
    m_keyBtn.setButtonText (GetKeySigName (position));
    ApplyToPreview();
}

// The radio alone on, its font in the glyph rows.
void CNewScoreDlg::ChooseMusicFont (int font)
{
    // The radios come first because ApplyToPreview finds the font through GetChosenMusicFont,
    // which reads them.
    for (int k = 0; k < 3; ++k)
        m_fontRadios[static_cast<size_t> (k)].setToggleState (k == font, juce::dontSendNotification);
    const auto fontId = static_cast<std::int16_t> (GetFontId (MUSIC_FONT_NAMES[font], false));
    m_tempoBtns.m_fontId = fontId;
    m_ksPane.m_fontId = fontId;
    m_ksPane.repaint();
    m_tempoBtns.repaint();
    m_meterBtns.repaint();
    ApplyToPreview();
}

// Done, Cancel, the page buttons, the first-measure controls, the recent
// filters and delete buttons.
void CNewScoreDlg::buttonClicked (juce::Button* button)
{
    if (button == &m_done)
    {
        // The preview is closed and the choices are stored before the path is checked, whatever
        // the page.
        ClosePreviewScore();
        StoreChoices();
        if (gNewScoreInfo.page == 0)
        {
            const juce::String path = m_templateList.GetPath (m_templateList.getSelectedRow());
            // With no template selected, the dialog gives an alert sound and stays open. The other
            // pages already have their path from FileRowClicked.
            if (path.isEmpty())
            {
                juce::LookAndFeel::getDefaultLookAndFeel().playAlertSound();
                return;
            }
            m_path = path;
        }
        EndDialog (1);
        return;
    }
    if (button == &m_cancel)
    {
        ClosePreviewScore();
        // The startup box is the one choice that Cancel keeps.
        gPrefs.m_newDialog = m_startupBox.getToggleState();
        // Brings back the entries taken out with the delete buttons during this run.
        gRecentFiles = m_recentCopy;
        // Needs an open score to return to, and the hook may be empty.
        if (gOpenScores.GetOpenScoreCount() > 0 && gDocumentLinks.showHiddenPanels)
            gDocumentLinks.showHiddenPanels();
        EndDialog (0);
        return;
    }
    if (button == &m_recentBtn)
    {
        ShowPageButtons (1);
        ShowFileLabels (m_path.isNotEmpty());
        ClosePreviewScore();
        m_listMode = CTemplatePane::SCORE_FILES;
        return;
    }
    if (button == &m_createBtn)
    {
        ShowPageButtons (0);
        ShowFileLabels (false);
        ClosePreviewScore();
        m_listMode = CTemplatePane::SCORE_FILES;
        // ShowPageButtons and the closed preview come first, so the template last chosen is opened
        // anew and then takes the current choices.
        SelectTemplate (gTemplateRow);
        ApplyToPreview();
        return;
    }
    if (button == &m_openBtn)
    {
        ShowPage (2);
        return;
    }
    if (button == &m_importBtn)
    {
        ShowPage (3);
        return;
    }
    if (button == &m_keyBtn)
    {
        ChooseKey();
        return;
    }
    for (int k = 0; k < 3; ++k)
    {
        if (button == &m_fontRadios[static_cast<size_t> (k)])
        {
            ChooseMusicFont (k);
            return;
        }
    }
    if (button == &m_tempoBtns)
    {
        // The whole strip is one button, so the click has toggled it. That state is taken back,
        // and the cell is found from where the mouse was last pressed.
        m_tempoBtns.setToggleState (false, juce::dontSendNotification);
        m_tempoBtns.ClickAtLastPress();
        ApplyToPreview();
        return;
    }
    if (button == &m_meterBtns)
    {
        m_meterBtns.setToggleState (false, juce::dontSendNotification);
        return;   // the strip picked its button on the press and applied it
    }
    if (button == &m_showTempoBox || button == &m_pickupBox)
    {
        ApplyToPreview();
        return;
    }
    for (int k = 0; k < 4; ++k)
    {
        if (button == &m_filterBtns[static_cast<size_t> (k)])
        {
            gNewScoreInfo.recentFilter = k;
            // All four are set here because the radios do not toggle themselves; the list is then
            // filled with the new filter.
            for (int j = 0; j < 4; ++j)
                m_filterBtns[static_cast<size_t> (j)].setToggleState (j == k, juce::dontSendNotification);
            FillRecentList();
            return;
        }
    }
    for (int j = 0; j < NUM_DELETE_BUTTONS; ++j)
    {
        if (button == &m_deleteBtns[static_cast<size_t> (j)])
        {
            // The button beside a shown row removes that row's file.
            const int index = gRecentFiles.indexOf (m_recentList.GetPath (j));
            // The entry is found by its path, since a filter makes rows and entries differ: the
            // first row under "Today" may be the fourth recent file. An unknown path (-1) removes
            // nothing.
            if (index >= 0)
                gRecentFiles.remove (index);
            // Filling the list again moves the later rows up and gives every button its new row.
            FillRecentList();
            return;
        }
    }
}

// The tempo field previews; the title texts go into the score's title page.
void CNewScoreDlg::labelTextChanged (juce::Label* label)
{
    if (label == &m_tempoField)
    {
        ApplyToPreview();
        return;
    }
    constexpr int titleBlocks[3] = { 0, 2, 3 };
    for (int k = 0; k < 3; ++k)
    {
        if (label != &m_textBoxes[static_cast<size_t> (k)] || gScore == nullptr)
            continue;
        // Passing through a byte buffer cuts a long text to TEXT_BYTES before it reaches the
        // score.
        char text[TNewScoreInfo::TEXT_BYTES];
        CopyTextField (text, TNewScoreInfo::TEXT_BYTES, label->getText());
        // Works on a copy of the block, so what SetScoreInfoText does not change goes back into
        // the score as it was.
        TTextBlock block = gScore->m_titles[titleBlocks[k]];
        SetScoreInfoText (block, 0, juce::String::fromUTF8 (text));
        gScore->SetTitleText (titleBlocks[k], block);
        RepaintScoreViews (false);
        return;
    }
}

// The chosen folder's files in the page's list.
void CNewScoreDlg::selectionChanged()
{
    const int page = gNewScoreInfo.page;
    CBrowser* browser = page == 2 ? m_openBrowser.get() : page == 3 ? m_importBrowser.get() : nullptr;
    CTemplatePane* list = page == 2 ? &m_openList : page == 3 ? &m_importList : nullptr;
    // Browser and list are picked by the same page test, so this check covers the list too. Pages
    // 0 and 1 have no browser and leave here.
    if (browser == nullptr || browser->getNumSelectedFiles() == 0)
        return;
    // m_listMode was set by ShowPage and decides whether score files or import files are listed.
    list->FillFromFolder (browser->getSelectedFile (0), m_listMode);
}

// The page's folder, the last folder, both browsers and both lists.
void CNewScoreDlg::browserRootChanged (const juce::File& root)
{
    const int page = gNewScoreInfo.page;
    if (page == 2)
        gOpenFolder = root.getFullPathName();
    else if (page == 3)
        gImportFolder = root.getFullPathName();
    else
        return;
    // Reached for the open and import pages alone; the other two returned above and leave every
    // folder as it is.
    gLastFolder = root.getFullPathName();
    // Both browsers follow the folder, whichever page changed it. One that already stands there is
    // skipped, so a callback from setRoot finds nothing left to move and the calls come to an end.
    for (CBrowser* browser : { m_openBrowser.get(), m_importBrowser.get() })
        if (browser != nullptr && root.isDirectory() && browser->getRoot() != root)
            browser->setRoot (root);
    m_openList.FillFromFolder (root, CTemplatePane::SCORE_FILES);
    m_importList.FillFromFolder (root, CTemplatePane::IMPORT_FILES);
}

// The row's file chosen, its labels filled, a single click previewing it.
void CNewScoreDlg::FileRowClicked (CTemplatePane& list, int row, bool singleClick)
{
    if (row == gTemplateRow && m_path.isNotEmpty())
        return;
    gTemplateRow = list.getSelectedRow();
    const int page = gNewScoreInfo.page;
    // The create page leaves m_path alone: SelectTemplate previews the row, and Done fetches the
    // path. The other pages keep the path here for Done.
    if (page == 0)
        SelectTemplate (gTemplateRow);
    else
        m_path = list.GetPath (gTemplateRow);

    // juce::File expects an absolute path, so an empty or relative one becomes an empty File and
    // the name label stays blank.
    const juce::File file (m_path.isNotEmpty() && juce::File::isAbsolutePath (m_path) ? juce::File (m_path) : juce::File());
    m_nameValue.setText (file.getFileName(), juce::dontSendNotification);
    m_pathValue.setText (file.getParentDirectory().getFullPathName(), juce::dontSendNotification);
    m_dateValue.setText (file.getLastModificationTime().toString (true, true), juce::dontSendNotification);
    ShowFileLabels (page != 0);

    // The import page has no preview, and the create page had its own from SelectTemplate above.
    if (singleClick && (page == 1 || page == 2))
        PreviewScoreFile (m_path);
}

// The "Templates" folder's direct entries into the tree.
void CNewScoreDlg::BuildTemplateTree()
{
    if (m_mainTree == nullptr)
        m_mainTree = std::make_unique<juce::XmlElement> ("MainTree");
    // m_folderRows holds pointers into this tree, so after a new build RebuildFolderRows must run
    // before a row is used.
    m_mainTree->deleteAllChildElements();
    const juce::File folder = GetSharedDataFolder ("Templates");
    if (! folder.isDirectory())
        return;
    // Lists one level only; AddTemplateFolder goes down into the sub-folders itself.
    for (const auto& entry : juce::RangedDirectoryIterator (folder, false, "*", juce::File::findFilesAndDirectories))
    {
        if (entry.isDirectory())
            AddTemplateFolder (entry.getFile(), *m_mainTree, 0);
        else
            AddTemplateFile (entry.getFile(), *m_mainTree);
    }
}

// A "folder" element for the folder, its sub-folders and its templates.
void CNewScoreDlg::AddTemplateFolder (const juce::File& folder, juce::XmlElement& parent, int level)
{
    auto* element = parent.createNewChildElement ("folder");
    element->setAttribute ("path", folder.getFullPathName());
    element->setAttribute ("name", folder.getFileName());
    // Marks the parent as having sub-folders, which makes it one that can open. For "Jazz/Trio",
    // Trio at level 1 marks Jazz, while Trio stays unmarked. Top folders have level 0 and leave
    // the root element alone.
    if (level > 0)
        parent.setAttribute ("isFolder", 1);
    element->setAttribute ("level", level);
    for (const auto& entry : juce::RangedDirectoryIterator (folder, false, "*", juce::File::findFilesAndDirectories))
    {
        if (entry.isDirectory())
            AddTemplateFolder (entry.getFile(), *element, level + 1);
        else
        {
            const juce::String extension = AsciiCase::Lower (entry.getFile().getFileExtension());
            // A first sieve that ignores case; AddTemplateFile is stricter, so a ".STV" file
            // passes here and is dropped there.
            if (extension == ".stv" || extension == ".stvx")
                AddTemplateFile (entry.getFile(), *element);
        }
    }
}

// ".stvx" of any case without reading; ".stv" exactly with an "STSC" or
// "LRSC" tag; nothing else.
void CNewScoreDlg::AddTemplateFile (const juce::File& file, juce::XmlElement& parent)
{
    const ScopedCMessages cMessages;
    juce::FileInputStream stream (file);
    // Opening comes before the extension test, so a file that cannot be opened is left out even
    // when it ends in ".stvx".
    if (! stream.openedOk())
        return;
    const juce::String extension = file.getFileExtension();
    bool accepted = AsciiCase::Equal (extension, ".stvx");
    if (! accepted && extension == ".stv")
    {
        const juce::String tag = ReadFileTag (file);
        accepted = tag == "STSC" || tag == "LRSC";
    }
    if (! accepted)
        return;
    auto* element = parent.createNewChildElement ("file");
    element->setAttribute ("path", file.getFullPathName());
    element->setAttribute ("name", TemplateRowName (file));
}

// Both lists' rows again from the tree and the template names.
void CNewScoreDlg::RebuildFolderRows()
{
    // All three lists are emptied together, because a row number must mean the same folder in
    // m_folderPane.m_rows and in m_folderRows.
    m_templateList.m_rows.clear();
    m_folderPane.m_rows.clear();
    m_folderRows.clear();
    if (m_mainTree != nullptr)
        AddFolderRows (*m_mainTree);
    // The template rows are copied from m_names, so a new folder's names must be in place before
    // this method runs.
    for (const auto& name : m_templateList.m_names)
    {
        m_templateList.m_rows.add (name);
        m_templateList.updateContent();
    }
    m_templateList.updateContent();
    m_folderPane.updateContent();
    m_folderPane.repaint();
    m_templateList.repaint();
}

// A folder's visible sub-folders, an open one's own sub-folders right below it.
void CNewScoreDlg::AddFolderRows (juce::XmlElement& element)
{
    for (auto* child : element.getChildIterator())
    {
        if (! AsciiCase::Equal (child->getTagName(), "folder"))
            continue;
        // Element and name are added as a pair, which lets ClickFolderRow go from a clicked row to
        // its element.
        m_folderRows.add (child);
        m_folderPane.m_rows.add (child->getStringAttribute ("name"));
        m_folderPane.updateContent();
        // The recursion runs before the next sibling is added: an open A holding A1, followed by
        // B, gives the rows A, A1, B. A closed folder's sub-folders get no rows.
        if (child->getIntAttribute ("isFolder", 0) != 0 && child->getIntAttribute ("open", 0) == 1)
            AddFolderRows (*child);
    }
}

// Open or close, list the folder's templates, select the row.
void CNewScoreDlg::ClickFolderRow (int row)
{
    if (row < 0 || row >= m_folderRows.size())
        return;
    juce::XmlElement* element = m_folderRows[row];
    // Only a folder with sub-folders can open or close; each click on it turns the state round.
    if (element->getIntAttribute ("isFolder", 0) != 0)
        element->setAttribute ("open", element->getIntAttribute ("open", 0) == 1 ? 0 : 1);
    // Names and paths are parallel lists, so both are emptied before FillTemplateList adds to
    // them.
    m_templateList.m_names.clear();
    m_templateList.m_paths.clear();
    FillTemplateList (*element);
    // Clears m_folderRows, but element stays valid because the tree owns it.
    RebuildFolderRows();
    m_folderPane.deselectAllRows();
    // The row number still fits after the rebuild, since opening or closing a folder adds or
    // removes rows only below it.
    m_folderPane.selectRow (row, true, true);
}

// The first row named "Basic".
void CNewScoreDlg::SelectBasicFolder()
{
    for (int row = 0; row < m_folderRows.size(); ++row)
    {
        // The name must match exactly. Without such a folder no click takes place, and the
        // template list stays empty until the user picks a folder.
        if (m_folderRows[row]->getStringAttribute ("name") == "Basic")
        {
            ClickFolderRow (row);
            return;
        }
    }
}

// Files of the folder and of its sub-folders, in document order.
void CNewScoreDlg::FillTemplateList (juce::XmlElement& folder)
{
    for (auto* child : folder.getChildIterator())
    {
        if (IsNamed (*child, "file"))
        {
            // Added together, so that the row of a name is also the index of its path.
            m_templateList.m_names.add (child->getStringAttribute ("name"));
            m_templateList.m_paths.add (child->getStringAttribute ("path"));
        }
        else if (IsNamed (*child, "folder"))
            FillTemplateList (*child);
    }
}

// Today by year and day of the year; the week from its Sunday, across the
// turn of a year; the month by year and month.
bool CNewScoreDlg::PassesRecentFilter (int filter, juce::Time modified, juce::Time now)
{
    switch (filter)
    {
        case 0:
            return true;
        case 1:
            return modified.getYear() == now.getYear() && modified.getDayOfYear() == now.getDayOfYear();
        case 2:
        {
            // Midnight of the current day in local time, so that going back whole days ends at the
            // start of a day.
            const juce::Time today (now.getYear(), now.getMonth(), now.getDayOfMonth(), 0, 0, 0, 0, true);
            // getDayOfWeek counts from 0 for Sunday: on a Wednesday it gives 3, so the limit is
            // midnight three days before, and on a Sunday it is that same day's midnight.
            const juce::Time sunday = today - juce::RelativeTime::days (now.getDayOfWeek());
            return modified >= sunday;
        }
        case 3:
            return modified.getYear() == now.getYear() && modified.getMonth() == now.getMonth();
        // An unknown filter number shows nothing.
        default:
            return false;
    }
}

// The shown entries, each with its delete button beside its row.
void CNewScoreDlg::FillRecentList (juce::Time now)
{
    const int rowHeight = m_recentList.getRowHeight();
    const int x = m_recentList.getX() + m_recentList.getWidth() + 8;
    int y = m_recentList.getY() + 2;
    // All are hidden first, as a shorter list would otherwise keep buttons beside empty space.
    for (auto& button : m_deleteBtns)
        button.setVisible (false);
    m_recentList.ClearFiles();

    for (int i = 0; i < gRecentFiles.size(); ++i)
    {
        // An entry that is not an absolute path becomes an empty File. Like a file that no longer
        // exists, it has a modification time of zero in JUCE, so in practice just "All" lets it
        // through.
        const juce::File file = juce::File::isAbsolutePath (gRecentFiles[i]) ? juce::File (gRecentFiles[i]) : juce::File();
        if (! PassesRecentFilter (gNewScoreInfo.recentFilter, file.getLastModificationTime(), now))
            continue;
        // The count before adding is the new row's number and so the index of its delete button.
        // Skipped entries do not count, which keeps button j beside row j.
        const int shown = m_recentList.m_paths.size();
        m_recentList.AddFileRow (file);
        // Rows beyond the number of buttons are still listed, but without a delete button.
        if (shown < NUM_DELETE_BUTTONS)
        {
            CDeleteBtn& button = m_deleteBtns[static_cast<size_t> (shown)];
            // With rows 18 high the button is 16 square, and the next one lies 18 lower.
            button.setBounds (x, y, rowHeight - 2, rowHeight - 2);
            button.setVisible (true);
        }
        y += rowHeight;
    }
    m_recentList.updateContent();
}

// The dialog on gNewScoreInfo's page, then its chosen file handed over.
int RunNewScoreDlg (TNewScoreSettings& settings)
{
    CNewScoreDlg dialog;
    dialog.BuildControls();
    const int result = dialog.RunWithTitle (TRANS ("New Score"));
    // Cancel leaves the caller's file untouched. After Done, a path that is empty or not absolute
    // gives an empty File.
    if (result > 0)
        settings.file = juce::File::isAbsolutePath (dialog.m_path) ? juce::File (dialog.m_path) : juce::File();
    return result;
}
