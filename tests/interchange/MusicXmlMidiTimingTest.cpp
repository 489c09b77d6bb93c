// The note-ons of the MIDI file written from an imported score, measured
// against what the MusicXML file says: the sounding time and pitch of each
// note worked out straight from the file (divisions, durations, backup and
// forward, chords, grace notes taking no time, ties and tied marks joining,
// tempo sounds and numbered metronome marks without one, 120 by default,
// transposition) and compared with the file
// the MIDI export writes with repeats not played. A table of every suite
// file is printed.

#include "audio/CMidiFileWriter.h"
#include "model/score/CScore.h"
#include "support/MidiFileNotes.h"
#include "support/MusicXmlFixture.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <vector>

namespace
{
    // A note-on: seconds from the start and MIDI pitch (-1 for an unpitched
    // note, whose sound the track's drum map chooses).
    struct TNoteOn
    {
        // Counted from the start of the score at the tempos in force, not in quarters, so that
        // notes from the file and notes from the MIDI export can be compared directly.
        double seconds = 0.0;
        // A negative value on the meant side works as a wildcard: Unmatched lets such a note pair
        // with a written one of whatever pitch. Otherwise middle C is 60, as SoundingPitch
        // computes it.
        int pitch = 0;
        juce::String where;   // measure and part of a file's note, for the list of mismatches
    };

    // A tempo change in quarters from the start, quarters per minute.
    struct TTempoAt
    {
        // In MeantNoteOns this first holds a position within a measure and is turned into one from
        // the start of the score before SecondsAt sees it.
        double quarter = 0.0;
        double tempo = 120.0;
    };

    // Seconds at a quarter of a tempo map sorted by quarter.
    double SecondsAt (const std::vector<TTempoAt>& tempos, double quarter)
    {
        // Sums the stretches between tempo changes, each at the tempo that held before the change,
        // then adds the rest at the last tempo reached. With one change to 60 at quarter 1,
        // quarter 3 falls at 1 * 0.5 + 2 * 1.0 = 2.5 seconds. An empty map gives 120 throughout.
        double seconds = 0.0;
        double at = 0.0;
        double tempo = 120.0;
        for (const TTempoAt& change : tempos)
        {
            // The list must be sorted, as the first later change ends the walk. A change exactly
            // at the asked quarter is still taken, but adds no time to it. Of several changes at
            // one quarter the last in the list wins, since the stretch between them is zero long.
            if (change.quarter > quarter)
                break;
            seconds += (change.quarter - at) * 60.0 / tempo;
            at = change.quarter;
            tempo = change.tempo;
        }
        return seconds + (quarter - at) * 60.0 / tempo;
    }

    int ChildInt (const juce::XmlElement& element, const char* tag, int otherwise = 0)
    {
        // The fallback serves only for an absent child. One that is there but holds no number
        // reads as 0, so callers that cannot use a 0 must guard against it, as the divisions are
        // guarded in MeantNoteOns.
        const auto* child = element.getChildByName (tag);
        return child != nullptr ? child->getAllSubText().trim().getIntValue() : otherwise;
    }

    // The sounding pitch of a "pitch" element moved by a transposition.
    int SoundingPitch (const juce::XmlElement& pitch, int transpose)
    {
        // Semitones above C in the order of the letters A to G, so that the letter's distance from
        // 'A' is the index: A is 9, B is 11 and C starts again at 0.
        static const int STEPS[] = { 9, 11, 0, 2, 4, 5, 7 };
        const juce::String step = pitch.getChildElementAllSubText ("step", {}).trim();
        // A missing step counts as C (index 2), and the clamp keeps an odd letter from reading
        // outside the table.
        const int letter = step.isNotEmpty() ? std::clamp (static_cast<int> (step[0]) - 'A', 0, 6) : 2;
        // Alterations may be fractions in MusicXML, while a MIDI key is a whole semitone; lround
        // takes a half away from zero, so 0.5 becomes 1 and -0.5 becomes -1.
        const double alter = pitch.getChildElementAllSubText ("alter", "0").trim().getDoubleValue();
        // The added 1 puts C4 at 60: (4 + 1) * 12 + 0. The key signature plays no part, as
        // MusicXML spells each alteration out at the note itself.
        return (ChildInt (pitch, "octave", 4) + 1) * 12 + STEPS[letter] + static_cast<int> (std::lround (alter)) + transpose;
    }

