/*
 * Turns the ids of the notes menu and its keys into tasks on the current score. DoNotesCommand
 * first picks out the ids that need more than a table row: a switch to flip, a choice that depends
 * on whether only beams are selected, or a tool reached through gCommandLinks. The remaining ids
 * are looked up in kNotesRows and run by RunTaskRow. The special handlers test MeetsRowNeed
 * themselves, make a task with BeginCommandTask, finish setting it up and only then pass it to
 * RunCommandTask. EditNoteMarks stands apart from the ids and runs its task directly on one item.
 */
#include "commands/NotesMenuDispatch.h"

#include "commands/CommandLinks.h"
#include "commands/CommandState.h"
#include "commands/CommandTaskRows.h"
#include "commands/DocumentSeams.h"
#include "commands/TaskMakers.h"
#include "model/items/CBarItem.h"
#include "model/items/ItemTypes.h"
#include "model/score/CScore.h"
#include "tasks/core/CCruise.h"
#include "tasks/core/CSelect.h"

namespace
{
    constexpr unsigned NOTES_MENU_KEEP = ROW_KEEP_SELECTION;
    constexpr unsigned NOTES_MENU_ALL = ROW_REPAINT_ALL;
    constexpr TRowNeed NOTES_MENU_SEL = TRowNeed::selection;
    constexpr TRowNeed NOTES_MENU_NOTES = TRowNeed::notes;
    constexpr TRowNeed NOTES_MENU_ANY = TRowNeed::none;

