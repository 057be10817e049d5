#pragma once

// The rules of pupils' names, apart from where they are kept: what a typed name is kept as,
// which names are refused, and which names count as the same.

#include <optional>
#include <vector>

#include <QString>

namespace pupils {

// The longest name, in characters (code points), after trimming.
inline constexpr int kLongestName = 40;

// One pupil of a data folder. The first pupil's files are the ones at the top of the data
// folder; every further pupil has a folder of their own under pupils/.
struct Pupil {
    QString folder;  // the folder's name under pupils/; empty for the first pupil
    // The name shown: the kept one, or the folder's name when that is damaged; a name an earlier
    // pupil shows already is followed by the folder's name in brackets.
    QString name;
    bool operator==(const Pupil&) const = default;
};

enum class NameProblem { None, Empty, TooLong, Unprintable, Taken };

// How a character counts in a name, by its Unicode category.
enum class CharacterKind {
    Shown,  // letters, marks, digits, punctuation, symbols, and what is not assigned yet
    Space,  // a gap: it counts between words, but a name of gaps alone is empty
    // Format characters (zero-width joiners and spaces, soft hyphens): never seen, so not
    // compared, and a name of them alone is empty.
    Unseen,
    // The format characters that set or change the direction of writing (embeddings, overrides,
    // isolates and marks): inside a name they show its letters in another order than typed, so
    // a typed name loses them.
    Turning,
    // Controls, line and paragraph breaks, and a surrogate's half alone: refused in a name.
    Unprintable,
};

CharacterKind kindOf(char32_t c);

// What a typed name is kept as: without spaces at either end, and without the characters that
// change the direction of writing, which would show the name's letters in another order.
QString keptName(const QString& typed);

// What two names that look the same have in common: the name in Unicode normal form C, case
// folded, without the characters that are never seen.
QString lookOf(const QString& name);

// Whether two names look the same: in Unicode normal form C, ignoring case and the characters
// that are never seen (zero-width joiners and spaces and other format characters).
bool sameName(const QString& a, const QString& b);

// Why a kept name cannot be a pupil's name among these pupils (by sameName). A pupil being
// renamed (by folder) does not count as taking the name. A name with no visible character is
// empty.
NameProblem nameProblem(const QString& name, const std::vector<Pupil>& pupils,
                        const std::optional<QString>& renamedFolder = std::nullopt);

// The pupil a typed name stands for (by sameName, after keptName).
std::optional<Pupil> findPupil(const std::vector<Pupil>& pupils, const QString& typed);

// For the command line: "There is no pupil NAME", followed by the names there are, one a line.
QString unknownPupilMessage(const QString& typed, const std::vector<Pupil>& pupils);

}  // namespace pupils
