#pragma once

// The note-mark conversion of the version-2 score files, kept beside the Mac
// one in CRawHead.cpp, whose mark rules it shares.

struct CRawHead;

// Converts the marks of a version-2 note or rest in place (after its rhythm
// bytes are in the current bit order, which gives their count): codes
// renumbered (48 becomes 7, 7-47 move up by one, the old jazz codes 70-81
// reordered), the flag byte in the current bit order, the offsets moved by
// mark group. A mark that does not lie whole inside the record, or in its
// capacity bytes of storage, marks the record unreadable.
void ConvertV2Marks (CRawHead& head, int capacity);