    // A row holds the first and last id (both included), the task class, the title, the two
    // numbers the task is made with, what has to be selected, and flags. RowFixed puts in a
    // constant and RowIdLess the id less a base: for Set Voice, 0x25D3 less 0x25D0 gives 3. The
    // ranges do not overlap, so the order of rows is free. A class has several rows where ids of
    // another class lie between its own, as 0x2581-0x2583 between the flips 0x2580 and 0x2584.
    const TTaskRow kNotesRows[] = {
        { 0x2500, 0x2502, "CTransposeTask", "Transpose", ROW_RECEIVED, ROW_RECEIVED, NOTES_MENU_SEL, NOTES_MENU_ALL },
        { 0x2503, 0x2503, "CModifyTask", "Modify Notes", ROW_RECEIVED, ROW_RECEIVED, NOTES_MENU_SEL },
        { 0x2504, 0x2504, "CHumanizeTask", "Humanize", ROW_RECEIVED, ROW_RECEIVED, NOTES_MENU_SEL },
        { 0x2505, 0x2505, "CQuantizeTask", "Quantize Notes", ROW_RECEIVED, ROW_RECEIVED, NOTES_MENU_SEL },
        { 0x2520, 0x2527, "CAddIntervalTask", "Add Interval", ROW_RECEIVED, ROW_RECEIVED, NOTES_MENU_SEL, NOTES_MENU_KEEP },
        { 0x2530, 0x2537, "CAddIntervalTask", "Add Interval", ROW_RECEIVED, ROW_RECEIVED, NOTES_MENU_SEL, NOTES_MENU_KEEP },
        { 0x2540, 0x2542, "CDeleteTask", "Delete", ROW_RECEIVED, ROW_RECEIVED, NOTES_MENU_NOTES },
        { 0x2550, 0x2553, "CBeamTask", "Beam", ROW_RECEIVED, ROW_RECEIVED, NOTES_MENU_SEL },
        { 0x2560, 0x2563, "CBeamTask", "Beam", ROW_RECEIVED, ROW_RECEIVED, NOTES_MENU_SEL },
        { 0x2570, 0x2572, "CAddTieTask", "Add Tie", ROW_RECEIVED, RowFixed (0), NOTES_MENU_SEL },
        { 0x2573, 0x2574, "CAddSlurTask", "Add Slur", ROW_RECEIVED, RowFixed (0), NOTES_MENU_SEL },
        { 0x2575, 0x2575, "CAddOttavaTask", "Edit Ottava", ROW_RECEIVED, ROW_RECEIVED, NOTES_MENU_SEL },
        { 0x330C, 0x330C, "CAddOttavaTask", "Edit Ottava", ROW_RECEIVED, ROW_RECEIVED, NOTES_MENU_ANY },
        { 0x3500, 0x3501, "CAddOttavaTask", "Edit Ottava", ROW_RECEIVED, ROW_RECEIVED, NOTES_MENU_ANY },
        { 0x2576, 0x2577, "CGlissTask", "Add Glissando", ROW_RECEIVED, RowFixed (0), NOTES_MENU_SEL },
        { 0x2579, 0x2579, "CAddTupletTask", "Add Triplet", ROW_RECEIVED, ROW_RECEIVED, NOTES_MENU_SEL },
        { 0x257A, 0x257A, "CAddTupletTask", "Add Quintuplet", ROW_RECEIVED, ROW_RECEIVED, NOTES_MENU_SEL },
        { 0x257B, 0x257B, "CAddTupletTask", "Add Sextuplet", ROW_RECEIVED, ROW_RECEIVED, NOTES_MENU_SEL },
        { 0x257C, 0x257C, "CAddTupletTask", "Add Septuplet", ROW_RECEIVED, ROW_RECEIVED, NOTES_MENU_SEL },
        { 0x25B4, 0x25B4, "CAddTupletTask", "Add Tuplet", RowFixed (0x2579), ROW_RECEIVED, NOTES_MENU_SEL },
        { 0x3509, 0x3509, "CAddTupletTask", "Add Tuplet", ROW_RECEIVED, ROW_RECEIVED, NOTES_MENU_ANY },
        { 0x2580, 0x2580, "CFlipTask", "Flip Direction", ROW_RECEIVED, ROW_RECEIVED, NOTES_MENU_SEL, NOTES_MENU_KEEP },
        { 0x2584, 0x2584, "CFlipTask", "Flip Direction", ROW_RECEIVED, ROW_RECEIVED, NOTES_MENU_SEL, NOTES_MENU_KEEP },
        { 0x2590, 0x2591, "CFlipTask", "Flip Direction", ROW_RECEIVED, ROW_RECEIVED, NOTES_MENU_SEL, NOTES_MENU_KEEP },
        { 0x2595, 0x2595, "CFlipTask", "Flip Direction", ROW_RECEIVED, ROW_RECEIVED, NOTES_MENU_SEL, NOTES_MENU_KEEP },
        { 0x2581, 0x2583, "CEnharmonicTask", "Flip Accidental", ROW_RECEIVED, ROW_RECEIVED, NOTES_MENU_SEL, NOTES_MENU_KEEP },
        { 0x2585, 0x2585, "CEnharmonicTask", "Flip Accidental", ROW_RECEIVED, ROW_RECEIVED, NOTES_MENU_SEL, NOTES_MENU_KEEP },
        { 0x2592, 0x2593, "CStemTask", "Show/Hide Stem", ROW_RECEIVED, ROW_RECEIVED, NOTES_MENU_NOTES, NOTES_MENU_KEEP },
        { 0x2594, 0x2594, "CStemTask", "Set Stem Height", ROW_RECEIVED, ROW_RECEIVED, NOTES_MENU_NOTES, NOTES_MENU_KEEP },
        { 0x25A0, 0x25A1, "CNewStaffTask", "Change Staff", ROW_RECEIVED, ROW_RECEIVED, NOTES_MENU_SEL },
        { 0x25A2, 0x25A3, "CMoveToStaffTask", "Change Staff", ROW_RECEIVED, ROW_RECEIVED, NOTES_MENU_SEL },
        { 0x25B0, 0x25B3, "CNotateAsTask", "", ROW_RECEIVED, ROW_RECEIVED, NOTES_MENU_SEL },
        { 0x25B5, 0x25B8, "CNotateAsTask", "", ROW_RECEIVED, ROW_RECEIVED, NOTES_MENU_SEL },
        { 0x25B9, 0x25BA, "CGraceNoteTask", "Make Grace Note", ROW_RECEIVED, ROW_RECEIVED, NOTES_MENU_SEL },
        { 0x5016, 0x5016, "CGraceNoteTask", "Make Grace Note", ROW_RECEIVED, ROW_RECEIVED, NOTES_MENU_SEL },
        { 0x25C0, 0x25C0, "CNotateTask", "Transcribe", ROW_RECEIVED, ROW_RECEIVED, NOTES_MENU_SEL },
        { 0x25C1, 0x25C1, "CNoteToRawTask", "Notes to Raw", ROW_RECEIVED, ROW_RECEIVED, NOTES_MENU_SEL, NOTES_MENU_KEEP },
        { 0x25C2, 0x25C2, "CTablatureTask", "Tablature Settings", ROW_RECEIVED, RowFixed (0), NOTES_MENU_ANY },
        { 0x25C3, 0x25C3, "CCapoTask", "Set Capo Position", ROW_RECEIVED, RowFixed (0), NOTES_MENU_ANY },
        { 0x25D0, 0x25D7, "CVoiceTask", "Set Voice", ROW_RECEIVED, RowIdLess (0x25D0), NOTES_MENU_SEL },
        { 0x25E0, 0x25F0, "CPlayChannelTask", "Set playback channel", ROW_RECEIVED, RowIdLess (0x25E0), NOTES_MENU_SEL },
        { 0x3401, 0x3401, "CAddAccidentalTask", "Change Accidental", ROW_RECEIVED, ROW_RECEIVED, NOTES_MENU_ANY },
        { 0x3402, 0x3402, "CAddAccidentalTask", "Delete Accidental", ROW_RECEIVED, RowFixed (-1), NOTES_MENU_ANY },
        { 0x3502, 0x3504, "CAddPedalTask", "Add Pedal", RowIdLess (0x3502), RowFixed (0), NOTES_MENU_SEL },
        { 0x3505, 0x3507, "CAddGroupTask", "Add Parentheses", ROW_RECEIVED, ROW_RECEIVED, NOTES_MENU_ANY },
        { 0x350B, 0x350D, "CAddGroupTask", "Add Parentheses", RowIdLess (0x350B), RowFixed (0), NOTES_MENU_ANY },
        { 0x5012, 0x5012, "CAddDotTask", "Change Note Dot", ROW_RECEIVED, ROW_RECEIVED, NOTES_MENU_SEL },
        { 0x5017, 0x5019, "CAddAccidentalTask", "Change Accidental", ROW_RECEIVED, RowIdLess (0x5016), NOTES_MENU_SEL },
    };

