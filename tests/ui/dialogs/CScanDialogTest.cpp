// The plug-in manager over a real engine and "Audio.settings" in a temporary
// folder: its layout, row marks, list edits, the duplicate rule, and scans
// of fixture folders (empty, missing, a file that fails to load, a crashed
// file, a real VST 2 plug-in, the in-tree VST3 plug-ins).

#include "app/ProgramGlobals.h"
#include "audio/CAudioEngine.h"
#include "model/items/AlertLinks.h"
#include "support/FakeAudioSystem.h"
#include "support/LoopUntil.h"
#include "support/TestAudioEngine.h"
#include "ui/dialogs/CScanDialog.h"

#include <gtest/gtest.h>

namespace TestEnvironment
{
    extern const char* const gTestSynthVst3;
    extern const char* const gTestEchoVst3;
}

namespace
{
    juce::StringArray gScanAlerts;

    // A list entry of the name, format, maker and file.
    juce::PluginDescription ScanEntry (const juce::String& name, const juce::String& format, const juce::String& maker,
                                       const juce::String& file)
    {
        juce::PluginDescription d;
        d.name = d.descriptiveName = name;
        d.pluginFormatName = format;
        d.manufacturerName = maker;
        d.fileOrIdentifier = file;
        d.version = "1.0";
        d.uniqueId = file.hashCode();
        return d;
    }

    class CScanDialogTest : public testing::Test
    {
    protected:
        void SetUp() override
        {
            m_folder = TestAudioEngine::Start (m_system, "plugin-manager", false);
            gScanAlerts.clear();
            gAlertLinks.showTitled = [] (const juce::String& title, const juce::String& text) {
                gScanAlerts.add (title + "|" + text);
            };
            m_dialog = std::make_unique<CScanDialog>();
            gScanDialog = m_dialog.get();
            auto& engine = *gAudioEngine;
            engine.GetVstFolders() = juce::FileSearchPath();
            engine.GetVst3Folders() = juce::FileSearchPath();
            m_dialog->BuildDialog (engine.GetPluginList(), engine.GetVstFolders(), engine.GetVst3Folders());
        }

        void TearDown() override
        {
            m_dialog.reset();
            gAlertLinks.showTitled = nullptr;
            ResetProgramGlobals();
        }

        // A fixture folder of plug-in files for one format's scan.
        juce::File PluginFolder (const char* name, int format)
        {
            auto folder = m_folder.getChildFile (name);
            folder.createDirectory();
            gAudioEngine->SavePluginPaths (format, juce::FileSearchPath (folder.getFullPathName()));
            m_dialog->m_vstPaths.m_path.setPath (gAudioEngine->GetVstFolders());
            m_dialog->m_vst3Paths.m_path.setPath (gAudioEngine->GetVst3Folders());
            return folder;
        }

        juce::KnownPluginList& List() { return gAudioEngine->GetPluginList(); }

        // The "pluginList" element as "Audio.settings" holds it on disk.
        std::unique_ptr<juce::XmlElement> SavedList() const
        {
            juce::PropertiesFile::Options options;
            const auto file = gAudioEngine->GetSettings().getFile();
            juce::PropertiesFile saved (file, options);
            return saved.getXmlValue ("pluginList");
        }

        FakeAudioSystem m_system { juce::StringArray() };
        juce::File m_folder;
        std::unique_ptr<CScanDialog> m_dialog;
    };
}

// 980 x 490 "Plugin Manager" with the four tabs, the five columns of the
// plug-in table at their widths, Done without Cancel, the scan pane hidden.
TEST_F (CScanDialogTest, Layout)
{
    EXPECT_EQ (m_dialog->m_frame.getWidth(), CScanDialog::WIDTH + 20);
    EXPECT_EQ (m_dialog->m_frame.getHeight(), CScanDialog::HEIGHT + 50);
    EXPECT_EQ (m_dialog->m_frame.getName(), "Plugin Manager");
    EXPECT_TRUE (m_dialog->m_done.isVisible());
    EXPECT_FALSE (m_dialog->m_cancel.isVisible());
    EXPECT_FALSE (m_dialog->m_scanPane.isVisible());

    EXPECT_EQ (m_dialog->m_tabs->getTabNames(), juce::StringArray ({ "Plugin List", "VST 2.x Plugin Paths",
                                                                      "VST 3.x Plugin Paths", "Black Listed Plugins" }));
    EXPECT_EQ (m_dialog->m_tabs->getBounds(), juce::Rectangle<int> (8, 10, 864, 384));

    auto& header = m_dialog->m_pluginTable.GetHeader();
    const struct { const char* name; int width; } columns[] = {
        { "Name", 220 }, { "Format", 100 }, { "Category", 150 }, { "Manufacturer", 150 }, { "Description", 240 },
    };
    ASSERT_EQ (header.getNumColumns (true), 5);
    for (int id = 1; id <= 5; ++id)
    {
        EXPECT_EQ (header.getColumnName (id), columns[id - 1].name);
        EXPECT_EQ (header.getColumnWidth (id), columns[id - 1].width);
    }
    EXPECT_EQ (m_dialog->m_blackListTable.GetHeader().getColumnName (1), "Name");
}

