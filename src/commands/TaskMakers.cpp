/*
 * Turns the name of a task class into a new task object by means of a table of factory functions
 * keyed by that name. Registration fills the table, FindTaskMaker reads it and MakeTask runs the
 * entry found. The built-in entries go in on the first look-up that reaches the table, or at a
 * reset. A replacement look-up, once set, answers instead of the table and leaves the table's
 * contents as they are. Each lambda converts its new object to a CScoreTask pointer, which needs
 * the complete class, hence the long row of includes.
 */
#include "commands/TaskMakers.h"

#include "commands/CHollywoodTask.h"
#include "commands/CMeterTask.h"
#include "tasks/core/CAddEndingTask.h"
#include "tasks/core/CInsertDynamicTask.h"
#include "tasks/edit/CAddAccidentalTask.h"
#include "tasks/edit/CAddDotTask.h"
#include "tasks/edit/CAddIntervalTask.h"
#include "tasks/edit/CAddBendTask.h"
#include "tasks/edit/CAddExprTask.h"
#include "tasks/edit/CAddGroupTask.h"
#include "tasks/edit/CAddMarkTask.h"
#include "tasks/edit/CAddPedalTask.h"
#include "tasks/edit/CAddSlurTask.h"
#include "tasks/edit/CPenTask.h"
#include "tasks/edit/CAddTieTask.h"
#include "tasks/edit/CAddTupletTask.h"
#include "tasks/edit/CBeamTask.h"
#include "tasks/edit/CBreakBarlineTask.h"
#include "tasks/edit/CChangeDrumPitchTask.h"
#include "tasks/edit/CColorTask.h"
#include "tasks/edit/CMuteTask.h"
#include "tasks/edit/CNotateAsTask.h"
#include "tasks/edit/CNoteHeadTask.h"
#include "tasks/edit/CNudgeTask.h"
#include "tasks/edit/CPlayChannelTask.h"
#include "tasks/edit/CInstrumentChangeTask.h"
#include "tasks/edit/CRemapSoundsTask.h"
#include "tasks/edit/CVisibleTask.h"
#include "tasks/edit/CVoiceTask.h"
#include "tasks/edit/CDeleteTask.h"
#include "tasks/edit/CDrumTask.h"
#include "tasks/edit/CPasteTask.h"
#include "tasks/edit/CDurationTask.h"
#include "tasks/edit/CEditTupletTask.h"
#include "tasks/edit/CEnharmonicTask.h"
#include "tasks/edit/CEraseBarTask.h"
#include "tasks/edit/CEraseBracketTask.h"
#include "tasks/edit/CEraseTask.h"
#include "tasks/edit/CFillRestTask.h"
#include "tasks/edit/CFlipTask.h"
#include "tasks/edit/CFlipTransposeTask.h"
#include "tasks/edit/CGraceNoteTask.h"
#include "tasks/edit/CHideRedundantRestTask.h"
#include "tasks/edit/CInsertMeasureTask.h"
#include "tasks/edit/CBarlineTask.h"
#include "tasks/edit/CBreaksTask.h"
#include "tasks/edit/CBarNumberTask.h"
#include "tasks/edit/CDeletePageTask.h"
#include "tasks/edit/CInsertPageTask.h"
#include "tasks/edit/CJustifyTask.h"
#include "tasks/edit/CNewPitchTask.h"
#include "tasks/edit/CNotateTask.h"
#include "tasks/edit/CNoteToRawTask.h"
#include "tasks/edit/CStemTask.h"
#include "tasks/edit/CTransposeTask.h"
#include "tasks/edit/CAddOttavaTask.h"
#include "tasks/edit/CDynamicTask.h"
#include "tasks/edit/CEditBarreTask.h"
#include "tasks/edit/CEditExprTask.h"
#include "tasks/edit/CEditGlissTask.h"
#include "tasks/edit/CGlissTask.h"
#include "tasks/edit/CHairpinTask.h"
#include "tasks/edit/CEditMarkTask.h"
#include "tasks/edit/CEditPlaybackTask.h"
#include "tasks/edit/CHumanizeTask.h"
#include "tasks/edit/CModifyCtrlTask.h"
#include "tasks/edit/CModifyHairpinsTask.h"
#include "tasks/edit/CModifyTask.h"
#include "tasks/edit/CKeySigTask.h"
#include "tasks/edit/CMultiBarTask.h"
#include "tasks/edit/CRebarTask.h"
#include "tasks/edit/CRecalcLayoutTask.h"
#include "tasks/edit/CRespaceStavesTask.h"
#include "tasks/edit/CScaleItemTask.h"
#include "tasks/edit/CToggleOssiaTask.h"
#include "tasks/edit/CTrkLineMapTask.h"
#include "tasks/edit/CWrapBarTask.h"
#include "tasks/edit/CWrapLineTask.h"

