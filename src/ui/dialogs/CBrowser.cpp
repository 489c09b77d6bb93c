#include "ui/dialogs/CBrowser.h"

#include "commands/TNewScoreInfo.h"

namespace
{
    constexpr int BROWSER_ROW_HEIGHT = 18;
}

// No filter object (the browser filters itself), no preview; white rows 18 high.
CBrowser::CBrowser (const juce::File& folder)
    : CFileBrowser (BROWSER_FLAGS, folder.isDirectory() ? folder : juce::File(), nullptr, nullptr)
{
    setComponentID ("In Dialog");
    setColour (juce::DirectoryContentsDisplayComponent::textColourId, juce::Colours::white);
    if (auto* tree = dynamic_cast<juce::FileTreeComponent*> (getDisplayComponent()))
    {
        if (tree->getItemHeight() != BROWSER_ROW_HEIGHT)
            tree->setItemHeight (BROWSER_ROW_HEIGHT);
        tree->setColour (juce::DirectoryContentsDisplayComponent::textColourId, juce::Colours::white);
        if (folder.isDirectory())
        {
            setRoot (folder);
            if (gLastTreeFolder.isNotEmpty())
                tree->setSelectedFile (juce::File::createFileWithoutCheckingPath (gLastTreeFolder));
        }
    }
}

// See the header.
CBrowser::~CBrowser()
{
    StopScanning();
}

// The clicked folder is remembered for the next browser.
void CBrowser::fileClicked (const juce::File& file, const juce::MouseEvent& event)
{
    juce::FileBrowserComponent::fileClicked (file, event);
    gLastTreeFolder = file.getFullPathName();
}

// Into a folder; files as the framework handles them.
void CBrowser::fileDoubleClicked (const juce::File& file)
{
    if (file.isDirectory())
        setRoot (file);
    else
        juce::FileBrowserComponent::fileDoubleClicked (file);
}