// A row clicked twice is unmarked; a click on row 300 of a long list marks
// nothing and writes nothing outside the marks; on the black-list tab the
// click marks the black list's half.
TEST_F (CScanDialogTest, RowMarks)
{
    for (int i = 0; i < 310; ++i)
        List().addType (ScanEntry ("P" + juce::String (i), "VST", "M", "/x/p" + juce::String (i) + ".so"));
    m_dialog->RefreshTables();
    const double progressBefore = m_dialog->m_progress;

    m_dialog->TableCellClicked (4, 1, 10, 5, {});
    EXPECT_TRUE (m_dialog->IsMarked (4, false));
    m_dialog->TableCellClicked (4, 2, 10, 5, {});
    EXPECT_FALSE (m_dialog->IsMarked (4, false));

    m_dialog->TableCellClicked (300, 1, 10, 5, {});
    for (const auto mark : m_dialog->m_marks)
        ASSERT_EQ (mark, 0);
    EXPECT_EQ (m_dialog->m_progress, progressBefore);
    EXPECT_FALSE (m_dialog->IsMarked (300, false));

    m_dialog->m_tabs->setCurrentTabIndex (CScanDialog::blackListTab);
    m_dialog->TableCellClicked (2, 1, 10, 5, {});
    EXPECT_TRUE (m_dialog->IsMarked (2, true));
    EXPECT_FALSE (m_dialog->IsMarked (2, false));
}

// "Remove Selected" removes the marked rows of the tab's table and saves
// the list even with nothing marked; "Clear List" on a path tab clears the
// black list and not the plug-in list, on the list tab the plug-ins.
TEST_F (CScanDialogTest, RemoveAndClear)
{
    for (const char* name : { "Alpha", "Beta", "Gamma" })
        List().addType (ScanEntry (name, "VST", "M", juce::String ("/x/") + name + ".so"));
    List().addToBlacklist ("/x/crashed.so");
    List().addToBlacklist ("/x/other.so");
    m_dialog->RefreshTables();

    m_dialog->m_removeSelected.triggerClick();
    ASSERT_TRUE (LoopUntil::MessagesDelivered());
    EXPECT_EQ (List().getNumTypes(), 3);
    auto saved = SavedList();
    ASSERT_NE (saved, nullptr);

    ASSERT_EQ (List().getTypes()[1].name, "Beta");
    m_dialog->TableCellClicked (1, 1, 0, 0, {});
    m_dialog->buttonClicked (&m_dialog->m_removeSelected);
    ASSERT_EQ (List().getNumTypes(), 2);
    for (const auto& t : List().getTypes())
        EXPECT_NE (t.name, "Beta");
    EXPECT_EQ (m_dialog->m_pluginTable.m_numRows, 2);

    m_dialog->m_tabs->setCurrentTabIndex (CScanDialog::vstPathTab);
    m_dialog->buttonClicked (&m_dialog->m_clearList);
    EXPECT_TRUE (List().getBlacklistedFiles().isEmpty());
    EXPECT_EQ (List().getNumTypes(), 2);

    m_dialog->m_tabs->setCurrentTabIndex (CScanDialog::pluginTab);
    m_dialog->buttonClicked (&m_dialog->m_clearList);
    EXPECT_EQ (List().getNumTypes(), 0);
    saved = SavedList();
    ASSERT_NE (saved, nullptr);
    EXPECT_EQ (saved->getNumChildElements(), 0);
}

// Of three entries of one name, format and maker one pass leaves two;
// another maker's entry of the name stays.
TEST_F (CScanDialogTest, DuplicateRule)
{
    juce::KnownPluginList list;
    list.addType (ScanEntry ("Synth", "VST", "Maker", "/a/one.so"));
    list.addType (ScanEntry ("Synth", "VST", "Maker", "/a/two.so"));
    list.addType (ScanEntry ("Synth", "VST", "Maker", "/a/three.so"));
    list.addType (ScanEntry ("Synth", "VST", "Other", "/a/four.so"));
    list.addType (ScanEntry ("Synth", "VST3", "Maker", "/a/five.vst3"));

    RemoveDuplicatePlugins (list);
    int same = 0;
    for (const auto& t : list.getTypes())
        same += t.manufacturerName == "Maker" && t.pluginFormatName == "VST" ? 1 : 0;
    EXPECT_EQ (same, 2);
    EXPECT_EQ (list.getNumTypes(), 4);
}

// A scan of an empty or missing folder loads nothing, shows no message, and
// leaves the list in alphabetical order.
TEST_F (CScanDialogTest, EmptyAndMissingFoldersLoadNothing)
{
    for (const char* name : { "Zeta", "Alpha" })
        List().addType (ScanEntry (name, "VST", "M", juce::String ("/x/") + name + ".so"));

    PluginFolder ("empty", 1);
    ScanPlugins (&m_dialog->m_pluginTable, 1);
    gAudioEngine->SavePluginPaths (2, juce::FileSearchPath (m_folder.getChildFile ("missing").getFullPathName()));
    ScanPlugins (&m_dialog->m_pluginTable, 2);

    EXPECT_TRUE (gScanAlerts.isEmpty());
    ASSERT_EQ (List().getNumTypes(), 2);
    EXPECT_EQ (List().getTypes()[0].name, "Alpha");
    EXPECT_FALSE (m_dialog->m_scanPane.isVisible());
}