#include <map>

namespace
{
    // The table, made on first use.
    std::map<juce::String, TTaskMaker>& Makers()
    {
        // A function-local static is constructed on the first call, so a registration made during
        // the start-up of another source file still finds a constructed map. A map also keeps its
        // entries in place when others are added, which lets FindTaskMaker hand out pointers into
        // it.
        static std::map<juce::String, TTaskMaker> makers;
        return makers;
    }

    // The look-up that stands in for the table while it is set.
    std::function<const TTaskMaker* (const juce::String&)>& Lookup()
    {
        // Starts empty, and an empty std::function tests false, so the table is in force until
        // SetTaskMakerLookup puts something here.
        static std::function<const TTaskMaker* (const juce::String&)> lookup;
        return lookup;
    }

    // The tasks that set colour, visibility, mute, channel, voice, heads,
    // nudges, drum marks and the composer tools.
    void RegisterNoteAttributeMakers()
    {
        // The four slots are filled by position: make, setNoteValue, setRestValue, drop. An empty
        // pair of braces gives an empty std::function, and calling one throws
        // std::bad_function_call, so a caller tests the three optional slots before using them.
        // The string is the key that a look-up must match exactly, case included; the compiler
        // does not check it against the class made beside it.
        RegisterTaskMaker ("CColorTask", { [] () -> CScoreTask* { return new CColorTask; }, {}, {}, {} });
        RegisterTaskMaker ("CVisibleTask", { [] () -> CScoreTask* { return new CVisibleTask; }, {}, {}, {} });
        RegisterTaskMaker ("CMuteTask", { [] () -> CScoreTask* { return new CMuteTask; }, {}, {}, {} });
        RegisterTaskMaker ("CPlayChannelTask", { [] () -> CScoreTask* { return new CPlayChannelTask; }, {}, {}, {} });
        RegisterTaskMaker ("CNoteHeadTask", { [] () -> CScoreTask* { return new CNoteHeadTask; }, {}, {}, {} });
        RegisterTaskMaker ("CNudgeTask", { [] () -> CScoreTask* { return new CNudgeTask; }, {}, {}, {} });
        RegisterTaskMaker ("CDrumTask", { [] () -> CScoreTask* { return new CDrumTask; }, {}, {}, {} });
        RegisterTaskMaker ("CChangeDrumPitchTask", { [] () -> CScoreTask* { return new CChangeDrumPitchTask; }, {}, {}, {} });
        RegisterTaskMaker ("CNotateAsTask", { [] () -> CScoreTask* { return new CNotateAsTask; }, {}, {}, {} });
        RegisterTaskMaker ("CVoiceTask", { [] () -> CScoreTask* { return new CVoiceTask; }, {}, {}, {} });
        RegisterTaskMaker ("CRemapSoundsTask", { [] () -> CScoreTask* { return new CRemapSoundsTask; }, {}, {}, {} });
        RegisterTaskMaker ("CInstrumentChangeTask", { [] () -> CScoreTask* { return new CInstrumentChangeTask; }, {}, {}, {} });
    }

