// The native open path: the input is the bytes of a ".stvx" file, opened by
// LoadScoreFile exactly as the program opens a file (inflation, parsing,
// the root and records' readers, repairs, the opened score's steps); a score
// that opens is saved as text and read again.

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

// One file.
extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    static const juce::File file = FuzzSupport::ScratchFile (juce::String ("input") + NATIVE_EXTENSION);
    FuzzSupport::BeginInput();
    if (! file.replaceWithData (data, size))
        return 0;
    CScore score;
    if (LoadScoreFile (score, file) == ERROR_NONE)
        FuzzSupport::CheckSaveReadsBack (score);
    return 0;
}
