// The inflated text: the input is the XML text a native file holds after
// zlib, read by ReadScoreXmlText (the safe parser, the root and records'
// readers, repairs) without the inflation; a score that reads is laid out,
// saved as text and read again.

#include "FuzzSupport.h"

#include "files/ScoreFileOpen.h"
#include "files/ScoreXmlFile.h"
#include "model/score/CScore.h"

#include <cstddef>
#include <cstdint>

// The program, once.
extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    FuzzSupport::StartProgram();
    return 0;
}

// One document.
extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    FuzzSupport::BeginInput();
    const juce::MemoryBlock text = FuzzSupport::Bytes (data, size);
    CScore score;
    if (RunScoreReader ([&] { return ReadScoreXmlText (score, text); }) == ERROR_NONE)
        FuzzSupport::CheckSaveReadsBack (score);
    return 0;
}