    // The edits of ottavas, barres, dynamics, hairpins, expressions and
    // glissandi.
    void RegisterNoteItemMakers()
    {
        // Key and class have to be changed together here too: a renamed class with its old string
        // still compiles, but a look-up by the new name then answers null.
        RegisterTaskMaker ("CAddOttavaTask", { [] () -> CScoreTask* { return new CAddOttavaTask; }, {}, {}, {} });
        RegisterTaskMaker ("CEditBarreTask", { [] () -> CScoreTask* { return new CEditBarreTask; }, {}, {}, {} });
        RegisterTaskMaker ("CDynamicTask", { [] () -> CScoreTask* { return new CDynamicTask; }, {}, {}, {} });
        RegisterTaskMaker ("CHairpinTask", { [] () -> CScoreTask* { return new CHairpinTask; }, {}, {}, {} });
        RegisterTaskMaker ("CEditExprTask", { [] () -> CScoreTask* { return new CEditExprTask; }, {}, {}, {} });
        RegisterTaskMaker ("CGlissTask", { [] () -> CScoreTask* { return new CGlissTask; }, {}, {}, {} });
        RegisterTaskMaker ("CEditGlissTask", { [] () -> CScoreTask* { return new CEditGlissTask; }, {}, {}, {} });
    }

    // The playback edits of marks and items, humanize and the modify
    // edits of notes, controllers and hairpins.
    void RegisterMarkPlaybackMakers()
    {
        // Nothing is constructed at registration. The lambda runs once for each MakeTask call, so
        // two requests for the same name give two separate tasks.
        RegisterTaskMaker ("CEditMarkTask", { [] () -> CScoreTask* { return new CEditMarkTask; }, {}, {}, {} });
        RegisterTaskMaker ("CEditPlaybackTask", { [] () -> CScoreTask* { return new CEditPlaybackTask; }, {}, {}, {} });
        RegisterTaskMaker ("CHumanizeTask", { [] () -> CScoreTask* { return new CHumanizeTask; }, {}, {}, {} });
        RegisterTaskMaker ("CModifyTask", { [] () -> CScoreTask* { return new CModifyTask; }, {}, {}, {} });
        RegisterTaskMaker ("CModifyCtrlTask", { [] () -> CScoreTask* { return new CModifyCtrlTask; }, {}, {}, {} });
        RegisterTaskMaker ("CModifyHairpinsTask", { [] () -> CScoreTask* { return new CModifyHairpinsTask; }, {}, {}, {} });
    }

    // The tasks of systems, pages, measures per system, ossias, key
    // signatures, staff maps, multi-measure rests, rebar and scaling.
    void RegisterLayoutMakers()
    {
        // The entries carry no state from one task to the next, since the lambdas capture nothing.
        // Whatever a task needs beyond its default constructor has to be set on the object after
        // it has been made.
        RegisterTaskMaker ("CKeySigTask", { [] () -> CScoreTask* { return new CKeySigTask; }, {}, {}, {} });
        RegisterTaskMaker ("CMultiBarTask", { [] () -> CScoreTask* { return new CMultiBarTask; }, {}, {}, {} });
        RegisterTaskMaker ("CRebarTask", { [] () -> CScoreTask* { return new CRebarTask; }, {}, {}, {} });
        RegisterTaskMaker ("CRecalcLayoutTask", { [] () -> CScoreTask* { return new CRecalcLayoutTask; }, {}, {}, {} });
        RegisterTaskMaker ("CRespaceStavesTask", { [] () -> CScoreTask* { return new CRespaceStavesTask; }, {}, {}, {} });
        RegisterTaskMaker ("CScaleItemTask", { [] () -> CScoreTask* { return new CScaleItemTask; }, {}, {}, {} });
        RegisterTaskMaker ("CTrkLineMapTask", { [] () -> CScoreTask* { return new CTrkLineMapTask; }, {}, {}, {} });
        RegisterTaskMaker ("CToggleOssiaTask", { [] () -> CScoreTask* { return new CToggleOssiaTask; }, {}, {}, {} });
        RegisterTaskMaker ("CWrapLineTask", { [] () -> CScoreTask* { return new CWrapLineTask; }, {}, {}, {} });
        RegisterTaskMaker ("CWrapBarTask", { [] () -> CScoreTask* { return new CWrapBarTask; }, {}, {}, {} });
    }

