#pragma once

// The New Score dialog: four pages chosen with the buttons across its top
// (create from a template, open a recent score, open an existing score,
// import a MIDI or MusicXML file). The create page previews the chosen
// template as the current score and applies the title texts, key, meter,
// tempo, pickup and music font to it as they change. Done leaves the
// choices in gNewScoreInfo and the chosen file in m_path.

#include "commands/DocumentLinks.h"
#include "commands/TNewScoreInfo.h"
#include "ui/controls/CButton.h"
#include "ui/controls/CCheckBox.h"
#include "ui/controls/CDialog.h"
#include "ui/controls/CEditBox.h"
#include "ui/controls/CGroupBox.h"
#include "ui/controls/CLabel.h"
#include "ui/controls/CNumeric.h"
#include "ui/controls/CRadioBtn.h"
#include "ui/dialogs/CBrowser.h"
#include "ui/dialogs/CFolderPane.h"
#include "ui/dialogs/CMeterBtns.h"
#include "ui/dialogs/CCreatePane.h"
#include "ui/dialogs/CImportPane.h"
#include "ui/dialogs/COpenPane.h"
#include "ui/dialogs/CRecentPane.h"
#include "ui/dialogs/CTempoBtns.h"
#include "ui/dialogs/CTemplatePane.h"
#include "ui/itemdialogs/CKSPane.h"

#include <array>
#include <memory>

class CNewScoreDlg : public CDialog, public juce::TextEditor::Listener, public juce::FileBrowserListener
{
public:
    // The frame's size; the dialog inside it is 20 narrower and 44 lower.
    static constexpr int FRAME_WIDTH = 880;
    static constexpr int FRAME_HEIGHT = 520;
    static constexpr int NUM_PAGES = 4;
    static constexpr int NUM_DELETE_BUTTONS = 16;

    // A recent row's remove button: a silver square with a dark grey cross.
    class CDeleteBtn : public CButton
    {
    public:
        void paintButton (juce::Graphics& g, bool highlighted, bool down) override;
    };

    CNewScoreDlg();
    ~CNewScoreDlg() override;

    // The frame, the page buttons, the file labels, the four pages, the
    // template row of "Piano", then the page of the last run.
    void BuildControls() override;

    // Shows a page: its button on, its pane alone visible, the file labels
    // beside a chosen file, the preview closed; the file pages look at
    // their folders, the create page previews its template.
    void ShowPage (int page);
    // Selects a template row and previews it (-1: none, no preview).
    void SelectTemplate (int row);
    // The create page's tempo, music font, key, meter and pickup on the
    // current score.
    void ApplyToPreview();
    // Previews a native score file (".stv", ".stvx"); other files never.
    void PreviewScoreFile (const juce::String& path);

    // The template tree of the shared "Templates" folder under m_mainTree.
    void BuildTemplateTree();
    void AddTemplateFolder (const juce::File& folder, juce::XmlElement& parent, int level);
    // Adds a file as a template when it passes the template test.
    static void AddTemplateFile (const juce::File& file, juce::XmlElement& parent);
    // The folder tree's rows from the tree, the template list's from its names.
    void RebuildFolderRows();
    void AddFolderRows (juce::XmlElement& element);
    // Opens or closes a folder row and lists the templates under it.
    void ClickFolderRow (int row);
    // Clicks the first folder row named "Basic".
    void SelectBasicFolder();
    // The templates of a folder and of all its sub-folders, depth first.
    void FillTemplateList (juce::XmlElement& folder);
    // The recent list through the date filter as it stands at the time
    // now, with a delete button per row.
    void FillRecentList (juce::Time now = juce::Time::getCurrentTime());
    // Whether a modification time passes the recent filter (0 all, 1 today,
    // 2 this week from Sunday, 3 this month) at the time now.
    static bool PassesRecentFilter (int filter, juce::Time modified, juce::Time now);

