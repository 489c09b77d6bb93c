#include "platform/DataFolders.h"

#include "platform/CSystemFolders.h"
#include "platform/ScopedCMessages.h"

juce::String gMakerName;
juce::String gAppName;

namespace
{
    // The sub-path below the folder; separators inside it make sub-folders,
    // and a leading one does not make it absolute.
    juce::File BelowFolder (const juce::File& folder, const juce::String& subPath)
    {
        const auto relative = subPath.trimCharactersAtStart ("/");
        return relative.isEmpty() ? folder : folder.getChildFile (relative);
    }

    // "<base>/<maker>/<application>"; an empty name adds no level.
    juce::File ProgramFolderIn (const juce::File& base)
    {
        return BelowFolder (BelowFolder (base, gMakerName), gAppName);
    }
}

// Keeps the two names.
void SetProgramNames (const juce::String& makerName, const juce::String& appName)
{
    gMakerName = makerName;
    gAppName = appName;
}

// The shared data root with the sub-path.
juce::File GetSharedDataFolder (const juce::String& subPath)
{
    return BelowFolder (ProgramFolderIn (CSystemFolders::SharedData()), subPath);
}

// The user's folder, made when it does not exist yet.
juce::File GetScoresFolder (const juce::String& subPath)
{
    const auto folder = BelowFolder (ProgramFolderIn (CSystemFolders::Documents()),
                                     subPath.isEmpty() ? juce::String ("Scores") : subPath);

    if (folder.exists())
        return folder;

    const ScopedCMessages cMessages;
    if (folder.createDirectory().failed())
        return {};

    return folder;
}

// "Libraries" or one of its children.
juce::File GetLibrariesFolder (const juce::String& childName)
{
    const auto libraries = GetSharedDataFolder ("Libraries");
    return childName.isEmpty() ? libraries : libraries.getChildFile (childName);
}

// "Sound Maps".
juce::File GetSoundMapsFolder()
{
    return GetSharedDataFolder ("Sound Maps");
}

// "Sound Maps/MIDI Devices".
juce::File GetMidiDeviceMapsFolder()
{
    return GetSharedDataFolder ("/Sound Maps/MIDI Devices");
}

// The system's LAME encoder program: the first "lame" on the search path,
// else where Debian's package puts it.
juce::String GetMp3EncoderPath()
{
    const auto path = juce::SystemStats::getEnvironmentVariable ("PATH", {});

    for (const auto& folder : juce::StringArray::fromTokens (path, ":", {}))
    {
        if (! juce::File::isAbsolutePath (folder))
            continue;

        const auto program = juce::File (folder).getChildFile ("lame");

        if (program.existsAsFile())
            return program.getFullPathName();
    }

    return "/usr/bin/lame";
}

// The background picture inside "Resources".
juce::String LoadScoreBackground()
{
    return GetSharedDataFolder ("Resources").getChildFile ("ScoreBackground.png").getFullPathName();
}

// The machine's pictures folder.
juce::File GetPicturesFolder()
{
    return CSystemFolders::Pictures();
}

// A file in the user's own settings folder.
juce::File GetUserDataFile (const juce::String& name)
{
    return BelowFolder (ProgramFolderIn (CSystemFolders::Config()), name);
}

// Sub-folders first (each kept only with children), then the files, each
// group by name so that the tree is the same on every machine.
void BuildFolderTreeXml (const juce::File& folder, juce::XmlElement& element)
{
    auto folders = folder.findChildFiles (juce::File::findDirectories, false, "*");
    folders.sort();

    for (const auto& child : folders)
    {
        auto node = std::make_unique<juce::XmlElement> ("Child");
        node->setAttribute ("Name", child.getFileNameWithoutExtension());
        BuildFolderTreeXml (child, *node);

        if (node->getNumChildElements() > 0)
            element.addChildElement (node.release());
    }

    auto files = folder.findChildFiles (juce::File::findFiles, false, "*");
    files.sort();

    for (const auto& file : files)
    {
        auto* node = element.createNewChildElement ("Instrument");
        node->setAttribute ("Name", file.getFileNameWithoutExtension());
        node->setAttribute ("Path", file.getFullPathName());
    }
}

// Names empty, the machine's folders.
void ResetDataFolders()
{
    gMakerName.clear();
    gAppName.clear();
    CSystemFolders::Reset();
}