    // The quarters per minute of a direction's metronome mark with a number
    // (a mark without a tempo sound plays at its mark); 0 for none.
    double MetronomeTempo (const juce::XmlElement& direction)
    {
        for (const auto* type : direction.getChildWithTagNameIterator ("direction-type"))
            if (const auto* metronome = type->getChildByName ("metronome"))
            {
                // The first metronome found decides the result. A mark that equates two beat units
                // has no per-minute child, and one such as "c. 80" does not start with a digit;
                // both give 0, which the caller takes as no tempo change.
                const juce::String perMinute = metronome->getChildElementAllSubText ("per-minute", {}).trim();
                if (perMinute.isEmpty() || ! juce::CharacterFunctions::isDigit (perMinute[0]))
                    return 0.0;
                // Quarters in each beat unit, which turns beats per minute into quarters per
                // minute. A unit not in the table gives 0 and so leaves the tempo alone.
                static const std::map<juce::String, double> QUARTERS { { "whole", 4.0 }, { "half", 2.0 }, { "quarter", 1.0 },
                                                                       { "eighth", 0.5 }, { "16th", 0.25 }, { "32nd", 0.125 } };
                const auto unit = QUARTERS.find (metronome->getChildElementAllSubText ("beat-unit", {}).trim());
                if (unit == QUARTERS.end())
                    return 0.0;
                // A dot adds half the unit: a dotted quarter at 60 is 60 * 1.0 * 1.5 = 90 quarters
                // per minute.
                const double dotted = metronome->getChildByName ("beat-unit-dot") != nullptr ? 1.5 : 1.0;
                return perMinute.getIntValue() * unit->second * dotted;
            }
        return 0.0;
    }