    // Lies just past the beam rows, which end at 0x2553, and has no row of its own; DoNotesCommand
    // runs it as 0x2541, one of the ids of the Delete row.
    constexpr int NOTES_MENU_UNBEAM = 0x2554;
    constexpr int NOTES_MENU_REMOVE_BEAMS = 0x2541;
    constexpr int NOTES_MENU_REDO_PITCHES = 0x2510;
    constexpr int NOTES_MENU_COMPOSER_TOOLS = 0x2511;
    constexpr int NOTES_MENU_EXTEND_SLUR = 0x2512;
    constexpr int NOTES_MENU_TUPLET = 0x2578;
    constexpr int NOTES_MENU_TUPLET_KEY = 0x5015;
    constexpr int NOTES_MENU_NOTE_VALUE_FIRST = 0x5000;
    constexpr int NOTES_MENU_NOTE_VALUE_LAST = 0x5008;
    constexpr int NOTES_MENU_CONVERT_TO_REST = 0x5063;
    // The id of the first word in kNotateAsWords; an id less this number is the index of its word.
    constexpr int NOTES_MENU_NOTATE_AS_FIRST = 0x25B0;
    constexpr int NOTES_MENU_BEAM_BY_GROUPS = 0x2551;
    constexpr int NOTES_MENU_TUPLET_GROUPING = 3;
    // The note items that Extend Slur starts from.
    constexpr int NOTES_MENU_NOTE_TYPE = 144;
    constexpr int NOTES_MENU_SLUR_TYPE = 27;

    // The word of each "Notate As" command, in id order.
    const char* const kNotateAsWords[] = { "Arpeggio", "Reduced Rests", "Swing Eighths", "Trill", "Triplet",
                                           "Turn", "Cue", "Single Note", "Tied Notes" };

    // The selection holds beams and no notes or rests.
    bool OnlyBeamsSelected()
    {
        // Needs a current score; both callers come here only after MeetsRowNeed has passed.
        const CSelect& selection = CSelect::Of (*gScore);
        return selection.m_numBeams > 0 && selection.m_numNotes == 0;
    }

