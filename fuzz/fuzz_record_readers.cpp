// The records' readers, one at a time: the first byte of the input chooses
// a record (FuzzSupport::RecordTargets: track, page, system, staff,
// measure, track-bar, page items, settings, engraver, title page,
// instrument name, devices, group names, track sets, note spacing); the
// rest is the XML text of one element, which takes that record's place in
// the document of a saved score (the reference score of the file tests).
// The document is then read as a file is; a score that reads is laid out,
// saved as text and read again.

#include "FuzzSupport.h"

#include "platform/CSafeXmlReader.h"
#include "files/ScoreFileOpen.h"
#include "files/ScoreXmlFile.h"
#include "model/score/CScore.h"

#include <cstddef>
#include <cstdint>
#include <memory>

namespace
{
    // The saved reference score as a parsed document.
    std::unique_ptr<juce::XmlElement> gTemplate;
}

// The program, then the document every input goes into.
extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    FuzzSupport::StartProgram();
    gTemplate = FuzzSupport::ReferenceDocument();
    return 0;
}

// One record.
extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    if (size < 1)
        return 0;
    const auto& targets = FuzzSupport::RecordTargets();
    const FuzzSupport::TRecordTarget& target = targets[data[0] % targets.size()];
    std::unique_ptr<juce::XmlElement> record = CSafeXmlReader::Parse (FuzzSupport::Bytes (data + 1, size - 1));
    if (record == nullptr)
        return 0;

    FuzzSupport::BeginInput();
    juce::XmlElement document (*gTemplate);
    FuzzSupport::PlaceRecord (document, target, std::move (record));
    CScore score;
    if (RunScoreReader ([&] { return ReadScoreXmlDocument (score, document); }) == ERROR_NONE)
        FuzzSupport::CheckSaveReadsBack (score);
    return 0;
}