    // The note-ons a partwise file means, in seconds.
    std::vector<TNoteOn> MeantNoteOns (const juce::XmlElement& score)
    {
        // Notes are held back with their place inside the measure because the time a measure
        // starts is known only once all parts are read: a later part may make an earlier measure
        // longer, or bring a tempo change.
        struct TPending
        {
            // The index counted from 0 in file order, not the measure's number attribute, which
            // need not be a plain running number.
            int measure;
            double quarter;   // within the measure
            int pitch;
            juce::String where;
        };
        std::vector<TPending> pending;
        // Collected from all parts into one list, since a tempo written in one part governs the
        // whole score.
        std::vector<std::pair<int, TTempoAt>> tempos;   // measure, tempo at a quarter within it
        // The ordered map matters: the measure starts are found below by adding up the lengths in
        // index order.
        std::map<int, double> lengths;                  // measure index -> quarters (the longest part)
        int partNumber = 0;
        for (const auto* part : score.getChildWithTagNameIterator ("part"))
        {
            ++partNumber;
            // Divisions and transposition carry on from measure to measure until attributes change
            // them, and start afresh with each part, as another part may count in other units.
            int divisions = 1;
            int transpose = 0;
            int measureIndex = 0;
            for (const auto* measure : part->getChildWithTagNameIterator ("measure"))
            {
                // The writing position in quarters from the measure's start. Notes and forwards
                // move it on, backups move it back, and it returns to 0 with each measure.
                double position = 0.0;
                // The measure's length is the furthest position reached, not the last one. Four
                // quarters, a backup of four and a half note leave the position at 2, yet the
                // measure is 4 long.
                double furthest = 0.0;
                // Where the latest note that is not a chord member began; the chord members after
                // it start there too.
                double lastStart = 0.0;
                for (const auto* child : measure->getChildIterator())
                {
                    const juce::String tag = child->getTagName();
                    if (tag == "attributes")
                    {
                        // Attributes without divisions, a clef change for instance, keep the value
                        // in force. The lower bound of 1 keeps the divisions by it below from
                        // dividing by zero.
                        divisions = std::max (1, ChildInt (*child, "divisions", divisions));
                        // Both parts add up: chromatic -2 with octave-change -1 gives -14, so a
                        // written C5 (72) sounds as 58. A transpose element replaces the earlier
                        // value as a whole.
                        if (const auto* t = child->getChildByName ("transpose"))
                            transpose = ChildInt (*t, "chromatic") + 12 * ChildInt (*t, "octave-change");
                    }
                    else if (tag == "backup" || tag == "forward")
                    {
                        // The cast keeps fractions of a quarter: a duration of 1 at 2 divisions is
                        // 0.5, which whole-number division would turn into 0.
                        const double amount = ChildInt (*child, "duration") / static_cast<double> (divisions);
                        position = std::max (0.0, position + (tag == "backup" ? -amount : amount));
                    }
                    else if (tag == "sound" || tag == "direction")
                    {
                        // A sound element may stand in the measure by itself or inside a
                        // direction. Its tempo goes before a metronome mark of the same direction,
                        // which is read only when there is no such attribute. Directions with
                        // neither, such as octave lines, add nothing here.
                        const auto* sound = tag == "sound" ? child : child->getChildByName ("sound");
                        if (sound != nullptr && sound->hasAttribute ("tempo"))
                            tempos.push_back ({ measureIndex, { position, sound->getDoubleAttribute ("tempo") } });
                        else if (const double marked = tag == "direction" ? MetronomeTempo (*child) : 0.0; marked > 0.0)
                            tempos.push_back ({ measureIndex, { position, marked } });
                    }
                    else if (tag == "note")
                    {
                        // A chord member follows the note it belongs to, when the position has
                        // already moved past that note; it therefore takes the remembered start
                        // instead and does not move the position again.
                        const bool chord = child->getChildByName ("chord") != nullptr;
                        const bool grace = child->getChildByName ("grace") != nullptr;
                        const double start = chord ? lastStart : position;
                        bool tieStop = false;
                        // A tie ends at the note with a "tie" stop, or with a "tied" one
                        // that many files write alone.
                        for (const auto* tie : child->getChildWithTagNameIterator ("tie"))
                            tieStop = tieStop || tie->getStringAttribute ("type") == "stop";
                        // Either kind of mark is enough. A note in the middle of a tie chain
                        // carries both a stop and a start and counts as a stop, so three tied
                        // notes mean one note-on, that of the first.
                        if (const auto* notations = child->getChildByName ("notations"))
                            for (const auto* tied : notations->getChildWithTagNameIterator ("tied"))
                                tieStop = tieStop || tied->getStringAttribute ("type") == "stop";
                        const juce::String where = "m" + measure->getStringAttribute ("number") + " P" + juce::String (partNumber);
                        // Only the note-on is left out for cue notes and tied continuations; the
                        // code below still moves the position over them, or all later notes of the
                        // measure would start too early. A rest has neither pitch nor unpitched
                        // child, adds no note-on and takes its time likewise.
                        if (child->getChildByName ("cue") == nullptr && ! tieStop)
                        {
                            if (const auto* pitch = child->getChildByName ("pitch"))
                                pending.push_back ({ measureIndex, start, SoundingPitch (*pitch, transpose), where });
                            else if (child->getChildByName ("unpitched") != nullptr)
                                pending.push_back ({ measureIndex, start, -1, where });
                        }
                        // Grace notes set this as well, so that a chord of grace notes starts
                        // together.
                        if (! chord)
                            lastStart = start;
                        // A grace note has no duration and leaves the position where it is, so it
                        // and its main note are both meant to start at the same moment.
                        if (! chord && ! grace)
                            position = start + ChildInt (*child, "duration") / static_cast<double> (divisions);
                    }
                    // Taken after each child, before a following backup can bring the position
                    // down again.
                    furthest = std::max (furthest, position);
                }
                // The first part to reach a measure finds a length of 0 there, and later parts can
                // only raise it. A part with a shorter measure thus does not pull the next measure
                // forward for the others.
                lengths[measureIndex] = std::max (lengths[measureIndex], furthest);
                ++measureIndex;
            }
        }
        // Start of each measure in quarters: lengths of 1, 4 and 4 give starts of 0, 1 and 5, so a
        // short pickup counts only for what it holds.
        std::map<int, double> starts;
        double at = 0.0;
        for (const auto& [index, length] : lengths)
        {
            starts[index] = at;
            at += length;
        }
        std::vector<TTempoAt> map;
        for (const auto& [measure, tempo] : tempos)
            map.push_back ({ starts[measure] + tempo.quarter, tempo.tempo });
        // Tempos arrive part by part, but SecondsAt needs them in time order. The sort is stable
        // so that changes at the same quarter keep their reading order and the one read last
        // holds.
        std::stable_sort (map.begin(), map.end(), [] (const TTempoAt& a, const TTempoAt& b) { return a.quarter < b.quarter; });
        std::vector<TNoteOn> noteOns;
        // The results stay in the file's reading order, part after part, and are not sorted by
        // time; Unmatched does not need them to be.
        for (const TPending& note : pending)
            noteOns.push_back ({ SecondsAt (map, starts[note.measure] + note.quarter), note.pitch, note.where });
        return noteOns;
    }

