#include "platform/CSystemFolders.h"

namespace
{
    // The folder every answer lies under while tests point it somewhere;
    // empty for the machine's own folders.
    juce::File gFoldersRoot;

    // An XDG base folder from its variable, else the home folder's child.
    juce::File XdgFolder (const char* variable, const char* fallback)
    {
        const auto value = juce::SystemStats::getEnvironmentVariable (variable, {});

        if (juce::File::isAbsolutePath (value))
            return juce::File (value);

        return juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile (fallback);
    }
}

// The "data" tree beside the executable, or under the test root.
juce::File CSystemFolders::SharedData()
{
    if (gFoldersRoot != juce::File())
        return gFoldersRoot.getChildFile ("data");

    return juce::File::getSpecialLocation (juce::File::currentExecutableFile)
        .getParentDirectory()
        .getChildFile ("data");
}

// The framework's documents folder, which follows XDG_DOCUMENTS_DIR on Linux.
juce::File CSystemFolders::Documents()
{
    if (gFoldersRoot != juce::File())
        return gFoldersRoot.getChildFile ("Documents");

    return juce::File::getSpecialLocation (juce::File::userDocumentsDirectory);
}

// $XDG_CONFIG_HOME or ~/.config.
juce::File CSystemFolders::Config()
{
    if (gFoldersRoot != juce::File())
        return gFoldersRoot.getChildFile ("config");

    return XdgFolder ("XDG_CONFIG_HOME", ".config");
}

// The framework's pictures folder, which follows XDG_PICTURES_DIR on Linux.
juce::File CSystemFolders::Pictures()
{
    if (gFoldersRoot != juce::File())
        return gFoldersRoot.getChildFile ("Pictures");

    return juce::File::getSpecialLocation (juce::File::userPicturesDirectory);
}

// Keeps the root under which every folder is answered.
void CSystemFolders::PointAt (const juce::File& root)
{
    gFoldersRoot = root;
}

// Forgets the test root.
void CSystemFolders::Reset()
{
    gFoldersRoot = juce::File();
}
