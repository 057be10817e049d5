#pragma once

#include <cstdio>

#include <QString>

// What the command line's runners share: the terminal and this account's data folder.

void print(std::FILE* stream, const QString& text);
// Prints "Kestrova: message" and a line end on the standard error.
void printError(const QString& message);
[[noreturn]] void endWithError(const QString& message);

// This account's data folder, ending in a separator; empty when the system names none.
QString dataFolderPath();
