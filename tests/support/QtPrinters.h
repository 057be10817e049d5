#pragma once

// How Qt's strings print where a check fails: as text, not as GoogleTest's dump of their bytes.
// Every test compiles with this header first (tests/CMakeLists.txt), so that a check prints a
// value alike in every file. GoogleTest finds PrintTo in the namespace of the type it prints.

#include <ostream>
#include <string>

#include <gtest/gtest-printers.h>

#include <QByteArray>
#include <QChar>
#include <QList>
#include <QString>

QT_BEGIN_NAMESPACE

// In quotes, with what cannot be told apart by eye escaped: control characters, and spaces other
// than the plain one (a no-break space looks like a space).
inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"';
    for (const char32_t point : text.toUcs4()) {
        if (point == U'"' || point == U'\\') {
            *out << '\\' << static_cast<char>(point);
        } else if (point == U'\n') {
            *out << "\\n";
        } else if (point == U'\t') {
            *out << "\\t";
        } else if (point != U' ' && (!QChar::isPrint(point) || QChar::isSpace(point))) {
            *out << "\\u{" << QString::number(point, 16).toUpper().toStdString() << '}';
        } else {
            *out << QString::fromUcs4(&point, 1).toStdString();
        }
    }
    *out << '"';
}

// Bytes may be no text: printed as GoogleTest prints a std::string.
inline void PrintTo(const QByteArray& bytes, std::ostream* out) {
    *out << ::testing::PrintToString(
        std::string(bytes.constData(), static_cast<std::size_t>(bytes.size())));
}

QT_END_NAMESPACE