    // The note-ons of a written MIDI file, in seconds by its own tempo map.
    std::vector<TNoteOn> WrittenNoteOns (const juce::File& file)
    {
        const auto tracks = MidiFileNotes::ReadTracks (file);
        const auto notes = MidiFileNotes::AllNoteOns (tracks);
        // Tempo changes are gathered from all tracks and put into quarters, so that SecondsAt
        // serves both sides of the comparison. MIDI stores microseconds per quarter: 500000 gives
        // 60000000 / 500000 = 120.
        std::vector<TTempoAt> tempos;
        for (const auto& track : tracks)
            for (const auto& change : track.tempos)
                tempos.push_back ({ change.tick / static_cast<double> (CMidiFileWriter::DIVISION),
                                    60000000.0 / change.microsPerQuarter });
        std::stable_sort (tempos.begin(), tempos.end(), [] (const TTempoAt& a, const TTempoAt& b) { return a.quarter < b.quarter; });
        std::vector<TNoteOn> noteOns;
        // Ticks become quarters by the exporter's own division, as a floating-point value to keep
        // fractions. The label stays empty, since only the file's notes are named in the list of
        // mismatches.
        for (const auto& [tick, pitch] : notes)
            noteOns.push_back ({ SecondsAt (tempos, tick / static_cast<double> (CMidiFileWriter::DIVISION)), pitch, {} });
        return noteOns;
    }

    // In seconds, the limit included. At 120 a 32nd note lasts 0.0625 seconds, so a note that far
    // from its place is already a miss there, while rounding to ticks stays well inside.
    constexpr double TOLERANCE = 0.050;

    // Pairs each meant note-on with a written one of its pitch within the
    // tolerance (nearest first); the meant ones left over, each with its cause.
    juce::StringArray Unmatched (const std::vector<TNoteOn>& meant, std::vector<TNoteOn> written)
    {
        juce::StringArray misses;
        // Each written note answers for one meant note at most, so two parts in unison need two
        // note-ons in the MIDI file. Written notes left over at the end are not reported.
        std::vector<bool> used (written.size(), false);
        for (const TNoteOn& note : meant)
        {
            // The best candidate must fit in pitch and time. The two nearest ones below serve only
            // to word the cause when there is no best, and they too are sought only among notes
            // not yet taken.
            int best = -1;
            double bestDistance = 1.0e9;
            int nearestOfPitch = -1;
            int nearestInTime = -1;
            for (std::size_t i = 0; i < written.size(); ++i)
            {
                if (used[i])
                    continue;
                const double distance = std::abs (written[i].seconds - note.seconds);
                const bool samePitch = note.pitch < 0 || written[i].pitch == note.pitch;
                // With the strict comparison the earlier entry wins between two equally near ones.
                if (samePitch && distance <= TOLERANCE && distance < bestDistance)
                {
                    best = static_cast<int> (i);
                    bestDistance = distance;
                }
                // No time limit applies here: the same pitch far away still shows that the note
                // was moved rather than lost.
                if (samePitch && (nearestOfPitch < 0 || distance < std::abs (written[static_cast<std::size_t> (nearestOfPitch)].seconds - note.seconds)))
                    nearestOfPitch = static_cast<int> (i);
                // Keeps the first unused note within the tolerance, whatever its pitch, not the
                // closest one.
                if (distance <= TOLERANCE && nearestInTime < 0)
                    nearestInTime = static_cast<int> (i);
            }
            if (best >= 0)
            {
                used[static_cast<std::size_t> (best)] = true;
                continue;
            }
            // The order of the causes matters: a note of the right pitch at another time is named
            // first, then another pitch at the right time, and only then a note not written. The
            // message is a hint, as the note of the same pitch it names may belong to another
            // meant note.
            juce::String cause;
            if (nearestOfPitch >= 0)
                cause = "pitch " + juce::String (note.pitch) + " at " + juce::String (note.seconds, 3) + " s written at "
                        + juce::String (written[static_cast<std::size_t> (nearestOfPitch)].seconds, 3) + " s";
            else if (nearestInTime >= 0)
                cause = "pitch " + juce::String (note.pitch) + " written as " + juce::String (written[static_cast<std::size_t> (nearestInTime)].pitch);
            else
                cause = "pitch " + juce::String (note.pitch) + " at " + juce::String (note.seconds, 3) + " s not written";
            misses.add (note.where + ": " + cause);
        }
        return misses;
    }

