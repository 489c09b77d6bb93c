#include "platform/CSettingsFile.h"

#include "platform/CSafeXmlReader.h"
#include "platform/ScopedCMessages.h"
#include "platform/XmlNames.h"

namespace
{
    // The names of the framework's properties files, kept so that the files
    // of both read each other.
    const char* const FILE_TAG = "PROPERTIES";
    const char* const VALUE_TAG = "VALUE";
    const char* const NAME_ATTRIBUTE = "name";
    const char* const VALUE_ATTRIBUTE = "val";

    // The XML a value holds, read safely; null for a value that is not XML.
    std::unique_ptr<juce::XmlElement> ValueAsXml (const juce::String& value)
    {
        if (! value.trimStart().startsWithChar ('<'))
            return nullptr;
        return CSafeXmlReader::Parse (value);
    }
}

// Case of the keys as the options say; read at once.
CSettingsFile::CSettingsFile (const juce::File& file, const juce::PropertiesFile::Options& options)
    : juce::PropertySet (options.ignoreCaseOfKeyNames), m_file (file), m_options (options)
{
    reload();
}

// A change not yet written is written now.
CSettingsFile::~CSettingsFile()
{
    saveIfNeeded();
}

// No file is an empty, valid store; a file's values join those held.
bool CSettingsFile::reload()
{
    m_loadedOk = true;
    if (! m_file.exists())
        return true;

    const std::unique_ptr<juce::XmlElement> root = CSafeXmlReader::ParseFile (m_file);
    if (root == nullptr || ! IsNamed (*root, FILE_TAG))
    {
        m_loadedOk = false;
        return false;
    }

    const juce::ScopedLock lock (getLock());
    for (auto* e : root->getChildWithTagNameIterator (VALUE_TAG))
    {
        const juce::String name = e->getStringAttribute (NAME_ATTRIBUTE);
        if (name.isNotEmpty())
            getAllProperties().set (name, e->getFirstChildElement() != nullptr
                                              ? e->getFirstChildElement()->toString (juce::XmlElement::TextFormat().singleLine().withoutHeader())
                                              : e->getStringAttribute (VALUE_ATTRIBUTE));
    }
    return true;
}

// Only when something changed.
bool CSettingsFile::saveIfNeeded()
{
    const juce::ScopedLock lock (getLock());
    return ! m_needsWriting || save();
}

// A value that reads as XML is stored as that element, any other in "val".
bool CSettingsFile::save()
{
    const juce::ScopedLock lock (getLock());
    stopTimer();
    const ScopedCMessages cMessages;
    if (m_options.doNotSave || m_file == juce::File() || m_file.isDirectory() || ! m_file.getParentDirectory().createDirectory())
        return false;

    juce::XmlElement document (FILE_TAG);
    const juce::StringPairArray& values = getAllProperties();
    for (int i = 0; i < values.size(); ++i)
    {
        auto* e = document.createNewChildElement (VALUE_TAG);
        e->setAttribute (NAME_ATTRIBUTE, values.getAllKeys()[i]);
        if (auto child = ValueAsXml (values.getAllValues()[i]))
            e->addChildElement (child.release());
        else
            e->setAttribute (VALUE_ATTRIBUTE, values.getAllValues()[i]);
    }

    if (! document.writeTo (m_file, {}))
        return false;
    m_needsWriting = false;
    return true;
}

// Under the values' lock.
bool CSettingsFile::needsToBeSaved() const
{
    const juce::ScopedLock lock (getLock());
    return m_needsWriting;
}

// Under the values' lock.
void CSettingsFile::setNeedsToBeSaved (bool needsToBeSaved)
{
    const juce::ScopedLock lock (getLock());
    m_needsWriting = needsToBeSaved;
}

// The safe reader in place of the framework's parser.
std::unique_ptr<juce::XmlElement> CSettingsFile::getXmlValue (juce::StringRef keyName) const
{
    return ValueAsXml (getValue (keyName));
}

// A delay above 0 waits that long, 0 saves at once, below 0 never by itself.
void CSettingsFile::propertyChanged()
{
    m_needsWriting = true;
    if (m_options.millisecondsBeforeSaving > 0)
        startTimer (m_options.millisecondsBeforeSaving);
    else if (m_options.millisecondsBeforeSaving == 0)
        saveIfNeeded();
}

// The delayed save.
void CSettingsFile::timerCallback()
{
    saveIfNeeded();
}
