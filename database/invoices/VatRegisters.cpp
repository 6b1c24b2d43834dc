// The VAT registers and the invoice protocols (package "pkStampeIVA"): the print rows of a purchases,
// sales or takings register and of a protocol list for a year and a period, the masks of the periods
// each kind of print may take, the progressive totals by rate, the stamping of a definitive period and
// its cancellation.
//
// A print stages its rows in CISTPREGIVA under the session code (FLREG "F" an invoice's VAT line, "C"
// a takings line, "P" a protocol line) and the print view is a session view over them. A definitive
// print ("B") freezes nothing: it stages the rows with the register numbers they would take and notes
// the sections and period of the run in CIREGIVADEF under the session. Only fnStpRegIvaDef, called once
// the register went to the printer or to a file, stamps the period: the invoices get their NUMREGDEF,
// the staged rows stay as the frozen copy of the period (CODSES 0), the run's rows of CIREGIVADEF and
// the last pages given by fnCIRegIvaNumPagIns (CIREGIVANUMPAG) become the recorded ones (CODSES 0). A
// reprint reads the frozen copies. fnDelRegIvaSes removes what a print of the session left.
//
// An open period of a section takes the invoices of the section registered in it that have no register
// number; the next period to stamp also takes those registered earlier and entered after their period
// was stamped (and the takings not in any frozen copy). Cancelled invoices stay out of the registers;
// the protocol lists show them.

#include "database/invoices/InvoiceSchema.h"
#include "database/invoices/VatPeriods.h"

#include "database/engine/ColumnList.h"
#include "database/engine/Entity.h"
#include "database/engine/Function.h"
#include "database/engine/Schema.h"
#include "database/engine/Serialise.h"
#include "database/engine/Session.h"

#include <mutex>

