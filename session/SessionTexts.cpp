/*
 * Holds the messages of the pupils' commands as UTF-8 literals in a table with one row per
 * language and one column per SessionText entry, and looks them up by those two numbers.
 * storedLanguage reads the language of the pupil chosen last from that pupil's progress record, so
 * the messages can follow the language a pupil last used. The rows are read by the numeric value
 * of Language: the first row is Russian, the second British (pupils) and the third American
 * (students), and that order must match the enum's.
 */
#include "session/SessionTexts.h"

#include <array>

#include "persistence/ProgressFiles.h"
#include "pupils/Roster.h"

namespace {

using SessionTextRow = std::array<const char*, kSessionTextCount>;

// Each row must list its texts in the order of the SessionText enum, since the column is the
// entry's value; the row's size of kSessionTextCount makes a row with too many texts fail to
// compile, and the placeholders %1 and %2 must stay the same in every row.
constexpr std::array<SessionTextRow, 3> kSessionTexts = {{
    {
        "Давайте по одной команде для учеников.",
        "--rename-pupil требует старое имя и новое.",
        "Лишний аргумент «%1».",
        "Неизвестный язык «%1»: укажите ru, en-GB или en-US.",
        "Команда для учеников работает с одной папкой данных: укажите --data один раз.",
        "Папки данных %1 нет.",
        "Папка данных %1 недоступна: %2.",
        "%1 — не папка.",
        "Папку данных %1 нельзя прочитать: %2.",
        "В %1 нет файлов учеников и туда ничего нельзя записать: это не папка данных программы "
        "(%2).",
        "файл блокировки %1 не называет владельца; его займут, когда его не будут трогать %2 "
        "секунд",
        "Файл блокировки %1 принадлежит другому пользователю (%2) и остаётся как есть. Попросите "
        "его или администратора удалить этот файл.",
        "С папкой %1 уже работает другая команда для учеников (%2). Попробуйте ещё раз через "
        "минуту.",
        "Программа открыта с папкой %1 (%2). Сначала закройте её.",
        "Ученика «%1» нет. Ученики:",
        "Имя «%1» дать нельзя: %2",
        "Не удалось создать папку ученика: %1 (%2).",
        "Ученик «%1» добавлен.",
        "Не удалось сохранить новое имя: %1 (%2).",
        "Ученик «%1» теперь зовётся «%2».",
        "Ученик «%1» — единственный, и его не убирают.",
        "Ученик «%1» — первый, его файлы лежат прямо в %2; их не убирают.",
        "Не удалось убрать папку ученика в корзину: %1 (%2).",
        "Папка ученика «%1» убрана в корзину.",
    },
    {
        "Give one pupils' command at a time.",
        "--rename-pupil takes the old name and the new one.",
        "Unexpected argument '%1'.",
        "Unknown language '%1': give ru, en-GB or en-US.",
        "A pupils' command works on one data folder: give --data once.",
        "There is no data folder %1.",
        "The data folder %1 cannot be reached: %2.",
        "%1 is not a folder.",
        "The data folder %1 cannot be read: %2.",
        "%1 holds no pupils' files and nothing can be written there: it is no data folder of the "
        "program (%2).",
        "its lock file %1 names no holder; it is taken over once it has been left untouched for "
        "%2 seconds",
        "The lock file %1 belongs to another user (%2) and is left alone. Please ask them or the "
        "administrator to remove it.",
        "Another pupils' command is running on %1 (%2). Please try again in a moment.",
        "The program is open on %1 (%2). Please close it first.",
        "There is no pupil \"%1\". The pupils are:",
        "The name \"%1\" cannot be given: %2",
        "The pupil's folder could not be made: %1 (%2).",
        "Added the pupil \"%1\".",
        "The new name could not be kept: %1 (%2).",
        "The pupil \"%1\" is now called \"%2\".",
        "The pupil \"%1\" is the only one and is not removed.",
        "The pupil \"%1\" is the first one, whose files are at the top of %2; they are not "
        "removed.",
        "The pupil's folder could not be moved to the trash: %1 (%2).",
        "The folder of the pupil \"%1\" was moved to the trash.",
    },
    {
        "Give one students' command at a time.",
        "--rename-pupil takes the old name and the new one.",
        "Unexpected argument '%1'.",
        "Unknown language '%1': give ru, en-GB or en-US.",
        "A students' command works on one data folder: give --data once.",
        "There is no data folder %1.",
        "The data folder %1 cannot be reached: %2.",
        "%1 is not a folder.",
        "The data folder %1 cannot be read: %2.",
        "%1 holds no students' files and nothing can be written there: it is no data folder of "
        "the program (%2).",
        "its lock file %1 names no holder; it is taken over once it has been left untouched for "
        "%2 seconds",
        "The lock file %1 belongs to another user (%2) and is left alone. Please ask them or the "
        "administrator to remove it.",
        "Another students' command is running on %1 (%2). Please try again in a moment.",
        "The program is open on %1 (%2). Please close it first.",
        "There is no student \"%1\". The students are:",
        "The name \"%1\" cannot be given: %2",
        "The student's folder could not be made: %1 (%2).",
        "Added the student \"%1\".",
        "The new name could not be kept: %1 (%2).",
        "The student \"%1\" is now called \"%2\".",
        "The student \"%1\" is the only one and is not removed.",
        "The student \"%1\" is the first one, whose files are at the top of %2; they are not "
        "removed.",
        "The student's folder could not be moved to the trash: %1 (%2).",
        "The folder of the student \"%1\" was moved to the trash.",
    },
}};

}  // namespace

QString sessionText(Language language, SessionText entry) {
    // A Language past the third row, or an entry at or past kSessionTextCount, makes at throw
    // std::out_of_range rather than read outside the table.
    const auto row = static_cast<std::size_t>(language);
    // fromUtf8 is needed because the Russian row holds non-ASCII text.
    return QString::fromUtf8(kSessionTexts.at(row).at(static_cast<std::size_t>(entry)));
}

std::optional<Language> storedLanguage(const QString& dataFolder) {
    const pupils::Roster roster(dataFolder, QString());
    // The pupil chosen last among the roster's pupils gives the folder whose progress file is
    // read.
    const QString folder = roster.folderOf(roster.lastChosen(roster.pupils()));
    // When no record can be read, peekProgressRecord gives none, and so does this function.
    const auto stored = persistence::peekProgressRecord(persistence::progressFilePath(folder));
    if (!stored) {
        return std::nullopt;
    }
    // The stored code is mapped back to a Language: a record holding kLanguageCodeBritish gives
    // Language::British, and any code the program does not know gives none, so a caller falls back
    // to its own default, as refusalMessage does with Russian.
    switch (stored->LanguageCode) {
        case kLanguageCodeRussian:
            return Language::Russian;
        case kLanguageCodeBritish:
            return Language::British;
        case kLanguageCodeAmerican:
            return Language::American;
        default:
            return std::nullopt;
    }
}
