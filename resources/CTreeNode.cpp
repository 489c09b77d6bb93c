// not used by the program