// A file that looks like a plug-in but loads none is named in "Scan
// complete"; a file named in the crash list is black-listed when the next
// scan starts, shown on the black-list tab and not loaded.
TEST_F (CScanDialogTest, FailedAndCrashedFiles)
{
    const auto folder = PluginFolder ("broken", 1);
    const auto broken = folder.getChildFile ("Broken.so");
    const auto crashed = folder.getChildFile ("Crashed.so");
    ASSERT_TRUE (broken.replaceWithText ("not a plug-in"));
    ASSERT_TRUE (crashed.replaceWithText ("not a plug-in either"));
    const auto crashList = gAudioEngine->GetSettings().getFile().getSiblingFile ("RecentlyCrashedPluginsList");
    ASSERT_TRUE (crashList.getParentDirectory().createDirectory());
    ASSERT_TRUE (crashList.replaceWithText (crashed.getFullPathName()));

    m_dialog->buttonClicked (&m_dialog->m_scanVst);

    ASSERT_EQ (gScanAlerts.size(), 1);
    EXPECT_EQ (gScanAlerts[0], "Scan complete|Note: The following files appeared to be plugin files, but failed "
                               "to load correctly:\n\nBroken.so");
    EXPECT_TRUE (List().getBlacklistedFiles().contains (crashed.getFullPathName()));
    EXPECT_EQ (m_dialog->m_blackListTable.m_numRows, 1);
    EXPECT_EQ (List().getNumTypes(), 0);
    EXPECT_EQ (ScanFailureText ({}), "");
}

// A VST 2 scan of a folder holding a Debian plug-in lists it with name,
// format, category, maker and version, and "Audio.settings" holds it.
TEST_F (CScanDialogTest, ScansARealVst2Plugin)
{
    const juce::File plugin ("/usr/lib/lxvst/DragonflyRoomReverb-vst.so");
    ASSERT_TRUE (plugin.existsAsFile()) << "scripts/setup.sh installs dragonfly-reverb-vst";
    const auto folder = PluginFolder ("vst2", 1);
    ASSERT_TRUE (plugin.createSymbolicLink (folder.getChildFile (plugin.getFileName()), true));

    m_dialog->buttonClicked (&m_dialog->m_scanVst);

    EXPECT_TRUE (gScanAlerts.isEmpty()) << gScanAlerts.joinIntoString ("\n");
    ASSERT_EQ (List().getNumTypes(), 1);
    const auto type = List().getTypes()[0];
    EXPECT_EQ (type.name, "DragonflyRoomReverb-vst");
    EXPECT_EQ (type.pluginFormatName, "VST");
    EXPECT_EQ (type.category, "Effect");
    EXPECT_EQ (type.manufacturerName, "Michael Willis");
    EXPECT_EQ (type.descriptiveName, "Dragonfly Room Reverb");
    EXPECT_TRUE (type.version.startsWith ("3.")) << type.version;
    EXPECT_EQ (m_dialog->m_pluginTable.m_numRows, 1);

    const auto saved = SavedList();
    ASSERT_NE (saved, nullptr);
    ASSERT_EQ (saved->getNumChildElements(), 1);
    EXPECT_EQ (saved->getChildElement (0)->getStringAttribute ("format"), "VST");
}

// A VST3 scan of a folder holding the in-tree bundles lists the instrument
// and the effect with their category and maker.
TEST_F (CScanDialogTest, ScansTheInTreeVst3Plugins)
{
    const auto folder = PluginFolder ("vst3", 2);
    for (const char* path : { TestEnvironment::gTestSynthVst3, TestEnvironment::gTestEchoVst3 })
    {
        const juce::File bundle (path);
        ASSERT_TRUE (bundle.isDirectory()) << path;
        ASSERT_TRUE (bundle.createSymbolicLink (folder.getChildFile (bundle.getFileName()), true));
    }

    m_dialog->buttonClicked (&m_dialog->m_scanVst3);

    EXPECT_TRUE (gScanAlerts.isEmpty()) << gScanAlerts.joinIntoString ("\n");
    ASSERT_EQ (List().getNumTypes(), 2);
    const auto echo = List().getTypes()[0];
    const auto synth = List().getTypes()[1];
    EXPECT_EQ (echo.name, "Staverly Test Echo");
    EXPECT_EQ (synth.name, "Staverly Test Synth");
    for (const auto& type : { echo, synth })
    {
        EXPECT_EQ (type.pluginFormatName, "VST3");
        EXPECT_EQ (type.manufacturerName, "Kestrelbay");
        EXPECT_EQ (type.version, "1.0.0");
    }
    EXPECT_TRUE (synth.isInstrument);
    EXPECT_FALSE (echo.isInstrument);
    EXPECT_EQ (m_dialog->m_pluginTable.m_numRows, 2);
}
