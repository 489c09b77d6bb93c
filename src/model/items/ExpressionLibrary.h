#pragma once

#include "model/items/TExpressionDef.h"

#include <juce_core/juce_core.h>

#include <vector>

// The program's expression library: ready-made expressions sorted by name
// (bytes compared with ASCII capitals folded). Loaded once from the factory
// file "Libraries/Expressions/Expressions.xml" of the shared data and the
// user's "Libraries/UserExpressions.xml" in the user's config folder; only
// the user's entries (default 0) are ever saved again.
extern std::vector<TExpressionDef> gExpressionLibrary;

// How many names the built-in library has.
constexpr int NUM_BUILT_IN_EXPRESSIONS = 46;

// Fills the library: the factory file, then the user file. Without a
// factory file the built-in expressions take its place and the factory file
// is written from them; the user file is not read then. A factory file that
// cannot be parsed (or has another root) leaves the library empty.
void LoadExpressionLibrary();

// Writes the user entries to the user file through a temporary file; on
// failure the old file is kept, an alert says so and the answer is false.
bool SaveExpressionLibrary();

// Merges the children of an "Expressions" element: an entry whose default
// flag differs from the factory flag is dropped; one named exactly like an
// entry replaces it; any other is inserted at its sorted place. Factory
// entries always print their text.
void ReadExpressions (const juce::XmlElement& element, bool factory);

// Adds an "Expression" child per entry whose default flag equals the factory flag.
void WriteExpressions (juce::XmlElement& element, bool factory);

// Inserts the entry at its sorted place; answers that index.
int AddExpression (const TExpressionDef& entry);

// Replaces the entry at the index and sorts the library again; answers the
// entry's new index (-1 when not found again). An index at or past the count
// changes nothing and is answered as it is.
int UpdateExpression (int index, const TExpressionDef& entry);

// The first entry whose name equals the text exactly; -1 when none.
int FindExpressionByName (const juce::String& name);

// The index at which the entry keeps the library sorted; an entry whose name
// equals one's ignoring case goes after it.
int FindExpressionInsertPos (const TExpressionDef& entry);

int CountExpressions();
// A copy of the entry; all zero for an index outside the library.
TExpressionDef GetExpression (int index);
// Removes the entry; nothing for an index outside the library.
void RemoveExpression (int index);

// The factory or the user file.
juce::File GetExpressionLibraryPath (bool factory);

// Empties the library (the program-wide reset).
void ResetExpressionLibrary();
