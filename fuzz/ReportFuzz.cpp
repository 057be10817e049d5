// The progress report over an arbitrary data folder: the first pupil's files, the roster, and
// further pupils with files of their own. Whatever the folder holds, the report is written or
// refused with a reason, leaves the folder as it was, and says no rate above 100 % and no number
// in e-notation.
//
// Every input is reported as CSV, which gathers every figure the other formats show. HTML and PDF
// cost some eighty and a hundred times as much under the sanitizers (pictures encoded as PNG,
// every page compressed through fresh buffers of several megabytes): one input in 32 is reported
// as HTML too and one in 128 as PDF, chosen by a hash of the whole input, so that the same input
// always takes the same way and any mutation may reach them, however the corpus grows. A long
// run sets its own shares (KESTROVA_FUZZ_HTML_EVERY, KESTROVA_FUZZ_PDF_EVERY); the count of
// reports in each format is printed at the end.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <unordered_set>

#include <QFileInfo>
#include <QRegularExpression>

#include "fuzz/FolderInput.h"
#include "fuzz/FuzzSupport.h"
#include "persistence/ProgressFiles.h"
#include "report/Report.h"

namespace {

std::uint32_t htmlEvery = 32;
std::uint32_t pdfEvery = 128;

// Reports written or refused, per format.
std::uint64_t csvReports = 0;
std::uint64_t htmlReports = 0;
std::uint64_t pdfReports = 0;
std::uint64_t repeatsSkipped = 0;
// Readings of the folder after a report that differed from it and not when it was read again.
std::uint64_t readingsNotRepeated = 0;

// The inputs already reported as HTML and as PDF. libFuzzer runs some inputs again byte for byte,
// and the ones chosen for HTML or PDF most of all: the corpus keeps them for the code only those
// formats reach. The report of an input is the same every time, so a second HTML or PDF of one
// shows nothing new; it cost as much as a hundred CSV reports each time.
std::unordered_set<std::size_t> reportedAsHtml;
std::unordered_set<std::size_t> reportedAsPdf;

// A share from the environment: one input in N, N from 1 up; else the default.
std::uint32_t shareFrom(const char* name, std::uint32_t fallback) {
    bool ok = false;
    const uint value = qEnvironmentVariable(name).toUInt(&ok);
    if (!qEnvironmentVariableIsSet(name)) {
        return fallback;
    }
    if (!ok || value == 0) {
        fuzz::fail(QStringLiteral("%1 is no whole number from 1 up").arg(QLatin1String(name)));
    }
    return value;
}

void printCounts() {
    std::fprintf(stderr,
                 "reports: csv %llu, html %llu, pdf %llu; repeats not reported again %llu; "
                 "readings of the folder not repeated %llu\n",
                 static_cast<unsigned long long>(csvReports),
                 static_cast<unsigned long long>(htmlReports),
                 static_cast<unsigned long long>(pdfReports),
                 static_cast<unsigned long long>(repeatsSkipped),
                 static_cast<unsigned long long>(readingsNotRepeated));
}

// FNV-1a over the input, its bits then mixed. The share is the hash's remainder by a power of two,
// its low bits, and those of FNV-1a take in only the low bits of each step (a multiplication
// carries upward only); with FNV-1a alone, one input in about 100 went to HTML in a long run
// instead of one in 1,024.
std::uint32_t hashOf(const std::uint8_t* data, std::size_t size) {
    std::uint32_t hash = 2166136261u;
    for (std::size_t i = 0; i < size; ++i) {
        hash = (hash ^ data[i]) * 16777619u;
    }
    hash ^= hash >> 16;
    hash *= 0x85ebca6bu;
    hash ^= hash >> 13;
    hash *= 0xc2b2ae35u;
    hash ^= hash >> 16;
    return hash;
}

// The folders a file's path under the data folder lies in, outermost first.
QStringList foldersAbove(const QString& relative) {
    QStringList folders;
    for (qsizetype slash = relative.indexOf(QLatin1Char('/')); slash >= 0;
         slash = relative.indexOf(QLatin1Char('/'), slash + 1)) {
        folders << relative.left(slash);
    }
    return folders;
}

void writeFolder(const QString& folder, const fuzz::FolderInput& input) {
    for (const fuzz::FolderInput::File& file : input.files) {
        const QString relative = fuzz::FolderInput::pathOf(file.pupil, file.kind);
        for (const QString& above : foldersAbove(relative)) {
            fuzz::makeFolder(folder + above);
        }
        fuzz::writeFile(folder + relative, file.bytes);
    }
}

// Every file and folder under the folder with its bytes, to see that the report changed none.
KESTROVA_FUZZ_UNCOVERED QMap<QString, QByteArray> contentsOf(const QString& folder) {
    QMap<QString, QByteArray> contents;
    for (const fuzz::TreeEntry& entry : fuzz::treeOf(folder)) {
        contents.insert(entry.path,
                        entry.folder ? QByteArray("<dir>") : fuzz::readFile(entry.path));
    }
    return contents;
}

// The folder as writeFolder leaves it, from the input alone.
QMap<QString, QByteArray> writtenBy(const QString& folder, const fuzz::FolderInput& input) {
    QMap<QString, QByteArray> contents;
    for (const fuzz::FolderInput::File& file : input.files) {
        const QString relative = fuzz::FolderInput::pathOf(file.pupil, file.kind);
        for (const QString& above : foldersAbove(relative)) {
            contents.insert(folder + above, QByteArray("<dir>"));
        }
        contents.insert(folder + relative, file.bytes);
    }
    return contents;
}

// What is gone, new or changed in `now` against `was`, a line each.
QString differences(const QMap<QString, QByteArray>& was, const QMap<QString, QByteArray>& now) {
    QStringList lines;
    for (auto it = was.begin(); it != was.end(); ++it) {
        if (!now.contains(it.key())) {
            lines << QStringLiteral("  gone: %1").arg(it.key());
        } else if (now.value(it.key()) != it.value()) {
            lines << QStringLiteral("  changed: %1 (%2 bytes, were %3)")
                         .arg(it.key())
                         .arg(now.value(it.key()).size())
                         .arg(it.value().size());
        }
    }
    for (auto it = now.begin(); it != now.end(); ++it) {
        if (!was.contains(it.key())) {
            lines << QStringLiteral("  new: %1 (%2 bytes)").arg(it.key()).arg(it.value().size());
        }
    }
    return lines.join(QLatin1Char('\n'));
}

// The CSV's figures: whole numbers, rates from 0 to 100. Read byte by byte, without a string made
// per field: the report's own lines cost less. The separators and quotes are ASCII, which no byte
// of a longer UTF-8 character is.
KESTROVA_FUZZ_UNCOVERED void checkCsv(const QByteArray& bytes) {
    if (!bytes.startsWith("\xEF\xBB\xBF")) {
        fuzz::fail(QStringLiteral("the CSV has no byte-order mark"));
    }
    // pupil, operation, number, factor, answers, errors, error rate %, rate mark, latest mark,
    // folder, unreadable
    constexpr int kFields = 11;
    constexpr int kAnswers = 4;
    constexpr int kRate = 6;
    constexpr int kLatestMark = 8;
    const char* at = bytes.constData();
    const char* const end = at + bytes.size();
    const char* firstLineEnd = static_cast<const char*>(std::memchr(at, '\n', bytes.size()));
    at = firstLineEnd == nullptr ? end : firstLineEnd + 1;
    while (at < end) {
        const char* lineEnd = static_cast<const char*>(std::memchr(at, '\n', end - at));
        if (lineEnd == nullptr) {
            lineEnd = end;
        }
        const char* const line = at;
        at = lineEnd + 1;
        if (line == lineEnd) {
            continue;
        }
        int field = 0;
        bool quoted = false;
        long long rate = 0;
        bool whole = true;
        for (const char* c = line; c < lineEnd; ++c) {
            if (quoted && *c == '"' && c + 1 < lineEnd && c[1] == '"') {
                ++c;  // a doubled quote: one quote character of the field
            } else if (*c == '"') {
                quoted = !quoted;
                continue;
            } else if (*c == ',' && !quoted) {
                ++field;
                continue;
            }
            if (field >= kAnswers && field <= kLatestMark) {
                if (*c < '0' || *c > '9') {
                    whole = false;
                } else if (field == kRate && rate <= 100) {
                    rate = rate * 10 + (*c - '0');
                }
            }
        }
        if (field + 1 != kFields || !whole || rate > 100) {
            const QString text = QString::fromUtf8(line, lineEnd - line);
            if (field + 1 != kFields) {
                fuzz::fail(QStringLiteral("a CSV line of %1 fields: %2").arg(field + 1).arg(text));
            }
            if (!whole) {
                fuzz::fail(QStringLiteral("a CSV figure is not a whole number: %1").arg(text));
            }
            fuzz::fail(QStringLiteral("a rate above 100 %: %1").arg(text));
        }
    }
}

// The HTML's percentages are at most 100, and no number is in e-notation.
KESTROVA_FUZZ_UNCOVERED void checkHtml(const QByteArray& bytes) {
    const QString html = QString::fromUtf8(bytes);
    static const QRegularExpression percent(QStringLiteral("(\\d[\\d\\x{00A0}\\x{202F} ,]*)\\s?%"));
    for (auto it = percent.globalMatch(html); it.hasNext();) {
        QString digits = it.next().captured(1);
        digits.remove(QRegularExpression(QStringLiteral("[^0-9]")));
        if (digits.size() > 3 || digits.toInt() > 100) {
            fuzz::fail(QStringLiteral("a rate above 100 %: %1").arg(digits));
        }
    }
    static const QRegularExpression exponent(QStringLiteral(">[^<]*\\d[eE][+-]\\d+[^<]*<"));
    if (const auto match = exponent.match(html); match.hasMatch()) {
        fuzz::fail(QStringLiteral("a number in e-notation: %1").arg(match.captured(0)));
    }
}

// One report in one format over the folder: written whole and as the format says, or refused
// with a reason and no file left.
void writeAndCheck(const QString& folder, const QString& suffix) {
    // Beside the data folder, never inside it.
    const QString target =
        QFileInfo(folder + QStringLiteral("../report.")).absoluteFilePath() + suffix;
    QFile::remove(target);
    report::Request request;
    request.target = target;
    request.dataFolders = {folder};
    request.firstPupilName = QStringLiteral("Anna");
    request.moment = fuzz::kMoment;
    const report::Outcome outcome = report::writeReport(request);

    if (outcome.status != 0) {
        if (outcome.error.isEmpty()) {
            fuzz::fail(QStringLiteral("a report refused without a reason"));
        }
        if (QFileInfo::exists(target)) {
            fuzz::fail(QStringLiteral("a refused report left a file"));
        }
        return;
    }
    const QByteArray written = fuzz::readFile(target);
    if (written.isEmpty()) {
        fuzz::fail(QStringLiteral("an empty report"));
    }
    if (suffix == QLatin1String("csv")) {
        checkCsv(written);
    } else if (suffix == QLatin1String("html")) {
        checkHtml(written);
    } else if (!written.startsWith("%PDF-")) {
        fuzz::fail(QStringLiteral("the PDF does not begin as one"));
    }
    QFile::remove(target);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    fuzz::startApplication(argc, argv);
    htmlEvery = shareFrom("KESTROVA_FUZZ_HTML_EVERY", htmlEvery);
    pdfEvery = shareFrom("KESTROVA_FUZZ_PDF_EVERY", pdfEvery);
    std::atexit(printCounts);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const fuzz::FolderInput input = fuzz::FolderInput::parse(fuzz::bytesOf(data, size));
    const QString folder = fuzz::freshDataFolder();
    writeFolder(folder, input);
    const QMap<QString, QByteArray> before = contentsOf(folder);

    const std::uint32_t hash = hashOf(data, size);
    writeAndCheck(folder, QStringLiteral("csv"));
    ++csvReports;
    const bool html = hash % htmlEvery == 0;
    // One in pdfEvery, mostly other inputs than the HTML's.
    const bool pdf = hash % pdfEvery == 1 % pdfEvery;
    if (html || pdf) {
        const std::size_t whole =
            std::hash<std::string_view>{}({reinterpret_cast<const char*>(data), size});
        const auto reportOnce = [&](std::unordered_set<std::size_t>& reported,
                                    const QString& suffix, std::uint64_t& count) {
            if (!reported.insert(whole).second) {
                ++repeatsSkipped;
                return;
            }
            writeAndCheck(folder, suffix);
            ++count;
        };
        if (html) {
            reportOnce(reportedAsHtml, QStringLiteral("html"), htmlReports);
        }
        if (pdf) {
            reportOnce(reportedAsPdf, QStringLiteral("pdf"), pdfReports);
        }
    }
    if (const QMap<QString, QByteArray> after = contentsOf(folder); after != before) {
        // The report is done: the folder read again is what it left. When that is the folder as
        // written, one of the two readings was wrong, not the report.
        const QMap<QString, QByteArray> again = contentsOf(folder);
        std::fprintf(stderr, "the data folder after the report, against before it:\n%s\n",
                     qPrintable(differences(before, after)));
        const QMap<QString, QByteArray> written = writtenBy(folder, input);
        if (again != written) {
            fuzz::fail(QStringLiteral("the report changed the data folder:\n") +
                       differences(written, again));
        }
        std::fprintf(stderr, "read again, the folder is as written: a reading not repeated\n");
        ++readingsNotRepeated;
    }
    return 0;
}
