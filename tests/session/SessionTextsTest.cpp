// The session's texts in the program's three languages.
#include <gtest/gtest.h>

#include <QRegularExpression>

#include "session/SessionTexts.h"

namespace {

QStringList placeholders(const QString& text) {
    QStringList found;
    for (const auto& match : QRegularExpression("%[0-9]").globalMatch(text)) {
        found << match.captured();
    }
    found.sort();
    return found;
}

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
        EXPECT_NE(sessionText(Language::Russian, SessionText(entry)), british);
    }
}

}  // namespace
