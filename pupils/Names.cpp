#include "pupils/Names.h"

#include <algorithm>

#include <QChar>
#include <QList>

namespace pupils {

namespace {

bool turning(char32_t c) {
    return c == 0x061C || c == 0x200E || c == 0x200F || (c >= 0x202A && c <= 0x202E) ||
           (c >= 0x2066 && c <= 0x2069);
}

}  // namespace

CharacterKind kindOf(char32_t c) {
    switch (QChar::category(c)) {
        case QChar::Other_Format:
            return turning(c) ? CharacterKind::Turning : CharacterKind::Unseen;
        case QChar::Separator_Space:
            return CharacterKind::Space;
        case QChar::Other_Control:
        case QChar::Other_Surrogate:
        case QChar::Separator_Line:
        case QChar::Separator_Paragraph:
            return CharacterKind::Unprintable;
        default:
            return CharacterKind::Shown;
    }
}

QString keptName(const QString& typed) {
    // They are all in the basic plane: taken out unit by unit, a broken surrogate stays for
    // nameProblem to refuse.
    QString kept = typed;
    kept.removeIf([](QChar c) { return kindOf(c.unicode()) == CharacterKind::Turning; });
    return kept.trimmed();
}

QString lookOf(const QString& name) {
    // The unseen characters go first: one between a letter and its mark would keep the two from
    // being composed.
    QList<uint> characters = name.toUcs4();
    characters.removeIf([](uint c) {
        const CharacterKind kind = kindOf(c);
        return kind == CharacterKind::Unseen || kind == CharacterKind::Turning;
    });
    // Case is folded on the decomposed form and the result composed again, so that a capital
    // with a mark matches its small letter however either was typed.
    return QString::fromUcs4(reinterpret_cast<const char32_t*>(characters.constData()),
                             characters.size())
        .normalized(QString::NormalizationForm_D)
        .toCaseFolded()
        .normalized(QString::NormalizationForm_C);
}

bool sameName(const QString& a, const QString& b) {
    return lookOf(a) == lookOf(b);
}

NameProblem nameProblem(const QString& name, const std::vector<Pupil>& pupils,
                        const std::optional<QString>& renamedFolder) {
    if (name.isEmpty()) {
        return NameProblem::Empty;
    }
    if (!name.isValidUtf16()) {
        return NameProblem::Unprintable;
    }
    const QList<uint> characters = name.toUcs4();
    if (characters.size() > kLongestName) {
        return NameProblem::TooLong;
    }
    // keptName takes the direction changes out: a name that still holds one was not kept.
    if (std::any_of(characters.begin(), characters.end(), [](uint c) {
            const CharacterKind kind = kindOf(c);
            return kind == CharacterKind::Unprintable || kind == CharacterKind::Turning;
        })) {
        return NameProblem::Unprintable;
    }
    if (std::all_of(characters.begin(), characters.end(), [](uint c) {
            const CharacterKind kind = kindOf(c);
            return kind == CharacterKind::Space || kind == CharacterKind::Unseen;
        })) {
        return NameProblem::Empty;
    }
    for (const Pupil& pupil : pupils) {
        if (renamedFolder && pupil.folder == *renamedFolder) {
            continue;
        }
        if (sameName(pupil.name, name)) {
            return NameProblem::Taken;
        }
    }
    return NameProblem::None;
}

std::optional<Pupil> findPupil(const std::vector<Pupil>& pupils, const QString& typed) {
    const QString name = keptName(typed);
    for (const Pupil& pupil : pupils) {
        if (sameName(pupil.name, name)) {
            return pupil;
        }
    }
    return std::nullopt;
}

QString unknownPupilMessage(const QString& typed, const std::vector<Pupil>& pupils) {
    QString message = QStringLiteral("There is no pupil \"%1\". The pupils are:").arg(typed);
    for (const Pupil& pupil : pupils) {
        message += QLatin1Char('\n') + pupil.name;
    }
    return message;
}

}  // namespace pupils
