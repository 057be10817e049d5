/*
 * Holds the program's text tables for each language and the small functions that pick one string
 * from them. The interface labels sit in a ui::CheckedArray whose rows 1 and 2 are picked by
 * LanguageRow, with a three-entry American override on top of row 2. The file messages, spoken
 * texts, pupil-group texts and looks are std::array rows ordered Russian, British, American,
 * indexed by the Language value. languageOf turns the stored row and American flag into that
 * Language. Lookups through std::array::at throw std::out_of_range on an index past the table, and
 * every table's const char* is read as UTF-8.
 */
#include "app/Texts.h"

#include <array>
#include <initializer_list>

#include <QString>

#include "app/Form.h"
#include "pupils/Roster.h"

namespace {

// Copies the listed pointers, in order, into a fresh Array. It relies on Array::size being a
// static value, so it is used with ui::CheckedArray types, whose size is named that way. A list of
// the wrong length reaches ui::throwRangeError, given the count and the expected size twice,
// before anything is copied.
template <typename Array>
Array fromList(std::initializer_list<const char*> texts) {
    Array array;
    if (texts.size() != Array::size) {
        ui::throwRangeError(static_cast<long long>(texts.size()), Array::size, Array::size);
    }
    // The length check above means this walk writes exactly Array::size slots, from begin onward.
    auto out = array.begin();
    for (const char* text : texts) {
        *out++ = text;
    }
    return array;
}

// Builds the interface labels as two rows: row 1 is the one languageOf maps to Russian, and row 2
// serves both British and American. Each row has 43 entries, numbered 0 to 42 in the trailing
// comments. Each must match UiTextRow's size, or fromList throws while UiText is being
// initialized.
ui::CheckedArray<UiTextRow, 1, 2> makeUiText() {
    ui::CheckedArray<UiTextRow, 1, 2> table;
    // The trailing numbers are the entry indices that uiText receives. A new label goes at the
    // same position in both rows, together with a change to UiTextRow's size.
    table[1] = fromList<UiTextRow>({
        "Стоп",                                               // 0
        "Умножение",                                          // 1
        "Деление",                                            // 2
        "Старт",                                              // 3
        "Все",                                                // 4
        "на ",                                                // 5
        "работа над ошибками",                                // 6
        "Статистика",                                         // 7
        "Проблемные числа",                                   // 8
        "за период ",                                         // 9
        "Кол-во примеров",                                    // 10
        "Типичиные ошибки",                                   // 11
        "Выход-",                                             // 12
        "Игра",                                               // 13
        "Справка",                                            // 14
        "Время истекло",                                      // 15
        "Новая игра",                                         // 16
        "Программа",                                          // 17
        "Мои баллы",                                          // 18
        "Результаты игры",                                    // 19
        "Общий итог",                                         // 20
        "Уровень ",                                           // 21
        "По уровням:",                                        // 22
        "количество примеров",                                // 23
        "за время (мин.)",                                    // 24
        "множитель",                                          // 25
        "множимое",                                           // 26
        "делитель",                                           // 27
        "делимое",                                            // 28
        "хор.",                                               // 29
        "удов.",                                              // 30
        "плохо",                                              // 31
        "Текущих ошибок нет",                                 // 32
        "количество ошибок",                                  // 33
        "Обнулить",                                           // 34
        "Тренажёр по таблице умножения   + логическая игра",  // 35
        "выход",                                              // 36
        "Подтвердить:",                                       // 37
        "сложность",                                          // 38
        "новичёк",                                            // 39
        "средний",                                            // 40
        "профи",                                              // 41
        "числа ",                                             // 42
    });
    // Row 2 is the English text for both British and American. uiText swaps in AmericanText only
    // for entries 15, 17 and 34 of this row.
    table[2] = fromList<UiTextRow>({
        "Stop",                                                  // 0
        "Multiplication",                                        // 1
        "Division",                                              // 2
        "Start",                                                 // 3
        "All",                                                   // 4
        "by ",                                                   // 5
        "Error correction",                                      // 6
        "Statistics",                                            // 7
        "Problem numbers",                                       // 8
        "for the period ",                                       // 9
        "number of exercises",                                   // 10
        "typical errors",                                        // 11
        "Out of ",                                               // 12
        "Game",                                                  // 13
        "Help",                                                  // 14
        "Time has expired",                                      // 15
        "New game",                                              // 16
        "Programme",                                             // 17
        "My Points",                                             // 18
        "The results of the game",                               // 19
        " Total  score ",                                        // 20
        "Level ",                                                // 21
        "In levels:",                                            // 22
        "number of exercises",                                   // 23
        "during (min.)",                                         // 24
        "multiplier",                                            // 25
        "multiplicand",                                          // 26
        "divider",                                               // 27
        "dividend",                                              // 28
        "good",                                                  // 29
        "fair",                                                  // 30
        "bad",                                                   // 31
        "No current errors",                                     // 32
        "number of errors",                                      // 33
        "Reset to zero",                                         // 34
        "     Multiplication tables simulator  + Logical game",  // 35
        "exit",                                                  // 36
        "Recommit:",                                             // 37
        "complexity",                                            // 38
        "novice",                                                // 39
        "average",                                               // 40
        "profi",                                                 // 41
        "number ",                                               // 42
    });
    // Returned by value. UiText below then holds its own copy for the life of the program.
    return table;
}

}  // namespace

