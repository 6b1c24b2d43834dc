// The services that prepare the management plan of a year.
//
// fnAssestPrecUpd: at the first installation, every chapter's previous-year adjusted appropriation
//   becomes its initial appropriation; refused once any chapter carries movements.
// fnAperturaAnno, on the chapters of the year given:
//   "A" the proposal and the appropriation of chapters, programmes and cost centres take their
//       multi-year adjusted amount (where one was recorded), then "R";
//   "C" the option ESERCORSO becomes the year;
//   "R" each chapter's previous-year adjusted appropriation becomes the adjusted appropriation of the
//       same side, chapter and article of the year before (0 when it had none), and so for each of its
//       cost centres;
//   "S" the proposal and the appropriation become the greater of the previous-year adjusted
//       appropriation and what the year's commitments or assessments take; the first programme and
//       the first cost centre of a chapter take that amount, the others 0.
//   A year without chapters is refused, and so is a year with a chapter another session holds.
// fnGeneraCapitoliPerResidui: the chapters of the latest year copied into an earlier year with their
//   classification, centre and item and no amounts (the residual items are typed afterwards); a
//   chapter already there (same side, chapter, article, UEB, economic item and centre) is left and answered "S", as is
//   the whole year when it had any chapter already.
// fnInizializCodGest: "E" each chapter of the year takes the greatest management code of its economic
//   item (title, intervention or category, and item) valid in the year; "T" the chapters of every year take the code of the same chapter of the
//   year given, or that greatest code when the year has no such chapter.
// fnCapitoliResiduiUpd writes the amounts and notes of one chapter under this session's lock;
// fnCapitoliAnnoDel deletes a year's chapters, refused when any of them carries movements.

#include "database/budget/structure/StructureInternal.h"

#include "database/engine/Session.h"

#include <QSqlQuery>
#include <QSqlRecord>