    // The measure and layout tasks: measures, pages, bar lines, breaks,
    // measure numbers and justification.
    void RegisterMeasureLayoutMakers()
    {
        // A group like this takes effect only because RegisterBuiltMakers calls it; a new group
        // needs its call there as well, or its names stay unknown to the table.
        RegisterTaskMaker ("CInsertMeasureTask", { [] () -> CScoreTask* { return new CInsertMeasureTask; }, {}, {}, {} });
        RegisterTaskMaker ("CBarlineTask", { [] () -> CScoreTask* { return new CBarlineTask; }, {}, {}, {} });
        RegisterTaskMaker ("CBreaksTask", { [] () -> CScoreTask* { return new CBreaksTask; }, {}, {}, {} });
        RegisterTaskMaker ("CBarNumberTask", { [] () -> CScoreTask* { return new CBarNumberTask; }, {}, {}, {} });
        RegisterTaskMaker ("CJustifyTask", { [] () -> CScoreTask* { return new CJustifyTask; }, {}, {}, {} });
        RegisterTaskMaker ("CInsertPageTask", { [] () -> CScoreTask* { return new CInsertPageTask; }, {}, {}, {} });
        RegisterTaskMaker ("CDeletePageTask", { [] () -> CScoreTask* { return new CDeletePageTask; }, {}, {}, {} });
    }

