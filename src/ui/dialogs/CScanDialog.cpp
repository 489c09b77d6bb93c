#include "ui/dialogs/CScanDialog.h"

#include "audio/CAudioEngine.h"
#include "model/items/AlertLinks.h"
#include "platform/ScopedCMessages.h"
#include "ui/controls/ControlColours.h"

CScanDialog* gScanDialog = nullptr;

namespace
{
    constexpr juce::uint32 kScanRowLine = 0xffeeeeee;

    // Column ids 1-5 of the plug-in table with their widths.
    struct TScanColumn
    {
        const char* name;
        int width;
    };
    constexpr std::array<TScanColumn, 5> kScanColumns { {
        { "Name", 220 }, { "Format", 100 }, { "Category", 150 }, { "Manufacturer", 150 }, { "Description", 240 },
    } };

    // A column with the table's common limits.
    void AddScanColumn (CDlgTable& table, const juce::String& name, int id, int width)
    {
        table.GetHeader().addColumn (name, id, width, 50, 500, juce::TableHeaderComponent::visible
                                                                 | juce::TableHeaderComponent::resizable);
    }
}

// The scan pane hidden until a scan runs.
CScanDialog::CScanDialog() : CDialog ("Plugin Manager")
{
}

// The tables and buttons let go of the dialog and the look.
CScanDialog::~CScanDialog()
{
    if (gScanDialog == this)
        gScanDialog = nullptr;
    for (auto* button : { &m_scanVst, &m_scanVst3, &m_clearList, &m_removeSelected })
    {
        button->removeListener (this);
        button->setLookAndFeel (nullptr);
    }
    if (m_tabs != nullptr)
        m_tabs->clearTabs();
}

// Size, Done without Cancel, the four tabs, the tables' columns, the
// buttons below the tabs and the hidden scan pane.
void CScanDialog::BuildDialog (juce::KnownPluginList& list, juce::FileSearchPath& vstFolders,
                               juce::FileSearchPath& vst3Folders)
{
    m_pList = &list;
    m_pVstFolders = &vstFolders;
    m_pVst3Folders = &vst3Folders;
    SetDialogSize (WIDTH, HEIGHT);
    CDialog::BuildControls();
    HideCancel();

    m_tabs = std::make_unique<CTabbedComponent> (false);
    m_tabs->setBounds (8, 10, list.getNumTypes() < 21 ? 864 : 876, 384);
    addAndMakeVisible (*m_tabs);
    const auto tabColour = ThemeColour (TThemeRole::hilite1);
    m_vstPaths.m_path.setPath (vstFolders);
    m_vst3Paths.m_path.setPath (vst3Folders);
    m_tabs->AddTab (TRANS ("Plugin List"), tabColour, &m_pluginTable);
    m_tabs->AddTab (TRANS ("VST 2.x Plugin Paths"), tabColour, &m_vstPaths);
    m_tabs->AddTab (TRANS ("VST 3.x Plugin Paths"), tabColour, &m_vst3Paths);
    m_tabs->AddTab (TRANS ("Black Listed Plugins"), tabColour, &m_blackListTable);
    for (int i = 0; i < m_tabs->getNumTabs(); ++i)
        m_tabs->setTabBackgroundColour (i, juce::Colours::transparentBlack);

    m_pluginTable.m_pOwner = this;
    m_blackListTable.m_pOwner = this;
    m_marks.fill (0);

    for (int id = 1; id <= (int) kScanColumns.size(); ++id)
        AddScanColumn (m_pluginTable, TRANS (kScanColumns[(size_t) id - 1].name), id,
                       kScanColumns[(size_t) id - 1].width);
    AddScanColumn (m_blackListTable, TRANS ("Name"), 1, juce::jmax (50, m_tabs->getWidth()));
    RefreshTables();

    const struct { CButton* button; const char* text; int x, width; } buttons[] = {
        { &m_scanVst, "Scan VST 2 Plugins", 50, 150 },
        { &m_scanVst3, "Scan VST 3 Plugins", 210, 150 },
        { &m_removeSelected, "Remove Selected", 410, 130 },
        { &m_clearList, "Clear List", 550, 130 },
    };
    for (const auto& b : buttons)
    {
        b.button->setButtonText (TRANS (b.text));
        b.button->m_bDlgStyle = true;
        b.button->setBounds (b.x, 10 + 384 + 12, b.width, 25);
        b.button->addListener (this);
        addAndMakeVisible (b.button);
    }

    m_scanPane.setBounds ((WIDTH - 500) / 2, 100, 500, 200);
    addChildComponent (m_scanPane);
}

