#include "support/RecordingTaskMaker.h"

#include "commands/TaskMakers.h"
#include "model/score/CScore.h"
#include "tasks/core/CCruise.h"

#include <map>
#include <memory>
#include <ostream>

std::vector<TRecordedTask> gRecordedTasks;
int gRecordedVoice = -1;

namespace
{
    // A selection task that records itself when the score prepares it.
    class CRecordingTask : public CCruise
    {
    public:
        CRecordingTask (const juce::String& className, bool accept) : m_className (className), m_accept (accept) {}

        // The record, then the answer.
        bool PrepareTask() override
        {
            gRecordedTasks.push_back ({ m_className, GetName(), m_cmd, m_param, ! m_bAutoDeselect, m_bRepaintAll,
                                        m_bRepaintViews, m_bContinuable, m_extra });
            gRecordedVoice = GetScore()->GetContext().m_voice;
            return m_accept;
        }

        juce::String m_className;
        bool m_accept = false;
        juce::String m_extra;
    };

    // One maker per class asked for, kept for the look-up's answers.
    std::map<juce::String, TTaskMaker>& Makers()
    {
        static std::map<juce::String, TTaskMaker> makers;
        return makers;
    }

    // The maker of a class: the recording task, its note-value operations
    // noted as the real class would set its flags, the dynamic's drop noted.
    TTaskMaker MakeRecorder (const juce::String& className, bool accept)
    {
        TTaskMaker maker;
        maker.make = [className, accept] () -> CScoreTask* { return new CRecordingTask (className, accept); };
        maker.setNoteValue = [] (CScoreTask& task, int code) {
            auto& recording = static_cast<CRecordingTask&> (task);
            recording.m_extra = "note value " + juce::String (code);
            recording.SetAutoDeselect (false);
            recording.m_bRepaintViews = true;
        };
        maker.setRestValue = [] (CScoreTask& task) { static_cast<CRecordingTask&> (task).m_extra = "rest value"; };
        maker.drop = [] (CScoreTask& task) {
            auto& recording = static_cast<CRecordingTask&> (task);
            gRecordedTasks.push_back (Recorded (recording.m_className.toRawUTF8(), recording.GetName().toRawUTF8(), 0, 0,
                                                "", "dropped"));
        };
        return maker;
    }
}

// The flags by their words.
TRecordedTask Recorded (const char* className, const char* name, int cmd, int param, const char* flags,
                        const char* extra)
{
    const juce::StringArray words = juce::StringArray::fromTokens (flags, false);
    TRecordedTask task;
    task.className = className;
    task.name = name;
    task.cmd = cmd;
    task.param = param;
    task.keepsSelection = words.contains ("keep");
    task.repaintAll = words.contains ("all");
    task.repaintViews = words.contains ("views");
    task.continuable = words.contains ("continuable");
    task.extra = extra;
    return task;
}

// Class, name, values and flags.
void PrintTo (const TRecordedTask& t, std::ostream* os)
{
    *os << "{" << t.className << " \"" << t.name << "\" cmd 0x" << juce::String::toHexString (t.cmd) << " param "
        << t.param << (t.keepsSelection ? " keep" : "") << (t.repaintAll ? " all" : "")
        << (t.repaintViews ? " views" : "") << (t.continuable ? " continuable" : "") << " " << t.extra << "}";
}

// The look-up answers a recorder for every class not missing.
void InstallRecordingMakers (bool accept, const std::set<juce::String>& missing)
{
    gRecordedTasks.clear();
    Makers().clear();
    SetTaskMakerLookup ([accept, missing] (const juce::String& className) -> const TTaskMaker* {
        if (missing.count (className) != 0)
            return nullptr;
        auto found = Makers().find (className);
        if (found == Makers().end())
            found = Makers().emplace (className, MakeRecorder (className, accept)).first;
        return &found->second;
    });
}