    // The task classes built so far.
    void RegisterBuiltMakers()
    {
        // No name occurs twice in this function and the groups it calls, so the order of the
        // registrations does not matter. A second entry under an existing name would silently
        // replace the first.
        RegisterTaskMaker ("CAddTieTask", { [] () -> CScoreTask* { return new CAddTieTask; }, {}, {}, {} });
        RegisterTaskMaker ("CAddAccidentalTask", { [] () -> CScoreTask* { return new CAddAccidentalTask; }, {}, {}, {} });
        RegisterTaskMaker ("CEnharmonicTask", { [] () -> CScoreTask* { return new CEnharmonicTask; }, {}, {}, {} });
        RegisterTaskMaker ("CAddIntervalTask", { [] () -> CScoreTask* { return new CAddIntervalTask; }, {}, {}, {} });
        RegisterTaskMaker ("CNewPitchTask", { [] () -> CScoreTask* { return new CNewPitchTask; }, {}, {}, {} });
        // The only entry with note-value operations. Both cast without a check, so the task passed
        // in must be one that this entry's make produced; another class would be undefined
        // behaviour. The rest is marked with -1, which lies outside the codes 0-8 given to the
        // setter, and it is assigned straight to the field, without going through SetNoteValue.
        RegisterTaskMaker ("CDurationTask",
                           { [] () -> CScoreTask* { return new CDurationTask; },
                             [] (CScoreTask& task, int code) { static_cast<CDurationTask&> (task).SetNoteValue (code); },
                             [] (CScoreTask& task) { static_cast<CDurationTask&> (task).m_noteValue = -1; },
                             {} });
        RegisterTaskMaker ("CBeamTask", { [] () -> CScoreTask* { return new CBeamTask; }, {}, {}, {} });
        // No include bears this class's name; its definition comes in through one of the other
        // headers.
        RegisterTaskMaker ("CGroupBeamTask", { [] () -> CScoreTask* { return new CGroupBeamTask; }, {}, {}, {} });
        RegisterTaskMaker ("CAddTupletTask", { [] () -> CScoreTask* { return new CAddTupletTask; }, {}, {}, {} });
        RegisterTaskMaker ("CEditTupletTask", { [] () -> CScoreTask* { return new CEditTupletTask; }, {}, {}, {} });
        RegisterTaskMaker ("CTransposeTask", { [] () -> CScoreTask* { return new CTransposeTask; }, {}, {}, {} });
        RegisterTaskMaker ("CGraceNoteTask", { [] () -> CScoreTask* { return new CGraceNoteTask; }, {}, {}, {} });
        RegisterTaskMaker ("CFlipTransposeTask", { [] () -> CScoreTask* { return new CFlipTransposeTask; }, {}, {}, {} });
        RegisterTaskMaker ("CAddDotTask", { [] () -> CScoreTask* { return new CAddDotTask; }, {}, {}, {} });
        RegisterTaskMaker ("CFillRestTask", { [] () -> CScoreTask* { return new CFillRestTask; }, {}, {}, {} });
        RegisterTaskMaker ("CHideRedundantRestTask", { [] () -> CScoreTask* { return new CHideRedundantRestTask; }, {}, {}, {} });
        RegisterTaskMaker ("CDeleteTask", { [] () -> CScoreTask* { return new CDeleteTask; }, {}, {}, {} });
        RegisterTaskMaker ("CFlipTask", { [] () -> CScoreTask* { return new CFlipTask; }, {}, {}, {} });
        RegisterTaskMaker ("CStemTask", { [] () -> CScoreTask* { return new CStemTask; }, {}, {}, {} });
        RegisterTaskMaker ("CPasteTask", { [] () -> CScoreTask* { return new CPasteTask; }, {}, {}, {} });
        RegisterTaskMaker ("CBreakBarlineTask", { [] () -> CScoreTask* { return new CBreakBarlineTask; }, {}, {}, {} });
        RegisterTaskMaker ("CEraseBarTask", { [] () -> CScoreTask* { return new CEraseBarTask; }, {}, {}, {} });
        RegisterTaskMaker ("CEraseBracketTask", { [] () -> CScoreTask* { return new CEraseBracketTask; }, {}, {}, {} });
        RegisterTaskMaker ("CEraseTask", { [] () -> CScoreTask* { return new CEraseTask; }, {}, {}, {} });
        RegisterTaskMaker ("CAddEndingTask", { [] () -> CScoreTask* { return new CAddEndingTask; }, {}, {}, {} });
        // The only entry with a drop, which is the fourth slot, so the two empty ones before it
        // have to stay. The unchecked cast again requires a task made by this same entry.
        RegisterTaskMaker ("CInsertDynamicTask", { [] () -> CScoreTask* { return new CInsertDynamicTask; }, {}, {},
                                                   [] (CScoreTask& task) { static_cast<CInsertDynamicTask&> (task).DropAtPress(); } });
        RegisterTaskMaker ("CNoteToRawTask", { [] () -> CScoreTask* { return new CNoteToRawTask; }, {}, {}, {} });
        RegisterTaskMaker ("CNotateTask", { [] () -> CScoreTask* { return new CNotateTask; }, {}, {}, {} });
        RegisterTaskMaker ("CMeterTask", { [] () -> CScoreTask* { return new CMeterTask; }, {}, {}, {} });
        RegisterTaskMaker ("CHollywoodTask", { [] () -> CScoreTask* { return new CHollywoodTask; }, {}, {}, {} });
        // The groups write into the same table through RegisterTaskMaker, which does not itself
        // call EnsureBuiltMakers, so filling the table cannot start a second filling.
        RegisterNoteAttributeMakers();
        RegisterNoteItemMakers();
        RegisterMarkPlaybackMakers();
        RegisterLayoutMakers();
        RegisterMeasureLayoutMakers();
        // The spanners over the selected notes and the pen.
        RegisterTaskMaker ("CAddSlurTask", { [] () -> CScoreTask* { return new CAddSlurTask; }, {}, {}, {} });
        RegisterTaskMaker ("CAddGroupTask", { [] () -> CScoreTask* { return new CAddGroupTask; }, {}, {}, {} });
        RegisterTaskMaker ("CAddPedalTask", { [] () -> CScoreTask* { return new CAddPedalTask; }, {}, {}, {} });
        RegisterTaskMaker ("CPenTask", { [] () -> CScoreTask* { return new CPenTask; }, {}, {}, {} });
        RegisterTaskMaker ("CAddExprTask", { [] () -> CScoreTask* { return new CAddExprTask; }, {}, {}, {} });
        RegisterTaskMaker ("CAddMarkTask", { [] () -> CScoreTask* { return new CAddMarkTask; }, {}, {}, {} });
        RegisterTaskMaker ("CAddBendTask", { [] () -> CScoreTask* { return new CAddBendTask; }, {}, {}, {} });
    }

