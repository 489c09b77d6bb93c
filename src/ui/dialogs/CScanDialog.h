#pragma once

#include "ui/controls/CButton.h"
#include "ui/controls/CDialog.h"
#include "ui/controls/CDlgTable.h"
#include "ui/controls/CTabbedComponent.h"
#include "ui/dialogs/CScanLookAndFeel.h"
#include "ui/dialogs/CSPathWrapper.h"
#include "ui/dialogs/CScanPane.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <cstdint>
#include <memory>

// "Plugin Manager", 980 x 490: the known plug-ins as a table, the VST and
// VST3 folder lists, the black list, the scan buttons, "Remove Selected"
// and "Clear List". Rows are marked by clicking (again to unmark); the
// first 256 rows of each table can be marked. Every change of the list is
// saved into "Audio.settings" at once.
class CScanDialog : public CDialog
{
public:
    static constexpr int WIDTH = 980;
    static constexpr int HEIGHT = 490;
    static constexpr int MARKED_ROWS = 256;
    enum { pluginTab = 0, vstPathTab = 1, vst3PathTab = 2, blackListTab = 3 };

    CScanDialog();
    ~CScanDialog() override;

    // Builds the controls over the list and the two folder lists.
    void BuildDialog (juce::KnownPluginList& list, juce::FileSearchPath& vstFolders,
                      juce::FileSearchPath& vst3Folders);

    void buttonClicked (juce::Button* button) override;
    void TableCellClicked (int row, int columnId, int x, int y, const juce::ModifierKeys& mods) override;
    void PaintTableCell (juce::Graphics& g, int row, int columnId, int width, int height, bool selected) override;
    void PaintTableRow (juce::Graphics& g, int row, int width, int height, bool selected) override;

    // Whether a row of the plug-in table (or of the black list) is marked.
    bool IsMarked (int row, bool blackList) const;

    // Both tables' row counts from the list, then repainted and refreshed.
    void RefreshTables();

    std::array<std::uint8_t, 2 * MARKED_ROWS> m_marks {};
    double m_progress = 0.0;
    std::unique_ptr<CTabbedComponent> m_tabs;
    juce::KnownPluginList* m_pList = nullptr;
    juce::FileSearchPath* m_pVstFolders = nullptr;
    juce::FileSearchPath* m_pVst3Folders = nullptr;
    CSPathWrapper m_vstPaths;
    CSPathWrapper m_vst3Paths;
    CDlgTable m_pluginTable;
    CDlgTable m_blackListTable;
    CButton m_scanVst;
    CButton m_scanVst3;
    CButton m_clearList;
    CButton m_removeSelected;
    CScanPane m_scanPane { m_progress };
    CScanLookAndFeel m_look;

private:
    // The folder lists of both path tabs to the engine.
    void SaveFolderLists();
    // The list saved, the tables refreshed.
    void FinishListChange();
    // The mark byte of a row, or null beyond the marked rows.
    std::uint8_t* MarkOf (int row, bool blackList);
};

// The running plug-in manager, which a scan reports to (null otherwise).
extern CScanDialog* gScanDialog;

// Scans the folders of one format (1 VST, 2 VST3) into the engine's list
// with the crash list beside "Audio.settings", showing progress on the
// running dialog's scan pane; sorts, removes duplicates, saves, and lists
// files that failed in a "Scan complete" message.
void ScanPlugins (CDlgTable* table, int format);

// One pass of the duplicate rule: for each entry, the first later entry of
// the same name, format and maker goes.
void RemoveDuplicatePlugins (juce::KnownPluginList& list);

// The "Scan complete" text for the failed files (empty for none).
juce::String ScanFailureText (const juce::StringArray& failedFiles);

// Makes the dialog over the engine's list and folders and runs it.
void RunPluginManager();
