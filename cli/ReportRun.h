#pragma once

struct CommandLine;

// Writes the progress report asked for (--report FILE, or --open-report, which also opens it in
// a viewer), or tells the command line's mistake; the status to end with.
int answerReport(int argc, char** argv, const CommandLine& line);
