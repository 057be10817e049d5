// How Qt's values print where a check fails (tests/support/QtPrinters.h, which every test sees):
// as their text, with what the eye cannot tell apart escaped.
#include <string>

#include <gtest/gtest.h>

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace {

TEST(FailedCheckPrinting, QtStringsPrintAsTheirText) {
    struct Case {
        QString text;
        std::string printed;
    };
    const Case cases[] = {
        {QString(), R"("")"},
        {QStringLiteral("7 × 8 = 56 🙂"), R"("7 × 8 = 56 🙂")"},
        {QStringLiteral("line\nnext\t\"quoted\" \\"), R"("line\nnext\t\"quoted\" \\")"},
        // A no-break space and a control character look like a space, or nothing.
        {QStringLiteral("12\u00A0345\u0007"), R"("12\u{A0}345\u{7}")"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(::testing::PrintToString(c.text), c.printed);
    }
}

TEST(FailedCheckPrinting, ListsOfStringsAndBytes) {
    EXPECT_EQ(::testing::PrintToString(QStringList{QStringLiteral("Anna"), QStringLiteral("Ben")}),
              R"({ "Anna", "Ben" })");
    EXPECT_EQ(::testing::PrintToString(QByteArray("ab\0c", 4)), R"("ab\0c")");
}

}  // namespace
