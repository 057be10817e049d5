/*
 * Terminal helpers the command-line runners share: printing as UTF-8, errors that carry the
 * application's name, ending with status 1, and the path of this account's data folder.
 */
#include "cli/Output.h"

#include <cstdlib>

#include <QCoreApplication>
#include <QStandardPaths>

void print(std::FILE* stream, const QString& text) {
    std::fputs(text.toUtf8().constData(), stream);
}

void printError(const QString& message) {
    print(stderr, QCoreApplication::applicationName() + QStringLiteral(": ") + message + '\n');
}

void endWithError(const QString& message) {
    printError(message);
    // std::exit runs no destructors of the locals still on the stack.
    std::exit(1);
}

QString dataFolderPath() {
    const QString dataHome = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    return dataHome.isEmpty() ? QString() : dataHome + QStringLiteral("/Kestrova/");
}
