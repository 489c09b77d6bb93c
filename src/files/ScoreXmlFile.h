#pragma once

#include "model/items/TError.h"

#include <juce_core/juce_core.h>

class CScore;

// The native score file (".stvx", also read as ".lrwx"): one zlib stream
// (deflate level 9, 15-bit window) of UTF-8 XML text whose root is "Score".

// Set while a score is being written; menus and tool buttons read it.
extern bool gWritingScore;

// The extension of the native file, with its dot.
constexpr const char* NATIVE_EXTENSION = ".stvx";
// The extension of the temporary files a save writes beside its target.
constexpr const char* TEMP_EXTENSION = ".tempx";
// Most bytes an inflated file may hold; larger files are refused as unknown.
constexpr juce::int64 MAX_INFLATED_SIZE = 512LL * 1024 * 1024;

// Writes the score to the target: the whole compressed document, its text
// streamed through the compressor as it is made, goes into a fresh
// temporary file beside the target first, which then replaces the
// target in one step. Answers 0 and clears the score's changed flag; when
// any step fails (whatever is thrown while the document is built included)
// the target keeps its old content, no temporary file is left, the changed
// flag stays, the user is told and the answer is ERROR_WRITE_FAILED.
// gWritingScore is set while it runs and cleared on every way out.
TErrorCode WriteScoreFile (CScore& score, const juce::File& target);

// Reads a native file into a score just created empty, inflating and
// parsing the text as the readers take it: 0, 3 (not ".stvx" or
// ".lrwx", not a zlib stream of XML, root not exactly "Score"), 5 (its
// "minVersion" is later than this program), or the code of the root reader.
// Nothing of the score changes before the version and root tests pass.
// After reading, the program's engraver settings become the score's (not
// while a template preview is read), the score takes the program's version
// and the load repairs run.
TErrorCode ReadScoreXmlFile (CScore& score, const juce::File& file);

// What ReadScoreXmlFile does with the inflated text, reading it from memory
// in the same streamed way (3 when CSafeXmlReader refuses it). May throw
// what the records' readers throw, as ReadScoreXmlFile may.
TErrorCode ReadScoreXmlText (CScore& score, const juce::MemoryBlock& text);

// A document parsed whole, read as a tree: the version and root tests, the
// root reader, the engraving, the program's version and the load repairs,
// as ReadScoreXmlFile does them.
TErrorCode ReadScoreXmlDocument (CScore& score, const juce::XmlElement& root);

// The document text of a score as the file holds it before compression.
juce::String WriteScoreXmlText (CScore& score);

// Forgets the saving flag.
void ResetScoreXmlFileGlobals();
