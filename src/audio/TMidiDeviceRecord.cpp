#include "audio/TMidiDeviceRecord.h"

TMidiDeviceList gMidiInputRecords;
TMidiDeviceList gMidiOutputRecords;

// The three stored fields; the present flag is the machine's, not the user's.
void TMidiDeviceRecord::Write (juce::XmlElement& element) const
{
    element.setAttribute ("enabled", enabled ? 1 : 0);
    element.setAttribute ("name", name);
    element.setAttribute ("userName", userName);
}

// A saved record is not known to be attached until it is matched.
TMidiDeviceRecord TMidiDeviceRecord::Read (const juce::XmlElement& element)
{
    TMidiDeviceRecord record;
    record.enabled = element.getIntAttribute ("enabled", 0) != 0;
    record.present = false;
    record.name = element.getStringAttribute ("name");
    record.userName = element.getStringAttribute ("userName");
    return record;
}

// Every child, in order.
TMidiDeviceList ReadMidiDeviceList (const juce::XmlElement& element)
{
    TMidiDeviceList list;

    for (const auto* child : element.getChildIterator())
        list.push_back (TMidiDeviceRecord::Read (*child));

    return list;
}

// The inputs first, then the outputs.
std::unique_ptr<juce::XmlElement> CreateMidiDeviceState (const TMidiDeviceList& inputs, const TMidiDeviceList& outputs)
{
    auto root = std::make_unique<juce::XmlElement> ("midiDeviceState");

    for (const auto* list : { &inputs, &outputs })
    {
        auto* group = root->createNewChildElement (list == &inputs ? "Inputs" : "Outputs");

        for (const auto& record : *list)
            record.Write (*group->createNewChildElement ("Device"));
    }

    return root;
}

// No records.
void ResetMidiDeviceRecords()
{
    gMidiInputRecords.clear();
    gMidiOutputRecords.clear();
}
