// Package "pkIvaTabBase", the takings:
//     fnCICorrisPerAliqIns(IDSEZIVA, MESE, ANNO, session)  the month laid out for the session
//     fnCICorrisPerAliqDel(IDSEZIVA, session)              the session's work rows of the section
//                                                          (all of them for an empty section)
//     fnCICorrispIns / Upd / Del                           single takings, under the section's lock
// A takings row keeps its taxable part and tax, split from the gross at its rate when written.

#include "database/invoices/DailyTakings.h"
#include "database/invoices/DailyTakingsCalls.h"
#include "database/invoices/VatPeriods.h"

#include "database/engine/ColumnList.h"
#include "database/engine/Entity.h"
#include "database/engine/Function.h"
#include "database/engine/Schema.h"
#include "database/engine/Session.h"

#include <QDate>

namespace corvan::db {

namespace {

// Decoded as UTF-8 because the day names and some messages hold accented letters, such as the ì of
// lunedì.
QString S(const char* s) { return QString::fromUtf8(s); }

// The rate columns of a work row are numbered from 1 (IDALIQ1, ALIQ1, IMPCORR1), so list position
// 0 goes to the columns ending in 1 and position 9 to those ending in 10.
constexpr int kSlots = 10;

// The day names as the work rows carry them (the form colours "sabato" and "domenica").
const char* const kDayNames[] = {"lunedì", "martedì", "mercoledì", "giovedì", "venerdì", "sabato", "domenica"};

// Accepts a section only when its register has FLACQVEN 'C' and hands the id back for the caller's
// own queries. The code after a refuse counts on it not returning: in TakingsValues a missing
// amount would otherwise be dereferenced.
QVariant RequireTakingsSection(CallContext& c)
{
    const QVariant id = c.value(S("IDSEZIVA"));
    if (id.isNull())
        c.refuse(S("Sezionale IVA non specificato."));
    if (!c.sql().exists(S("SELECT 1 FROM CISEZIVA s JOIN CIREGIVA r ON r.IDREGIVA = s.IDREGIVA WHERE s.IDSEZIVA = ? AND r.FLACQVEN = 'C'"),
                        {id}))
        c.refuse(S("Il sezionale %1 non è un sezionale di un registro dei corrispettivi.").arg(id.toString()));
    return id;
}

// The rates of a section in their slots: id and percentage, in the order of their ids.
std::vector<QVariantList> SectionRates(CallContext& c, const QVariant& section)
{
    // The order by id fixes which rate gets which slot: rates 7, 3 and 12 take slots 1, 2 and 3 as
    // 3, 7, 12. FillMonth uses one such list for the whole month, so a column keeps the same rate
    // on each day.
    QSqlQuery q = c.sql().query(S("SELECT a.IDALIQ, a.ALIQ FROM CISEZIVAALIQ s JOIN CIALIQUOTE a ON a.IDALIQ = s.IDALIQ "
                                  "WHERE s.IDSEZIVA = ? ORDER BY a.IDALIQ"),
                                {section});
    std::vector<QVariantList> rates;
    while (q.next() && int(rates.size()) < kSlots)
        rates.push_back({q.value(0), q.value(1)});
    return rates;
}

// Both deletes filter on the session code, so rows of other sessions stay. Unlike the other calls,
// this one accepts an empty section and does not check the register.
int DeleteWorkRows(CallContext& c)
{
    const QVariant section = c.value(S("IDSEZIVA"));
    if (section.isNull())
        c.sql().exec(S("DELETE FROM CICORRISPERALIQ WHERE CODSES = ?"), {c.sessionCode()});
    else
        c.sql().exec(S("DELETE FROM CICORRISPERALIQ WHERE CODSES = ? AND IDSEZIVA = ?"), {c.sessionCode(), section});
    return 1;
}

// Checks section, month, year and rates before it deletes the old work rows, so a call that fails
// on one of them leaves the earlier month in place. Then it sums the takings in one grouped query
// and writes one row per day from those sums.
int FillMonth(CallContext& c)
{
    const QVariant section = RequireTakingsSection(c);
    const std::optional<qint64> month = c.integer(S("MESE"));
    const std::optional<qint64> year = c.integer(S("ANNO"));
    if (!month || *month < 1 || *month > 12)
        return c.fail(S("Indicare il mese di riferimento."));
    // The range also keeps the year at four digits, as the ISO date strings built below need.
    if (!year || *year < 1900 || *year > 2100)
        return c.fail(S("Indicare l'anno (quattro cifre)."));
    const std::vector<QVariantList> rates = SectionRates(c, section);
    if (rates.empty())
        return c.fail(S("Il Sezionale selezionato non ha Aliquote"));
    c.registerWorkTable(S("CICORRISPERALIQ"));
    // the session shows one month at a time
    c.sql().exec(S("DELETE FROM CICORRISPERALIQ WHERE CODSES = ?"), {c.sessionCode()});

    // the month's takings by day and rate, in one reading
    const QString first = QDate(int(*year), int(*month), 1).toString(Qt::ISODate);
    // One month on and one day back gives the last day without a table of lengths: for February
    // 2024, 1 March less a day is 2024-02-29. December steps into the next year and back.
    const QString last = QDate(int(*year), int(*month), 1).addMonths(1).addDays(-1).toString(Qt::ISODate);
    QHash<QString, qint64> sums; // "date|rate" -> cents
    QSqlQuery q = c.sql().query(S("SELECT DTACORR, IDALIQ, SUM(IMPLORDO) FROM CICORRISP WHERE IDSEZIVA = ? AND DTACORR BETWEEN ? AND ? "
                                  "GROUP BY DTACORR, IDALIQ"),
                                {section, first, last});
    // The key must be spelled exactly as the lookup in the day loop builds it, e.g. 2024-02-05|3;
    // a date in another format would find no sum and show as zero.
    while (q.next())
        sums.insert(q.value(0).toString() + QLatin1Char('|') + q.value(1).toString(), q.value(2).toLongLong());

    const Table& table = *FindTable(S("CICORRISPERALIQ"));
    const QDate start(int(*year), int(*month), 1);
    // Ends when the added day falls in another month. A day without takings gets its row too.
    for (QDate day = start; day.month() == start.month(); day = day.addDays(1)) {
        QVariantHash row{{S("CODSES"), c.sessionCode()}, {S("IDSEZIVA"), section}, {S("ANNO"), *year}, {S("MESE"), *month},
                         {S("NUMGIORNO"), day.day()}, {S("DATA"), day.toString(Qt::ISODate)},
                         {S("DESGIORNO"), S(kDayNames[day.dayOfWeek() - 1])}};
        qint64 total = 0;
        for (int i = 0; i < kSlots; ++i) {
            if (i >= int(rates.size()))
                break;
            // value() gives 0 for a day and rate without takings, so the slot holds a zero amount;
            // slots past the section's last rate are not set at all.
            const qint64 cents = sums.value(day.toString(Qt::ISODate) + QLatin1Char('|') + rates[i].at(0).toString());
            row.insert(S("IDALIQ%1").arg(i + 1), rates[i].at(0));
            row.insert(S("ALIQ%1").arg(i + 1), rates[i].at(1));
            row.insert(S("IMPCORR%1").arg(i + 1), cents);
            total += cents;
        }
        row.insert(S("IMPCORRTOT"), total);
        InsertRow(c.sql(), table, row);
    }
    return 1;
}

// The values of a takings row as a call gives them, checked.
QVariantHash TakingsValues(CallContext& c, const QVariant& section, const QVariant& rate)
{
    // An update passes the row's stored rate through here as well, so a row whose rate has since
    // been taken off the section is refused.
    if (rate.isNull() || !c.sql().exists(S("SELECT 1 FROM CISEZIVAALIQ WHERE IDSEZIVA = ? AND IDALIQ = ?"), {section, rate}))
        c.refuse(S("L'aliquota non è tra quelle del sezionale."));
    if (c.isNull(S("DTACORR")))
        c.refuse(S("Indicare la data del corrispettivo."));
    const QString description = c.text(S("DESCORR")).trimmed();
    // A zero amount is refused like a missing one, while a negative amount passes and is split
    // with its sign.
    const std::optional<Amount> gross = c.amount(S("IMPLORDO"));
    if (description.isEmpty() || !gross || gross->isZero())
        c.refuse(S("Bisogna inserire importo e descrizione"));
    // The percentage is read at each write, so an update splits the gross again at the rate's
    // present value. Rounding turns it into the whole number SplitTakings expects, 22 into 220000,
    // where a plain cast could lose a unit to floating point.
    const double percent = c.sql().scalar(S("SELECT ALIQ FROM CIALIQUOTE WHERE IDALIQ = ?"), {rate}).toDouble();
    const TakingsSplit split = SplitTakings(*gross, qint64(std::llround(percent * 10000)));
    return {{S("IDSEZIVA"), section},        {S("IDALIQ"), rate},
            {S("NUMCORR"), c.text(S("NUMCORR")).trimmed()}, {S("DTACORR"), c.value(S("DTACORR"))},
            {S("DESCORR"), description},     {S("IMPLORDO"), qlonglong(gross->cents())},
            {S("IMPONIBILE"), qlonglong(split.taxable.cents())}, {S("IMPOSTA"), qlonglong(split.tax.cents())},
            {S("CODSES"), c.sessionCode()}};
}

// The section's takings change only under this session's lock of the section.
QVariant LockedSection(CallContext& c)
{
    // The register check comes first, so a section of the wrong kind is reported as such before
    // its lock is looked at.
    const QVariant section = RequireTakingsSection(c);
    RequireHeldLock(c.sql(), S("CISEZIVA"), {section}, c.sessionCode(), S("Il sezionale IVA %1 non esiste più: aggiornare i dati."));
    return section;
}

int InsertTakings(CallContext& c)
{
    const QVariant section = LockedSection(c);
    QVariantHash row = TakingsValues(c, section, c.value(S("IDALIQ")));
    row.insert(S("IDCORRISP"), NextId(c.sql(), S("CICORRISP")));
    InsertRow(c.sql(), *FindTable(S("CICORRISP")), row);
    return 1;
}

// Looks the row up by id and section together, because the lock held covers that section alone: a
// row of another section is refused just like a deleted one.
QVariant ExistingTakings(CallContext& c, const QVariant& section)
{
    const QVariant id = c.value(S("IDCORRISP"));
    if (id.isNull() || !c.sql().exists(S("SELECT 1 FROM CICORRISP WHERE IDCORRISP = ? AND IDSEZIVA = ?") + c.sql().forUpdate(), {id, section}))
        c.refuse(S("Il corrispettivo non esiste più: aggiornare i dati."));
    return id;
}

// Lock first, then the row, then the values: the stored rate can be read by id alone because
// ExistingTakings has already tied the row to the locked section.
int UpdateTakings(CallContext& c)
{
    const QVariant section = LockedSection(c);
    const QVariant id = ExistingTakings(c, section);
    // the rate of a row stays its own
    QVariantHash row = TakingsValues(c, section, c.sql().scalar(S("SELECT IDALIQ FROM CICORRISP WHERE IDCORRISP = ?"), {id}));
    row.insert(S("IDCORRISP"), id);
    UpdateRow(c.sql(), *FindTable(S("CICORRISP")), {S("IDCORRISP")}, row);
    return 1;
}

int DeleteTakings(CallContext& c)
{
    const QVariant section = LockedSection(c);
    const QVariant id = ExistingTakings(c, section);
    c.sql().exec(S("DELETE FROM CICORRISP WHERE IDCORRISP = ?"), {id});
    return 1;
}

// Builds an SQL CASE over m.NUMMESE, so the query that uses it must name its month source m. Each
// name goes between single quotes as it is; a name with an apostrophe would end the literal early.
QString MonthNames()
{
    QString cases = S("CASE m.NUMMESE");
    for (int i = 1; i <= 12; ++i)
        cases += S(" WHEN %1 THEN '%2'").arg(i).arg(PeriodName(QLatin1Char('M'), i));
    return cases + S(" END");
}

} // namespace

// Works in whole cents. At 22 % a gross of 1000 cents gives 1000 * 1000000 / 1220000 = 819.67, so
// 820 taxable and 180 tax; at rate 0 the whole gross is taxable. The rate must stay above -1000000
// to keep the divisor positive.
TakingsSplit SplitTakings(Amount gross, qint64 rateTenThousandths)
{
    const qint64 base = 1000000; // 100 % in ten-thousandths
    const qint64 divisor = base + rateTenThousandths;
    const qint64 numerator = gross.cents() * base;
    // Integer division truncates, so half a divisor is added first, with both sides doubled to
    // avoid halving an odd one. Rounding the magnitude and restoring the sign afterwards makes
    // -1000 split into -820 and -180. The doubled product must fit 64 bits, which holds up to
    // about 4.6 million million cents.
    const qint64 magnitude = ((numerator < 0 ? -numerator : numerator) * 2 + divisor) / (2 * divisor);
    const Amount taxable = Amount::fromCents(numerator < 0 ? -magnitude : magnitude);
    return {taxable, gross - taxable};
}

// The view cuts year and month out of DTACORR by position, so dates must be stored as ISO text:
// 2024-03-15 gives 2024 and 3. The index on section and date matches the filter of FillMonth's
// query.
void DeclareDailyTakings(Module& m)
{
    Columns(m.table(S("CICORRISP")),
            S("*IDCORRISP:i NUMCORR:t32 IDSEZIVA:i IDALIQ:i DTACORR:d DESCORR:t255 IMPLORDO:a IMPONIBILE:a IMPOSTA:a"))
        .references(S("IDSEZIVA"), S("CISEZIVA"))
        .references(S("IDALIQ"), S("CIALIQUOTE"))
        .lockStamp(S("CODSES"))
        .index({S("IDSEZIVA"), S("DTACORR")});
    // the sections and months that have takings, by year
    m.view(S("VWFRMCICORRISP"),
           S("SELECT m.IDSEZIVA, m.ANNO, m.NUMMESE, ") + MonthNames() + S(" AS DESMESE, ") + MlAs(S("DESSEZ"), S("s")) +
               S(" FROM (SELECT DISTINCT IDSEZIVA, CAST(SUBSTR(DTACORR, 1, 4) AS INTEGER) AS ANNO, "
                 "CAST(SUBSTR(DTACORR, 6, 2) AS INTEGER) AS NUMMESE FROM CICORRISP) m JOIN CISEZIVA s ON s.IDSEZIVA = m.IDSEZIVA"));
}

// The first two calls write just the session's work rows and need no lock. The three that change
// CICORRISP are declared under the section's lock, and their handlers enforce it through
// LockedSection.
void RegisterDailyTakingsFunctions()
{
    Register<sf::fnCICorrisPerAliqIns>(FillMonth).withoutLock(S("righe di lavoro della sessione"));
    Register<sf::fnCICorrisPerAliqDel>(DeleteWorkRows).withoutLock(S("righe di lavoro della sessione"));
    Register<sf::fnCICorrispIns>(InsertTakings).underHeldLock(S("il blocco del sezionale"));
    Register<sf::fnCICorrispUpd>(UpdateTakings).underHeldLock(S("il blocco del sezionale"));
    Register<sf::fnCICorrispDel>(DeleteTakings).underHeldLock(S("il blocco del sezionale"));
}

} // namespace corvan::db