// Built during static initialization. A row of the wrong length therefore throws before any code
// of the program runs.
const ui::CheckedArray<UiTextRow, 1, 2> UiText = makeUiText();

// Three American replacements, at indices 0, 1 and 2, used by uiText for interface entries 15, 17
// and 34 in that order. For example, entry 17's "Programme" becomes "Program". The list must hold
// exactly three texts, or fromList throws at start-up.
const ui::CheckedArray<const char*, 0, 2> AmericanText =
    fromList<ui::CheckedArray<const char*, 0, 2>>({"Time expired", "Program", "Set to nil"});

namespace {

using FileMessageRow = std::array<const char*, kFileMessageCount>;

// Russian, British, American, in the order of `Language`.
constexpr std::array<FileMessageRow, 3> kFileMessages = {{
    {
        "Не удалось найти папку для данных программы.",
        "Не удалось создать папку для данных программы: %1",
        "Программа уже открыта. Перейдите в её окно: вторая копия закрывается, чтобы не "
        "испортить сохранённые результаты.",
        "Файл блокировки %1 принадлежит другому пользователю (%2), поэтому программа не может "
        "проверить, не открыты ли эти данные. Попросите его или администратора удалить этот файл.",
        "Не удалось сохранить результаты в файл %1 (%2). Они остаются в программе и будут "
        "сохранены при следующей записи; проверьте, что эта папка существует и доступна для "
        "записи.",
        "Не удалось сохранить результаты в файл %1 (%2). Изменения после последнего сохранения "
        "потеряны.",
        "Не удалось прочитать файл %1 (%2).",
        "он сохранён под именем %1",
        "переименовать его не удалось, он оставлен как есть",
        "Файл %1 повреждён (%2 байт, слишком мало для настроек и статистики): %3. Программа "
        "продолжает работу без него.",
        "Файл %1 повреждён (%2 байт, длиннее, чем может быть файл ошибок): %3. Его первые записи "
        "(%4) загружены и будут сохранены снова.",
        "Файл %1 повреждён (%2 байт, неполная запись в конце): %3. Его целые записи (%4) "
        "загружены и будут сохранены снова.",
    },
    {
        "The folder for the program's data could not be found.",
        "The folder for the program's data could not be created: %1",
        "The program is already open. Please switch to its window: this second copy closes so "
        "that the saved progress is not spoilt.",
        "The lock file %1 belongs to another user (%2), so the program cannot tell whether these "
        "data are in use. Please ask them or the administrator to remove it.",
        "The progress could not be saved to %1 (%2). It is kept in the program and will be saved "
        "at the next save; please check that this folder exists and can be written to.",
        "The progress could not be saved to %1 (%2). The changes since the last save are lost.",
        "The file %1 could not be read (%2).",
        "it was kept aside as %1",
        "it could not be renamed and was left as it is",
        "The file %1 is damaged (%2 bytes, too short for the settings and statistics): %3. The "
        "program goes on without it.",
        "The file %1 is damaged (%2 bytes, longer than an error file can be): %3. Its first %4 "
        "records were kept and will be saved again.",
        "The file %1 is damaged (%2 bytes, an incomplete record at its end): %3. Its %4 complete "
        "records were kept and will be saved again.",
    },
    {
        "The folder for the program's data could not be found.",
        "The folder for the program's data could not be created: %1",
        "The program is already open. Please switch to its window: this second copy closes so "
        "that the saved progress is not spoiled.",
        "The lock file %1 belongs to another user (%2), so the program cannot tell whether these "
        "data are in use. Please ask them or the administrator to remove it.",
        "The progress could not be saved to %1 (%2). It is kept in the program and will be saved "
        "at the next save; please check that this folder exists and can be written to.",
        "The progress could not be saved to %1 (%2). The changes since the last save are lost.",
        "The file %1 could not be read (%2).",
        "it was kept aside as %1",
        "it could not be renamed and was left as it is",
        "The file %1 is damaged (%2 bytes, too short for the settings and statistics): %3. The "
        "program goes on without it.",
        "The file %1 is damaged (%2 bytes, longer than an error file can be): %3. Its first %4 "
        "records were kept and will be saved again.",
        "The file %1 is damaged (%2 bytes, an incomplete record at its end): %3. Its %4 complete "
        "records were kept and will be saved again.",
    },
}};

using SpokenRow = std::array<const char*, kSpokenCount>;

// Russian, British, American, in the order of `Language`.
constexpr std::array<SpokenRow, 3> kSpokenTexts = {{
    {
        "верно",
        "неверно",
        "оценка",
        "выбрано",
        "найдено",
        "найдено программой",
        "неверно, ? - этот пример ещё раз",
        "осталось минут: %1",
        "осталось секунд: %1",
        "решено примеров",
        "прошло времени",
        "выбор снят",
        "тройка %1, баллов: %2",
        "%1: найдено троек - %2",
        "%1: неверно %2 из %3",
        "%1: ответов ещё не было",
        "Пример, три ряда поля: %1",
        "найденные тройки выделены белым: %1",
        "осталось минут: %1, секунд: %2",
    },
    {
        "right",
        "wrong",
        "mark",
        "chosen",
        "found",
        "found by the program",
        "wrong, ? - this exercise again",
        "time left, minutes: %1",
        "time left, seconds: %1",
        "exercises answered",
        "time used",
        "chosen no more",
        "triple %1, points: %2",
        "%1: triples found - %2",
        "%1: %2 of %3 wrong",
        "%1: not answered yet",
        "The example, three rows of the board: %1",
        "the triples found are white: %1",
        "time left, minutes: %1, seconds: %2",
    },
    {
        "right",
        "wrong",
        "grade",
        "chosen",
        "found",
        "found by the program",
        "wrong, ? - this exercise again",
        "time left, minutes: %1",
        "time left, seconds: %1",
        "exercises answered",
        "time used",
        "chosen no more",
        "triple %1, points: %2",
        "%1: triples found - %2",
        "%1: %2 of %3 wrong",
        "%1: not answered yet",
        "The example, three rows of the board: %1",
        "the triples found are white: %1",
        "time left, minutes: %1, seconds: %2",
    },
}};

}  // namespace

