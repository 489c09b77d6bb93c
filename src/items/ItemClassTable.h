#pragma once

// The class table's rows for every class of the class list
// (items/ItemClassList.h). The model below cannot see the classes built on
// it, so its table starts with the base of each code's family and this
// install, run at start-up (InstallProgramLinks), puts each listed class in
// the rows of its codes.

// Gives every code of the class list its class's row; the first call does
// it, later calls find it done.
void InstallItemClasses();
