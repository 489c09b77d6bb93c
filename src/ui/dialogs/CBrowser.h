#pragma once

// The folder browser of the New Score dialog's open and import pages: the
// framework's file browser in tree view showing folders only. A double
// click on a folder makes it the root; the folder last clicked is kept
// (gLastTreeFolder) so that the next browser selects it again.

#include "ui/controls/CFileBrowser.h"

class CBrowser : public CFileBrowser
{
public:
    // Open mode, folders selectable, tree view, read-only name box.
    static constexpr int BROWSER_FLAGS = juce::FileBrowserComponent::openMode
                                       | juce::FileBrowserComponent::canSelectDirectories
                                       | juce::FileBrowserComponent::useTreeView
                                       | juce::FileBrowserComponent::filenameBoxIsReadOnly;

    // On the folder when it exists (the framework's default root otherwise).
    explicit CBrowser (const juce::File& folder);
    // The scanning thread is stopped while the filter below still stands.
    ~CBrowser() override;

    // The framework's handling, then the folder kept.
    void fileClicked (const juce::File& file, const juce::MouseEvent& event) override;
    // A folder becomes the root; a file goes to the framework.
    void fileDoubleClicked (const juce::File& file) override;

    // Only folders are shown.
    bool isFileSuitable (const juce::File&) const override { return false; }
    bool isDirectorySuitable (const juce::File&) const override { return true; }
};