namespace corvan::db {

namespace {

QString S(const char* s) { return QString::fromUtf8(s); }

const QString kPk = QStringLiteral("pkStampeIVA");
const QString kStage = QStringLiteral("CISTPREGIVA");
const QString kDef = QStringLiteral("CIREGIVADEF");
const QString kPages = QStringLiteral("CIREGIVANUMPAG");
const QString kSerial = QStringLiteral("pkStampeIVA.registri");

void DeclareTables()
{
    Module& m = DeclareModule(S("vatregisters"), 1);
    // One row per printed line: the columns of the three print views. PERIODO is the period of the
    // register the line is printed in (a late invoice takes the period it is stamped with).
    Columns(m.table(kStage),
            S("CODSES:i FLREG:t1 TIPOSTAMPA:t1 IDREGIVA:i ESER:i IDSEZIVA:i DESSEZ:m255 CODAERARIA:t9 FLRILIVA:f PERIODO:i "
              "FLPERIODO:t1 DESPERIODO:m255 IDFATT:i DATA:d DATAREG:d NUMDOC:t32 TIPO:m255 DESCREDDEB:t NUMPROT:i NUMREGDEF:i "
              "DTAPAG:d CODALIQ:i DESIVA:m255 IMPONIBILE:a IMPOSTA:a FLINDET:f IMPPAG:a NOTEPAG:t255 IMPFATT:a IDCORRISP:i "
              "NUMCORR:t32 DESCORR:m255 IMPLORDO:a DTAANN:d MOTIVAZANN:m1000"))
        .rate(S("VOCEIVA"))
        .rate(S("PERCINDET"))
        .index({S("CODSES"), S("IDSEZIVA"), S("ESER"), S("PERIODO")})
        .index({S("IDCORRISP")});
    // The stamped periods of each section (CODSES 0), and those of a definitive print not yet
    // recorded (CODSES the session that printed).
    Columns(m.table(kDef), S("*IDSEZIVA:i *ESER:i *PERIODO:i *CODSES:i IDREGIVA:i FLPERIODO:t1 DTASTAMPA:d")).index({S("IDREGIVA"), S("ESER")});
    // The last page of a section in a stamped period (CODSES 0), or given for the session's
    // definitive print and recorded with it.
    Columns(m.table(kPages), S("*IDSEZIVA:i *ESER:i *PERIODO:i *CODSES:i NUMPAG:i"));
}

// --- inputs

int RequireYear(CallContext& c)
{
    const qint64 y = c.integer(S("ESER")).value_or(0);
    if (y < 1900 || y > 2999)
        c.refuse(S("Indicare l'esercizio del registro IVA."));
    return int(y);
}

QString RequireType(CallContext& c)
{
    const QString t = c.text(S("TIPOSTAMPA")).trimmed().toUpper();
    if (t != QLatin1String("P") && t != QLatin1String("B") && t != QLatin1String("R"))
        c.refuse(S("Tipo di stampa non valido: '%1' (P prova, B definitivi, R ristampa).").arg(t));
    return t;
}

// The register named (or none), checked to be of one of the kinds.
QVariant RegisterOf(CallContext& c, const QString& kinds)
{
    const QVariant reg = c.value(S("IDREGIVA"));
    if (reg.isNull())
        return reg;
    const QString kind = c.sql().scalar(S("SELECT FLACQVEN FROM CIREGIVA WHERE IDREGIVA = ?"), {reg}).toString();
    if (kind.isEmpty())
        c.refuse(S("Il registro IVA %1 non esiste: aggiornare i dati.").arg(reg.toString()));
    if (!kinds.contains(kind))
        c.refuse(kinds == QLatin1String("C") ? S("Il registro IVA %1 non è un registro dei corrispettivi.").arg(reg.toString())
                                             : S("Il registro IVA %1 non è un registro degli acquisti o delle vendite.").arg(reg.toString()));
    return reg;
}

// The sections of a print: the one chosen (of the register), else the register's VAT-relevant ones.
QVariantList SectionsOf(CallContext& c, const QVariant& reg)
{
    const QVariant section = c.value(S("IDSEZIVA"));
    if (!section.isNull()) {
        const QVariant owner = c.sql().scalar(S("SELECT IDREGIVA FROM CISEZIVA WHERE IDSEZIVA = ?"), {section});
        if (owner.isNull() || (!reg.isNull() && owner.toLongLong() != reg.toLongLong()))
            c.refuse(S("Il sezionale %1 non è un sezionale del registro scelto.").arg(section.toString()));
        return {section};
    }
    QVariantList out;
    if (reg.isNull())
        return out;
    QSqlQuery q = c.sql().query(S("SELECT IDSEZIVA FROM CISEZIVA WHERE IDREGIVA = ? AND FLRILIVA = 'S' ORDER BY IDSEZIVA"), {reg});
    while (q.next())
        out << q.value(0);
    return out;
}

// --- the stamped periods

QList<int> StampedPeriods(SqlRunner& sql, const QVariant& section, int year)
{
    QList<int> out;
    QSqlQuery q = sql.query(S("SELECT PERIODO FROM CIREGIVADEF WHERE CODSES = 0 AND IDSEZIVA = ? AND ESER = ? ORDER BY PERIODO"), {section, year});
    while (q.next())
        out << q.value(0).toInt();
    return out;
}

int LastStamped(SqlRunner& sql, const QVariant& section, int year)
{
    return sql.scalar(S("SELECT COALESCE(MAX(PERIODO), 0) FROM CIREGIVADEF WHERE CODSES = 0 AND IDSEZIVA = ? AND ESER = ?"), {section, year}).toInt();
}

// The mask of a register over its sections. One section: its own periods. All of them: a trial and a
// definitive print take a period only when every section may take it (a definitive print stamps
// them all together, and a trial shows what that print would be), a reprint the periods stamped for
// at least one of them (it shows the frozen copies that exist).
QString SectionsMask(SqlRunner& sql, const QVariantList& sections, int year, QChar kind, const QString& type)
{
    if (sections.isEmpty())
        return Mask({}, kind, type);
    QString out;
    for (const QVariant& s : sections) {
        const QString m = Mask(StampedPeriods(sql, s, year), kind, type);
        if (out.isEmpty()) {
            out = m;
            continue;
        }
        for (int i = 0; i < out.size(); ++i) {
            const bool a = out.at(i) == QLatin1Char('1'), b = m.at(i) == QLatin1Char('1');
            out[i] = (type == QLatin1String("R") ? (a || b) : (a && b)) ? QLatin1Char('1') : QLatin1Char('0');
        }
    }
    return out;
}

int RegisterMask(CallContext& c, const QString& kinds)
{
    const int year = RequireYear(c);
    const QString type = RequireType(c);
    const QVariant reg = RegisterOf(c, kinds);
    const QVariantList sections = SectionsOf(c, reg);
    const QVariant owner = reg.isNull() && !sections.isEmpty()
                               ? c.sql().scalar(S("SELECT IDREGIVA FROM CISEZIVA WHERE IDSEZIVA = ?"), {sections.first()})
                               : reg;
    c.setOutput(S("MASCHERA"), SectionsMask(c.sql(), sections, year, Periodicity(c.sql(), {owner}), type));
    return 1;
}

// Protocol lists are not stamped: every period of the year, whatever the kind of print.
int ProtocolMask(CallContext& c)
{
    RequireYear(c);
    RequireType(c);
    c.setOutput(S("MASCHERA"), Mask({}, Periodicity(c.sql(), {}), S("P")));
    return 1;
}

// --- staging

// The columns and values of an INSERT ... SELECT into the staging rows.
struct Insert {
    QStringList columns, exprs;
    QVariantList values; // of the "?" in exprs, in order