// Done saves the folders; the scans and list edits as their names say.
void CScanDialog::buttonClicked (juce::Button* button)
{
    if (button == &m_done)
    {
        SaveFolderLists();
        EndDialog (1);
        return;
    }

    if (button == &m_scanVst || button == &m_scanVst3)
    {
        m_tabs->setCurrentTabIndex (pluginTab);
        SaveFolderLists();
        ScanPlugins (&m_pluginTable, button == &m_scanVst ? 1 : 2);
        RefreshTables();
        repaint();
        return;
    }

    if (m_pList == nullptr || (button != &m_removeSelected && button != &m_clearList))
    {
        CDialog::buttonClicked (button);
        return;
    }

    const bool onPlugins = m_tabs->getCurrentTabIndex() == pluginTab;
    if (button == &m_removeSelected)
    {
        if (onPlugins)
        {
            const auto types = m_pList->getTypes();
            for (int row = juce::jmin (types.size(), MARKED_ROWS) - 1; row >= 0; --row)
                if (auto* mark = MarkOf (row, false); mark != nullptr && *mark != 0)
                {
                    *mark = 0;
                    m_pList->removeType (types.getReference (row));
                }
        }
        else
        {
            const auto files = m_pList->getBlacklistedFiles();
            for (int row = juce::jmin (files.size(), MARKED_ROWS) - 1; row >= 0; --row)
                if (auto* mark = MarkOf (row, true); mark != nullptr && *mark != 0)
                {
                    *mark = 0;
                    m_pList->removeFromBlacklist (files[row]);
                }
        }
    }
    else if (onPlugins)
    {
        std::fill (m_marks.begin(), m_marks.begin() + MARKED_ROWS, std::uint8_t { 0 });
        const auto types = m_pList->getTypes();
        for (int row = types.size() - 1; row >= 0; --row)
            m_pList->removeType (types.getReference (row));
    }
    else
    {
        std::fill (m_marks.begin() + MARKED_ROWS, m_marks.end(), std::uint8_t { 0 });
        m_pList->clearBlacklistedFiles();
    }

    FinishListChange();
}

// The clicked row's mark flips; rows past the marked ones are left alone.
void CScanDialog::TableCellClicked (int row, int, int, int, const juce::ModifierKeys&)
{
    const bool blackList = m_tabs != nullptr && m_tabs->getCurrentTabIndex() != pluginTab;
    if (auto* mark = MarkOf (row, blackList))
        *mark = *mark != 0 ? 0 : 1;
    (blackList ? m_blackListTable : m_pluginTable).repaint();
}

// White text at x 6 on the baseline height - 4, a faint line at the right.
void CScanDialog::PaintTableCell (juce::Graphics& g, int row, int columnId, int width, int height, bool)
{
    if (m_pList == nullptr || m_tabs == nullptr)
        return;

    juce::String text;
    if (m_tabs->getCurrentTabIndex() == pluginTab)
    {
        const auto types = m_pList->getTypes();
        if (! juce::isPositiveAndBelow (row, types.size()))
            return;
        const auto& type = types.getReference (row);
        switch (columnId)
        {
            case 1: text = type.name; break;
            case 2: text = type.pluginFormatName; break;
            case 3: text = type.category; break;
            case 4: text = type.manufacturerName; break;
            case 5: text = type.descriptiveName + " - " + type.version; break;
            default: break;
        }
    }
    else
    {
        const auto files = m_pList->getBlacklistedFiles();
        if (! juce::isPositiveAndBelow (row, files.size()))
            return;
        text = files[row];
    }

    g.setColour (juce::Colours::white);
    g.setFont (juce::Font (13.0f));
    g.drawSingleLineText (text, 6, height - 4);
    g.setColour (juce::Colour (kScanRowLine).withAlpha (0.2f));
    g.fillRect (width - 1, 0, 1, height);
}

// The list colour, or the highlight when marked, and a faint bottom line.
void CScanDialog::PaintTableRow (juce::Graphics& g, int row, int width, int height, bool)
{
    if (m_pList == nullptr || m_tabs == nullptr)
        return;
    const bool blackList = m_tabs->getCurrentTabIndex() != pluginTab;
    const int count = blackList ? m_pList->getBlacklistedFiles().size() : m_pList->getNumTypes();
    if (! juce::isPositiveAndBelow (row, count))
        return;

    g.setColour (IsMarked (row, blackList) ? ThemeColour (TThemeRole::hilite1) : ThemeColour (TThemeRole::sectionInner));
    g.fillRect (0, 0, width, height);
    g.setColour (juce::Colour (kScanRowLine).withAlpha (0.2f));
    g.fillRect (0, height - 1, width, 1);
}

// The mark, false beyond the marked rows.
bool CScanDialog::IsMarked (int row, bool blackList) const
{
    if (! juce::isPositiveAndBelow (row, MARKED_ROWS))
        return false;
    return m_marks[(size_t) (row + (blackList ? MARKED_ROWS : 0))] != 0;
}

// Counts from the list, then repaint and refresh.
void CScanDialog::RefreshTables()
{
    if (m_pList == nullptr)
        return;
    m_pluginTable.m_numRows = m_pList->getNumTypes();
    m_blackListTable.m_numRows = m_pList->getBlacklistedFiles().size();
    for (auto* table : { &m_pluginTable, &m_blackListTable })
    {
        table->repaint();
        table->m_list.updateContent();
    }
}

