#pragma once

#include <juce_core/juce_core.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

class CScore;

// What the harnesses share: the program started as the tests start it, each
// input run from the same program state, readers run as the open runs them,
// and the check that whatever was read saves a file that reads again.
namespace FuzzSupport
{
    // Once per process: a temporary home folder (removed at exit), the
    // program's links, the framework, the program-wide globals.
    void StartProgram();

    // Before each input: every program-wide global back to its start, the
    // alerts recorded instead of shown.
    void BeginInput();

    // A score that was read: laid out as an opened score is, then saved as
    // text, read again into a fresh score (which must answer 0) and laid out.
    // Aborts when the program's own save does not read back.
    void CheckSaveReadsBack (CScore& score);

    // The document of the reference score (tests/support/ReferenceScore.h)
    // as the program saves it, parsed.
    std::unique_ptr<juce::XmlElement> ReferenceDocument();

    // The input as a block of bytes.
    juce::MemoryBlock Bytes (const std::uint8_t* data, std::size_t size);

    // A file of that name in the process's temporary home (in memory where
    // the machine has /dev/shm).
    juce::File ScratchFile (const juce::String& name);

    // The records the record harness feeds one element to: each is the
    // element at a path below the root (a section, then child indexes), read
    // by its own class when the document is read.
    struct TRecordTarget
    {
        const char* name;           // the class that reads it
        const char* section;        // the root's child holding it
        std::vector<int> path;      // child indexes below the section
    };
    const std::vector<TRecordTarget>& RecordTargets();

    // Puts the element at the target's place in the document: replaces the
    // element there (a section keeps its name), or is added at the end of
    // the deepest element of the path that exists.
    void PlaceRecord (juce::XmlElement& root, const TRecordTarget& target, std::unique_ptr<juce::XmlElement> record);

    // The element at the target's place, or null.
    const juce::XmlElement* FindRecord (const juce::XmlElement& root, const TRecordTarget& target);
}