    // Files whose notes do not all start where the file says, with the cause.
    // A file missing from the list must match in full; one of the list that
    // matches in full is only reported.
    const std::map<juce::String, const char*> kKnownOffsets {
        { "03d-Rhythm-DottedDurations-Factors.xml", "measure 15 holds one sixteenth of its 31/8 and no rests: it is filled with rests and plays its meter's length" },
        { "24a-GraceNotes.xml", "grace notes sound on their main note's beat and the main note after them; the file's take no time" },
        { "24b-ChordAsGraceNote.xml", "grace notes sound on their main note's beat and the main note after them; the file's take no time" },
        { "24c-GraceNote-MeasureEnd.xml", "grace notes sound on their main note's beat and the main note after them; the file's take no time" },
        { "24d-AfterGrace.xml", "grace notes sound on their main note's beat and the main note after them; the file's take no time" },
        { "24e-GraceNote-StaffChange.xml", "grace notes sound on their main note's beat and the main note after them; the file's take no time" },
        { "24f-GraceNote-Slur.xml", "grace notes sound on their main note's beat and the main note after them; the file's take no time" },
        { "24g-GraceNote-Dynamics.xml", "grace notes sound on their main note's beat and the main note after them; the file's take no time" },
        { "24h-GraceNote-Simultaneous.xml", "grace notes sound on their main note's beat and the main note after them; the file's take no time" },
        { "31d-Directions-Compounds.xml", "a metronome mark of a beat unit the tables lack (long) plays its number in quarters" },
        { "32a-Notations.xml", "grace notes sound on their main note's beat and the main note after them; the file's take no time; its arpeggiated chord rolls a 32nd a note" },
        { "32d-Arpeggio.xml", "an arpeggiated chord rolls a 32nd a note from its lowest (or highest) note; the file writes all its notes at the chord's start" },
        { "32e-Arpeggios-Cross.xml", "an arpeggiated chord rolls a 32nd a note from its lowest (or highest) note; the file writes all its notes at the chord's start" },
        { "33f-Trill-EndingOnGraceNote.xml", "grace notes sound on their main note's beat and the main note after them; the file's take no time" },
        { "33i-Ties-NotEnded.xml", "a tie whose stop is missing ends on the next note of its pitch, as a player reads it: that note is held, not struck" },
        { "34b-Colors.xml", "grace notes sound on their main note's beat and the main note after them; the file's take no time" },
        { "41h-TooManyParts.xml", "more parts than a score holds tracks: the file is refused" },
        { "45h-Repeats-Partial.xml", "a measure shorter than its meter (implicit, incomplete or empty) is filled with rests and plays its meter's length" },
        { "46c-Midmeasure-Clef.xml", "a measure shorter than its meter (implicit, incomplete or empty) is filled with rests and plays its meter's length" },
        { "46d-PickupMeasure-ImplicitMeasures.xml", "a measure shorter than its meter (implicit, incomplete or empty) is filled with rests and plays its meter's length" },
        { "46f-IncompleteMeasures.xml", "a measure shorter than its meter (implicit, incomplete or empty) is filled with rests and plays its meter's length" },
        { "46j-EmptyMeasure.xml", "a measure shorter than its meter (implicit, incomplete or empty) is filled with rests and plays its meter's length" },
        { "61f-Lyrics-GracedNotes.xml", "grace notes sound on their main note's beat and the main note after them; the file's take no time" },
        { "71e-TabStaves.xml", "a part written only as tablature becomes a tablature track, and those do not sound" },
        { "72c-TransposingInstruments-Change.xml", "a track has one transposition: a change within the part is not heard" },
    };

    // Both sides start from the same document text: one is worked out from its XML, the other goes
    // through import, score, export and the written MIDI file. The two meet only in Unmatched, so
    // the expected values owe nothing to the importer.
    class MusicXmlMidiTimingTest : public MusicXmlFixture::Test
    {
    protected:
        // The note-ons the MIDI export writes for m_score, repeats not played.
        std::vector<TNoteOn> ExportedNoteOns()
        {
            // MeantNoteOns reads each measure once, in file order, so the export must not play
            // repeats either. The setting stays changed in the score, which must have been
            // imported before this call.
            m_score->m_settings.playRepeats = false;
            const juce::File target = m_folder.getChildFile ("timing.mid");
            EXPECT_TRUE (ExportMidiFile (*m_score, target));
            return WrittenNoteOns (target);
        }

