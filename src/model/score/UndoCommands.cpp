#include "model/score/UndoCommands.h"

#include "model/score/CScore.h"

// Undo on the main score.
void UndoTask()
{
    if (gMainScore != nullptr)
        gMainScore->Undo();
}

// Redo on the main score.
void RedoTask()
{
    if (gMainScore != nullptr)
        gMainScore->Redo();
}

// The main score's Undo text; the translated word alone without a score.
juce::String GetUndoMenuText()
{
    return gMainScore != nullptr ? gMainScore->GetUndoText() : TRANS ("Undo");
}

// The main score's Redo text; the translated word alone without a score.
juce::String GetRedoMenuText()
{
    return gMainScore != nullptr ? gMainScore->GetRedoText() : TRANS ("Redo");
}
