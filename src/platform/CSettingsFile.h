#pragma once

#include <juce_data_structures/juce_data_structures.h>
#include <juce_events/juce_events.h>

#include <memory>

// A settings file of the user's folder ("Preferences.settings",
// "Audio.settings"): named values kept in memory, saved as the framework's
// properties files are saved as XML (a "PROPERTIES" root of "VALUE"
// elements, each with its "name" and either a "val" attribute or, for a
// value that is XML, that element inside), so that the files of earlier
// runs load and theirs load in turn. The file is read by CSafeXmlReader, as
// every XML from outside is: a file that is not well-formed, not valid
// UTF-8, nested too deep or not of that root is not valid and leaves the
// values empty. A value's XML is read by the same reader.
class CSettingsFile : public juce::PropertySet, private juce::Timer
{
public:
    // Reads the file when it exists. The options give the delay of the
    // save after a change and whether to save at all; the storage format is
    // always XML.
    CSettingsFile (const juce::File& file, const juce::PropertiesFile::Options& options);
    // Saves what changed.
    ~CSettingsFile() override;

    CSettingsFile (const CSettingsFile&) = delete;
    CSettingsFile& operator= (const CSettingsFile&) = delete;

    // False when the file exists but its text was refused (or it could not
    // be read): nothing of it was taken.
    bool isValidFile() const noexcept { return m_loadedOk; }
    // Reads the file again over the values; answers isValidFile.
    bool reload();

    // Writes the file when a value changed since it was last written.
    bool saveIfNeeded();
    // Writes the file now, into a new file beside it that then replaces it,
    // so that the file is never left half written; false when it could not
    // be written or saving is off.
    bool save();
    bool needsToBeSaved() const;
    // Marks the values as changed or not (false: nothing is written).
    void setNeedsToBeSaved (bool needsToBeSaved);

    const juce::File& getFile() const noexcept { return m_file; }

    // The value of the key read as XML by the safe reader; null when it is
    // none or refused. Hides the property set's own, which uses the
    // framework's parser.
    std::unique_ptr<juce::XmlElement> getXmlValue (juce::StringRef keyName) const;

private:
    // Marks the values changed and starts the delayed save.
    void propertyChanged() override;
    void timerCallback() override;

    const juce::File m_file;
    const juce::PropertiesFile::Options m_options;
    bool m_loadedOk = false;
    bool m_needsWriting = false;
};
