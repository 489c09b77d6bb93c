// The Standard MIDI File import: the input is the bytes of a ".mid" file,
// opened by LoadScoreFile as File > Import opens it (the byte reader, the
// first pass, the conversion into measures, the opened score's layout); a
// score that opens is saved as text and read again. The import dialog takes
// what the first pass proposes, and the question about events far beyond
// the rest of the music is answered No, as a careful user answers it (with
// Yes a single late event legitimately asks for the largest score the
// program holds, which no time limit of a campaign allows).

#include "FuzzSupport.h"

#include "files/ScoreFileOpen.h"
#include "interchange/MidiFileImport.h"
#include "model/score/CScore.h"
#include "render/InstrumentList.h"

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
    static const juce::File file = FuzzSupport::ScratchFile ("input.mid");
    FuzzSupport::BeginInput();
    CopyInstrumentTable();
    gMidiImportLinks.runDialog = [] (TMidiImport&, const juce::String&) { return true; };
    if (! file.replaceWithData (data, size))
        return 0;
    CScore score;
    if (LoadScoreFile (score, file) == ERROR_NONE)
        FuzzSupport::CheckSaveReadsBack (score);
    return 0;
}
