#include "FuzzSupport.h"

#include "app/CAlert.h"
#include "app/ProgramGlobals.h"
#include "files/ScoreFileOpen.h"
#include "files/ScoreXmlFile.h"
#include "platform/CSafeXmlReader.h"
#include "model/score/CScore.h"
#include "support/ReferenceScore.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace
{
    juce::File gFuzzHome;

    // Removes the temporary home at exit.
    void RemoveFuzzHome()
    {
        if (gFuzzHome.isDirectory())
            gFuzzHome.deleteRecursively();
    }

    // The framework, up from the start until exit.
    juce::ScopedJuceInitialiser_GUI* gFramework = nullptr;

    // An object the framework deletes at its shutdown; making one makes the
    // framework's list of such objects, which must outlive the shutdown.
    struct TShutdownListMaker : juce::DeletedAtShutdown
    {
    };

    // Shuts the framework down while its list of objects still exists.
    void StopFramework()
    {
        delete gFramework;
        gFramework = nullptr;
    }
}

// Home first (the framework reads it), then the links and the framework.
void FuzzSupport::StartProgram()
{
    char pattern[] = "/dev/shm/staverly-fuzz-XXXXXX";
    if (! juce::File ("/dev/shm").isDirectory())
        std::memcpy (pattern, "/tmp/", 5);
    if (mkdtemp (pattern) == nullptr)
    {
        std::perror ("mkdtemp");
        std::abort();
    }
    gFuzzHome = juce::File (pattern);
    setenv ("HOME", pattern, 1);
    std::atexit (RemoveFuzzHome);

    InstallProgramLinks();
    // The framework stays up until exit. Its list of objects deleted at
    // shutdown is a static made on first use: made here, before the exit
    // handler is registered, it is destroyed only after the handler has shut
    // the framework down (a list made by a later input would otherwise go
    // first, and the shutdown would free it twice).
    gFramework = new juce::ScopedJuceInitialiser_GUI();
    new TShutdownListMaker();
    std::atexit (StopFramework);
    BeginInput();
}

// One complete reset, then alerts recorded.
void FuzzSupport::BeginInput()
{
    ResetProgramGlobals();
    CAlert::StartRecording();
}

// Layout, save, read again, layout.
void FuzzSupport::CheckSaveReadsBack (CScore& score)
{
    score.UpdateLayout();
    const juce::String text = WriteScoreXmlText (score);
    juce::MemoryBlock bytes (text.toRawUTF8(), text.getNumBytesAsUTF8());
    CScore again;
    const TErrorCode code = RunScoreReader ([&] { return ReadScoreXmlText (again, bytes); });
    if (code != ERROR_NONE)
    {
        std::fprintf (stderr, "The score's own save did not read back: code %d\n", static_cast<int> (code));
        std::abort();
    }
    again.UpdateLayout();
}

// A copy of the input.
juce::MemoryBlock FuzzSupport::Bytes (const std::uint8_t* data, std::size_t size)
{
    return juce::MemoryBlock (data, size);
}

// Beside everything else of the process.
juce::File FuzzSupport::ScratchFile (const juce::String& name)
{
    return gFuzzHome.getChildFile (name);
}

// Tracks, pages, systems, staves, measures, track-bars, then the sections
// read as a whole.
const std::vector<FuzzSupport::TRecordTarget>& FuzzSupport::RecordTargets()
{
    static const std::vector<TRecordTarget> targets = {
        { "CTrack", "Tracks", { 0 } },
        { "CPage", "Pages", { 0 } },
        { "CLine", "Systems", { 0 } },
        { "CStaff", "Systems", { 0, 0, 0 } },
        { "CBar", "Measures", { 0 } },
        { "CTrkBar", "TrackData", { 0, 0 } },
        { "CTrkBar items", "PageItems", {} },
        { "Settings", "Settings", {} },
        { "Engraver", "Engraver", {} },
        { "TitlePage", "TitlePage", {} },
        { "InstrumentName", "InstrumentName", {} },
        { "Devices", "Devices", {} },
        { "GroupNames", "GroupNames", {} },
        { "TrackSets", "TrackSets", {} },
        { "NoteSpacing", "NoteSpacing", {} },
    };
    return targets;
}

// Down the path as far as it exists.
void FuzzSupport::PlaceRecord (juce::XmlElement& root, const TRecordTarget& target, std::unique_ptr<juce::XmlElement> record)
{
    juce::XmlElement* section = root.getChildByName (target.section);
    if (section == nullptr || target.path.empty())
    {
        record->setTagName (target.section);
        if (section != nullptr)
            root.replaceChildElement (section, record.release());
        else
            root.addChildElement (record.release());
        return;
    }
    juce::XmlElement* parent = section;
    for (size_t level = 0; level < target.path.size(); ++level)
    {
        juce::XmlElement* child = parent->getChildElement (target.path[level]);
        if (child == nullptr)
            break;
        if (level + 1 == target.path.size())
        {
            parent->replaceChildElement (child, record.release());
            return;
        }
        parent = child;
    }
    parent->addChildElement (record.release());
}

// Down the path.
const juce::XmlElement* FuzzSupport::FindRecord (const juce::XmlElement& root, const TRecordTarget& target)
{
    const juce::XmlElement* element = root.getChildByName (target.section);
    for (const int index : target.path)
        element = element != nullptr ? element->getChildElement (index) : nullptr;
    return element;
}

// Built, saved as text, parsed.
std::unique_ptr<juce::XmlElement> FuzzSupport::ReferenceDocument()
{
    CScore score;
    ReferenceScore::Build (score);
    const juce::String text = WriteScoreXmlText (score);
    std::unique_ptr<juce::XmlElement> root = CSafeXmlReader::Parse (juce::MemoryBlock (text.toRawUTF8(), text.getNumBytesAsUTF8()));
    if (root == nullptr)
        std::abort();
    return root;
}
