#include "prefs/SettingFiles.h"

#include "platform/CSafeXmlReader.h"
#include "platform/AsciiCase.h"
#include "platform/ScopedCMessages.h"

// The whole text goes to a temporary file beside the target, then one move replaces it.
bool WriteSettingFile (const juce::XmlElement& root, const juce::File& file)
{
    if (file.existsAsFile() && ! file.hasWriteAccess())
        file.setReadOnly (false);

    const ScopedCMessages cMessages;
    const juce::TemporaryFile temp (file, juce::TemporaryFile::useHiddenFile);
    juce::XmlElement::TextFormat format;
    format.dtd = {};
    if (! root.writeTo (temp.getFile(), format))
    {
        temp.deleteTemporaryFile();
        return false;
    }
    return temp.overwriteTargetFileWithTemporary();
}

// Parses the file and keeps it only when its root has the wanted name.
std::unique_ptr<juce::XmlElement> ReadSettingFile (const juce::File& file, const juce::String& rootName)
{
    auto root = CSafeXmlReader::ParseFile (file);
    if (root == nullptr || ! AsciiCase::Equal (root->getTagName(), rootName))
        return nullptr;
    return root;
}

// The file with ".xml" as its extension.
juce::File WithXmlExtension (const juce::File& file)
{
    return file.withFileExtension (".xml");
}
