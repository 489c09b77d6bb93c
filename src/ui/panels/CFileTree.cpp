/*
 * Shows score files in a tree-style file browser, listing only those that match the current filter
 * index. The constructor styles the framework's tree, and the directory scan then asks the two
 * suitability overrides which entries to keep. Clicks on files go to the framework, while a
 * double-clicked folder becomes the new root. Each resize lets the framework lay out first and
 * then corrects the result.
 */
#include "ui/panels/CFileTree.h"
#include "platform/AsciiCase.h"

#include "files/ScoreFileOpen.h"
#include "prefs/TPrefs.h"

namespace
{
    constexpr int FILETREE_FLAGS = juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectFiles
                                   | juce::FileBrowserComponent::useTreeView
                                   | juce::FileBrowserComponent::filenameBoxIsReadOnly;
}

// Tree mode, the tree's drag description, row height, indent and lines.
CFileTree::CFileTree (const juce::File& initial) : CFileBrowser (FILETREE_FLAGS, initial, nullptr, nullptr)
{
    if (auto* tree = dynamic_cast<juce::FileTreeComponent*> (getDisplayComponent()))
    {
        tree->setDragAndDropDescription ("FileTree");
        tree->setItemHeight (ROW_HEIGHT);
        tree->setIndentSize (INDENT);
        tree->setColour (juce::TreeView::linesColourId, juce::Colour (gPrefs.m_theme.treeTextC).withAlpha (0.5f));
    }
}

// See the header.
CFileTree::~CFileTree()
{
    // The scan calls this class's virtual filter methods, so it has to end while they still exist,
    // before the base destructors run.
    StopScanning();
}

// See the header.
bool CFileTree::IsListedFor (int filterIndex, const juce::File& file)
{
    const juce::String name = file.getFileName();
    // The last dot counts and stays in the extension: "a.b.mid" gives ".mid", while "README" gives
    // -1 and is listed under no filter.
    const int dot = name.lastIndexOfChar ('.');
    if (dot < 0)
        return false;
    const juce::String extension = name.substring (dot);
    switch (filterIndex)
    {
        case 0:
        case 1: return AsciiCase::Equal (extension, ".stv") || AsciiCase::Equal (extension, ".stvx");
        case 2: return IsMusicXmlFile (file);
        case 3: return AsciiCase::Equal (extension, ".mid");
        default: return false;
    }
}

// The table of the current tab.
bool CFileTree::isFileSuitable (const juce::File& file) const
{
    // The framework scans on a background thread, hence the atomic read of the index.
    return IsListedFor (m_filterIndex.load(), file);
}

// Always.
bool CFileTree::isDirectorySuitable (const juce::File&) const
{
    return true;
}

// Deselects for a folder, then the framework's.
void CFileTree::fileClicked (const juce::File& file, const juce::MouseEvent& event)
{
    if (file.isDirectory())
        deselectAllFiles();
    juce::FileBrowserComponent::fileClicked (file, event);
}

// Enters a folder; the framework's otherwise.
void CFileTree::fileDoubleClicked (const juce::File& file)
{
    if (file.isDirectory())
    {
        SetRoot (file);
        deselectAllFiles();
        return;
    }
    juce::FileBrowserComponent::fileDoubleClicked (file);
}

// See the header.
void CFileTree::resized()
{
    juce::FileBrowserComponent::resized();
    juce::ComboBox* path = nullptr;
    juce::Button* up = nullptr;
    juce::TextEditor* name = nullptr;
    // The framework keeps these controls private, so they are recognised by type.
    for (auto* child : getChildren())
    {
        if (auto* box = dynamic_cast<juce::ComboBox*> (child))
            path = box;
        else if (auto* button = dynamic_cast<juce::Button*> (child))
            up = button;
        else if (auto* editor = dynamic_cast<juce::TextEditor*> (child))
            name = editor;
    }
    if (up != nullptr)
    {
        const int overflow = up->getRight() - (getWidth() - EDGE);
        if (overflow > 0)
        {
            // A button reaching 14 pixels too far moves left by 14, and the path box narrows by 14
            // to keep their spacing.
            up->setTopLeftPosition (up->getX() - overflow, up->getY());
            if (path != nullptr)
                path->setSize (std::max (0, path->getWidth() - overflow), path->getHeight());
        }
    }
    auto* list = dynamic_cast<juce::Component*> (getDisplayComponent());
    // With the name box hidden, the list also takes its space, down to EDGE above the bottom.
    if (list != nullptr && (name == nullptr || ! name->isVisible()))
        list->setSize (list->getWidth(), std::max (0, getHeight() - EDGE - list->getY()));
}
