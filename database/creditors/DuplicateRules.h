#pragma once
// When is a subject of the register a duplicate of another one?
//
// The existence check runs before every save of a subject and answers with one of four results:
//   - error (0): the subject is a natural person ("F") and another natural person already holds the
//     same fiscal code. A natural person's fiscal code names exactly one person, so a second record
//     would split the person's payments and history; the user must use (or re-enable) the existing one.
//   - question (600): another subject holds the same fiscal code (when either of the two is not a natural
//     person: a body's offices or a company's branches may share one code) or the same VAT number. The
//     user may go on after Si.
//   - warning (500): no code matches, but another subject has the same name (surname and first name of a
//     natural person, the company name otherwise; compared in upper case with blanks collapsed). Homonyms
//     are common, so this only informs.
//   - success (1): nothing of the above.
// The strongest finding wins (error, then question, then warning). Codes are compared trimmed and in
// upper case; empty codes and names match nothing; the subject being changed is never its own duplicate.
// A disabled subject counts as well: re-enabling it is better than a second record.

#include <QString>
#include <vector>

namespace corvan::db::creditors {

struct SubjectIdentity {
    QString code;  // IDCREDDEB of the subject being changed; empty for a new one
    QString type;  // FLTIPOSOGG: F, G, D
    QString companyName;
    QString surname;
    QString name;
    QString fiscalCode;
    QString vatNumber;
};

struct ExistingSubject {
    QString code;
    QString type;
    QString displayName;  // DENOMINAZIONE
    QString companyName;
    QString surname;
    QString name;
    QString fiscalCode;
    QString vatNumber;
    bool enabled = true;
};

struct DuplicateVerdict {
    int result = 1;  // 1 success, 0 error, 500 warning, 600 question
    QString message;
};

// Upper case, trimmed, inner runs of blanks reduced to one.
QString NormalizedKey(const QString& text);
// The name compared for a subject of the type: "SURNAME NAME" for "F", the company name otherwise.
QString ComparableName(const QString& type, const QString& companyName, const QString& surname,
                       const QString& name);

DuplicateVerdict JudgeDuplicates(const SubjectIdentity& subject, const std::vector<ExistingSubject>& others);

} // namespace corvan::db::creditors
