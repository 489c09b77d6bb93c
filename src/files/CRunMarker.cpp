#include "files/CRunMarker.h"

#include "platform/CSafeXmlReader.h"
#include "platform/DataFolders.h"
#include "platform/ScopedCMessages.h"
#include "platform/XmlNames.h"

#include <algorithm>

namespace
{
    // This run's record while it is marked; the carried copies come first.
    CRunMarker::TRecord gRunning;
    size_t gCarried = 0;
    bool gMarked = false;

    // The native extension of the automatic copies.
    const char* const COPY_EXTENSION = ".stvx";

    // Beside the file, then renamed over it.
    bool Write (const CRunMarker::TRecord& record)
    {
        juce::XmlElement root ("Running");
        root.setAttribute ("Started", juce::String (record.startedMs));
        for (const auto& entry : record.copies)
        {
            auto* copy = root.createNewChildElement ("Copy");
            copy->setAttribute ("File", entry.copy.getFullPathName());
            copy->setAttribute ("Original", entry.original.getFullPathName());
        }

        const juce::File file = CRunMarker::GetFile();
        const ScopedCMessages cMessages;
        return file.getParentDirectory().createDirectory() && root.writeTo (file, {});
    }

    // An absolute path as a file; anything else as none.
    juce::File PathAsFile (const juce::String& path)
    {
        return juce::File::isAbsolutePath (path) ? juce::File (path) : juce::File();
    }

    // The recent file whose name is the copy's, or none.
    juce::File RecentFileNamed (const juce::File& copy, const juce::StringArray& recentFiles)
    {
        for (const auto& path : recentFiles)
        {
            const juce::File file = PathAsFile (path);
            if (file != juce::File() && file.getFileNameWithoutExtension() == copy.getFileNameWithoutExtension())
                return file;
        }
        return {};
    }

    // Newer than its score file, or standing for none that exists.
    bool IsWorthOffering (const CRunMarker::TCopy& entry)
    {
        if (! entry.copy.existsAsFile())
            return false;
        if (entry.original == juce::File() || ! entry.original.existsAsFile())
            return true;
        return entry.copy.getLastModificationTime() > entry.original.getLastModificationTime();
    }
}

// Beside the settings files.
juce::File CRunMarker::GetFile()
{
    return GetUserDataFile ("Running.xml");
}

// Read by the safe reader; a mark whose text is refused still tells of a
// run that did not end cleanly.
std::optional<CRunMarker::TRecord> CRunMarker::ReadLeftOver()
{
    const juce::File file = GetFile();
    if (! file.existsAsFile())
        return std::nullopt;

    TRecord record;
    const auto root = CSafeXmlReader::ParseFile (file);
    if (root == nullptr || ! IsNamed (*root, "Running"))
        return record;

    record.startedMs = root->getStringAttribute ("Started").getLargeIntValue();
    for (auto* copy : root->getChildWithTagNameIterator ("Copy"))
    {
        const juce::File copied = PathAsFile (copy->getStringAttribute ("File"));
        if (copied != juce::File())
            record.copies.push_back ({ copied, PathAsFile (copy->getStringAttribute ("Original")) });
    }
    return record;
}

// The listed copies and the folder's copies of the run, each once.
std::vector<CRunMarker::TCopy> CRunMarker::FindRecoverable (const TRecord& leftOver, const juce::File& autoSaveFolder,
                                                            const juce::StringArray& recentFiles)
{
    std::vector<TCopy> found = leftOver.copies;

    // Copies the run wrote without getting to list them. Modification
    // times may be kept in whole seconds: the start is cut to its second.
    if (autoSaveFolder.isDirectory())
    {
        const juce::Time started (leftOver.startedMs / 1000 * 1000);
        for (const auto& file : autoSaveFolder.findChildFiles (juce::File::findFiles, false, juce::String ("*") + COPY_EXTENSION))
        {
            const bool listed = std::any_of (found.begin(), found.end(), [&file] (const TCopy& entry) { return entry.copy == file; });
            if (! listed && file.getLastModificationTime() >= started)
                found.push_back ({ file, RecentFileNamed (file, recentFiles) });
        }
    }

    std::vector<TCopy> offered;
    for (const auto& entry : found)
    {
        const bool twice = std::any_of (offered.begin(), offered.end(), [&entry] (const TCopy& other) { return other.copy == entry.copy; });
        if (! twice && IsWorthOffering (entry))
            offered.push_back (entry);
    }

    std::stable_sort (offered.begin(), offered.end(), [] (const TCopy& a, const TCopy& b) {
        return a.copy.getLastModificationTime() > b.copy.getLastModificationTime();
    });
    return offered;
}

// A fresh record of this run with the carried copies.
bool CRunMarker::Begin (std::vector<TCopy> carried)
{
    gRunning.startedMs = juce::Time::currentTimeMillis();
    gRunning.copies = std::move (carried);
    gCarried = gRunning.copies.size();
    gMarked = true;
    return Write (gRunning);
}

// This run's own copies stay.
void CRunMarker::ForgetCarried()
{
    if (! gMarked || gCarried == 0)
        return;
    gRunning.copies.erase (gRunning.copies.begin(), gRunning.copies.begin() + static_cast<std::ptrdiff_t> (gCarried));
    gCarried = 0;
    Write (gRunning);
}

// An entry of the same copy is replaced: the copy now stands for the
// score's present file.
void CRunMarker::NoteAutoSave (const juce::File& copy, const juce::File& original)
{
    if (! gMarked)
        return;

    auto& copies = gRunning.copies;
    const auto same = std::find_if (copies.begin() + static_cast<std::ptrdiff_t> (gCarried), copies.end(),
                                    [&copy] (const TCopy& entry) { return entry.copy == copy; });
    if (same != copies.end())
        same->original = original;
    else
        copies.push_back ({ copy, original });
    Write (gRunning);
}

// The file goes with the mark.
void CRunMarker::End()
{
    if (! gMarked)
        return;
    GetFile().deleteFile();
    Reset();
}

// Whether Begin ran and End did not.
bool CRunMarker::IsMarked()
{
    return gMarked;
}

// Nothing marked, nothing recorded.
void CRunMarker::Reset()
{
    gRunning = {};
    gCarried = 0;
    gMarked = false;
}