// The edited folder lists of both tabs to the engine.
void CScanDialog::SaveFolderLists()
{
    if (gAudioEngine == nullptr)
        return;
    gAudioEngine->SavePluginPaths (1, m_vstPaths.m_path.getPath());
    gAudioEngine->SavePluginPaths (2, m_vst3Paths.m_path.getPath());
}

// Saved, counted, refreshed.
void CScanDialog::FinishListChange()
{
    if (gAudioEngine != nullptr)
        gAudioEngine->SavePluginList();
    RefreshTables();
}

// Row 0-255 of either half; null for any other row.
std::uint8_t* CScanDialog::MarkOf (int row, bool blackList)
{
    if (! juce::isPositiveAndBelow (row, MARKED_ROWS))
        return nullptr;
    return &m_marks[(size_t) (row + (blackList ? MARKED_ROWS : 0))];
}

// The scanner's loop over the folders; see the header.
void ScanPlugins (CDlgTable* table, int format)
{
    if (gAudioEngine == nullptr || gScanDialog == nullptr)
        return;

    auto& engine = *gAudioEngine;
    auto& list = engine.GetPluginList();
    auto* pluginFormat = engine.GetFormatManager().getFormat (format == 1 ? 0 : 1);
    if (pluginFormat == nullptr)
        return;

    // The scanner writes the crash list as it loads each file; without its
    // folder nothing would be written and a crash would go unnoticed.
    const auto crashList = engine.GetSettings().getFile().getSiblingFile ("RecentlyCrashedPluginsList");
    {
        const ScopedCMessages cMessages;
        crashList.getParentDirectory().createDirectory();
    }
    const auto folders = format == 1 ? engine.GetVstFolders() : engine.GetVst3Folders();
    auto scanner = std::make_unique<juce::PluginDirectoryScanner> (list, *pluginFormat, folders, true, crashList, false);

    list.sort (juce::KnownPluginList::sortByManufacturer, true);
    auto& pane = gScanDialog->m_scanPane;
    pane.setVisible (true);

    for (;;)
    {
        const auto next = scanner->getNextPluginFileThatWillBeScanned();
        bool listed = false;
        for (const auto& type : list.getTypes())
            listed = listed || type.fileOrIdentifier == next;
        if (! listed && next.isNotEmpty())
        {
            pane.SetStatus (TRANS ("Testing"), next);
            engine.SavePluginList();
            if (table != nullptr)
                table->repaint();
        }

        CScanPane::PumpMessages (40);
        juce::String name;
        {
            const ScopedCMessages cMessages; // the framework opens each plug-in's optional .vstxml
            if (! scanner->scanNextFile (true, name) || ! pane.isVisible())
                break;
        }
        gScanDialog->m_progress = scanner->getProgress();
    }

    pane.setVisible (false);
    list.sort (juce::KnownPluginList::sortAlphabetically, true);
    RemoveDuplicatePlugins (list);
    engine.SavePluginList();
    if (table != nullptr)
        table->repaint();
    CScanPane::PumpMessages (300);

    const auto message = ScanFailureText (scanner->getFailedFiles());
    if (message.isNotEmpty())
        ShowAlert (TRANS ("Scan complete"), message);
}

// For each entry from the first, the first later twin goes.
void RemoveDuplicatePlugins (juce::KnownPluginList& list)
{
    for (int i = 0; i < list.getNumTypes(); ++i)
    {
        const auto types = list.getTypes();
        const auto& a = types.getReference (i);
        for (int j = i + 1; j < types.size(); ++j)
        {
            const auto& b = types.getReference (j);
            if (a.name == b.name && a.pluginFormatName == b.pluginFormatName && a.manufacturerName == b.manufacturerName)
            {
                list.removeType (b);
                break;
            }
        }
    }
}

// "Note: <sentence>:" and a blank line, then the file names joined by ", ".
juce::String ScanFailureText (const juce::StringArray& failedFiles)
{
    if (failedFiles.isEmpty())
        return {};

    juce::StringArray names;
    for (const auto& f : failedFiles)
        names.add (juce::File::createFileWithoutCheckingPath (f).getFileName());
    return TRANS ("Note") + ": " + TRANS ("The following files appeared to be plugin files, but failed to load correctly")
           + ":\n\n" + names.joinIntoString (", ");
}

// Over the engine's list and folders, modal, then gone.
void RunPluginManager()
{
    if (gAudioEngine == nullptr)
        return;

    CScanDialog dialog;
    gScanDialog = &dialog;
    dialog.BuildDialog (gAudioEngine->GetPluginList(), gAudioEngine->GetVstFolders(), gAudioEngine->GetVst3Folders());
    dialog.RunWithTitle (TRANS ("Plugin Manager"));
    gScanDialog = nullptr;
}