    // Selected beams regrouped by a count ("Beam" 0x2551).
    void RegroupBeams (int id, int parameter, int grouping)
    {
        // The task is made with id 0x2551 whatever key was pressed, while RunCommandTask gets the
        // id received. The tuplet key 0x5015 arrives with grouping 3, and so does the note-value
        // key 0x5003.
        CCruise* task = BeginCommandTask ("CGroupBeamTask", "Beam", NOTES_MENU_BEAM_BY_GROUPS, grouping);
        RunCommandTask (task, id, parameter);
    }

    // The tuplet command and its key: beams alone are grouped by three.
    void AddTuplet (int id, int parameter)
    {
        if (! MeetsRowNeed (NOTES_MENU_SEL))
            return;

        // Only the key has this second meaning: the menu id 0x2578 goes on to the tuplet task even
        // when beams alone are selected.
        if (id == NOTES_MENU_TUPLET_KEY && OnlyBeamsSelected())
        {
            RegroupBeams (id, parameter, NOTES_MENU_TUPLET_GROUPING);
            return;
        }

        RunCommandTask (BeginCommandTask ("CAddTupletTask", "Add Tuplet", id, parameter), id, parameter);
    }

    // The note-value keys: beams alone regrouped by codes 1-7, else the
    // note value of the selected notes.
    void SetNoteValue (int id, int parameter)
    {
        if (! MeetsRowNeed (NOTES_MENU_SEL))
            return;

        // The nine ids 0x5000-0x5008 become codes 0-8, so 0x5003 is code 3.
        const int code = id - NOTES_MENU_NOTE_VALUE_FIRST;

        // With beams alone the function ends here in any case: codes 0 and 8 do nothing, rather
        // than going on to a duration task that has no notes to work on.
        if (OnlyBeamsSelected())
        {
            if (code >= 1 && code <= 7)
                RegroupBeams (id, parameter, code);
            return;
        }

        // Made with the code in place of the id, and with 0 in place of the parameter, which goes
        // to RunCommandTask only.
        CCruise* task = BeginCommandTask ("CDurationTask", "Change Note Value", code, 0);

        if (task == nullptr)
            return;

        // The maker's setter is optional. It has to be called before the run, since the task needs
        // its note value by then.
        if (const TTaskMaker* maker = FindTaskMaker ("CDurationTask"); maker != nullptr && maker->setNoteValue)
            maker->setNoteValue (*task, code);

        RunCommandTask (task, id, parameter);
    }

    // The rest key: the notes become rests, the selection stays.
    void ConvertToRest (int id, int parameter)
    {
        if (! MeetsRowNeed (NOTES_MENU_SEL))
            return;

        // The same class as for a note value; what makes it a rest is the maker's setRestValue,
        // called below.
        CCruise* task = BeginCommandTask ("CDurationTask", "Convert to Rest", id, parameter);

        // Tested here because the task is dereferenced below; the handlers that only pass a task
        // on leave null to RunCommandTask.
        if (task == nullptr)
            return;

        if (const TTaskMaker* maker = FindTaskMaker ("CDurationTask"); maker != nullptr && maker->setRestValue)
            maker->setRestValue (*task);

        // Both settings belong before RunCommandTask, which would otherwise run the task without
        // them.
        task->m_bRepaintViews = true;
        task->SetAutoDeselect (false);
        RunCommandTask (task, id, parameter);
    }

    // The chosen tool of "Composer Tools" (the last one when repeating).
    void RunComposerTools (int id, int parameter)
    {
        if (! MeetsRowNeed (NOTES_MENU_SEL) || ! gCommandLinks.runComposerTools)
            return;

        // The link answers another pointer type, so the cast is checked at run time; null or an
        // object that is no CCruise reaches RunCommandTask as null.
        auto* task = dynamic_cast<CCruise*> (gCommandLinks.runComposerTools (*gScore, gRepeatingCommand));
        RunCommandTask (task, id, parameter);
    }

