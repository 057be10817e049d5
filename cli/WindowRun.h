#pragma once

struct CommandLine;

// Opens the window for the pupil chosen last or the one asked for, unless a copy of the program
// already holds the data folder; the status to end with, once the window is closed.
int runWindow(int argc, char** argv, const CommandLine& line);
