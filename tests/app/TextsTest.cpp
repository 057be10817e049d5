/*
 * Checks the interface texts in three ways. The raw rows of `UiText` are compared with a second
 * table typed out by hand. Each text served by a function is checked in every language for being
 * non-blank and for having the same placeholder numbers as its Russian text. Through the form
 * fixture, `TForm3::uiText` is checked to pick its text from `LanguageRow` and the
 * `AmericanEnglish` flag, and to throw `ui::RangeError` for an entry outside the table.
 */
#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include "app/Texts.h"
#include "tests/support/FormFixture.h"

namespace {

// One entry of the interface table, with its index and the UTF-8 text that row 1 (Russian) and row
// 2 (British English) must hold for it.
struct ExpectedText {
    int entry;
    const char* russian;
    const char* english;
};

// Typed out separately from the program's table, so that a slip in either shows here.
const ExpectedText kExpected[] = {
    {0, "Стоп", "Stop"},
    {1, "Умножение", "Multiplication"},
    {2, "Деление", "Division"},
    {3, "Старт", "Start"},
    {4, "Все", "All"},
    {5, "на ", "by "},
    {6, "работа над ошибками", "Error correction"},
    {7, "Статистика", "Statistics"},
    {8, "Проблемные числа", "Problem numbers"},
    {9, "за период ", "for the period "},
    {10, "Кол-во примеров", "number of exercises"},
    {11, "Типичиные ошибки", "typical errors"},
    {12, "Выход-", "Out of "},
    {13, "Игра", "Game"},
    {14, "Справка", "Help"},
    {15, "Время истекло", "Time has expired"},
    {16, "Новая игра", "New game"},
    {17, "Программа", "Programme"},
    {18, "Мои баллы", "My Points"},
    {19, "Результаты игры", "The results of the game"},
    {20, "Общий итог", " Total  score "},
    {21, "Уровень ", "Level "},
    {22, "По уровням:", "In levels:"},
    {23, "количество примеров", "number of exercises"},
    {24, "за время (мин.)", "during (min.)"},
    {25, "множитель", "multiplier"},
    {26, "множимое", "multiplicand"},
    {27, "делитель", "divider"},
    {28, "делимое", "dividend"},
    {29, "хор.", "good"},
    {30, "удов.", "fair"},
    {31, "плохо", "bad"},
    {32, "Текущих ошибок нет", "No current errors"},
    {33, "количество ошибок", "number of errors"},
    {34, "Обнулить", "Reset to zero"},
    {35, "Тренажёр по таблице умножения   + логическая игра",
     "     Multiplication tables simulator  + Logical game"},
    {36, "выход", "exit"},
    {37, "Подтвердить:", "Recommit:"},
    {38, "сложность", "complexity"},
    {39, "новичёк", "novice"},
    {40, "средний", "average"},
    {41, "профи", "profi"},
    {42, "числа ", "number "},
};

TEST(InterfaceTexts, EveryEntryOfBothRowsReadsExactlyAsWritten) {
    // This is an ASSERT so that a table of another length stops the test before the loop indexes
    // an entry the table may not have.
    ASSERT_EQ(std::size(kExpected), UiTextRow::size);
    for (const ExpectedText& e : kExpected) {
        SCOPED_TRACE(e.entry);
        // Both sides are decoded from UTF-8, so a failure prints readable Cyrillic and not raw
        // bytes; row 0 of `UiText` is not checked here.
        EXPECT_EQ(QString::fromUtf8(UiText[1][e.entry]), QString::fromUtf8(e.russian));
        EXPECT_EQ(QString::fromUtf8(UiText[2][e.entry]), QString::fromUtf8(e.english));
    }
}

// Every table's entries in the three languages, each read through the function that serves it.
struct TextTable {
    // Shown in the failure trace beside the entry number.
    const char* name;
    int entries;
    // Every lambda below captures nothing, so each converts to this plain function pointer.
    QString (*text)(Language, int);
};

// Each lambda casts the loop's int to the enum its function takes; for the look texts, entry 0 is
// the switch text and any other entry is the not-kept text.
const TextTable kTables[] = {
    {"file messages", kFileMessageCount,
     [](Language l, int e) { return fileMessage(l, static_cast<FileMessage>(e)); }},
    {"spoken words", kSpokenCount,
     [](Language l, int e) { return spokenText(l, static_cast<Spoken>(e)); }},
    {"pupil texts", kPupilTextCount,
     [](Language l, int e) { return pupilText(l, static_cast<PupilText>(e)); }},
    {"look texts", 2,
     [](Language l, int e) { return e == 0 ? lookSwitchText(l) : lookNotKeptText(l); }},
    {"statistics key", 5, statisticsKeyText},
};

constexpr Language kLanguages[] = {Language::Russian, Language::British, Language::American};

// The numbers of the placeholders a text holds, each once, in order.
QStringList placeholdersOf(const QString& text) {
    // Static, so the pattern is compiled once; each match captures the digits after a percent
    // sign.
    static const QRegularExpression placeholder(QStringLiteral("%(\\d+)"));
    QStringList numbers;
    for (const QRegularExpressionMatch& m : placeholder.globalMatch(text)) {
        numbers.append(m.captured(1));
    }
    // Sorting before removing duplicates makes order and repeats irrelevant: "%2 … %1 … %2" and
    // "%1 %2" both give ["1", "2"]; the sort compares strings, so "10" sorts before "2".
    numbers.sort();
    numbers.removeDuplicates();
    return numbers;
}

TEST(TextTables, EveryEntryHasAllThreeLanguagesWithTheSamePlaceholders) {
    for (const TextTable& table : kTables) {
        for (int entry = 0; entry < table.entries; ++entry) {
            SCOPED_TRACE(testing::Message() << table.name << ", entry " << entry);
            // The Russian text is the reference, so its own check in the loop below only proves it
            // is non-blank.
            const QStringList expected = placeholdersOf(table.text(Language::Russian, entry));
            for (Language language : kLanguages) {
                const QString text = table.text(language, entry);
                // A text made only of spaces counts as empty; the language's number is printed to
                // tell which one failed.
                EXPECT_FALSE(text.trimmed().isEmpty()) << static_cast<int>(language);
                EXPECT_EQ(placeholdersOf(text), expected) << text.toStdString();
            }
        }
    }
}

TEST(TextTables, AFileMessageByRowReadsEnglishAsBritishAndAnyOtherRowAsRussian) {
    for (int message = 0; message < kFileMessageCount; ++message) {
        SCOPED_TRACE(message);
        const auto m = static_cast<FileMessage>(message);
        // `fileMessage` also takes a raw row number: row 2 reads as British, and rows 0, 1 and 3
        // read as Russian.
        EXPECT_EQ(fileMessage(2, m), fileMessage(Language::British, m));
        for (int row : {0, 1, 3}) {
            EXPECT_EQ(fileMessage(row, m), fileMessage(Language::Russian, m));
        }
    }
}

class FormTexts : public FormFixture {};

TEST_F(FormTexts, AmericanEnglishDiffersFromBritishOnlyInThreeEntries) {
    TForm3& f = form();
    // Row 2 with the flag at 0 must give exactly the British column of `kExpected`; setting the
    // flag changes only the entries in the switch below.
    f.LanguageRow = 2;
    for (const ExpectedText& e : kExpected) {
        SCOPED_TRACE(e.entry);
        f.AmericanEnglish = 0;
        EXPECT_EQ(f.uiText(e.entry), QString::fromUtf8(e.english));
        f.AmericanEnglish = 1;
        const QString american = f.uiText(e.entry);
        switch (e.entry) {
            case 15:
                EXPECT_EQ(american, "Time expired");
                break;
            case 17:
                EXPECT_EQ(american, "Program");
                break;
            case 34:
                EXPECT_EQ(american, "Set to nil");
                break;
            default:
                EXPECT_EQ(american, QString::fromUtf8(e.english));
        }
    }
    // Back on the Russian row with the flag cleared, entry 34, one of the three changed entries,
    // reads Russian again.
    f.LanguageRow = 1;
    f.AmericanEnglish = 0;
    EXPECT_EQ(f.uiText(34), QString::fromUtf8("Обнулить"));
}

TEST_F(FormTexts, EveryInterfaceEntryIsWrittenInAllThreeLanguages) {
    TForm3& f = form();
    for (int entry = 0; entry < static_cast<int>(UiTextRow::size); ++entry) {
        SCOPED_TRACE(entry);
        for (Language language : kLanguages) {
            // The form keeps the row and the American flag as two fields, so each Language is
            // split into both before the entry is read.
            f.LanguageRow = static_cast<std::uint8_t>(languageRowOf(language));
            f.AmericanEnglish = isAmerican(language) ? 1 : 0;
            EXPECT_FALSE(f.uiText(entry).trimmed().isEmpty()) << static_cast<int>(language);
        }
    }
}

TEST_F(FormTexts, AnEntryOutsideTheTableIsAnError) {
    // 43 is one past the last entry, 42, and -1 is one below the first; both must throw and must
    // not read outside the table.
    EXPECT_THROW(form().uiText(43), ui::RangeError);
    EXPECT_THROW(form().uiText(-1), ui::RangeError);
}

}  // namespace
