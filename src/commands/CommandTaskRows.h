#pragma once

// The rows the command routers build their tasks from, and the common path
// every router takes with them: the task of the row's class is made,
// begun on gScore (CCruise::CommandTask) with the row's name, m_cmd and
// m_param, given the row's flags, recorded as the last command, run by the
// score (CScore::DoTask, which owns it from then on) and followed by the
// repaint of the track view and the graphic editor.

#include <juce_core/juce_core.h>

class CCruise;

// What m_cmd or m_param takes: the received value, a fixed value, the id
// less a base (for either field), or the current tool-box cell's item code.
struct TRowValue
{
    enum Kind
    {
        received,
        fixed,
        idLess,
        itemCode
    };
    Kind kind = received;
    int value = 0;

    // The value for a command id and the value received for the field (the
    // id for m_cmd, the parameter for m_param).
    int Resolve (int id, int receivedValue) const;
};

// The row's value kinds, short.
constexpr TRowValue ROW_RECEIVED { TRowValue::received, 0 };
constexpr TRowValue RowFixed (int value) { return { TRowValue::fixed, value }; }
constexpr TRowValue RowIdLess (int base) { return { TRowValue::idLess, base }; }
constexpr TRowValue ROW_ITEM_CODE { TRowValue::itemCode, 0 };

// What a row needs of the selection of gScore: nothing, a selected item,
// a selected note, rest or tablature note.
enum class TRowNeed
{
    none,
    selection,
    notes
};

// The flags a row gives its task after beginning it.
enum TRowFlags : unsigned
{
    ROW_KEEP_SELECTION = 1,     // auto-deselect off: the selection survives
    ROW_REPAINT_ALL = 2         // the whole score view repainted at finish
};

struct TTaskRow
{
    int first = 0;              // the ids first..last
    int last = 0;
    const char* className = "";
    const char* name = "";      // the Undo name
    TRowValue cmd = ROW_RECEIVED;     // received: the id
    TRowValue param = ROW_RECEIVED;
    TRowNeed need = TRowNeed::none;
    unsigned flags = 0;
};

// The row of a table that holds an id, or null.
template <std::size_t N>
const TTaskRow* FindTaskRow (const TTaskRow (&rows)[N], int id)
{
    for (const TTaskRow& row : rows)
        if (id >= row.first && id <= row.last)
            return &row;
    return nullptr;
}

// Whether the selection of gScore meets a need (false without a score).
bool MeetsRowNeed (TRowNeed need);

// Whether a row's task class has a maker, so that the row can build its
// task; true for no row (an id that builds no task by a row). A menu
// command whose row answers false stays disabled until the module that
// builds the class registers its maker.
bool HasRowMaker (const TTaskRow* row);

// The task of a class made and begun on gScore with a name, m_cmd and
// m_param; null without a score, when the class has no maker yet, or when
// the maker's task is not a selection task.
CCruise* BeginCommandTask (const juce::String& className, const juce::String& name, int cmd, int param);

// The common tail: the id recorded as the last command with its received
// parameter (unless the id is 0x2152), the task run by its score, then the
// side views repainted. Nothing for a null task. A task run on a part that
// filed its step on the main score's list shows the part again, built from
// what the main score now holds, as Undo and Redo of that step do.
void RunCommandTask (CCruise* task, int id, int parameter);

// A row's whole path for a received id and parameter (need, begin, flags,
// tail); the name of the row unless another is given. Answers whether a
// task was run.
bool RunTaskRow (const TTaskRow& row, int id, int parameter, const juce::String& name = {});
