// The session's texts in the program's three languages.
#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "persistence/ProgressFiles.h"
#include "persistence/ProgressRecord.h"
#include "pupils/Roster.h"

#include "session/SessionTexts.h"

namespace {

// Collects each %0 to %9 occurrence, sorted, so that languages may order their placeholders
// differently but must use the same ones. For example, "%2 of %1" gives %1, %2.
QStringList placeholders(const QString& text) {
    QStringList found;
    for (const auto& match : QRegularExpression("%[0-9]").globalMatch(text)) {
        found << match.captured();
    }
    found.sort();
    return found;
}

// Every index from 0 up to kSessionTextCount is cast to a SessionText. The British text is the
// reference for placeholders.
TEST(SessionTexts, EveryTextHasEachLanguageWithTheSamePlaceholders) {
    for (int entry = 0; entry < kSessionTextCount; ++entry) {
        SCOPED_TRACE(entry);
        const QString british = sessionText(Language::British, SessionText(entry));
        EXPECT_FALSE(british.isEmpty());
        for (const Language language : {Language::Russian, Language::American}) {
            const QString text = sessionText(language, SessionText(entry));
            EXPECT_FALSE(text.isEmpty());
            EXPECT_EQ(placeholders(text), placeholders(british)) << text.toStdString();
        }
        // The Russian text must differ from the British one, which catches an entry left
        // untranslated; American may match British.
        EXPECT_NE(sessionText(Language::Russian, SessionText(entry)), british);
    }
}

}  // namespace

namespace {

// The pupils' commands speak the language of the pupil chosen last; a folder without one names
// none, and the caller chooses.
TEST(SessionTexts, TheStoredLanguageIsThatOfThePupilChosenLast) {
    QTemporaryDir dir;
    const QString folder = dir.path() + "/";
    // The file is removed first, so a missing code leaves no Save.dat at all.
    const auto save = [&](const QString& path, std::optional<std::uint8_t> code) {
        QFile::remove(path);
        if (!code) {
            return;
        }
        persistence::ProgressRecord record;
        record.LanguageCode = *code;
        const auto bytes = persistence::encode(record);
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(reinterpret_cast<const char*>(bytes.data()), qint64(bytes.size()));
    };
    const struct {
        std::optional<std::uint8_t> code;
        std::optional<Language> language;
    } cases[] = {
        {std::nullopt, std::nullopt}, {0, std::nullopt},         {1, Language::Russian},
        {2, Language::British},       {102, Language::American},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code.value_or(255));
        save(folder + "Save.dat", c.code);
        EXPECT_EQ(storedLanguage(folder), c.language);
    }
    // The root save says Russian, but once Boris is chosen last, his American save decides.
    save(folder + "Save.dat", 1);
    const pupils::Roster roster(folder);
    const auto boris = std::get<pupils::Pupil>(roster.add("Boris"));
    ASSERT_FALSE(roster.setLastChosen(boris));
    save(roster.folderOf(boris) + "Save.dat", 102);
    EXPECT_EQ(storedLanguage(folder), Language::American);
}

}  // namespace