        // The mismatches of a document: imported, exported, compared.
        juce::StringArray Mismatches (const juce::String& document, int& notes)
        {
            // A document that cannot be parsed returns before the note count is set, so callers
            // start it at 0. The single message in the list makes such a case fail like a
            // mismatch.
            const auto parsed = juce::XmlDocument::parse (document);
            if (parsed == nullptr)
                return { "not parsed" };
            const std::vector<TNoteOn> meant = MeantNoteOns (*parsed);
            // Set before the import, so the count tells what the file means even when the importer
            // refuses it.
            notes = static_cast<int> (meant.size());
            if (Import (WriteFile ("timing.xml", document)) != 0)
                return { "not imported" };
            return Unmatched (meant, ExportedNoteOns());
        }
    };
}

// Small files of one part: each note starts where and sounds as the file says.
TEST_F (MusicXmlMidiTimingTest, TemposAndTranspositionsSoundAsWritten)
{
    // Two divisions to the quarter, so the duration of 2 in the notes below is one quarter; a
    // reader that ignored divisions would place the notes twice as far apart.
    const juce::String head = "<attributes><divisions>2</divisions><time><beats>4</beats><beat-type>4</beat-type></time>"
                              "<clef><sign>G</sign><line>2</line></clef></attributes>";
    const auto note = [] (const char* step, int octave) {
        return "<note><pitch><step>" + juce::String (step) + "</step><octave>" + juce::String (octave)
               + "</octave></pitch><duration>2</duration><type>quarter</type></note>";
    };
    const juce::String quarters = note ("C", 5) + note ("D", 5) + note ("E", 5) + note ("F", 5);
    struct TCase
    {
        const char* what;
        juce::String measures;
    };
    // Worked through for the direction case: C starts at 0, D at 0.5 where the tempo drops to 60,
    // E at 1.5, F at 2.5 and the second measure at 3.5. In the case of 90 the second measure
    // starts at 2.0 and its quarters are 0.667 apart. The octave case turns C5 from 72 into 60,
    // the ninth into 58.
    const TCase cases[] = {
        { "no tempo: a quarter of 120", "<measure number=\"1\">" + head + quarters + "</measure><measure number=\"2\">" + quarters + "</measure>" },
        { "a tempo sound of a direction, mid-measure",
          "<measure number=\"1\">" + head + note ("C", 5) + "<direction><direction-type><words>slower</words></direction-type><sound tempo=\"60\"/></direction>"
              + note ("D", 5) + note ("E", 5) + note ("F", 5) + "</measure><measure number=\"2\">" + quarters + "</measure>" },
        { "a tempo sound standing in the measure",
          "<measure number=\"1\">" + head + quarters + "</measure><measure number=\"2\"><sound tempo=\"90\"/>" + quarters + "</measure>" },
        { "a metronome mark without a number keeps the tempo",
          "<measure number=\"1\">" + head + note ("C", 5) + note ("D", 5) + "<direction><direction-type><metronome><beat-unit>quarter</beat-unit>"
              "<beat-unit>half</beat-unit></metronome></direction-type></direction>" + note ("E", 5) + note ("F", 5)
              + "</measure><measure number=\"2\">" + quarters + "</measure>" },
        { "a transposition by octave alone",
          "<measure number=\"1\"><attributes><divisions>2</divisions><time><beats>4</beats><beat-type>4</beat-type></time>"
          "<clef><sign>G</sign><line>2</line><clef-octave-change>-1</clef-octave-change></clef><transpose><diatonic>0</diatonic>"
          "<chromatic>0</chromatic><octave-change>-1</octave-change></transpose></attributes>" + quarters + "</measure>" },
        { "a transposition by a ninth",
          "<measure number=\"1\"><attributes><divisions>2</divisions><time><beats>4</beats><beat-type>4</beat-type></time>"
          "<clef><sign>G</sign><line>2</line></clef><transpose><diatonic>-1</diatonic><chromatic>-2</chromatic>"
          "<octave-change>-1</octave-change></transpose></attributes>" + quarters + "</measure>" },
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE (c.what);
        int notes = 0;
        const juce::StringArray misses = Mismatches (Document ("<score-part id=\"P1\"><part-name>One</part-name></score-part>",
                                                               "<part id=\"P1\">" + c.measures + "</part>"), notes);
        // Without a meant note the list of misses would be empty and the case would pass without
        // comparing anything.
        EXPECT_GT (notes, 0);
        EXPECT_TRUE (misses.isEmpty()) << misses.joinIntoString ("\n");
    }
}