// The language's enum value is the row index and the message value the column, both checked by
// at(). A message past kFileMessageCount, or a language outside 0 to 2, throws std::out_of_range
// rather than reading outside the table.
QString fileMessage(Language language, FileMessage message) {
    return QString::fromUtf8(kFileMessages.at(static_cast<std::size_t>(language)).at(message));
}

// Passes 0 as the American flag, so this overload only ever gives Russian or British text. For
// example, row 2 yields the British message, and the American row is reached only through the
// Language overload.
QString fileMessage(int languageRow, FileMessage message) {
    return fileMessage(languageOf(languageRow, 0), message);
}

// Same scheme as fileMessage: the language picks one of the three rows and the Spoken value its
// entry, with at() throwing on either index being out of range.
QString spokenText(Language language, Spoken word) {
    return QString::fromUtf8(
        kSpokenTexts.at(static_cast<std::size_t>(language)).at(static_cast<std::size_t>(word)));
}

// The three replaced entries are taken whenever AmericanEnglish is 1. Every other entry, and every
// entry when the flag is anything else, comes from the UiText row named by LanguageRow.
QString TForm3::uiText(int entry) const {
    if (AmericanEnglish == 1) {
        switch (entry) {
            // Entry 15 maps to AmericanText[0], 17 to [1] and 34 to [2]; the order here must
            // follow the list built into AmericanText.
            case 15:
                return QString::fromUtf8(AmericanText[0]);
            case 17:
                return QString::fromUtf8(AmericanText[1]);
            case 34:
                return QString::fromUtf8(AmericanText[2]);
            default:
                break;
        }
    }
    // LanguageRow has to be 1 or 2 and entry 0 to 42, the bounds UiText was built with.
    return QString::fromUtf8(UiText[LanguageRow][entry]);
}

