/*
 * Translates between the mark edit's record and the flat words the ornament dialogs work on. Each
 * way in starts from a common base of cleared words, index, scope and playback, then adds its own
 * settings. Each way back writes just what its dialog may change.
 */
#include "ui/itemdialogs/TOrnamentEdit.h"

#include "tasks/edit/CEditMarkTask.h"

#include <cstring>

namespace
{
    // Every word 0, the shared ones from the record.
    TOrnamentEdit OrnamentEditBase (const TMarkEditRecord& record)
    {
        TOrnamentEdit edit;
        // Clearing first leaves the words a kind doesn't set at 0.
        std::memset (&edit, 0, sizeof (edit));
        edit[TOrnamentEdit::MARK_INDEX] = record.markIndex;
        edit[TOrnamentEdit::SCOPE] = record.scope;
        edit.m_playback = record.playback;
        return edit;
    }
}

// See the header.
TOrnamentEdit TOrnamentEdit::OfTrill (const TMarkEditRecord& record)
{
    TOrnamentEdit edit = OrnamentEditBase (record);
    edit[INTERVAL] = record.trill.interval;
    edit[RATE] = record.trill.rate;
    edit[AUX_FIRST] = record.trill.auxFirst ? 1 : 0;
    edit[CLOCKS] = record.trill.rateClocks;
    edit[ACCELERATION] = record.trill.acceleration;
    return edit;
}

// See the header.
TOrnamentEdit TOrnamentEdit::OfMordent (const TMarkEditRecord& record)
{
    TOrnamentEdit edit = OrnamentEditBase (record);
    // Trill and mordent share word numbers (KIND is INTERVAL's 2), so words filled here must go
    // back through WriteMordent.
    edit[KIND] = record.mordent.form;
    edit[IS_MORDENT] = record.mordent.isMordent ? 1 : 0;
    edit[LOWER] = record.mordent.lower ? 1 : 0;
    edit[NO_PLAYBACK] = record.mordent.flag5 ? 1 : 0;
    return edit;
}

// See the header.
void TOrnamentEdit::WriteTrill (TMarkEditRecord& record) const
{
    record.scope = m_words[SCOPE];
    record.playback = m_playback;
    record.trill.interval = m_words[INTERVAL];
    record.trill.rate = m_words[RATE];
    record.trill.auxFirst = m_words[AUX_FIRST] != 0;
    record.trill.rateClocks = m_words[CLOCKS];
    record.trill.acceleration = m_words[ACCELERATION];
}

// See the header.
void TOrnamentEdit::WriteMordent (TMarkEditRecord& record) const
{
    record.scope = m_words[SCOPE];
    record.playback = m_playback;
    record.mordent.form = m_words[KIND];
    // The mark index and isMordent are not written back, so a dialog can't turn a mordent into a
    // turn.
    record.mordent.lower = m_words[LOWER] != 0;
    record.mordent.flag5 = m_words[NO_PLAYBACK] != 0;
}
