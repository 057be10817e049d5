// The rules of pupils' names: what a typed name is kept as, which names are refused and why, and
// which names count as the same.
#include <gtest/gtest.h>

#include <initializer_list>

#include <QChar>
#include <QString>

#include "pupils/Names.h"

namespace {

using pupils::CharacterKind;
using pupils::NameProblem;
using pupils::Pupil;

// One character as text; a surrogate's half stays alone, as a broken string holds it.
QString text(char32_t c) {
    return c <= 0xFFFF ? QString(QChar(static_cast<char16_t>(c))) : QString::fromUcs4(&c, 1);
}

TEST(Names, TypedNamesAreKeptOrRefusedWithTheirReason) {
    const std::vector<Pupil> pupils = {{"", "Anna"}};
    const QString forty(40, QLatin1Char('x'));
    const QString emoji = QString::fromUtf8("Миша 🦊");
    const struct {
        QString typed;
        NameProblem problem;
        QString kept;
    } cases[] = {
        {"", NameProblem::Empty, ""},
        {"   \t ", NameProblem::Empty, ""},
        {forty + "y", NameProblem::TooLong, ""},
        {"  " + forty + "  ", NameProblem::None, forty},
        {"aNNA", NameProblem::Taken, ""},
        {"a\nb", NameProblem::Unprintable, ""},
        {"a\x07"
         "b",
         NameProblem::Unprintable, ""},
        {"a\u2028b", NameProblem::Unprintable, ""},
        {QString(QChar(0xD800)) + "x", NameProblem::Unprintable, ""},
        {"../x", NameProblem::None, "../x"},
        {"CON", NameProblem::None, "CON"},
        {"Petya/Vasya", NameProblem::None, "Petya/Vasya"},
        {".hidden", NameProblem::None, ".hidden"},
        {QString::fromUtf8("Ёжик Ўрик"), NameProblem::None, QString::fromUtf8("Ёжик Ўрик")},
        {emoji, NameProblem::None, emoji},
        // Forty characters that take two UTF-16 units each are forty, not eighty.
        {QString::fromUtf8("🦊").repeated(40), NameProblem::None,
         QString::fromUtf8("🦊").repeated(40)},
        {QString::fromUtf8("🦊").repeated(41), NameProblem::TooLong, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        const QString name = pupils::keptName(c.typed);
        EXPECT_EQ(pupils::nameProblem(name, pupils), c.problem);
        if (c.problem == NameProblem::None) {
            EXPECT_EQ(name, c.kept);
        }
    }
}

// Names that show alike are one name: the same letters composed or decomposed, with invisible
// characters between them, or in another case. A name of invisible characters alone is no name,
// and characters that change the direction of writing are dropped, so that a name shows its
// letters in the order typed.
TEST(Names, NamesThatShowAlikeAreOneName) {
    const QString composed = QString::fromUtf8("\u0439ulia");          // й as one character
    const QString decomposed = QString::fromUtf8("\u0438\u0306ulia");  // и and a breve
    const std::vector<Pupil> pupils = {{"", "Anna"},
                                       {"pupil-2", composed},
                                       {"pupil-3", "Anais"},
                                       {"pupil-4", QString::fromUtf8("Andr\u00E9")}};
    const struct {
        QString typed;
        NameProblem problem;
        QString kept;
    } cases[] = {
        {decomposed, NameProblem::Taken, ""},
        {"Ana\u200Dis", NameProblem::Taken, ""},
        {"\u00ADANA\u200BIS\uFEFF", NameProblem::Taken, ""},
        // The joiner between the letter and its mark is unseen: the two show as "é".
        {"Andre\u200D\u0301", NameProblem::Taken, ""},
        {"ANDRE\u0301", NameProblem::Taken, ""},
        {"\u200B", NameProblem::Empty, ""},
        {"\u200B\u200D \u2060\uFEFF", NameProblem::Empty, ""},
        {"\u202E", NameProblem::Empty, ""},
        {"abc\u202Edef", NameProblem::None, "abcdef"},
        {"\u2067abc\u2069 \u200Fdef\u061C", NameProblem::None, "abc def"},
        {QString::fromUtf8("Zoë"), NameProblem::None, QString::fromUtf8("Zoë")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        const QString name = pupils::keptName(c.typed);
        EXPECT_EQ(pupils::nameProblem(name, pupils), c.problem);
        if (c.problem == NameProblem::None) {
            EXPECT_EQ(name, c.kept);
        }
    }

    // Typed as it shows, a name is found however it was stored.
    const struct {
        std::vector<Pupil> among;
        QString typed;
        QString folder;
    } found[] = {
        {pupils, decomposed, "pupil-2"},
        {pupils, " \u202EANDR\u00C9\u200F ", "pupil-4"},
        {{{"", "Anna"}, {"pupil-3", "Ana\u200Dis"}}, "anais", "pupil-3"},
    };
    for (const auto& f : found) {
        SCOPED_TRACE(f.typed.toStdString());
        const auto pupil = pupils::findPupil(f.among, f.typed);
        ASSERT_TRUE(pupil.has_value());
        EXPECT_EQ(pupil->folder, f.folder);
    }
    EXPECT_FALSE(pupils::findPupil(pupils, "Ann").has_value());
}

// A pupil being renamed may keep their name in another case; another pupil's name stays taken.
TEST(Names, ThePupilRenamedDoesNotTakeTheirOwnName) {
    const std::vector<Pupil> pupils = {{"", "Anna"}, {"pupil-2", "Boris"}};
    EXPECT_EQ(pupils::nameProblem("ANNA", pupils, QString()), NameProblem::None);
    EXPECT_EQ(pupils::nameProblem("boris", pupils, QStringLiteral("pupil-2")), NameProblem::None);
    EXPECT_EQ(pupils::nameProblem("boris", pupils, QString()), NameProblem::Taken);
}

// Every character counts in a name by its kind alone, and the kind follows its Unicode category:
// the table holds characters of every category, from the basic plane and beyond.
TEST(Names, EveryCharacterCountsByItsCategory) {
    // What a kind of character does: alone as a name, typed between two letters (the problem and
    // the name kept), and whether the name with it is the same as without it.
    struct Outcome {
        CharacterKind kind;
        NameProblem alone;
        NameProblem between;
        bool dropped;  // from the typed name
        bool sameAsWithout;
    };
    const Outcome shown{CharacterKind::Shown, NameProblem::None, NameProblem::None, false, false};
    const Outcome space{CharacterKind::Space, NameProblem::Empty, NameProblem::None, false, false};
    const Outcome unseen{CharacterKind::Unseen, NameProblem::Empty, NameProblem::None, false, true};
    const Outcome turning{CharacterKind::Turning, NameProblem::Unprintable, NameProblem::None, true,
                          true};
    const Outcome refused{CharacterKind::Unprintable, NameProblem::Unprintable,
                          NameProblem::Unprintable, false, false};
    const struct {
        QChar::Category category;
        Outcome outcome;
        std::initializer_list<char32_t> characters;
    } rows[] = {
        {QChar::Letter_Uppercase, shown, {U'A', 0x0401, 0x1E9E, 0x1D400}},
        {QChar::Letter_Lowercase, shown, {U'z', 0x00DF, 0x0451, 0x1D41A}},
        {QChar::Letter_Titlecase, shown, {0x01C5, 0x1F88}},
        {QChar::Letter_Modifier, shown, {0x02B0, 0x02C6, 0x3005}},
        {QChar::Letter_Other, shown, {0x05D0, 0x0E01, 0x4E2D, 0x20000}},
        {QChar::Mark_NonSpacing, shown, {0x0301, 0x0306, 0x05B4, 0x1D167}},
        {QChar::Mark_SpacingCombining, shown, {0x0903, 0x0BBE, 0x1D165}},
        {QChar::Mark_Enclosing, shown, {0x0488, 0x20DD, 0x20E3}},
        {QChar::Number_DecimalDigit, shown, {U'0', U'7', 0x0663, 0xFF19, 0x1D7CE}},
        {QChar::Number_Letter, shown, {0x2160, 0x3007, 0x10140}},
        {QChar::Number_Other, shown, {0x00B2, 0x00BD, 0x2460, 0x1F100}},
        {QChar::Punctuation_Connector, shown, {U'_', 0x203F}},
        {QChar::Punctuation_Dash, shown, {U'-', 0x2014, 0x301C}},
        {QChar::Punctuation_Open, shown, {U'(', U'[', 0x300C}},
        {QChar::Punctuation_Close, shown, {U')', 0x300D}},
        {QChar::Punctuation_InitialQuote, shown, {0x00AB, 0x2018}},
        {QChar::Punctuation_FinalQuote, shown, {0x00BB, 0x2019}},
        {QChar::Punctuation_Other, shown, {U'!', U'.', U'/', U'\\', 0x00B7}},
        {QChar::Symbol_Math, shown, {U'+', U'<', 0x2211}},
        {QChar::Symbol_Currency, shown, {U'$', 0x20AC}},
        {QChar::Symbol_Modifier, shown, {U'^', U'`', 0x00B4, 0x1F3FB}},
        {QChar::Symbol_Other, shown, {0x00A9, 0x2603, 0xFFFD, 0x1F98A}},
        {QChar::Other_PrivateUse, shown, {0xE000, 0xF8FF, 0xF0000, 0x10FFFD}},
        {QChar::Other_NotAssigned, shown, {0x0378, 0xFDD0, 0xFFFE, 0xFFFF, 0x1FFFF, 0x10FFFF}},
        {QChar::Separator_Space,
         space,
         {U' ', 0x00A0, 0x1680, 0x2000, 0x2003, 0x200A, 0x202F, 0x205F, 0x3000}},
        {QChar::Other_Format,
         unseen,
         {0x00AD, 0x0600, 0x0605, 0x06DD, 0x070F, 0x180E, 0x200B, 0x200C, 0x200D, 0x2060, 0x2064,
          0xFEFF, 0xFFF9, 0xFFFB, 0x110BD, 0x1D173, 0xE0001, 0xE007F}},
        // The format characters that change the direction of writing: every one of them.
        {QChar::Other_Format,
         turning,
         {0x061C, 0x200E, 0x200F, 0x202A, 0x202B, 0x202C, 0x202D, 0x202E, 0x2066, 0x2067, 0x2068,
          0x2069}},
        {QChar::Other_Control,
         refused,
         {0x0000, 0x0001, 0x0007, U'\t', U'\n', U'\r', 0x001B, 0x001F, 0x007F, 0x0080, 0x0085,
          0x009F}},
        {QChar::Other_Surrogate, refused, {0xD800, 0xDBFF, 0xDC00, 0xDFFF}},
        {QChar::Separator_Line, refused, {0x2028}},
        {QChar::Separator_Paragraph, refused, {0x2029}},
    };
    for (const auto& row : rows) {
        for (const char32_t c : row.characters) {
            SCOPED_TRACE(QString::number(c, 16).toStdString());
            ASSERT_EQ(QChar::category(c), row.category);
            const Outcome& expected = row.outcome;
            EXPECT_EQ(pupils::kindOf(c), expected.kind);
            EXPECT_EQ(pupils::nameProblem(text(c), {}), expected.alone);
            const QString typed = "a" + text(c) + "b";
            const QString kept = pupils::keptName(typed);
            EXPECT_EQ(pupils::nameProblem(kept, {}), expected.between);
            EXPECT_EQ(kept, expected.dropped ? QStringLiteral("ab") : typed);
            EXPECT_EQ(pupils::sameName(typed, "ab"), expected.sameAsWithout);
        }
    }
}

TEST(Names, AnUnknownNameIsToldWithTheNamesThereAre) {
    EXPECT_EQ(pupils::unknownPupilMessage("Dora", {{"", "Anna"}, {"pupil-2", "Boris"}}),
              "There is no pupil \"Dora\". The pupils are:\nAnna\nBoris");
}

}  // namespace