// Only the two named codes give English. Any other code, including an unknown one, falls back to
// Russian.
Language languageOfCode(int languageCode) {
    if (languageCode == kLanguageCodeBritish) {
        return Language::British;
    }
    if (languageCode == kLanguageCodeAmerican) {
        return Language::American;
    }
    return Language::Russian;
}

// Row 2 is the only English row, and the flag only splits it in two: (2, 1) is American, (2, 0)
// British, and (1, 1) still Russian.
Language languageOf(int languageRow, int americanEnglish) {
    if (languageRow != 2) {
        return Language::Russian;
    }
    return americanEnglish == 1 ? Language::American : Language::British;
}

// Maps back to a UiText row. British and American both give 2, so the American choice is not
// carried by the row and has to be kept in the separate flag.
int languageRowOf(Language language) {
    return language == Language::Russian ? 1 : 2;
}

// --- the pupil group, its dialogs and messages ---

namespace {

using PupilTextRow = std::array<const char*, kPupilTextCount>;

// Pupil-group texts in the same row order as the other tables, each entry indexed by a PupilText
// constant used in PupilChoice.cpp. Entries must stay in the same order in every row, because one
// constant picks the same position in all three. The %1 to %3 markers are filled by QString::arg
// at the call sites. An extra entry beyond kPupilTextCount fails to compile.
constexpr std::array<PupilTextRow, 3> kPupilTexts = {{
    {
        "Ученик",
        "Новый ученик…",
        "Новый ученик",
        "Имя ученика (не больше 40 знаков):",
        "Добавить",
        "Отмена",
        "Введите имя ученика.",
        "Имя длиннее 40 знаков.",
        "В имени есть знак, который нельзя использовать (например, перевод строки).",
        "Ученик с таким именем уже есть.",
        "Не удалось создать папку ученика %1 (%2).",
        "Не удалось запомнить выбор ученика в файле %1 (%2).",
        "Не удалось прочитать файл ученика %1 (%2). Ученик не выбран.",
        "Переименовать «%1»…",
        "Убрать «%1»…",
        "Переименование ученика",
        "Новое имя ученика «%1» (не больше 40 знаков):",
        "Переименовать",
        "Удаление ученика",
        "Убрать ученика «%1» в корзину? Его ответы и оценки уйдут вместе с ним, и их можно будет "
        "вернуть из корзины.",
        "В корзину",
        "Не удалось сохранить имя в файле %1 (%2). Имя осталось прежним.",
        "Не удалось убрать папку ученика %1 в корзину (%2). Ученик остался.",
        "Не удалось прочитать файл ученика, выбранного в прошлый раз: %1 (%2). Программа "
        "открыта для ученика %3.",
        "папки нет",
    },
    {
        "Pupil",
        "New pupil…",
        "New pupil",
        "The pupil's name (up to 40 characters):",
        "Add",
        "Cancel",
        "Please type the pupil's name.",
        "The name is longer than 40 characters.",
        "The name holds a character that cannot be used (such as a line break).",
        "There is already a pupil with this name.",
        "The pupil's folder %1 could not be created (%2).",
        "The choice of pupil could not be kept in %1 (%2).",
        "The pupil's file %1 could not be read (%2). The pupil was not chosen.",
        "Rename “%1”…",
        "Remove “%1”…",
        "Rename pupil",
        "The new name of “%1” (up to 40 characters):",
        "Rename",
        "Remove pupil",
        "Move the pupil “%1” to the wastebasket? Their answers and marks go with them and can be "
        "put back from the wastebasket.",
        "Move to wastebasket",
        "The name could not be kept in %1 (%2). The name is as it was.",
        "The pupil's folder %1 could not be moved to the wastebasket (%2). The pupil stays.",
        "The file %1 of the pupil chosen last time could not be read (%2). The program is open "
        "for the pupil %3.",
        "the folder is missing",
    },
    {
        "Student",
        "New student…",
        "New student",
        "The student's name (up to 40 characters):",
        "Add",
        "Cancel",
        "Please type the student's name.",
        "The name is longer than 40 characters.",
        "The name holds a character that cannot be used (such as a line break).",
        "There is already a student with this name.",
        "The student's folder %1 could not be created (%2).",
        "The choice of student could not be kept in %1 (%2).",
        "The student's file %1 could not be read (%2). The student was not chosen.",
        "Rename “%1”…",
        "Remove “%1”…",
        "Rename student",
        "The new name of “%1” (up to 40 characters):",
        "Rename",
        "Remove student",
        "Move the student “%1” to the trash? Their answers and grades go with them and can be "
        "put back from the trash.",
        "Move to trash",
        "The name could not be kept in %1 (%2). The name is as it was.",
        "The student's folder %1 could not be moved to the trash (%2). The student stays.",
        "The file %1 of the student chosen last time could not be read (%2). The program is "
        "open for the student %3.",
        "the folder is missing",
    },
}};

}  // namespace