    // The slur of the first selected note or slur extended.
    void ExtendSlur()
    {
        if (! MeetsRowNeed (NOTES_MENU_SEL) || ! gCommandLinks.extendSlur)
            return;

        // The null start means a search from the beginning. Only the first selected item counts:
        // if it is neither a note nor a slur nothing is extended, even when a slur is selected
        // further on.
        CBarItem* item = CSelect::Of (*gScore).FindFirstSelectedItem (nullptr);

        if (item != nullptr && (static_cast<int> (item->m_type) == NOTES_MENU_NOTE_TYPE || static_cast<int> (item->m_type) == NOTES_MENU_SLUR_TYPE))
            gCommandLinks.extendSlur (gScore->GetContext(), *item);
    }
}

// The rows treated apart first, then the table.
void DoNotesCommand (TOpenScoreList&, int id, int parameter)
{
    // The need here is notes and not just a selection. The id is replaced for the task and for
    // RunCommandTask alike, so from here on the command is 0x2541.
    if (id == NOTES_MENU_UNBEAM)
    {
        if (MeetsRowNeed (NOTES_MENU_NOTES))
            RunCommandTask (BeginCommandTask ("CDeleteTask", "Delete", NOTES_MENU_REMOVE_BEAMS, parameter), NOTES_MENU_REMOVE_BEAMS,
                            parameter);
        return;
    }

    // None of these ids has a row in kNotesRows, so without its case a command would find no row
    // and silently do nothing.
    switch (id)
    {
        // Only flips the switch: no task is made and no selection is needed.
        case NOTES_MENU_REDO_PITCHES: gRedoPitches = ! gRedoPitches; return;
        case NOTES_MENU_COMPOSER_TOOLS: RunComposerTools (id, parameter); return;
        case NOTES_MENU_EXTEND_SLUR: ExtendSlur(); return;
        case NOTES_MENU_TUPLET:
        case NOTES_MENU_TUPLET_KEY: AddTuplet (id, parameter); return;
        case NOTES_MENU_CONVERT_TO_REST: ConvertToRest (id, parameter); return;
        default: break;
    }

    if (id >= NOTES_MENU_NOTE_VALUE_FIRST && id <= NOTES_MENU_NOTE_VALUE_LAST)
    {
        SetNoteValue (id, parameter);
        return;
    }

    // The note-value keys have left by now, so an id without a row is one this function does not
    // handle, and it is ignored.
    const TTaskRow* row = FindTaskRow (kNotesRows, id);

    if (row == nullptr)
        return;

    // The rows of this class have no title in the table, so it is built from the word list: 0x25B6
    // less 0x25B0 is 6, giving "Notate As Cue". The index stays within the nine words because the
    // two rows end at 0x25B8; a longer range needs more words. 0x25B4 belongs to the tuplet row,
    // so "Triplet" is not read here, but it must keep its place or the words after it would shift.
    const bool notateAs = juce::String (row->className) == "CNotateAsTask";
    RunTaskRow (*row, id, parameter,
                notateAs ? juce::String ("Notate As ") + kNotateAsWords[id - NOTES_MENU_NOTATE_AS_FIRST] : juce::String());
}

// A row's class looked up among the makers.
bool HasNotesTask (int id)
{
    // False only when a row names a class that has no maker. An id without a row answers true,
    // which covers the ids DoNotesCommand treats apart as well as unknown ones.
    const TTaskRow* row = FindTaskRow (kNotesRows, id);
    return row == nullptr || FindTaskMaker (row->className) != nullptr;
}

// On the marks only; the current voice as it was afterwards.
void EditNoteMarks (CBarItem& item)
{
    constexpr int MARKS_HIT_PART = 3;

    // Without the link the part that was hit cannot be known, so nothing is edited.
    if (gScore == nullptr || ! gCommandLinks.getHitPart || gCommandLinks.getHitPart() != MARKS_HIT_PART)
        return;

    CScore& score = *gScore;
    // The task runs with the item's voice as the current one, so the user's voice is kept here and
    // put back at the end.
    const int voice = score.GetContext().m_voice;
    score.SetVoice (item.GetVoice());

    if (CCruise* task = BeginCommandTask ("CEditMarkTask", "Edit Mark", 0, -1))
    {
        // The item is handed to the task directly, so it need not be selected; this has to happen
        // before DoTask.
        task->m_pCurItem = &item;
        score.DoTask (task);
    }

    // Stands outside the test, so the voice comes back even when no task could be made.
    score.SetVoice (voice);
}
