#pragma once

struct CommandLine;

// Runs the pupils' command asked for, or tells its mistake, in the language given with
// --language or else in that of the pupil chosen last in the data folder; the status to end with.
int answerPupilCommand(const CommandLine& line);
