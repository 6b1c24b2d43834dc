#include "database/budget/structure/MovementReferences.h"

#include "database/engine/LegalNumbers.h"
#include "values/Formats.h"

#include <QCoreApplication>
#include <QDate>

namespace corvan::db {

namespace {

constexpr const char* kContext = "corvan::db::MovementReferences";

// A column that names a row of another table, with the refusal when that row is not there.
struct Named {
    const char* column;
    const char* table;
    const char* key;
    const char* missing;
    bool zeroIsNone; // "0" stands for none chosen
};

const Named kNamed[] = {
    {"IDCAPITOLO", "CFCAPITOLIPEG", "IDCAPITOLO", QT_TRANSLATE_NOOP("corvan::db::MovementReferences", "Il capitolo %1 non esiste."), false},
    {"IDIMP", "CFIMPEGNI", "IDIMP", QT_TRANSLATE_NOOP("corvan::db::MovementReferences", "L'impegno %1 non esiste."), false},
    {"IDACC", "CFACCERTAMENTI", "IDACC", QT_TRANSLATE_NOOP("corvan::db::MovementReferences", "L'accertamento %1 non esiste."), false},
    {"IDLIQ", "CFLIQUIDAZIONI", "IDLIQ", QT_TRANSLATE_NOOP("corvan::db::MovementReferences", "La liquidazione %1 non esiste."), false},
    {"IDMANDSOST", "CFMANDATI", "IDMAND", QT_TRANSLATE_NOOP("corvan::db::MovementReferences", "Il mandato sostituito %1 non esiste."), false},
    {"IDREVSOST", "CFREVERSALI", "IDREV", QT_TRANSLATE_NOOP("corvan::db::MovementReferences", "La reversale sostituita %1 non esiste."), false},
    {"IDCREDDEB", "CFANAGRCREDDEB", "IDCREDDEB", QT_TRANSLATE_NOOP("corvan::db::MovementReferences", "Il soggetto %1 non esiste."), false},
    {"IDATTO", "CFATTI", "IDATTO", QT_TRANSLATE_NOOP("corvan::db::MovementReferences", "L'atto %1 non esiste."), true},
};

// The amounts of a movement that cannot be below zero.
struct NonNegative {
    const char* column;
    const char* negative;
};

const NonNegative kNonNegative[] = {
    {"IMPINI", QT_TRANSLATE_NOOP("corvan::db::MovementReferences", "L'importo non può essere negativo: %1.")},
    {"IMPRES", QT_TRANSLATE_NOOP("corvan::db::MovementReferences", "L'importo da pagare non può essere negativo: %1.")},
    {"IMPDEST", QT_TRANSLATE_NOOP("corvan::db::MovementReferences", "L'importo destinato non può essere negativo: %1.")},
};

const Named* NamedOf(const QString& column)
{
    for (const Named& n : kNamed)
        if (column == QLatin1String(n.column))
            return &n;
    return nullptr;
}

void Require(CallContext& c, const Named& n, const QVariant& value)
{
    if (value.isNull() || (n.zeroIsNone && value.toLongLong() == 0))
        return;
    // table and key are the fixed names above, the value is bound
    if (!c.sql().exists(QStringLiteral("SELECT 1 FROM %1 WHERE %2 = ?").arg(QLatin1String(n.table), QLatin1String(n.key)), {value}))
        c.refuse(QCoreApplication::translate(kContext, n.missing).arg(value.toString()));
}

} // namespace

void RequireNamedRow(CallContext& c, const QString& column, const QVariant& value)
{
    const Named* n = NamedOf(column.toUpper());
    if (!n)
        throw DbError(QStringLiteral("Colonna %1 senza riferimento noto").arg(column));
    Require(c, *n, value);
}

void RequireMovementValues(CallContext& c, const Table& table, const QVariantHash& values)
{
    const QStringList key = table.primaryKeyColumns();
    for (const NonNegative& a : kNonNegative) {
        const QVariant v = values.value(QLatin1String(a.column));
        if (!v.isNull() && v.toLongLong() < 0)
            c.refuse(QCoreApplication::translate(kContext, a.negative).arg(FormatAmount(Amount::fromCents(v.toLongLong()))));
    }
    for (const Named& n : kNamed)
        if (!key.contains(QLatin1String(n.column)))
            Require(c, n, values.value(QLatin1String(n.column)));
}

namespace {

// What a movement header names besides the rows above: its centre, its destination, its management
// code (of its side's list) and its treasurer's list.
const Named kHeaderNamed[] = {
    {"CODCDR", "CFCENTRIRESPONSABILITA", "CODCDR", QT_TRANSLATE_NOOP("corvan::db::MovementReferences", "Il centro di responsabilità %1 non esiste."), false},
    {"IDDESTUSO", "CFDESTUSO", "IDDESTUSO", QT_TRANSLATE_NOOP("corvan::db::MovementReferences", "La destinazione d'uso %1 non esiste."), false},
    {"IDDEST", "CFDESTINAZIONI", "IDDEST", QT_TRANSLATE_NOOP("corvan::db::MovementReferences", "La destinazione %1 non esiste."), false},
};

bool RevenueHeader(const Table& t) { return t.name() == QLatin1String("CFACCERTAMENTI") || t.name() == QLatin1String("CFREVERSALI"); }

void RequireHeaderValues(EntityWrite& w)
{
    CallContext& c = w.context();
    const Table& t = w.table();
    for (const Named& n : kHeaderNamed)
        if (t.find(QLatin1String(n.column)))
            Require(c, n, w.value(QLatin1String(n.column)));
    if (const QVariant code = w.value(QStringLiteral("CODGEST")); !code.isNull() && t.find(QStringLiteral("CODGEST"))) {
        const Named n{"CODGEST", RevenueHeader(t) ? "CFCODGESTE" : "CFCODGESTS", "CODGEST",
                      QT_TRANSLATE_NOOP("corvan::db::MovementReferences", "Il codice gestionale %1 non esiste."), false};
        Require(c, n, code);
    }
    // a list is made by the treasurer's list print: a header names one that an order of the year is on
    if (const QVariant list = w.value(QStringLiteral("NUMDISTINTA")); !list.isNull() && t.find(QStringLiteral("NUMDISTINTA"))) {
        if (!c.sql().exists(QStringLiteral("SELECT 1 FROM %1 WHERE ESER = ? AND NUMDISTINTA = ?").arg(t.name()), {w.value(QStringLiteral("ESER")), list}))
            c.refuse(QCoreApplication::translate(kContext, QT_TRANSLATE_NOOP("corvan::db::MovementReferences", "La distinta %1 dell'esercizio %2 non esiste."))
                         .arg(list.toString(), w.value(QStringLiteral("ESER")).toString()));
    }
    // a new header is for an amount; one stored at zero earlier may still be changed
    const QVariant amount = w.value(QStringLiteral("IMPINI"));
    if (w.op() == EntityOp::Insert && t.find(QStringLiteral("IMPINI")) && (amount.isNull() || amount.toLongLong() == 0))
        c.refuse(QCoreApplication::translate(kContext, QT_TRANSLATE_NOOP("corvan::db::MovementReferences", "L'importo deve essere maggiore di zero.")));
}

} // namespace

namespace
{

// The date of each movement header, required and of the movement's year.
struct HeaderDate {
    const char* table;
    const char* column;
    const char* what;
};

const HeaderDate kHeaderDates[] = {
    { "CFIMPEGNI", "DTAIMP", QT_TRANSLATE_NOOP("corvan::db::MovementReferences", "dell'impegno") },
    { "CFLIQUIDAZIONI", "DTALIQ", QT_TRANSLATE_NOOP("corvan::db::MovementReferences", "della liquidazione") },
    { "CFMANDATI", "DTAMAND", QT_TRANSLATE_NOOP("corvan::db::MovementReferences", "del mandato") },
    { "CFACCERTAMENTI", "DTAACC", QT_TRANSLATE_NOOP("corvan::db::MovementReferences", "dell'accertamento") },
    { "CFREVERSALI", "DTAREV", QT_TRANSLATE_NOOP("corvan::db::MovementReferences", "della reversale") },
};

// The number of each header the forms' generic insertion writes, unique in its year; the commitments
// and the assessments are numbered by their own insertions.
struct HeaderNumber {
    const char* table;
    const char* key;
    const char* column;
    const char* what; // "della liquidazione"
};

const HeaderNumber kHeaderNumbers[] = {
    { "CFLIQUIDAZIONI", "IDLIQ", "NUMLIQ",
        QT_TRANSLATE_NOOP("corvan::db::MovementReferences", "della liquidazione") },
    { "CFMANDATI", "IDMAND", "NUMMAND", QT_TRANSLATE_NOOP("corvan::db::MovementReferences", "del mandato") },
    { "CFREVERSALI", "IDREV", "NUMREV",
        QT_TRANSLATE_NOOP("corvan::db::MovementReferences", "della reversale") },
};

// A number given, and not taken by another header of the year: the year's numbering is held from here
// to the commit, so that a second session giving the same number waits and then finds it taken.
void RequireHeaderNumber(EntityWrite& w)
{
    for (const HeaderNumber& n : kHeaderNumbers) {
        if (w.table().name() != QLatin1String(n.table))
            continue;
        const QVariant number = w.value(QLatin1String(n.column)), year = w.value(QStringLiteral("ESER"));
        if (number.isNull() || number.toLongLong() <= 0)
            w.refuse(QCoreApplication::translate(
                kContext, QT_TRANSLATE_NOOP("corvan::db::MovementReferences", "Il numero %1 è obbligatorio."))
                         .arg(QCoreApplication::translate(kContext, n.what)));
        if (year.isNull())
            return;
        // a header rewritten with the number it had keeps it, whatever a generation's provisional
        // movements hold meanwhile
        const QVariant self = w.op() == EntityOp::Insert ? QVariant() : w.value(QLatin1String(n.key));
        if (!self.isNull()
            && w.sql().exists(QStringLiteral("SELECT 1 FROM %1 WHERE %2 = ? AND ESER = ? AND %3 = ?")
                                  .arg(QLatin1String(n.table), QLatin1String(n.key), QLatin1String(n.column)),
                { self, year, number }))
            continue;
        RequireUnusedNumber(w.context(), *FindLegalNumber(QLatin1String(n.table)), {}, year, number,
            QLatin1String(n.key), self);
    }
}

void RequireHeaderDate(EntityWrite& w)
{
    for (const HeaderDate& d : kHeaderDates) {
        if (w.table().name() != QLatin1String(d.table) || !w.table().find(QLatin1String(d.column)))
            continue;
        const QString what = QCoreApplication::translate(kContext, d.what);
        const QDate date = QDate::fromString(w.text(QLatin1String(d.column)), Qt::ISODate);
        if (!date.isValid())
            w.refuse(QCoreApplication::translate(
                kContext, QT_TRANSLATE_NOOP("corvan::db::MovementReferences", "La data %1 è obbligatoria."))
                         .arg(what));
        const QVariant year = w.value(QStringLiteral("ESER"));
        if (!year.isNull() && date.year() != year.toInt())
            w.refuse(QCoreApplication::translate(kContext,
                QT_TRANSLATE_NOOP("corvan::db::MovementReferences", "La data %1 %2 non è dell'esercizio %3."))
                         .arg(what, FormatDate(date), year.toString()));
    }
}

} // namespace

void CheckMovementWrite(EntityWrite& w)
{
    if (w.op() == EntityOp::Delete)
        return;
    RequireMovementValues(w.context(), w.table(), w.values());
    RequireHeaderValues(w);
    RequireHeaderDate(w);
    RequireHeaderNumber(w);
}

} // namespace corvan::db