    // The built makers are in the table before the first look-up.
    void EnsureBuiltMakers()
    {
        // Records only that the first look-up has filled the table. ResetTaskMakers does not touch
        // it, so a reset that comes before the first look-up is followed by one more registration
        // of the same names, which replaces entries and adds none.
        static bool registered = false;

        if (! registered)
        {
            registered = true;
            // Built entries overwrite what is already stored under their names. A maker meant to
            // replace a built class therefore has to be registered after the first table look-up;
            // one for a name outside the built set survives at either time.
            RegisterBuiltMakers();
        }
    }
}

// Into the table.
void RegisterTaskMaker (const juce::String& className, TTaskMaker maker)
{
    // The index operator creates a missing entry and the assignment then replaces all four
    // functions at once. Registering CDurationTask again with only make, for example, leaves its
    // two note-value operations empty.
    Makers()[className] = std::move (maker);
}

// The look-up when one is set, else the table.
const TTaskMaker* FindTaskMaker (const juce::String& className)
{
    // The first call fetches the stored function and tests whether it is set; the second pair of
    // parentheses below invokes it with the name. Its answer is passed on as it is, null or an
    // entry without make included, and the table is neither filled nor consulted.
    if (Lookup())
        return Lookup() (className);

    EnsureBuiltMakers();
    // Uses find because the index operator would add an empty entry for each unknown name asked
    // for.
    const auto found = Makers().find (className);
    // An entry whose make is empty counts as no maker at all. The pointer leads into the table: a
    // later registration of the same name changes what it shows, and ResetTaskMakers leaves it
    // dangling, so it should be fetched anew and not kept.
    return found == Makers().end() || ! found->second.make ? nullptr : &found->second;
}

// Through the maker, when there is one.
CScoreTask* MakeTask (const juce::String& className)
{
    const TTaskMaker* maker = FindTaskMaker (className);
    // The test of make is needed although the table path has already made it, because a
    // replacement look-up may return an entry without one. The caller owns the new task, and has
    // to expect null for an unknown name.
    return maker != nullptr && maker->make ? maker->make() : nullptr;
}

// The look-up in place of the table.
void SetTaskMakerLookup (std::function<const TTaskMaker* (const juce::String&)> lookup)
{
    // Makers registered while a look-up is set still go into the table, but are not seen until an
    // empty function is passed here.
    Lookup() = std::move (lookup);
}

// The built classes only.
void ResetTaskMakers()
{
    // Without this a look-up set earlier would go on hiding the rebuilt table.
    Lookup() = nullptr;
    // Clearing first drops the makers that were added for other names; registering alone would
    // only overwrite the built ones.
    Makers().clear();
    // Called directly, since EnsureBuiltMakers does nothing once its flag is set and would leave
    // the table empty after the first look-up.
    RegisterBuiltMakers();
}