namespace corvan::db::budget {

namespace {

QString S(const char* s) { return QString::fromUtf8(s); }
const QString kTable = QStringLiteral("CFCAPITOLIPEG");
const QString kUtility = QStringLiteral("PKUTILITYCONT");

std::optional<qint64> Year(CallContext& c)
{
    const std::optional<qint64> year = c.integer(S("ESER"));
    if (!year || *year < 1900 || *year > 2999)
        c.refuse(S("L'esercizio è obbligatorio (quattro cifre)."));
    return year;
}

bool HasChapters(SqlRunner& sql, qint64 year) { return sql.exists(S("SELECT 1 FROM CFCAPITOLIPEG WHERE ESER = ?"), {year}); }

void SetOption(SqlRunner& sql, const QString& name, const QString& value, const QString& description)
{
    if (sql.exec(S("UPDATE CFOPZIONI SET OPZIONE = ? WHERE UPPER(DESOPZIONE) = ?"), {value, name}) == 0)
        sql.exec(S("INSERT INTO CFOPZIONI (DESOPZIONE, OPZIONE, DESESTESA, FLOMOGEN, FLVISIBIL) VALUES (?, ?, ?, 0, 1)"),
                 {name, value, description});
}

// "R": the previous year's adjusted amounts, of the chapters and of their cost centres.
void RecalculatePrevious(SqlRunner& sql, qint64 year, const QString& stamp)
{
    sql.exec(S("UPDATE CFCAPITOLIPEG SET ASSESTANNPREC = COALESCE((SELECT SUM(COALESCE(p.STANZINI, 0) + COALESCE(p.VARAUM, 0) - "
               "COALESCE(p.VARDIM, 0)) FROM CFCAPITOLIPEG p WHERE p.ESER = ? AND p.APP = CFCAPITOLIPEG.APP AND p.CAP = CFCAPITOLIPEG.CAP "
               "AND p.ART = CFCAPITOLIPEG.ART), 0), TMSLOCK = ? WHERE ESER = ?"),
             {year - 1, stamp, year});
    sql.exec(S("UPDATE CFPEGPERCDC SET ASSESTANNPREC = COALESCE((SELECT SUM(COALESCE(pc.IMPSTA, 0) + COALESCE(pc.IMPVARAUM, 0) - "
               "COALESCE(pc.IMPVARDIM, 0)) FROM CFPEGPERCDC pc JOIN CFCAPITOLIPEG p ON p.IDCAPITOLO = pc.IDCAPITOLO "
               "JOIN CFCAPITOLIPEG c ON c.IDCAPITOLO = CFPEGPERCDC.IDCAPITOLO "
               "WHERE p.ESER = ? AND p.APP = c.APP AND p.CAP = c.CAP AND p.ART = c.ART AND pc.CODCDC = CFPEGPERCDC.CODCDC), 0) "
               "WHERE IDCAPITOLO IN (SELECT IDCAPITOLO FROM CFCAPITOLIPEG WHERE ESER = ?)"),
             {year - 1, year});
}

// "S": the greater of the previous-year adjusted appropriation and what is committed or assessed;
// the chapter's first programme and first cost centre take it, the others nothing.
void AppropriationFromPrevious(SqlRunner& sql, qint64 year, const QString& stamp)
{
    QString joins;
    const QString impacc = CommittedAmountSql(sql, year, S("c"), joins);
    const auto rows = AllRows(sql, S("SELECT c.IDCAPITOLO, COALESCE(c.ASSESTANNPREC, 0), ") + impacc + S(" FROM CFCAPITOLIPEG c") + joins +
                                       S(" WHERE c.ESER = ?"),
                              {year});
    for (const QVariantList& row : rows) {
        const qint64 amount = std::max(row.at(1).toLongLong(), row.at(2).toLongLong());
        const QVariant id = row.at(0);
        sql.later(S("UPDATE CFCAPITOLIPEG SET PROPOSTA = ?, STANZINI = ?, TMSLOCK = ? WHERE IDCAPITOLO = ?"), {amount, amount, stamp, id});
        sql.later(S("UPDATE CFPEGPERPROGR SET STANZINI = CASE WHEN IDPROGETTO = (SELECT MIN(f.IDPROGETTO) FROM CFPEGPERPROGR f "
                    "WHERE f.IDCAPITOLO = CFPEGPERPROGR.IDCAPITOLO) THEN ? ELSE 0 END WHERE IDCAPITOLO = ?"),
                  {amount, id});
        sql.later(S("UPDATE CFPEGPERCDC SET IMPSTA = CASE WHEN CODCDC = (SELECT MIN(f.CODCDC) FROM CFPEGPERCDC f "
                    "WHERE f.IDCAPITOLO = CFPEGPERCDC.IDCAPITOLO) THEN ? ELSE 0 END WHERE IDCAPITOLO = ?"),
                  {amount, id});
    }
}

// The greatest management code of each chapter's item valid in the year, for the chapters `where`
// selects.
QString GreatestCodeSql()
{
    const QString valid = S(" AND (g.DTAINIZIO IS NULL OR g.DTAINIZIO <= CAST(CFCAPITOLIPEG.ESER AS VARCHAR(4)) || '-12-31') "
                            "AND (g.DTAFINE IS NULL OR g.DTAFINE >= CAST(CFCAPITOLIPEG.ESER AS VARCHAR(4)) || '-01-01'))");
    return S("(SELECT MAX(g.CODGEST) FROM CFCODGESTS g JOIN CFVOCIECSPESE v ON v.CODVOCEESTESO = g.CODVOCEESTESO "
             "WHERE CFCAPITOLIPEG.APP = 'S' AND v.CODTIT = CFCAPITOLIPEG.CODTIT AND v.CODINT = CFCAPITOLIPEG.CODINT "
             "AND v.CODVOCE = CFCAPITOLIPEG.CODVOCE") + valid +
        S(", (SELECT MAX(g.CODGEST) FROM CFCODGESTE g JOIN CFVOCIECENTRATE v ON v.CODVOCEESTESO = g.CODVOCEESTESO "
          "WHERE CFCAPITOLIPEG.APP = 'E' AND v.CODTIT = CFCAPITOLIPEG.CODTIT AND v.CODCAT = CFCAPITOLIPEG.CODCAT "
          "AND v.CODVOCE = CFCAPITOLIPEG.CODVOCE") + valid;
}

} // namespace

std::vector<QVariantList> AllRows(SqlRunner& sql, const QString& statement, const QVariantList& values)
{
    QSqlQuery q = sql.query(statement, values);
    std::vector<QVariantList> rows;
    // the column count before the first row: record() on a row copies all its values
    const int width = q.record().count();
    while (q.next()) {
        QVariantList row;
        row.reserve(width);
        for (int i = 0; i < width; ++i)
            row << q.value(i);
        rows.push_back(std::move(row));
    }
    return rows;
}

void RefuseHeldChapters(CallContext& c, const QString& where, const QVariantList& values)
{
    SqlRunner& sql = c.sql();
    CheckNotHeldByOthers(sql, kTable, S("*"), c.sessionCode());
    const auto held = AllRows(sql, S("SELECT l.CHIAVE FROM CFLOCKS l WHERE l.TABELLA = 'CFCAPITOLIPEG' AND l.CODSESSIONE <> %1 AND l.CHIAVE IN "
                                     "(SELECT CAST(IDCAPITOLO AS VARCHAR(20)) FROM CFCAPITOLIPEG WHERE %2)")
                                       .arg(c.sessionCode())
                                       .arg(where),
                              values);
    for (const QVariantList& row : held)
        CheckNotHeldByOthers(sql, kTable, row.at(0).toString(), c.sessionCode());
}

void DeclareYearServices(Module&)
{
    RegisterFunction(kUtility, S("fnAssestPrecUpd"), {SessionParam(S("CODSES"))}, [](CallContext& c) {
        SqlRunner& sql = c.sql();
        RefuseHeldChapters(c, S("1 = 1"), {});
        for (const char* table : {"CFIMPEGNI", "CFACCERTAMENTI"})
            if (sql.tableExists(S(table)) && sql.exists(S("SELECT 1 FROM %1").arg(S(table))))
                return c.fail(S("Sono già stati registrati impegni o accertamenti: l'inizializzazione non è più possibile."));
        sql.exec(S("UPDATE CFCAPITOLIPEG SET ASSESTANNPREC = COALESCE(STANZINI, 0), TMSLOCK = ?"), {NewLockStamp()});
        return 1;
    }).withoutLock(S("the whole plan at installation; a chapter another session holds is refused"));

    RegisterFunction(S("PkContPEG"), S("fnAperturaAnno"), {In(S("ESER"), ParamType::Integer), In(S("OPERAZIONE")), SessionParam(S("CODSES"))},
                     [](CallContext& c) {
                         SqlRunner& sql = c.sql();
                         const qint64 year = *Year(c);
                         const QString op = c.text(S("OPERAZIONE")).trimmed().toUpper();
                         if (op.size() != 1 || !QStringLiteral("ACRS").contains(op))
                             return c.fail(S("Operazione non valida: 'A', 'C', 'R' o 'S'."));
                         if (!HasChapters(sql, year))
                             return c.fail(S("Non esistono capitoli del PEG per l'esercizio %1.").arg(year));
                         if (op == QLatin1String("C")) {
                             SetOption(sql, S("ESERCORSO"), QString::number(year), S("Esercizio in corso"));
                             return 1;
                         }
                         RefuseHeldChapters(c, S("ESER = ?"), {year});
                         const QString stamp = NewLockStamp();
                         if (op == QLatin1String("A")) {
                             sql.exec(S("UPDATE CFCAPITOLIPEG SET PROPOSTA = ASSESTANNPLUR, STANZINI = ASSESTANNPLUR, TMSLOCK = ? "
                                        "WHERE ESER = ? AND ASSESTANNPLUR IS NOT NULL"),
                                      {stamp, year});
                             const QString ofYear = S(" AND IDCAPITOLO IN (SELECT IDCAPITOLO FROM CFCAPITOLIPEG WHERE ESER = ?)");
                             sql.exec(S("UPDATE CFPEGPERPROGR SET STANZINI = ASSESTANNPLUR WHERE ASSESTANNPLUR IS NOT NULL") + ofYear, {year});
                             sql.exec(S("UPDATE CFPEGPERCDC SET IMPSTA = ASSESTANNPLUR WHERE ASSESTANNPLUR IS NOT NULL") + ofYear, {year});
                         }
                         if (op == QLatin1String("A") || op == QLatin1String("R"))
                             RecalculatePrevious(sql, year, stamp);
                         if (op == QLatin1String("S"))
                             AppropriationFromPrevious(sql, year, stamp);
                         return 1;
                     })
        .withoutLock(S("a whole year; a chapter another session holds is refused"));

    RegisterFunction(kUtility, S("fnGeneraCapitoliPerResidui"),
                     {In(S("ESER"), ParamType::Integer), In(S("IDCAPITOLO"), ParamType::Integer), SessionParam(S("CODSES")), Out(S("GENERATO"))},
                     [](CallContext& c) {
                         SqlRunner& sql = c.sql();
                         const qint64 year = *Year(c);
                         const qint64 latest = sql.scalar(S("SELECT MAX(ESER) FROM CFCAPITOLIPEG")).toLongLong();
                         if (latest == 0)
                             return c.fail(S("Non esistono capitoli da cui generare."));
                         if (year >= latest)
                             return c.fail(S("L'esercizio da generare deve precedere l'ultimo esercizio del PEG (%1).").arg(latest));
                         QString where = S("s.ESER = ?");
                         QVariantList values{latest};
                         const QVariant one = c.value(S("IDCAPITOLO"));
                         if (!one.isNull()) {
                             if (!sql.exists(S("SELECT 1 FROM CFCAPITOLIPEG WHERE IDCAPITOLO = ? AND ESER = ?"), {one, latest}))
                                 return c.fail(S("Il capitolo %1 non è dell'ultimo esercizio del PEG.").arg(one.toString()));
                             where += S(" AND s.IDCAPITOLO = ?");
                             values << one;
                         }
                         bool already = one.isNull() && HasChapters(sql, year);
                         const QString same = S("EXISTS (SELECT 1 FROM CFCAPITOLIPEG g WHERE g.ESER = ? AND ") + SameChapterSql(S("g"), S("s")) + S(")");
                         if (!one.isNull() && sql.exists(S("SELECT 1 FROM CFCAPITOLIPEG s WHERE ") + where + S(" AND ") + same, values + QVariantList{year}))
                             already = true;
                         const Table& table = *FindTable(kTable);
                         RaiseSequence(sql, kTable, sql.scalar(S("SELECT MAX(IDCAPITOLO) FROM CFCAPITOLIPEG")).toLongLong());
                         const auto rows = AllRows(sql, S("SELECT s.APP, s.CAP, s.ART, s.UEB, s.CODVOCE, s.CODGEST, s.CODCDR, s.CODTIT, s.CODCAT, "
                                                      "s.CODFNZ, s.CODRIS, s.CODSER, s.CODINT, s.FLUNATANTUM, s.UEB118, s.CODVOCE2 "
                                                      "FROM CFCAPITOLIPEG s WHERE ") +
                                                        where + S(" AND NOT ") + same,
                                                    values + QVariantList{year});
                         const char* const columns[] = {"APP", "CAP", "ART", "UEB", "CODVOCE", "CODGEST", "CODCDR", "CODTIT",
                                                        "CODCAT", "CODFNZ", "CODRIS", "CODSER", "CODINT", "FLUNATANTUM", "UEB118", "CODVOCE2"};
                         for (const QVariantList& source : rows) {
                             QVariantHash row{{S("IDCAPITOLO"), NextId(sql, kTable)}, {S("ESER"), year}, {S("CODSES"), c.sessionCode()}};
                             for (int i = 0; i < 16; ++i)
                                 row.insert(S(columns[i]), source.at(i));
                             for (const char* amount : {"RESCONS", "RESVARMAG", "RESVARDIM", "PROPOSTA", "STANZINI", "VARAUM", "VARDIM", "ASSESTANNPREC"})
                                 row.insert(S(amount), 0);
                             InsertRow(sql, table, row);
                         }
                         c.setOutput(S("GENERATO"), already ? S("S") : QString());
                         return 1;
                     })
        .withoutLock(S("writes new chapters only"));

    RegisterFunction(S("PkUtilityCont"), S("fnInizializCodGest"),
                     {In(S("ESER"), ParamType::Integer), In(S("AMBITO")), SessionParam(S("CODSES"))}, [](CallContext& c) {
                         SqlRunner& sql = c.sql();
                         const qint64 year = *Year(c);
                         const QString scope = c.text(S("AMBITO")).trimmed().toUpper();
                         if (scope != QLatin1String("E") && scope != QLatin1String("T"))
                             return c.fail(S("Ambito non valido: 'E' esercizio di riferimento o 'T' tutti gli esercizi."));
                         if (!HasChapters(sql, year))
                             return c.fail(S("Non esistono capitoli del PEG per l'esercizio %1.").arg(year));
                         const QString stamp = NewLockStamp();
                         if (scope == QLatin1String("E")) {
                             RefuseHeldChapters(c, S("ESER = ?"), {year});
                             sql.exec(S("UPDATE CFCAPITOLIPEG SET CODGEST = COALESCE(") + GreatestCodeSql() + S(", CODGEST), TMSLOCK = ? WHERE ESER = ?"),
                                      {stamp, year});
                             return 1;
                         }
                         RefuseHeldChapters(c, S("1 = 1"), {});
                         sql.exec(S("UPDATE CFCAPITOLIPEG SET CODGEST = COALESCE((SELECT MAX(r.CODGEST) FROM CFCAPITOLIPEG r WHERE r.ESER = ? "
                                    "AND r.APP = CFCAPITOLIPEG.APP AND r.CAP = CFCAPITOLIPEG.CAP AND r.ART = CFCAPITOLIPEG.ART AND r.CODGEST IS NOT NULL), ") +
                                      GreatestCodeSql() + S(", CODGEST), TMSLOCK = ? WHERE ESER <> ?"),
                                  {year, stamp, year});
                         sql.exec(S("UPDATE CFCAPITOLIPEG SET CODGEST = COALESCE(") + GreatestCodeSql() + S(", CODGEST), TMSLOCK = ? WHERE ESER = ?"),
                                  {stamp, year});
                         return 1;
                     })
        .withoutLock(S("a whole year or all years; a chapter another session holds is refused"));

    RegisterFunction(kUtility, S("fnCapitoliResiduiUpd"),
                     {In(S("IDCAPITOLO"), ParamType::Integer), In(S("RESCONS"), ParamType::Amount), In(S("RESVARMAG"), ParamType::Amount),
                      In(S("RESVARDIM"), ParamType::Amount), In(S("PROPOSTA"), ParamType::Amount), In(S("STANZINI"), ParamType::Amount),
                      In(S("VARAUM"), ParamType::Amount), In(S("VARDIM"), ParamType::Amount), In(S("NOTE")), In(S("ASSESTANNPREC"), ParamType::Amount),
                      In(S("MEMO")), SessionParam(S("CODSES"))},
                     [](CallContext& c) {
                         SqlRunner& sql = c.sql();
                         const QVariant id = c.value(S("IDCAPITOLO"));
                         RequireHeldLock(sql, kTable, {id}, c.sessionCode());
                         QVariantList values;
                         for (const char* amount : {"RESCONS", "RESVARMAG", "RESVARDIM", "PROPOSTA", "STANZINI", "VARAUM", "VARDIM"}) {
                             const std::optional<Amount> a = c.amount(S(amount));
                             if (a && a->isNegative())
                                 return c.fail(S("L'importo %1 non può essere negativo.").arg(S(amount)));
                             values << QVariant::fromValue<qlonglong>(a ? a->cents() : 0);
                         }
                         values << c.value(S("NOTE")) << c.value(S("ASSESTANNPREC")) << c.value(S("MEMO")) << c.sessionCode() << NewLockStamp() << id;
                         sql.exec(S("UPDATE CFCAPITOLIPEG SET RESCONS = ?, RESVARMAG = ?, RESVARDIM = ?, PROPOSTA = ?, STANZINI = ?, VARAUM = ?, "
                                    "VARDIM = ?, NOTE = ?, ASSESTANNPREC = ?, MEMO = ?, CODSES = ?, TMSLOCK = ? WHERE IDCAPITOLO = ?"),
                                  values);
                         ReleaseLock(sql, kTable, LockKey({id}), c.sessionCode());
                         return 1;
                     })
        .underHeldLock(S("the chapter's lock"));

    RegisterFunction(kUtility, S("fnCapitoliAnnoDel"), {In(S("ESER"), ParamType::Integer), SessionParam(S("CODSES"))}, [](CallContext& c) {
        SqlRunner& sql = c.sql();
        const qint64 year = *Year(c);
        if (YearHasMovements(sql, year))
            return c.fail(S("I capitoli dell'esercizio %1 hanno movimenti: l'anno non può essere cancellato.").arg(year));
        RefuseHeldChapters(c, S("ESER = ?"), {year});
        DeleteChapters(sql, S("ESER = ?"), {year});
        return 1;
    }).withoutLock(S("a whole year; a chapter another session holds is refused"));
}

} // namespace corvan::db::budget