    Insert& col(const char* column, const QString& expr)
    {
        columns << S(column);
        exprs << expr;
        return *this;
    }
    Insert& bound(const char* column, const char* sqlType, const QVariant& v)
    {
        values << v;
        return col(column, S("CAST(? AS %1)").arg(S(sqlType)));
    }
    // Every language version of a multi-language column from the same column of `alias`.
    Insert& ml(const char* column, const QString& alias, const char* source = nullptr)
    {
        const QString from = source ? S(source) : S(column);
        for (int i = 0; i <= 3; ++i) {
            const QString suffix = i ? S("__%1").arg(i) : QString();
            columns << S(column) + suffix;
            exprs << alias + QLatin1Char('.') + from + suffix;
        }
        return *this;
    }
    // A multi-language value of ours ("Italiano‡Deutsch"), bound.
    Insert& mlValue(const char* column, const QString& joined)
    {
        for (int i = 0; i <= 3; ++i) {
            const QString v = joined.section(LangSeparator, i, i);
            values << (v.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(v));
            columns << S(column) + (i ? S("__%1").arg(i) : QString());
            exprs << S("CAST(? AS VARCHAR(255))");
        }
        return *this;
    }
    int run(SqlRunner& sql, const QString& from, const QVariantList& fromValues) const
    {
        return sql.exec(S("INSERT INTO CISTPREGIVA (%1) SELECT %2 %3").arg(columns.join(S(", ")), exprs.join(S(", ")), from), values + fromValues);
    }
};

// What every staged line carries: the session, the kind, the register and section, the period.
Insert Heading(CallContext& c, const char* flreg, const QString& type, int year, const Period& p)
{
    Insert in;
    in.bound("CODSES", "BIGINT", c.sessionCode())
        .col("FLREG", S("'%1'").arg(S(flreg)))
        .bound("TIPOSTAMPA", "VARCHAR(1)", type)
        .col("IDREGIVA", S("s.IDREGIVA"))
        .bound("ESER", "BIGINT", year)
        .col("IDSEZIVA", S("s.IDSEZIVA"))
        .ml("DESSEZ", S("s"))
        .col("CODAERARIA", S("s.CODAERARIA"))
        .col("FLRILIVA", S("s.FLRILIVA"))
        .bound("PERIODO", "BIGINT", p.number)
        .bound("FLPERIODO", "VARCHAR(1)", QString(p.kind))
        .mlValue("DESPERIODO", PeriodName(p.kind, p.number));
    return in;
}

// The rate and amounts of a line of `alias` (IDALIQ, IMPONIBILE, IMPOSTA), its rate joined as "a".
Insert& RateAndAmounts(Insert& in, const QString& alias)
{
    return in.col("CODALIQ", alias + S(".IDALIQ"))
        .col("VOCEIVA", S("a.ALIQ"))
        .ml("DESIVA", S("a"))
        .col("IMPONIBILE", alias + S(".IMPONIBILE"))
        .col("IMPOSTA", alias + S(".IMPOSTA"));
}

QString YearStart(int year) { return QDate(year, 1, 1).toString(Qt::ISODate); }
QString YearEnd(int year) { return QDate(year + 1, 1, 1).toString(Qt::ISODate); }

// The invoice lines of an open period of a section. `next`: the period is the next to stamp, so it
// also takes the invoices registered earlier in the year that have no register number, and each
// invoice gets the number it would take, after the section's last one, in the order of registration.
int StageInvoices(CallContext& c, const QVariant& section, const QString& type, int year, const Period& p, bool next)
{
    Insert in = Heading(c, "F", type, year, p);
    in.col("IDFATT", S("f.IDFATT")).col("DATA", S("f.DTAFAT")).col("DATAREG", S("f.DTAREG")).col("NUMDOC", S("f.NUMFAT"));
    in.ml("TIPO", S("t"), "DESTIPDOC").col("DESCREDDEB", S("cd.DENOMINAZIONE")).col("NUMPROT", S("f.NUMPROT"));
    if (next) {
        const qint64 last = c.sql()
                                .scalar(S("SELECT COALESCE(MAX(NUMREGDEF), 0) FROM CIFATTURE WHERE IDSEZIVA = ? AND DTAREG >= ? AND DTAREG < ?"),
                                        {section, YearStart(year), YearEnd(year)})
                                .toLongLong();
        in.values << last;
        in.col("NUMREGDEF", S("CAST(? AS BIGINT) + DENSE_RANK() OVER (ORDER BY f.DTAREG, f.NUMPROT, f.IDFATT)"));
    } else {
        in.col("NUMREGDEF", S("CAST(NULL AS BIGINT)"));
    }
    // what was paid of the invoice stands on its first line, so that the lines add up to it
    in.col("DTAPAG", S("(SELECT MAX(x.DTAPAG) FROM CFFATFIN x WHERE x.IDFATT = f.IDFATT AND x.DTAPAG IS NOT NULL)"))
        .col("FLINDET", S("a.FLINDET"))
        .col("PERCINDET", S("a.PERCINDET"))
        .col("IMPPAG", S("CASE WHEN r.IDALIQ = (SELECT MIN(y.IDALIQ) FROM CIFATTALIQ y WHERE y.IDFATT = f.IDFATT) THEN ") + InvoicePaidSql(S("f")) +
                           S(" ELSE 0 END"))
        .col("NOTEPAG", S("f.NOTEPAG"))
        .col("IMPFATT", S("f.IMPFATT"));
    RateAndAmounts(in, S("r"));
    return in.run(c.sql(),
                  S("FROM CIFATTURE f JOIN CIFATTALIQ r ON r.IDFATT = f.IDFATT JOIN CISEZIVA s ON s.IDSEZIVA = f.IDSEZIVA "
                    "LEFT JOIN CITIPDOC t ON t.IDTIPDOC = f.IDTIPDOC LEFT JOIN CFANAGRCREDDEB cd ON cd.IDCREDDEB = f.IDCREDDEB "
                    "LEFT JOIN CIALIQUOTE a ON a.IDALIQ = r.IDALIQ "
                    "WHERE f.IDSEZIVA = ? AND f.DTAANN IS NULL AND f.NUMREGDEF IS NULL AND f.DTAREG >= ? AND f.DTAREG < ?"),
                  {section, next ? YearStart(year) : p.from, p.to});
}

// Takings rows in no frozen copy: those of the period and, for the next period to stamp, those of the
// year before it.
int StageTakings(CallContext& c, const QVariant& section, const QString& type, int year, const Period& p, bool next)
{
    Insert in = Heading(c, "C", type, year, p);
    in.col("IDCORRISP", S("k.IDCORRISP"))
        .col("DATA", S("k.DTACORR"))
        .col("NUMCORR", S("k.NUMCORR"))
        .col("DESCORR", S("k.DESCORR"))
        .mlValue("TIPO", ItalianGerman("Corrispettivi", "Tageseinnahmen"))
        .col("IMPLORDO", S("k.IMPLORDO"));
    RateAndAmounts(in, S("k"));
    return in.run(c.sql(),
                  S("FROM CICORRISP k JOIN CISEZIVA s ON s.IDSEZIVA = k.IDSEZIVA LEFT JOIN CIALIQUOTE a ON a.IDALIQ = k.IDALIQ "
                    "WHERE k.IDSEZIVA = ? AND k.DTACORR >= ? AND k.DTACORR < ? AND NOT EXISTS (SELECT 1 FROM CISTPREGIVA z "
                    "WHERE z.IDCORRISP = k.IDCORRISP AND z.CODSES = 0 AND z.FLREG = 'C')"),
                  {section, next ? YearStart(year) : p.from, p.to});
}

// The protocol lines of the period: every invoice of the sections of the kind, cancelled ones too.
int StageProtocols(CallContext& c, const QString& side, const QString& type, int year, const Period& p)
{
    Insert in = Heading(c, "P", type, year, p);
    in.col("IDFATT", S("f.IDFATT"))
        .col("NUMPROT", S("f.NUMPROT"))
        .col("DATAREG", S("f.DTAREG"))
        .col("DATA", S("f.DTAFAT"))
        .ml("TIPO", S("t"), "DESTIPDOC")
        .col("NUMDOC", S("f.NUMFAT"))
        .col("DESCREDDEB", S("cd.DENOMINAZIONE"))
        .col("NUMREGDEF", S("f.NUMREGDEF"))
        .col("IMPFATT", S("f.IMPFATT"))
        .col("DTAANN", S("f.DTAANN"))
        .ml("MOTIVAZANN", S("f"));
    RateAndAmounts(in, S("r"));
    return in.run(c.sql(),
                  S("FROM CIFATTURE f JOIN CISEZIVA s ON s.IDSEZIVA = f.IDSEZIVA JOIN CIREGIVA g ON g.IDREGIVA = s.IDREGIVA "
                    "LEFT JOIN CIFATTALIQ r ON r.IDFATT = f.IDFATT LEFT JOIN CITIPDOC t ON t.IDTIPDOC = f.IDTIPDOC "
                    "LEFT JOIN CFANAGRCREDDEB cd ON cd.IDCREDDEB = f.IDCREDDEB LEFT JOIN CIALIQUOTE a ON a.IDALIQ = r.IDALIQ "
                    "WHERE g.FLACQVEN = ? AND f.DTAREG >= ? AND f.DTAREG < ?"),
                  {side, p.from, p.to});
}

QStringList StageColumns(SqlRunner& sql)
{
    QStringList out;
    for (const auto& [name, definition] : FindTable(kStage)->physicalColumns(sql.engine()))
        out << name;
    return out;
}

// A reprint: the frozen copies of the sections, of the period or (cumulative) of the year up to it.
int StageFrozen(CallContext& c, const char* flreg, const QVariantList& sections, int year, int period, bool cumulative)
{
    QStringList select;
    for (const QString& col : StageColumns(c.sql()))
        select << (col == QLatin1String("CODSES") ? S("CAST(? AS BIGINT)") : col == QLatin1String("TIPOSTAMPA") ? S("'R'") : col);
    const QString columns = StageColumns(c.sql()).join(S(", "));
    int rows = 0;
    for (const QVariant& s : sections)
        rows += c.sql().exec(S("INSERT INTO CISTPREGIVA (%1) SELECT %2 FROM CISTPREGIVA WHERE CODSES = 0 AND FLREG = '%3' AND IDSEZIVA = ? "
                               "AND ESER = ? AND PERIODO %4 ?")
                                 .arg(columns, select.join(S(", ")), S(flreg), cumulative ? S("<=") : S("=")),
                             {c.sessionCode(), s, year, period});
    return rows;
}

// What a print of the session left: its lines, its definitive run not recorded and its pages.
void ClearSession(SqlRunner& sql, qint64 session)
{
    for (const QString& t : {kStage, kDef, kPages})
        sql.exec(S("DELETE FROM %1 WHERE CODSES = ?").arg(t), {session});
}

void StartPrint(CallContext& c)
{
    for (const QString& t : {kStage, kDef, kPages})
        c.registerWorkTable(t);
    ClearSession(c.sql(), c.sessionCode());
}

QString SectionName(SqlRunner& sql, const QVariant& section)
{
    const QString code = sql.scalar(S("SELECT CODAERARIA FROM CISEZIVA WHERE IDSEZIVA = ?"), {section}).toString();
    return code.isEmpty() ? section.toString() : code;
}

// The period asked, held to the masks: a trial or a definitive print only of an open period of each
// section (a definitive one only of the next), a reprint of a period stamped for one of them at least.
Period CheckedPeriod(CallContext& c, const QVariantList& sections, int year, QChar kind, const QString& type)
{
    const int n = int(c.integer(S("PERIODO")).value_or(0));
    if (n < 1 || n > PeriodCount(kind))
        c.refuse(S("Indicare il periodo del registro (da 1 a %1).").arg(PeriodCount(kind)));
    bool stamped = false;
    for (const QVariant& s : sections) {
        const int last = LastStamped(c.sql(), s, year);
        if (type == QLatin1String("R")) {
            stamped = stamped || StampedPeriods(c.sql(), s, year).contains(n);
        } else if (n <= last) {
            c.refuse(S("Il periodo %1 del sezionale %2 è già stampato in definitivo: usare la ristampa.").arg(n).arg(SectionName(c.sql(), s)));
        } else if (type == QLatin1String("B") && n != last + 1) {
            c.refuse(last + 1 > PeriodCount(kind)
                         ? S("Tutti i periodi dell'esercizio %1 del sezionale %2 sono già stampati in definitivo.").arg(year).arg(SectionName(c.sql(), s))
                         : S("In definitivo si può stampare solo il periodo %1 del sezionale %2, il successivo all'ultimo definitivo.")
                               .arg(last + 1)
                               .arg(SectionName(c.sql(), s)));
        }
    }
    if (type == QLatin1String("R") && !stamped)
        c.refuse(S("Il periodo %1 non è stato stampato in definitivo: non si può ristampare.").arg(n));
    return MakePeriod(kind, year, n);
}

// The print of a register: its sections' lines of the period staged under the session.
int StageRegister(CallContext& c, const char* flreg)
{
    const bool takings = QLatin1String(flreg) == QLatin1String("C");
    const int year = RequireYear(c);
    const QString type = RequireType(c);
    const QVariant reg = RegisterOf(c, takings ? S("C") : S("AV"));
    if (reg.isNull())
        c.refuse(S("Indicare il registro IVA."));
    const QVariantList sections = SectionsOf(c, reg);
    const QChar kind = Periodicity(c.sql(), {reg});
    const Period p = CheckedPeriod(c, sections, year, kind, type);
    StartPrint(c);
    if (type == QLatin1String("R")) {
        // the cumulative reprint only: trial and definitive prints are of one period
        StageFrozen(c, flreg, sections, year, p.number, c.text(S("CUMULATIVO")).toUpper() == QLatin1String("S"));
        return 1;
    }
    for (const QVariant& s : sections) {
        const bool next = p.number == LastStamped(c.sql(), s, year) + 1;
        if (takings)
            StageTakings(c, s, type, year, p, next);
        else
            StageInvoices(c, s, type, year, p, next);
        if (type == QLatin1String("B"))
            InsertRow(c.sql(), *FindTable(kDef),
                      {{S("IDSEZIVA"), s}, {S("ESER"), year}, {S("PERIODO"), p.number}, {S("CODSES"), c.sessionCode()}, {S("IDREGIVA"), reg},
                       {S("FLPERIODO"), QString(p.kind)}});
    }
    return 1;
}

QString Ml(const char* column) { return MlAs(S(column), S("r")); }

int PrintInvoices(CallContext& c)
{
    StageRegister(c, "F");
    c.setOutput(S("VWSTAMPA"),
                c.createSessionView(S("VWPRNREGFATT"),
                                    S("SELECT r.ESER, r.IDSEZIVA, ") + Ml("DESSEZ") + S(", r.CODAERARIA, r.FLRILIVA, r.PERIODO, ") + Ml("DESPERIODO") +
                                        S(", r.IDFATT, r.DATA, r.NUMDOC, ") + Ml("TIPO") +
                                        S(", r.DESCREDDEB, r.NUMPROT, r.NUMREGDEF, r.DTAPAG, r.CODALIQ, ") + Ml("DESIVA") +
                                        S(", r.VOCEIVA, r.IMPONIBILE, r.IMPOSTA, r.FLINDET, r.PERCINDET, r.IMPPAG, r.NOTEPAG, r.IMPFATT "
                                          "FROM CISTPREGIVA r WHERE r.CODSES = :CODSESSIONE AND r.FLREG = 'F'")));
    return 1;
}

int PrintTakings(CallContext& c)
{
    StageRegister(c, "C");
    c.setOutput(S("VWSTAMPA"),
                c.createSessionView(S("VWPRNCORRISP"),
                                    S("SELECT r.ESER, r.IDSEZIVA, ") + Ml("DESSEZ") + S(", r.CODAERARIA, r.PERIODO, ") + Ml("DESPERIODO") +
                                        S(", r.IDCORRISP, r.DATA, r.NUMCORR, ") +
                                        Ml("DESCORR") + S(", ") + Ml("TIPO") + S(", r.IMPLORDO, r.VOCEIVA, ") + Ml("DESIVA") +
                                        S(" FROM CISTPREGIVA r WHERE r.CODSES = :CODSESSIONE AND r.FLREG = 'C'")));
    return 1;
}

int PrintProtocols(CallContext& c)
{
    const QString side = c.text(S("FLACQVEN")).trimmed().toUpper();
    if (side != QLatin1String("A") && side != QLatin1String("V"))
        c.refuse(S("Indicare il protocollo: A acquisti o V vendite."));
    const int year = RequireYear(c);
    const QString type = RequireType(c);
    const QChar kind = Periodicity(c.sql(), {});
    const int n = int(c.integer(S("PERIODO")).value_or(0));
    if (n < 1 || n > PeriodCount(kind))
        c.refuse(S("Indicare il periodo del protocollo (da 1 a %1).").arg(PeriodCount(kind)));
    StartPrint(c);
    StageProtocols(c, side, type, year, MakePeriod(kind, year, n));
    c.setOutput(S("VWSTAMPA"),
                c.createSessionView(S("VWPRNREGPROTFATT"),
                                    S("SELECT r.ESER, r.IDSEZIVA, ") + Ml("DESSEZ") + S(", r.NUMPROT, r.DATAREG, r.DATA, ") + Ml("TIPO") +
                                        S(", r.NUMDOC, r.DESCREDDEB, r.IMPONIBILE, r.IMPOSTA, r.VOCEIVA, ") + Ml("DESIVA") + S(", r.DTAANN, ") +
                                        Ml("MOTIVAZANN") + S(" FROM CISTPREGIVA r WHERE r.CODSES = :CODSESSIONE AND r.FLREG = 'P'")));
    return 1;
}

// The totals by register and rate from the start of the year to the end of the period, as the
// registers give them: a reprint from the frozen copies of the periods up to it; a trial or a
// definitive print from the frozen copies and, for what is not stamped yet, from the invoices without
// a register number and the takings in no frozen copy, as the next definitive prints will take them
// (so a trial of a later period still counts the open periods before it). VAT-relevant sections only.
int Progressive(CallContext& c)
{
    const int year = RequireYear(c);
    const QString type = RequireType(c);
    // the periodicity of the session's print, else the body's
    const QString staged = c.sql().scalar(S("SELECT MAX(FLPERIODO) FROM CISTPREGIVA WHERE CODSES = ?"), {c.sessionCode()}).toString();
    const QChar kind = staged == QLatin1String("T") || staged == QLatin1String("M") ? staged.at(0) : Periodicity(c.sql(), {});
    const int n = int(c.integer(S("PERIODO")).value_or(0));
    if (n < 1 || n > PeriodCount(kind))
        c.refuse(S("Indicare il periodo del registro (da 1 a %1).").arg(PeriodCount(kind)));
    const Period p = MakePeriod(kind, year, n);
    // numbers and dates of this call only reach the text of the view
    QString lines = S("SELECT z.IDREGIVA, z.CODALIQ AS IDALIQ, z.IMPONIBILE, z.IMPOSTA FROM CISTPREGIVA z WHERE z.CODSES = 0 "
                      "AND z.FLREG IN ('F', 'C') AND z.FLRILIVA = 'S' AND z.ESER = %1 AND z.PERIODO <= %2 AND z.FLPERIODO = '%3'")
                        .arg(year)
                        .arg(n)
                        .arg(kind);
    if (type != QLatin1String("R"))
        lines += S(" UNION ALL SELECT s.IDREGIVA, r.IDALIQ, r.IMPONIBILE, r.IMPOSTA FROM CIFATTURE f JOIN CIFATTALIQ r ON r.IDFATT = f.IDFATT "
                   "JOIN CISEZIVA s ON s.IDSEZIVA = f.IDSEZIVA JOIN CIREGIVA g ON g.IDREGIVA = s.IDREGIVA WHERE g.FLACQVEN IN ('A', 'V') "
                   "AND s.FLRILIVA = 'S' AND f.DTAANN IS NULL AND f.NUMREGDEF IS NULL AND f.DTAREG >= '%1' AND f.DTAREG < '%2' "
                   "UNION ALL SELECT s.IDREGIVA, k.IDALIQ, k.IMPONIBILE, k.IMPOSTA FROM CICORRISP k JOIN CISEZIVA s ON s.IDSEZIVA = k.IDSEZIVA "
                   "JOIN CIREGIVA g ON g.IDREGIVA = s.IDREGIVA WHERE g.FLACQVEN = 'C' AND s.FLRILIVA = 'S' AND k.DTACORR >= '%1' "
                   "AND k.DTACORR < '%2' AND NOT EXISTS (SELECT 1 FROM CISTPREGIVA x WHERE x.IDCORRISP = k.IDCORRISP AND x.CODSES = 0 "
                   "AND x.FLREG = 'C')")
                     .arg(YearStart(year), p.to);
    c.setOutput(S("VWPROGR"),
                c.createSessionView(S("VWPRNPROGRIVA"),
                                    S("SELECT t.IDREGIVA, t.IDALIQ, ") + MlAs(S("DESIVA"), S("a")) +
                                        S(", a.ALIQ AS VOCEIVA, t.IMPONIBILE, t.IMPOSTA FROM (SELECT l.IDREGIVA, l.IDALIQ, "
                                          "CAST(SUM(COALESCE(l.IMPONIBILE, 0)) AS BIGINT) AS IMPONIBILE, CAST(SUM(COALESCE(l.IMPOSTA, 0)) AS BIGINT) "
                                          "AS IMPOSTA FROM (") +
                                        lines + S(") l GROUP BY l.IDREGIVA, l.IDALIQ) t LEFT JOIN CIALIQUOTE a ON a.IDALIQ = t.IDALIQ")));
    return 1;
}

// --- pages, stamping, cancellation

int PageInsert(CallContext& c)
{
    const int year = RequireYear(c);
    const QVariant section = c.value(S("IDSEZIVA"));
    const qint64 period = c.integer(S("PERIODO")).value_or(0);
    const qint64 page = c.integer(S("NUMPAG")).value_or(0);
    if (section.isNull())
        return c.fail(S("Indicare il sezionale della pagina."));
    if (page < 1)
        return c.fail(S("Il numero dell'ultima pagina stampata deve essere almeno 1."));
    if (!c.sql().exists(S("SELECT 1 FROM CIREGIVADEF WHERE CODSES = ? AND IDSEZIVA = ? AND ESER = ? AND PERIODO = ?"),
                        {c.sessionCode(), section, year, period}))
        return c.fail(S("Il sezionale %1 non ha una stampa definitiva del periodo %2/%3 in corso: pagina non registrata.")
                          .arg(SectionName(c.sql(), section))
                          .arg(period)
                          .arg(year));
    c.sql().exec(S("DELETE FROM CIREGIVANUMPAG WHERE CODSES = ? AND IDSEZIVA = ? AND ESER = ? AND PERIODO = ?"), {c.sessionCode(), section, year, period});
    InsertRow(c.sql(), *FindTable(kPages),
              {{S("IDSEZIVA"), section}, {S("ESER"), year}, {S("PERIODO"), period}, {S("CODSES"), c.sessionCode()}, {S("NUMPAG"), page}});
    return 1;
}

// The section's row, held until the call ends: its numbering (protocols, register numbers) waits.
void HoldSection(SqlRunner& sql, const QVariant& section)
{
    sql.scalar(S("SELECT IDSEZIVA FROM CISEZIVA WHERE IDSEZIVA = ?") + sql.forUpdate(), {section});
}

// The session's definitive print becomes the stamped register of its period, unless the period is no
// longer the next of one of its sections or one of its invoices got a number meanwhile: then nothing.
int Record(CallContext& c)
{
    const qint64 session = c.sessionCode();
    SerialiseOn(c.sql(), kSerial);
    std::vector<QVariantList> run;
    QSqlQuery q = c.sql().query(S("SELECT IDSEZIVA, ESER, PERIODO FROM CIREGIVADEF WHERE CODSES = ? ORDER BY IDSEZIVA"), {session});
    while (q.next())
        run.push_back({q.value(0), q.value(1), q.value(2)});
    if (run.empty())
        return c.fail(S("Nessuna stampa definitiva del registro IVA da registrare: ripetere la stampa in definitivo."));
    for (const QVariantList& r : run) {
        HoldSection(c.sql(), r[0]);
        const int last = LastStamped(c.sql(), r[0], r[1].toInt());
        if (r[2].toInt() != last + 1)
            return c.fail(S("Il periodo %1 del sezionale %2 non è più il successivo all'ultimo definitivo (%3): il registro non è stato bollato. "
                            "Ripetere la stampa in definitivo.")
                              .arg(r[2].toInt())
                              .arg(SectionName(c.sql(), r[0]))
                              .arg(last));
    }
    if (c.sql().exists(S("SELECT 1 FROM CISTPREGIVA z JOIN CIFATTURE f ON f.IDFATT = z.IDFATT WHERE z.CODSES = ? AND z.FLREG = 'F' "
                         "AND f.NUMREGDEF IS NOT NULL"),
                       {session}) ||
        c.sql().exists(S("SELECT 1 FROM CISTPREGIVA z WHERE z.CODSES = ? AND z.FLREG = 'C' AND EXISTS (SELECT 1 FROM CISTPREGIVA x "
                         "WHERE x.IDCORRISP = z.IDCORRISP AND x.CODSES = 0 AND x.FLREG = 'C')"),
                       {session}))
        return c.fail(S("Alcune righe della stampa sono già state bollate in un altro registro definitivo: il registro non è stato bollato. "
                        "Ripetere la stampa in definitivo."));
    c.sql().exec(S("UPDATE CIFATTURE SET NUMREGDEF = t.N FROM (SELECT z.IDFATT, MAX(z.NUMREGDEF) AS N FROM CISTPREGIVA z WHERE z.CODSES = ? "
                   "AND z.FLREG = 'F' GROUP BY z.IDFATT) t WHERE CIFATTURE.IDFATT = t.IDFATT"),
                 {session});
    c.sql().exec(S("UPDATE CISTPREGIVA SET CODSES = 0 WHERE CODSES = ? AND FLREG IN ('F', 'C')"), {session});
    c.sql().exec(S("DELETE FROM CIREGIVANUMPAG WHERE CODSES = 0 AND EXISTS (SELECT 1 FROM CIREGIVANUMPAG p WHERE p.CODSES = ? "
                   "AND p.IDSEZIVA = CIREGIVANUMPAG.IDSEZIVA AND p.ESER = CIREGIVANUMPAG.ESER AND p.PERIODO = CIREGIVANUMPAG.PERIODO)"),
                 {session});
    c.sql().exec(S("UPDATE CIREGIVANUMPAG SET CODSES = 0 WHERE CODSES = ?"), {session});
    c.sql().exec(S("UPDATE CIREGIVADEF SET CODSES = 0, DTASTAMPA = ? WHERE CODSES = ?"), {QDate::currentDate().toString(Qt::ISODate), session});
    return 1;
}

// The register's last stamped period goes back to open in every section stamped up to it: its
// invoices lose their numbers, its frozen copy, its stamping and its recorded pages go.
int Cancel(CallContext& c)
{
    const int year = RequireYear(c);
    const QVariant reg = RegisterOf(c, S("AVC"));
    if (reg.isNull())
        return c.fail(S("Indicare il registro IVA."));
    SerialiseOn(c.sql(), kSerial);
    const int last = c.sql().scalar(S("SELECT COALESCE(MAX(PERIODO), 0) FROM CIREGIVADEF WHERE CODSES = 0 AND IDREGIVA = ? AND ESER = ?"), {reg, year}).toInt();
    if (last == 0)
        return c.fail(S("Nessun periodo definitivo da annullare per il registro nell'esercizio %1.").arg(year));
    QVariantList sections;
    QSqlQuery q = c.sql().query(S("SELECT IDSEZIVA FROM CIREGIVADEF WHERE CODSES = 0 AND IDREGIVA = ? AND ESER = ? AND PERIODO = ? ORDER BY IDSEZIVA"),
                                {reg, year, last});
    while (q.next())
        sections << q.value(0);
    for (const QVariant& s : sections) {
        HoldSection(c.sql(), s);
        const QVariantList key{s, year, last};
        c.sql().exec(S("UPDATE CIFATTURE SET NUMREGDEF = NULL WHERE IDFATT IN (SELECT z.IDFATT FROM CISTPREGIVA z WHERE z.CODSES = 0 "
                       "AND z.FLREG = 'F' AND z.IDSEZIVA = ? AND z.ESER = ? AND z.PERIODO = ?)"),
                     key);
        for (const QString& t : {kStage, kPages, kDef})
            c.sql().exec(S("DELETE FROM %1 WHERE CODSES = 0 AND IDSEZIVA = ? AND ESER = ? AND PERIODO = ?").arg(t), key);
    }
    return 1;
}

int DeleteSession(CallContext& c)
{
    ClearSession(c.sql(), c.sessionCode());
    return 1;
}

} // namespace

void RegisterVatRegisters()
{
    static std::once_flag once;
    std::call_once(once, [] {
        DeclareTables();
        const Param reg = In(S("IDREGIVA"), ParamType::Integer), section = In(S("IDSEZIVA"), ParamType::Integer);
        const Param year = In(S("ESER"), ParamType::Integer), period = In(S("PERIODO"), ParamType::Integer);
        const Param type = In(S("TIPOSTAMPA"), ParamType::Flag), cumulative = In(S("CUMULATIVO"), ParamType::Flag);
        const Param side = In(S("FLACQVEN"), ParamType::Flag);
        RegisterFunction(kPk, S("fnMskFrmRegFatt"), {reg, section, year, type, SessionParam(), Out(S("MASCHERA"))},
                         [](CallContext& c) { return RegisterMask(c, S("AV")); });
        RegisterFunction(kPk, S("fnMskFrmCorrisp"), {reg, year, section, type, SessionParam(), Out(S("MASCHERA"))},
                         [](CallContext& c) { return RegisterMask(c, S("C")); });
        RegisterFunction(kPk, S("fnMskFrmRegProtFatt"), {side, year, type, SessionParam(), Out(S("MASCHERA"))}, ProtocolMask);
        RegisterFunction(kPk, S("fnVwPrnRegFatt"), {reg, section, year, period, type, cumulative, SessionParam(), Out(S("VWSTAMPA"))}, PrintInvoices);
        RegisterFunction(kPk, S("fnVwPrnCorrisp"), {reg, year, period, section, type, cumulative, SessionParam(), Out(S("VWSTAMPA"))}, PrintTakings);
        RegisterFunction(kPk, S("fnVwPrnRegProtFatt"), {side, year, period, type, SessionParam(), Out(S("VWSTAMPA"))}, PrintProtocols);
        RegisterFunction(kPk, S("fnProgrIva"), {period, year, type, SessionParam(), Out(S("VWPROGR"))}, Progressive);
        RegisterFunction(kPk, S("fnCIRegIvaNumPagIns"), {year, period, section, In(S("NUMPAG"), ParamType::Integer), SessionParam()}, PageInsert);
        RegisterFunction(kPk, S("fnStpRegIvaDef"), {SessionParam()}, Record)
            .withoutLock(S("bolla il periodo in serie con le altre scritture dei registri, tenendo i sezionali"));
        RegisterFunction(kPk, S("fnStpIvaAnnul"), {year, reg, SessionParam()}, Cancel)
            .withoutLock(S("annulla l'ultimo periodo definitivo, in serie con le altre scritture dei registri"));
        RegisterFunction(kPk, S("fnDelRegIvaSes"), {SessionParam()}, DeleteSession).withoutLock(S("righe di lavoro della sessione"));
    });
}

} // namespace corvan::db
