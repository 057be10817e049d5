// Arbitrary bytes as an error file, read the way the program reads it.
#include <algorithm>

#include <QFileInfo>

#include "fuzz/FuzzSupport.h"
#include "persistence/ProgressFiles.h"

using namespace persistence;

// Starts the shared headless application once, before any input is tried.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    fuzz::startApplication(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Each input starts in an emptied data folder, so a file put aside by an earlier input cannot
    // be taken for this one's.
    const QString folder = fuzz::freshDataFolder();
    const QString path = errorFilePath(folder, kMultiplication);
    const QByteArray bytes = fuzz::bytesOf(data, size);
    fuzz::writeFile(path, bytes);

    // Whatever the bytes, reading must give content, damaged or not; any other result means the
    // reader refused a file it should take.
    const auto read = readErrorFile(path, fuzz::kMoment);
    const auto* content = std::get_if<ErrorFileContent>(&read);
    if (content == nullptr) {
        fuzz::fail(QStringLiteral("a readable error file was not read"));
    }

    // Every whole record up to the longest an error file can be is kept, in order, with all its
    // bytes.
    const qint64 kept = std::min<qint64>(bytes.size(), kLongestErrorFile);
    // Only whole records count: were a record 8 bytes, 20 bytes would give 2, and bytes past
    // kLongestErrorFile are dropped before dividing.
    if (content->records.size() != static_cast<std::size_t>(kept / Terror::kSize)) {
        fuzz::fail(QStringLiteral("%1 records from %2 bytes")
                       .arg(content->records.size())
                       .arg(bytes.size()));
    }
    // Encoding every record again and comparing with the file's first bytes shows that the records
    // kept their order and every byte.
    QByteArray written;
    for (const Terror& record : content->records) {
        const auto encoded = encode(record);
        written.append(reinterpret_cast<const char*>(encoded.data()), Terror::kSize);
    }
    if (written != bytes.left(written.size())) {
        fuzz::fail(QStringLiteral("the records do not write back to the bytes they came from"));
    }

    // Damaged means ending in a part of a record, or being longer than an error file may be.
    const bool damaged = bytes.size() % Terror::kSize != 0 || bytes.size() > kLongestErrorFile;
    if (content->damaged.has_value() != damaged) {
        fuzz::fail(QStringLiteral("a file of %1 bytes is judged wrongly").arg(bytes.size()));
    }
    // A damaged file must be moved aside under a name that is not empty, keep all its bytes, and
    // be gone from its own path.
    if (content->damaged &&
        (content->damaged->newName.isEmpty() ||
         fuzz::readFile(folder + content->damaged->newName) != bytes || QFileInfo::exists(path))) {
        fuzz::fail(QStringLiteral("a damaged error file was not kept aside whole"));
    }
    return 0;
}