// Grace notes before the first beat of a score sound on it, in their order,
// the first note after them: the two unslashed eighths take a quarter, half
// the first quarter, and the beats after it keep their spacing.
TEST_F (MusicXmlMidiTimingTest, GraceNotesBeforeTheFirstBeatAreWritten)
{
    // Mismatches cannot serve this test, as MeantNoteOns puts grace notes and their main note at
    // the same moment; the expected times are written out by hand instead.
    const juce::String grace = "<note><grace/><pitch><step>G</step><octave>5</octave></pitch><voice>1</voice><type>eighth</type></note>"
                               "<note><grace/><pitch><step>A</step><octave>5</octave></pitch><voice>1</voice><type>eighth</type></note>";
    juce::String quarters;
    for (const char* step : { "C", "D", "E", "F" })
        quarters << "<note><pitch><step>" << step << "</step><octave>5</octave></pitch><duration>1</duration><voice>1</voice><type>quarter</type></note>";
    ASSERT_EQ (ImportMeasures ("<measure number=\"1\"><attributes><divisions>1</divisions><time><beats>4</beats><beat-type>4</beat-type></time>"
                               "<clef><sign>G</sign><line>2</line></clef></attributes>" + grace + quarters + "</measure>"),
               0);
    // All six pitches differ, so each can stand for its note. Should a pitch sound twice, emplace
    // keeps the first one read.
    std::map<int, double> starts;   // pitch -> seconds
    for (const TNoteOn& note : ExportedNoteOns())
        starts.emplace (note.pitch, note.seconds);
    ASSERT_EQ (starts.size(), 6u) << "both grace notes and the four quarters";
    // At the default 120 a quarter lasts 0.5 seconds. The two grace notes share the first half of
    // it, 0.125 each, so G5 (79) is at 0, A5 (81) at 0.125 and the main note C5 (72) at 0.25.
    EXPECT_NEAR (starts[79], 0.0, 0.001);
    EXPECT_NEAR (starts[81], 0.125, 0.001) << "in the file's order";
    EXPECT_NEAR (starts[72], 0.25, 0.001);
    // D5, E5 and F5 stay on their beats at 0.5, 1.0 and 1.5: the time of the grace notes comes out
    // of the first quarter alone.
    for (const int pitch : { 74, 76, 77 })
        EXPECT_NEAR (starts[pitch], (pitch == 74 ? 0.5 : (pitch == 76 ? 1.0 : 1.5)), 0.001);
}

TEST_F (MusicXmlMidiTimingTest, NotesOfTheSuiteStartWhereTheirFilesSay)
{
    // The named file only leads to the suite's folder. Its .xml files are all taken, subfolders
    // excluded, so a file added there is tested at once and must match in full unless
    // kKnownOffsets names it.
    juce::Array<juce::File> files = SuiteFile ("01a-Pitches-Pitches.xml").getParentDirectory().findChildFiles (juce::File::findFiles, false, "*.xml");
    // A fixed order keeps the printed tables of two runs comparable, whatever order the file
    // system lists.
    files.sort();
    int allNotes = 0;
    int allMatched = 0;
    juce::String table = "\nfile                                                   matched / notes\n";
    juce::StringArray unexpected;
    juce::StringArray known;
    for (const juce::File& file : files)
    {
        int notes = 0;
        const juce::StringArray misses = Mismatches (file.loadFileAsString(), notes);
        // An unparsed file has 0 notes and one message, which would count as -1 without the lower
        // bound.
        const int matched = std::max (0, notes - misses.size());
        allNotes += notes;
        allMatched += matched;
        table << file.getFileName().paddedRight (' ', 55) << juce::String (matched).paddedLeft (' ', 5) << " / " << notes << "\n";
        // Looked up by the bare file name, so a renamed file loses its entry and its mismatches
        // then fail the test.
        const auto reason = kKnownOffsets.find (file.getFileName());
        if (misses.isEmpty())
        {
            if (reason != kKnownOffsets.end())
                known.add (file.getFileName() + " matches in full now");
            continue;
        }
        // At most six mismatches a file are listed, to keep the output readable; the counts in the
        // table still use the whole list. Those of a listed file go to the printed notes, the
        // others to the list that fails the test.
        for (int i = 0; i < std::min (misses.size(), 6); ++i)
            (reason == kKnownOffsets.end() ? unexpected : known).add (file.getFileName() + " " + misses[i]);
        if (reason != kKnownOffsets.end())
            known.add (file.getFileName() + ": " + reason->second);
    }
    table << "overall: " << allMatched << " / " << allNotes << " = "
          << juce::String (100.0 * allMatched / std::max (1, allNotes), 1) << " %\n";
    // Printed before the check, so the table appears on success as well. The texts are passed as
    // arguments and not as the format, since the table itself holds a percent sign.
    std::printf ("%s\nknown:\n%s\n", table.toRawUTF8(), known.joinIntoString ("\n").toRawUTF8());
    EXPECT_TRUE (unexpected.isEmpty()) << unexpected.joinIntoString ("\n");
}

