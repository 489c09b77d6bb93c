#pragma once

// The drag tasks a measure makes for its own elements (CBar::CreateDragTask
// asks through gBarEditLinks.createDragTask): the plain drag of its width,
// barline tops, jumps and bar number; a beat-chart column; an ending; a
// loop marker.

// Installs the maker (program start-up and the program-wide reset).
void InstallBarDragTasks();