    // The page controls.
    void buttonClicked (juce::Button* button) override;
    void labelTextChanged (juce::Label* label) override;

    // The browsers: a chosen folder fills the page's list; a new root
    // becomes the page's folder.
    void selectionChanged() override;
    void fileClicked (const juce::File&, const juce::MouseEvent&) override {}
    void fileDoubleClicked (const juce::File&) override {}
    void browserRootChanged (const juce::File& root) override;

    // A click on a file list's row: the chosen file, its labels, a preview.
    void FileRowClicked (CTemplatePane& list, int row, bool singleClick);

    // A key chooser position (0-15) chosen: "No Key" for 8, the preview
    // in that key.
    void SetKeyPosition (int position);

    juce::String m_path;
    std::array<CRadioBtn, 4> m_filterBtns;
    CLabel m_nameValue, m_pathValue, m_dateValue;
    CLabel m_nameCaption, m_pathCaption, m_dateCaption;
    COpenPane m_openPane;
    CCreatePane m_createPane;
    CRecentPane m_recentPane;
    CImportPane m_importPane;
    CFolderPane m_folderPane;
    CTemplatePane m_templateList, m_openList, m_importList, m_recentList;
    std::unique_ptr<CBrowser> m_openBrowser, m_importBrowser;
    int m_listMode = 0;   // 0 scores, 1 import files
    std::unique_ptr<juce::XmlElement> m_mainTree;
    CGroupBox m_chooseScoreBox, m_titlePageBox, m_firstMeasureBox, m_musicFontBox;
    CGroupBox m_openFolderBox, m_openFileBox, m_importFolderBox, m_importFileBox, m_recentBox;
    CLabel m_templateFolderLabel, m_templateLabel;
    CKSPane m_ksPane;
    CButton m_keyBtn;
    CMeterBtns m_meterBtns;
    CTempoBtns m_tempoBtns;
    CNumeric m_tempoField;
    CLabel m_equalsLabel;
    CCheckBox m_showTempoBox, m_pickupBox, m_startupBox;
    std::array<CRadioBtn, 3> m_fontRadios;
    CLabel m_titleLabel, m_composerLabel, m_copyrightLabel, m_keyLabel, m_meterLabel;
    std::array<CEditBox, 3> m_textBoxes;
    juce::Array<juce::XmlElement*> m_folderRows;
    CButton m_createBtn, m_openBtn, m_importBtn, m_recentBtn;
    juce::StringArray m_recentCopy;
    int m_recentMax = 10;
    std::array<CDeleteBtn, NUM_DELETE_BUTTONS> m_deleteBtns;

private:
    // The create page's controls and its template tree.
    void BuildCreatePane();
    // The open and import pages: a browser and a file list each.
    void BuildOpenPane();
    void BuildImportPane();
    void BuildFilePane (CNewScorePane& pane, std::unique_ptr<CBrowser>& browser, CGroupBox& folderBox,
                        CGroupBox& fileBox, CTemplatePane& list, juce::String& folder, const juce::String& preference,
                        const juce::String& fileTitle);
    // The recent page: filters, the list, its delete buttons.
    void BuildRecentPane();
    // The page buttons' toggles and the page panes for a page.
    void ShowPageButtons (int page);
    // The three captions and three value labels shown or hidden.
    void ShowFileLabels (bool visible);
    // The music font of the radios: 0, 1 or 2.
    int GetChosenMusicFont() const;
    // The controls into gNewScoreInfo (Done).
    void StoreChoices();
    // The key chooser at the centre of the key button; the chosen position applied.
    void ChooseKey();
    // A music-font radio clicked.
    void ChooseMusicFont (int font);
};

// Runs the dialog on the page gNewScoreInfo holds (the opener sets it to
// the page of the last accepted run); Done (above 0) leaves the page and
// the choices in gNewScoreInfo and hands the chosen file over.
int RunNewScoreDlg (TNewScoreSettings& settings);