// An octave line ends at the last note before its stop: the note standing
// at the stop's own position was read after the line ended and sounds at
// its written pitch, in a measure whose heads the layout moves (clef, key
// and meter before them), at a bar line and for lines either way.
TEST_F (MusicXmlMidiTimingTest, AnOctaveLineEndsBeforeTheNoteAtItsStop)
{
    // Three flats in the key do not lower the E and A steps here: the notes carry no alter, so E4
    // is meant as 64.
    const juce::String head = "<attributes><divisions>1</divisions><key><fifths>-3</fifths></key><time><beats>4</beats><beat-type>4</beat-type></time>"
                              "<clef><sign>G</sign><line>2</line></clef></attributes>";
    const auto note = [] (const char* step, int octave) {
        return "<note><pitch><step>" + juce::String (step) + "</step><octave>" + juce::String (octave)
               + "</octave></pitch><duration>1</duration><voice>1</voice><type>quarter</type></note>";
    };
    // MeantNoteOns passes over octave-shift, because a MusicXML pitch is the sounding one with or
    // without such a line. The expected pitches are therefore those of the steps and octaves as
    // written in the cases.
    const auto shift = [] (const char* type) {
        return "<direction><direction-type><octave-shift type=\"" + juce::String (type) + "\" size=\"8\"/></direction-type></direction>";
    };
    struct TCase
    {
        const char* what;
        juce::String measures;
    };
    // In the first case the C4 after the stop is meant as 60 at 1.5 seconds. Were it still read
    // under the line, it would sound an octave away and be listed as a miss; the second and third
    // cases ask the same of F6 at 1.5 and of C4 at 2.0.
    const TCase cases[] = {
        { "a line below ending before the last beat",
          "<measure number=\"1\">" + head + note ("C", 4) + note ("D", 4) + shift ("up") + note ("C", 4) + shift ("stop") + note ("C", 4)
              + "</measure><measure number=\"2\">" + note ("C", 4) + note ("D", 4) + note ("E", 4) + note ("F", 4) + "</measure>" },
        { "a line above over two beats, stopped mid-measure",
          "<measure number=\"1\">" + head + note ("C", 6) + shift ("down") + note ("D", 6) + note ("E", 6) + shift ("stop") + note ("F", 6)
              + "</measure><measure number=\"2\">" + note ("C", 6) + note ("D", 6) + note ("E", 6) + note ("F", 6) + "</measure>" },
        { "a line stopped at the next measure's start",
          "<measure number=\"1\">" + head + note ("C", 4) + note ("D", 4) + shift ("up") + note ("E", 4) + note ("F", 4)
              + "</measure><measure number=\"2\">" + shift ("stop") + note ("C", 4) + note ("D", 4) + note ("E", 4) + note ("F", 4) + "</measure>" },
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE (c.what);
        int notes = 0;
        const juce::StringArray misses = Mismatches (Document ("<score-part id=\"P1\"><part-name>One</part-name></score-part>",
                                                               "<part id=\"P1\">" + c.measures + "</part>"), notes);
        // Two measures of four quarters, none tied or cue. The exact count also catches a document
        // that did not parse, for which it stays 0.
        EXPECT_EQ (notes, 8);
        EXPECT_TRUE (misses.isEmpty()) << misses.joinIntoString ("\n");
    }
}