// Takes the raw stored row and flag and applies languageOf's mapping unchanged. Row 2 with the
// flag at 1 therefore gives the American texts, which use the words "student" and "trash".
PupilLanguage pupilLanguage(std::uint8_t languageRow, std::uint8_t americanEnglish) {
    return languageOf(languageRow, americanEnglish);
}

// The entry is used directly as the column, and at() throws for a language outside 0 to 2 or an
// entry past kPupilTextCount.
QString pupilText(PupilLanguage language, PupilText entry) {
    return QString::fromUtf8(kPupilTexts.at(static_cast<std::size_t>(language)).at(entry));
}

// Gives an empty string for None, which the callers in PupilChoice.cpp read as "no refusal". Any
// other problem gets a non-empty text, so that their isEmpty() test throws it as a ProgramError.
QString nameProblemText(PupilLanguage language, pupils::NameProblem problem) {
    switch (problem) {
        case pupils::NameProblem::None:
            return {};
        case pupils::NameProblem::Empty:
            return pupilText(language, kPupilNameEmpty);
        case pupils::NameProblem::TooLong:
            return pupilText(language, kPupilNameTooLong);
        case pupils::NameProblem::Unprintable:
            return pupilText(language, kPupilNameUnprintable);
        case pupils::NameProblem::Taken:
            return pupilText(language, kPupilNameTaken);
    }
    // Reached only by a NameProblem value outside the listed cases, and then treated like None.
    return {};
}

// --- the looks ---

namespace {

// One set of look texts per language, kept as named fields rather than an indexed row. Adding a
// text means adding a field and a value in each of the three entries below.
struct LookTexts {
    const char* lookSwitch;
    const char* notKept;
    const char* noAnswers;
};

// Russian, British, American, in the order of `Language`.
constexpr std::array<LookTexts, 3> kLookTexts = {{
    {"Высокий контраст",
     "Не удалось запомнить вид в файле %1 (%2). Вид выбран до закрытия программы.", "нет"},
    {"High contrast",
     "The look could not be kept in the file %1 (%2). It stays until the program is closed.",
     "none"},
    {"High contrast",
     "The look could not be saved in the file %1 (%2). It stays until the program is closed.",
     "none"},
}};

// Shared by the look functions; at() throws std::out_of_range for a language value outside 0 to 2.
const LookTexts& textsOf(Language language) {
    return kLookTexts.at(static_cast<std::size_t>(language));
}

}  // namespace

// Label for the high-contrast switch in the chosen language.
QString lookSwitchText(Language language) {
    return QString::fromUtf8(textsOf(language).lookSwitch);
}

// The message keeps %1 and %2 for the caller to fill with the file path and the reason the write
// failed.
QString lookNotKeptText(Language language) {
    return QString::fromUtf8(textsOf(language).notKept);
}

// Gives the statistics key label for a mark: 0 means no answers yet, and 1 to 4 name the
// error-rate bands. The mark is not range-checked, so it must lie from 0 to 4.
QString statisticsKeyText(Language language, int mark) {
    // The error rates that bound the bands, the same in every language.
    constexpr const char* kBands[] = {"", "< 5 %", "5–11 %", "11–21 %", "> 21 %"};
    // Mark 0 has its own translated word. This is why kBands[0] is empty and never returned: it
    // only lets the marks index the bands directly.
    if (mark == 0) {
        return QString::fromUtf8(textsOf(language).noAnswers);
    }
    // The same band text serves every language; for example, mark 3 gives "11–21 %".
    return QString::fromUtf8(kBands[mark]);
}
