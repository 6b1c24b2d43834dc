// The places a new body's schema starts with, from the seed files built by scripts/rebuild-places.

#include "database/creditors/CreditorsDatabase.h"

#include "database/engine/Entity.h"
#include "database/engine/Session.h"

#include <QFile>
#include <QStringList>
#include <QTextStream>

namespace corvan::db {

namespace {

// One seed file in memory. Each row has at least as many fields as the header, which lets
// InsertSeed index rows by header position without a bounds check.
struct SeedRows {
    QStringList header;
    std::vector<QStringList> rows;
};

SeedRows ReadSeed(const QString& name) {
    QFile f(QStringLiteral(":/creditors/data/%1.csv").arg(name));
    if (!f.open(QIODevice::ReadOnly)) throw DbError(QStringLiteral("Dati di riferimento mancanti: %1").arg(name));
    QTextStream in(&f);
    in.setEncoding(QStringConverter::Utf8);
    SeedRows s;
    // The header fields become the column names of the INSERT as they stand, so they must match
    // the table's columns.
    s.header = in.readLine().split(QLatin1Char(';'));
    while (!in.atEnd()) {
        const QString line = in.readLine();
        if (line.isEmpty()) continue;
        // The seed files quote a field only when it holds the separator, which no place name does.
        QStringList fields = line.split(QLatin1Char(';'));
        while (fields.size() < s.header.size()) fields << QString();
        // Missing trailing fields have been filled with empty ones, which end up as NULL. Fields
        // beyond the header stay in the row, but InsertSeed does not read them.
        s.rows.push_back(fields);
    }
    return s;
}

// Inserts the rows in statements of many rows each; `fixed` adds constant columns to every row.
void InsertSeed(SqlRunner& sql, const QString& table, const SeedRows& seed,
                const std::vector<std::pair<QString, QVariant>>& fixed, const QStringList& integerColumns) {
    // The column order is header, fixed columns, TMSLOCK. The binds of each row below must follow
    // exactly this order, since the marks are positional.
    QStringList columns = seed.header;
    for (const auto& [name, value] : fixed) columns << name;
    columns << QStringLiteral("TMSLOCK");
    // One stamp is shared by all rows of this call.
    const QString stamp = NewLockStamp();
    const QString marks = QStringLiteral("(") + QStringList(columns.size(), QStringLiteral("?")).join(QLatin1Char(',')) +
                          QStringLiteral(")");
    constexpr int kRowsPerStatement = 100;
    // 250 rows give three statements of 100, 100 and 50 rows; an empty seed runs none. The limit
    // also bounds the number of binds per statement, which is 100 times the number of columns.
    for (size_t start = 0; start < seed.rows.size(); start += kRowsPerStatement) {
        const size_t end = std::min(seed.rows.size(), start + kRowsPerStatement);
        QStringList tuples;
        QVariantList binds;
        for (size_t r = start; r < end; ++r) {
            tuples << marks;
            for (int i = 0; i < seed.header.size(); ++i) {
                // An empty field is stored as NULL rather than as an empty text;
                // ItalianNameAlsoGerman relies on this to find the missing German names.
                const QString& v = seed.rows[r][i];
                if (v.isEmpty())
                    binds << QVariant();
                else if (integerColumns.contains(seed.header[i]))
                    binds << v.toLongLong();
                else
                    binds << v;
            }
            for (const auto& [name, value] : fixed) binds << value;
            binds << stamp;
        }
        sql.exec(QStringLiteral("INSERT INTO %1 (%2) VALUES %3").arg(table, columns.join(QStringLiteral(", ")),
                                                                   tuples.join(QStringLiteral(", "))),
                 binds);
    }
}

// The guard that makes loading repeatable: a table with even one row is left alone, so a second
// run neither duplicates the seed nor overwrites later changes.
bool IsEmpty(SqlRunner& sql, const QString& table) {
    return !sql.exists(QStringLiteral("SELECT 1 FROM %1").arg(CheckIdentifier(table)));
}

// Outside the province of Bolzano a place's one official name is the Italian one, which a German
// session shows too (instead of an empty German version).
void ItalianNameAlsoGerman(SqlRunner& sql, const QString& table, const QString& column) {
    // The column ending in __1 holds the German version. Only NULL is filled, so the German names
    // the seed brings are kept.
    sql.exec(QStringLiteral("UPDATE %1 SET %2__1 = %2 WHERE %2__1 IS NULL").arg(table, column));
}

// The seed rows bring their own keys, so the sequence has to be told the highest one, or keys
// drawn later could collide with them. An empty table gives 0 and leaves the sequence untouched.
void RaiseToMax(SqlRunner& sql, const QString& table, const QString& key) {
    const qint64 max = sql.scalar(QStringLiteral("SELECT COALESCE(MAX(%1), 0) FROM %2").arg(key, table)).toLongLong();
    if (max > 0) RaiseSequence(sql, table, max);
}

} // namespace

// Fills each reference table that is still empty, deciding table by table, so a run that finds
// only some of them filled completes the rest. Nations come before the regions and cities that
// carry NationItaly, and the payment kinds before the payment types that use their codes.
void LoadReferenceData(SqlRunner& sql) {
    // One list serves all four place tables: a column named here is bound as a number, every other
    // seed column as text.
    const QStringList ints = {QStringLiteral("IDRNAZIONE"), QStringLiteral("IDRREGIONE"), QStringLiteral("IDRPROVINCIA"),
                              QStringLiteral("IDRCITTA"), QStringLiteral("LUNGBBAN")};
    if (IsEmpty(sql, QStringLiteral("CPNAZIONE")))
        InsertSeed(sql, QStringLiteral("CPNAZIONE"), ReadSeed(QStringLiteral("CPNAZIONE")), {}, ints);
    if (IsEmpty(sql, QStringLiteral("CPREGIONE")))
        InsertSeed(sql, QStringLiteral("CPREGIONE"), ReadSeed(QStringLiteral("CPREGIONE")),
                   {{QStringLiteral("IDRNAZIONE"), NationItaly}}, ints);
    if (IsEmpty(sql, QStringLiteral("CPPROVINCIA"))) {
        InsertSeed(sql, QStringLiteral("CPPROVINCIA"), ReadSeed(QStringLiteral("CPPROVINCIA")),
                   {{QStringLiteral("INDATTIVO"), QStringLiteral("S")}}, ints);
        // Inside the guard on purpose: the update covers the whole table, and only right after
        // seeding are all its rows seed rows.
        ItalianNameAlsoGerman(sql, QStringLiteral("CPPROVINCIA"), QStringLiteral("DESPROVINCIA"));
    }
    // The seed file leaves out what is the same for every row: these cities are active, not
    // foreign, and belong to NationItaly.
    if (IsEmpty(sql, QStringLiteral("CPCITTA"))) {
        InsertSeed(sql, QStringLiteral("CPCITTA"), ReadSeed(QStringLiteral("CPCITTA")),
                   {{QStringLiteral("INDATTIVO"), QStringLiteral("S")},
                    {QStringLiteral("INDESTERO"), QStringLiteral("N")},
                    {QStringLiteral("IDRNAZIONE"), NationItaly}},
                   ints);
        ItalianNameAlsoGerman(sql, QStringLiteral("CPCITTA"), QStringLiteral("DESCITTA"));
    }
    // Outside the guards, so the sequences are also raised for tables that already had rows before
    // this call.
    RaiseToMax(sql, QStringLiteral("CPNAZIONE"), QStringLiteral("IDRNAZIONE"));
    RaiseToMax(sql, QStringLiteral("CPREGIONE"), QStringLiteral("IDRREGIONE"));
    RaiseToMax(sql, QStringLiteral("CPPROVINCIA"), QStringLiteral("IDRPROVINCIA"));
    RaiseToMax(sql, QStringLiteral("CPCITTA"), QStringLiteral("IDRCITTA"));

    const Table* kinds = FindTable(QStringLiteral("CFENTIPAGAMENTO"));
    if (kinds && IsEmpty(sql, QStringLiteral("CFENTIPAGAMENTO"))) {
        // Both language versions travel in one value: the Italian text, LangSeparator, then the
        // German text.
        const QString sep(LangSeparator);
        const std::pair<const char*, QString> rows[] = {
            {"B", QStringLiteral("Banca") + sep + QStringLiteral("Bank")},
            {"P", QStringLiteral("Conto corrente postale") + sep + QStringLiteral("Postkonto")},
            {"Q", QStringLiteral("Quietanza (almeno un quietanzante)") + sep + QStringLiteral("Quittung (mindestens ein Empfänger)")},
            {"C", QStringLiteral("Quietanza (quietanzanti facoltativi)") + sep + QStringLiteral("Quittung (Empfänger freigestellt)")},
            {"S", QStringLiteral("Cessione del credito") + sep + QStringLiteral("Forderungsabtretung")}};
        for (const auto& [code, description] : rows)
            InsertRow(sql, *kinds, {{QStringLiteral("CODENTEPAG"), QString::fromLatin1(code)},
                                    {QStringLiteral("DESENTEPAG"), description}});
    }
    const Table* types = FindTable(QStringLiteral("CFTIPIPAGAMENTO"));
    // These rows reuse the codes B, P, Q, C and S inserted above, one payment type for each kind.
    if (types && IsEmpty(sql, QStringLiteral("CFTIPIPAGAMENTO"))) {
        const QString sep(LangSeparator);
        const std::pair<const char*, QString> rows[] = {
            {"B", QStringLiteral("BONIFICO BANCARIO") + sep + QStringLiteral("BANKÜBERWEISUNG")},
            {"P", QStringLiteral("VERSAMENTO SU C/C POSTALE") + sep + QStringLiteral("EINZAHLUNG AUF POSTKONTO")},
            {"Q", QStringLiteral("QUIETANZA DIRETTA") + sep + QStringLiteral("DIREKTE QUITTUNG")},
            {"C", QStringLiteral("CASSA") + sep + QStringLiteral("KASSA")},
            {"S", QStringLiteral("CESSIONE DEL CREDITO") + sep + QStringLiteral("FORDERUNGSABTRETUNG")}};
        // The keys are assigned here as 1 to 5 in the order of the array, not drawn from the
        // sequence.
        qint64 id = 0;
        for (const auto& [code, description] : rows)
            InsertRow(sql, *types, {{QStringLiteral("IDTIPOPAG"), ++id}, {QStringLiteral("CODENTEPAG"), QString::fromLatin1(code)},
                                    {QStringLiteral("DESTIPOPAG"), description}});
        // id is now 5, the last key used, and the sequence has to follow it.
        RaiseSequence(sql, QStringLiteral("CFTIPIPAGAMENTO"), id);
    }
}

} // namespace corvan::db
