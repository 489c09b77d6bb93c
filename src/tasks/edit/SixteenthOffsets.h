#pragma once

// The title-block and header dialogs show offsets in whole units; the
// records keep sixteenths of a unit.

// A shown offset as the record keeps it.
constexpr int ShownOffsetToRecord (int shown)
{
    return shown * 16;
}

// A record's offset as shown (truncated towards zero).
constexpr int RecordOffsetToShown (int stored)
{
    return stored / 16;
}
