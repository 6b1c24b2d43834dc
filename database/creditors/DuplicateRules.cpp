/*
 * Compares one subject with a list of existing ones and returns a number with an Italian message:
 * 0 refuses, 600 asks whether to go on, 500 only warns, and 1 with an empty text means that
 * nothing matched. For each existing subject the tax code is tried first, then the VAT number,
 * then the name, so it is reported under one heading at most.
 */
#include "database/creditors/DuplicateRules.h"

#include <QStringList>

namespace corvan::db::creditors {

namespace {

QString Describe(const ExistingSubject& s) {
    QString text = QStringLiteral("n. %1 - %2").arg(s.code, s.displayName.trimmed());
    if (!s.enabled) text += QStringLiteral(", disabilitato");
    return text;
}

} // namespace

// Outer blanks go and inner runs shrink to one, so " Alfa   beta " becomes "ALFA BETA";
// punctuation still counts.
QString NormalizedKey(const QString& text) { return text.simplified().toUpper(); }

QString ComparableName(const QString& type, const QString& companyName, const QString& surname,
                       const QString& name) {
    if (type.trimmed().toUpper() == QLatin1String("F")) {
        const QString s = NormalizedKey(surname);
        const QString n = NormalizedKey(name);
        if (s.isEmpty() && n.isEmpty()) return {};
        // The trim removes the joining space when only one part is filled.
        return (s + QLatin1Char(' ') + n).trimmed();
    }
    return NormalizedKey(companyName);
}

DuplicateVerdict JudgeDuplicates(const SubjectIdentity& subject, const std::vector<ExistingSubject>& others) {
    const QString type = subject.type.trimmed().toUpper();
    const QString fiscal = NormalizedKey(subject.fiscalCode);
    const QString vat = NormalizedKey(subject.vatNumber);
    const QString ownName = ComparableName(type, subject.companyName, subject.surname, subject.name);
    const QString ownCode = subject.code.trimmed();

    QStringList sameFiscal, sameVat, sameName;
    for (const ExistingSubject& o : others) {
        // Skips the subject's own stored row; an empty code skips nobody.
        if (!ownCode.isEmpty() && o.code.trimmed() == ownCode) continue;
        const QString otherType = o.type.trimmed().toUpper();
        if (!fiscal.isEmpty() && NormalizedKey(o.fiscalCode) == fiscal) {
            // Only two persons lead to a refusal, which ends the search and drops the matches
            // gathered so far.
            if (type == QLatin1String("F") && otherType == QLatin1String("F")) {
                return {0, QStringLiteral("Esiste già la persona fisica %1 con il codice fiscale %2: "
                                          "non è possibile registrare due volte la stessa persona.")
                               .arg(Describe(o), fiscal)};
            }
            sameFiscal << Describe(o);
            continue;
        }
        if (!vat.isEmpty() && NormalizedKey(o.vatNumber) == vat) {
            sameVat << Describe(o);
            continue;
        }
        // Types may differ: a company "ALFA BETA" matches the person with surname ALFA and name
        // BETA.
        if (!ownName.isEmpty() &&
            ComparableName(otherType, o.companyName, o.surname, o.name) == ownName) {
            sameName << Describe(o);
        }
    }
    // Code matches outrank names, so sameName goes unmentioned here.
    if (!sameFiscal.isEmpty() || !sameVat.isEmpty()) {
        QStringList lines;
        if (!sameFiscal.isEmpty())
            lines << QStringLiteral("Con lo stesso codice fiscale esiste già: %1.").arg(sameFiscal.join(QStringLiteral("; ")));
        if (!sameVat.isEmpty())
            lines << QStringLiteral("Con la stessa partita IVA esiste già: %1.").arg(sameVat.join(QStringLiteral("; ")));
        lines << QStringLiteral("Si vuole procedere comunque?");
        return {600, lines.join(QLatin1Char('\n'))};
    }
    if (!sameName.isEmpty()) {
        return {500, QStringLiteral("Attenzione: esiste già un soggetto con la stessa denominazione: %1.")
                         .arg(sameName.join(QStringLiteral("; ")))};
    }
    return {1, {}};
}

} // namespace corvan::db::creditors
