#include "database/treasury/Freccia.h"

#include "database/engine/ColumnList.h"
#include "database/engine/Function.h"
#include "database/engine/Schema.h"
#include "database/treasury/FrecciaCalls.h"
#include "database/treasury/Staging.h"
#include "values/Formats.h"

#include <QCoreApplication>
#include <QDate>
#include <QHash>
#include <QSet>

#include <algorithm>

namespace corvan::db {

namespace {

QString S(const char* s) { return QString::fromUtf8(s); }

const QString kKind = QStringLiteral("F");
// The record lengths of the layout (LAYOUTS.md): header, slip, trailer.
constexpr int kHeadLength = 103, kSlipLength = 112, kTailLength = 31;
const QString kNoLock = QStringLiteral("un tracciato importato non è aperto in modifica da alcuna maschera: ogni chiamata cambia una riga sola");

// The collection orders in force linked to the invoice `f`: what they cover of it.
QString CollectedSql(const QString& f)
{
    return S("CAST((SELECT COALESCE(SUM(x.IMPFIN), 0) FROM CFFATFIN x JOIN CFREVERSALI r ON r.IDREV = x.IDREV "
             "WHERE x.IDFATT = %1 AND r.DTAANN IS NULL) AS BIGINT)")
        .arg(f);
}

// What the invoice's links put on assessments.
QString AssessedSql(const QString& f)
{
    return S("CAST((SELECT COALESCE(SUM(x.IMPFIN), 0) FROM CFFATFIN x WHERE x.IDFATT = %1 AND x.IDACC IS NOT NULL) AS BIGINT)").arg(f);
}

// One record of a flow file: the fields by position (from 1) and length, as LAYOUTS.md gives them.
// A line staged trimmed may end before its last fields: those read as blank.
class Record {
public:
    Record(const StagedLine& line) : m_text(line.whole()), m_line(line.num + 1) { }

    QString type() const { return text(1, 2); }
    // A record longer than its layout is not the record it says it is (two records run together,
    // a field shifted): the file is refused rather than read in part.
    void requireLength(int length) const
    {
        if (m_text.size() > length)
            refuse(QCoreApplication::translate("corvan::db::Freccia", "record di %1 caratteri, il record di tipo %2 ne ha al più %3")
                       .arg(m_text.size())
                       .arg(type())
                       .arg(length));
    }
    // An amount field in cents, held to the program's limit.
    qint64 amount(int pos, int len, const char* field) const
    {
        const qint64 cents = number(pos, len, field);
        if (!Amount::fromCents(cents).withinLimit())
            refuse(S("%1 %2").arg(S(field), AmountBeyondLimitText(Amount::fromCents(cents))));
        return cents;
    }
    QString text(int pos, int len) const { return m_text.mid(pos - 1, len).trimmed(); }
    qint64 number(int pos, int len, const char* field) const
    {
        const QString t = m_text.mid(pos - 1, len);
        bool ok = t.size() == len;
        for (const QChar ch : t)
            ok = ok && ch.isDigit() && ch.unicode() < 128;
        if (!ok)
            refuse(S("%1 non numerico (posizione %2, %3 cifre): '%4'").arg(S(field)).arg(pos).arg(len).arg(t.trimmed()));
        return t.toLongLong();
    }
    // YYYYMMDD as ISO; blanks give an empty text unless the date is required.
    QString date(int pos, const char* field, bool required) const
    {
        const QString t = m_text.mid(pos - 1, 8);
        if (t.trimmed().isEmpty()) {
            if (required)
                refuse(S("%1 mancante (posizione %2)").arg(S(field)).arg(pos));
            return QString();
        }
        const QDate d = QDate::fromString(t, S("yyyyMMdd"));
        if (!d.isValid() || d.year() < 1900 || d.year() > 2100)
            refuse(S("%1 non valida (posizione %2): '%3'").arg(S(field)).arg(pos).arg(t));
        return d.toString(Qt::ISODate);
    }
    [[noreturn]] void refuse(const QString& why) const { throw Refusal(S("Riga %1 del tracciato: %2.").arg(m_line).arg(why)); }

private:
    QString m_text;
    qint64 m_line;
};

QVariant OrNull(const QString& text) { return text.isEmpty() ? NullValue() : QVariant(text); }

// The invoice key a slip code names: the code is the body's SIA code (5) followed by the invoice code
// of the payment slip ("SE" and the invoice's key on 14 digits). Nothing for any other code.
std::optional<qint64> InvoiceKeyOfSlip(const QString& slipCode)
{
    const QString code = slipCode.mid(5, 16);
    if (code.size() != 16 || !code.startsWith(S("SE")))
        return std::nullopt;
    bool ok = false;
    const qint64 id = code.mid(2).toLongLong(&ok);
    if (!ok)
        return std::nullopt;
    return id;
}

// The invoices of the slips (IDFATT, IDCREDDEB by the slip's code), read in a few statements: a code
// is matched as the invoices' own view writes it, for a sale invoice with a payment slip.
QHash<QString, QVariantList> InvoicesOfSlips(SqlRunner& sql, const QStringList& slipCodes)
{
    QList<qint64> keys;
    for (const QString& code : slipCodes)
        if (const auto id = InvoiceKeyOfSlip(code))
            keys << *id;
    std::sort(keys.begin(), keys.end());
    keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
    QHash<QString, QVariantList> out;
    constexpr qsizetype Batch = 500;
    for (qsizetype from = 0; from < keys.size(); from += Batch) {
        const qsizetype n = std::min(Batch, keys.size() - from);
        QVariantList values;
        for (qsizetype i = 0; i < n; ++i)
            values << keys.at(from + i);
        QSqlQuery q
            = sql.query(S("SELECT IDFATT, IDCREDDEB, CODFATT FROM VWPRNCIFATFRECCIA WHERE IDFATT IN (?%1)")
                            .arg(S(", ?").repeated(n - 1)),
                values);
        while (q.next())
            out.insert(q.value(2).toString(), { q.value(0), q.value(1) });
    }
    return out;
}

int Import(CallContext& c)
{
    SqlRunner& sql = c.sql();
    QList<StagedLine> lines;
    for (const StagedLine& l : ReadStagedLines(sql, kKind, c.sessionCode()))
        if (!l.whole().trimmed().isEmpty())
            lines << l;
    if (lines.isEmpty())
        return c.fail(S("Il tracciato non contiene record."));
    const Record head(lines.first()), tail(lines.last());
    if (head.type() != QLatin1String("10"))
        head.refuse(S("il primo record deve essere di testa (tipo 10)"));
    if (lines.size() < 2 || tail.type() != QLatin1String("90"))
        tail.refuse(S("l'ultimo record deve essere di coda (tipo 90)"));
    head.requireLength(kHeadLength);
    tail.requireLength(kTailLength);

    const QString fileName = head.text(3, 40);
    if (fileName.isEmpty())
        head.refuse(S("nome del supporto mancante"));
    const QString fileDate = head.date(43, "Data di creazione del supporto", false);
    const QString valueDate = head.date(51, "Data valuta di accredito", true);
    const QString reason = head.text(59, 5);
    const qint64 credited = head.amount(64, 15, "Importo accreditato");
    const QString account = head.text(79, 25);

    struct Slip {
        qint64 num;
        QString paid, value, abi, cab, code;
        qint64 cents;
    };
    QList<Slip> slips;
    QSet<qint64> numbers;
    qint64 total = 0;
    for (qsizetype i = 1; i + 1 < lines.size(); ++i) {
        const Record r(lines.at(i));
        if (r.type() != QLatin1String("20"))
            r.refuse(S("tipo di record '%1' non previsto: i bollettini sono di tipo 20").arg(r.type()));
        r.requireLength(kSlipLength);
        Slip s;
        s.num = r.number(3, 7, "Progressivo");
        if (s.num == 0 || numbers.contains(s.num))
            r.refuse(S("progressivo %1 nullo o ripetuto").arg(s.num));
        numbers.insert(s.num);
        s.paid = r.date(10, "Data di pagamento", true);
        s.value = r.date(18, "Data valuta", false);
        if (s.value.isEmpty())
            s.value = valueDate;
        s.cents = r.amount(26, 15, "Importo del bollettino");
        s.abi = r.text(41, 5);
        s.cab = r.text(46, 5);
        s.code = r.text(51, 62);
        total += s.cents;
        // each slip is within the limit: the sum is stopped long before it could leave the 64 bits
        if (!Amount::fromCents(total).withinLimit())
            r.refuse(QCoreApplication::translate("corvan::db::Freccia", "la somma dei bollettini supera il limite di %1")
                         .arg(FormatAmount(Amount::max())));
        slips << s;
    }
    if (tail.number(3, 7, "Numero dei record") != lines.size())
        tail.refuse(S("il numero dei record non corrisponde: il file ne contiene %1").arg(lines.size()));
    if (tail.number(10, 7, "Numero dei bollettini") != slips.size())
        tail.refuse(S("il numero dei bollettini non corrisponde: il file ne contiene %1").arg(slips.size()));
    const qint64 declared = tail.amount(17, 15, "Importo totale");
    if (declared != total)
        tail.refuse(S("l'importo totale non corrisponde alla somma dei bollettini (%1)").arg(Amount::fromCents(total).toWireText()));

    if (sql.exists(S("SELECT 1 FROM CIFRECCIA WHERE NOMESUP = ? AND COALESCE(DTACREAZSUP, '') = ?"), { fileName, fileDate }))
        return c.fail(S("Il tracciato %1 è già stato importato.").arg(fileName));

    const int year = valueDate.left(4).toInt();
    const qint64 flow = sql.scalar(S("SELECT COALESCE(MAX(NUMTRAC), 0) + 1 FROM CIFRECCIA WHERE ESER = ?"), { year }).toLongLong();
    sql.exec(S("INSERT INTO CIFRECCIA (ESER, NUMTRAC, DTACREAZTRAC, NOMESUP, NUMBOLLINC, IMPTOT, NUMTOTREC, DTACREAZSUP, DTAVALACCR, "
               "CAUSALE, IMPACCRED, NRCONTOCRED) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
        { year, flow, QDate::currentDate().toString(Qt::ISODate), fileName, slips.size(), declared, lines.size(), OrNull(fileDate),
            valueDate, OrNull(reason), credited, OrNull(account) });
    QStringList codes;
    for (const Slip& s : slips)
        codes << s.code;
    const QHash<QString, QVariantList> invoices = InvoicesOfSlips(sql, codes);
    for (const Slip& s : slips) {
        const auto invoice = invoices.constFind(s.code.mid(5, 16));
        const bool found = invoice != invoices.cend();
        sql.later(S("INSERT INTO CIDETTFRECCIA (ESER, NUMTRAC, NUMPROGR, DTAVALACCR, DTAPAG, IMPBOLLET, ABI, "
                    "CAB, CODBOLLETT, FLCONTAB, "
                    "FLCONTABMAN, IDCREDDEB, IDFATT) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, 'N', 'N', ?, ?)"),
            { year, flow, s.num, s.value, s.paid, s.cents, OrNull(s.abi), OrNull(s.cab), OrNull(s.code),
                found ? invoice->at(1) : NullValue(), found ? invoice->at(0) : NullValue() });
    }
    sql.flush();
    c.setOutput(S("NUMTRAC"), QString::number(flow));
    // the header and the trailer make the flow, each slip one of its rows
    return c.succeed(RecordsBookedNote(lines.size(), slips.size() + 2));
}

// The slips of the year not set by hand are booked when their invoice is on an assessment and the
// collection orders in force linked to it cover the slip; otherwise they are not.
int Book(CallContext& c)
{
    const std::optional<qint64> year = c.integer(S("ESER"));
    if (!year)
        return c.fail(S("Esercizio obbligatorio."));
    c.sql().exec(S("UPDATE CIDETTFRECCIA SET FLCONTAB = CASE WHEN IDFATT IS NOT NULL AND ") + AssessedSql(S("CIDETTFRECCIA.IDFATT")) +
                     S(" > 0 AND ") + CollectedSql(S("CIDETTFRECCIA.IDFATT")) +
                     S(" >= IMPBOLLET THEN 'S' ELSE 'N' END WHERE ESER = ? AND COALESCE(FLCONTABMAN, 'N') = 'N'"),
        { *year });
    return 1;
}

bool FlowExists(CallContext& c)
{
    return c.sql().exists(S("SELECT 1 FROM CIFRECCIA WHERE ESER = ? AND NUMTRAC = ?"), c.values({ S("ESER"), S("NUMTRAC") }));
}

int LinkReceipt(CallContext& c)
{
    if (!FlowExists(c))
        return c.fail(S("Il tracciato non esiste più."));
    const QVariant receipt = c.value(S("IDRILEVREGOL"));
    if (!receipt.isNull() && !c.sql().exists(S("SELECT 1 FROM CTRILEVREGOL021 WHERE IDRILEVREGOL = ?"), { receipt }))
        return c.fail(S("La quietanza scelta non esiste."));
    c.sql().exec(S("UPDATE CIFRECCIA SET IDRILEVREGOL = ? WHERE ESER = ? AND NUMTRAC = ?"),
        { receipt.isNull() ? NullValue() : receipt, c.value(S("ESER")), c.value(S("NUMTRAC")) });
    return 1;
}

int DeleteFlow(CallContext& c)
{
    if (!FlowExists(c))
        return c.fail(S("Il tracciato non esiste più."));
    const QVariantList key = c.values({ S("ESER"), S("NUMTRAC") });
    c.sql().exec(S("DELETE FROM CIDETTFRECCIA WHERE ESER = ? AND NUMTRAC = ?"), key);
    c.sql().exec(S("DELETE FROM CIFRECCIA WHERE ESER = ? AND NUMTRAC = ?"), key);
    return 1;
}

int BookByHand(CallContext& c)
{
    const QString flag = c.text(S("FLCONTAB")).toUpper();
    if (flag != QLatin1String("S") && flag != QLatin1String("N"))
        return c.fail(S("Indicare S (contabilizza) o N (annulla la contabilizzazione)."));
    const int changed = c.sql().exec(S("UPDATE CIDETTFRECCIA SET FLCONTAB = ?, FLCONTABMAN = 'S' WHERE ESER = ? AND NUMTRAC = ? AND NUMPROGR = ?"),
        { flag, c.value(S("ESER")), c.value(S("NUMTRAC")), c.value(S("NUMPROGR")) });
    if (changed == 0)
        return c.fail(S("Il bollettino non esiste più."));
    return 1;
}

// The summary print: the slips of the year's flows in the ranges, by the booking filter
//   T every slip, C the booked, N those not booked,
//   I the incongruent ones: without an invoice, or of an amount other than their invoice's,
// and beside them (totals view) what the invoice's links put on assessments (SUMACC) and on collection
// orders in force (SUMREV), one row per flow and invoice. Every value reaches the views' text already
// converted (numbers, ISO dates, one letter of four).
int PrintViews(CallContext& c)
{
    const std::optional<qint64> year = c.integer(S("ESER"));
    if (!year)
        return c.fail(S("Esercizio obbligatorio."));
    QString filter = c.text(S("FILTRO")).toUpper();
    if (filter.isEmpty())
        filter = S("T");
    if (filter.size() != 1 || !QStringLiteral("TCNI").contains(filter))
        return c.fail(S("Filtro di contabilizzazione non valido: %1 (T, C, N o I).").arg(filter));
    QString where = S(" WHERE v.ESER = %1").arg(*year);
    if (const auto from = c.integer(S("NUMTRACDA")))
        where += S(" AND v.NUMTRAC >= %1").arg(*from);
    if (const auto to = c.integer(S("NUMTRACA")))
        where += S(" AND v.NUMTRAC <= %1").arg(*to);
    if (const auto from = c.date(S("DTADA")))
        where += S(" AND t.DTAVALACCR >= '%1'").arg(from->toString(Qt::ISODate));
    if (const auto to = c.date(S("DTAA")))
        where += S(" AND t.DTAVALACCR <= '%1'").arg(to->toString(Qt::ISODate));
    if (filter == QLatin1String("C"))
        where += S(" AND v.FLCONTAB = 'S'");
    else if (filter == QLatin1String("N"))
        where += S(" AND COALESCE(v.FLCONTAB, 'N') = 'N'");
    else if (filter == QLatin1String("I"))
        where += S(" AND (v.IDFATT IS NULL OR v.IMPBOLLET <> v.IMPFATT)");
    const QString from = S(" FROM VWFRMCIDETTFRECCIAFAT v JOIN CIFRECCIA t ON t.ESER = v.ESER AND t.NUMTRAC = v.NUMTRAC");
    const QString detail = c.createSessionView(S("VWPRNFRECCIA"),
        S("SELECT v.*, t.NOMESUP, t.DTACREAZSUP, t.DTAVALACCR AS DTAVALACCRTRAC, t.IMPACCRED, t.IMPTOT, t.NUMBOLLINC") + from + where);
    const QString totals = c.createSessionView(S("VWPRNFRECCIATOT"),
        S("SELECT DISTINCT v.NUMTRAC, v.IDFATT, ") + AssessedSql(S("v.IDFATT")) + S(" AS SUMACC, ") + CollectedSql(S("v.IDFATT")) +
            S(" AS SUMREV") + from + where + S(" AND v.IDFATT IS NOT NULL"));
    c.setOutput(S("VWDETT"), detail);
    c.setOutput(S("VWTOT"), totals);
    return 1;
}

void DeclareViews(Module& m)
{
    m.view(S("VWFRMCIFRECCIA"),
        S("SELECT f.ESER, f.NUMTRAC, f.NUMTRAC AS ID, f.DTACREAZTRAC, f.NOMESUP, f.NUMBOLLINC, f.IMPTOT, f.NUMTOTREC, f.DTACREAZSUP, "
          "f.DTAVALACCR, f.CAUSALE, f.IMPACCRED, f.NRCONTOCRED, f.IDRILEVREGOL, q.NUMQUIET, q.DTAPAGINC, q.DESPAGINC, "
          "q.DENOMINAZIONETES, q.IMPORTO, f.CODSES, f.TMSLOCK FROM CIFRECCIA f LEFT JOIN CTRILEVREGOL021 q ON q.IDRILEVREGOL = f.IDRILEVREGOL"));
    // One row per slip paid, with its invoice and customer (empty for a slip no invoice was found for).
    m.view(S("VWFRMCIDETTFRECCIAFAT"),
        S("SELECT d.ESER, d.NUMTRAC, d.NUMPROGR, d.DTAVALACCR, d.DTAPAG, d.IMPBOLLET, d.ABI, d.CAB, d.CODBOLLETT, "
          "COALESCE(d.FLCONTAB, 'N') AS FLCONTAB, COALESCE(d.FLCONTABMAN, 'N') AS FLCONTABMAN, d.IDCREDDEB, d.IDFATT, f.NUMFAT, "
          "f.ESER AS ESERFAT, f.NUMPROT, f.NUMPROTGEN, f.DTAPROTGEN, f.DTAFAT, f.DTASCAD, f.DTAREG, f.NUMREGDEF, f.IMPFATT, ") +
            MlAs(S("NOTE"), S("f")) + S(", c.DENOMINAZIONE AS CREDITORE, c.INDIRIZZO, c.PARTIVA, c.CODFISC, c.CODCAP, ") +
            MlAs(S("DESCITTA"), S("ci")) + S(", ") + MlAs(S("DESSEZ"), S("s")) + S(", s.CODAERARIA, ") + MlAs(S("DESMODALITAPAG"), S("mp")) +
            S(", ") + MlJoinSql(S("DESMODALITAPAG"), S("mp")) +
            S(" AS TIPOPAG, d.CODSES, d.TMSLOCK FROM CIDETTFRECCIA d LEFT JOIN CIFATTURE f ON f.IDFATT = d.IDFATT "
              "LEFT JOIN CFANAGRCREDDEB c ON c.IDCREDDEB = COALESCE(f.IDCREDDEB, d.IDCREDDEB) "
              "LEFT JOIN CPCITTA ci ON ci.IDRCITTA = c.IDRCITTARES LEFT JOIN CISEZIVA s ON s.IDSEZIVA = f.IDSEZIVA "
              "LEFT JOIN CIMODALITAPAG mp ON mp.IDMODALITAPAG = f.IDMODALITAPAG"));
    // The assessment details an invoice is linked to.
    m.view(S("VWFRMCIDETTFRECCIAACC"),
        S("SELECT DISTINCT x.IDFATT, d.IDACC, d.NUMDETTACC, d.IDACC || '-' || d.NUMDETTACC AS ID, d.ESER, d.NUMACC, d.DTAACC, d.DESESTESA, d.OGGETTO, d.CODRESP, r.DESRESP, d.NUMCDR, ") + MlAs(S("DESCDR"), S("cd")) +
            S(", d.CODCDC, d.DESCDC, d.IMPINI FROM CFFATFIN x JOIN VWFRMCFDETTACC d ON d.IDACC = x.IDACC AND d.NUMDETTACC = x.NUMDETTACC "
              "LEFT JOIN CFRESPONSABILI r ON r.CODRESP = d.CODRESP LEFT JOIN CFDESCENTRIRESP cd ON cd.NUMCDR = d.NUMCDR"));
    // The collection-order details that carry an invoice's link on from an assessment.
    m.view(S("VWFRMCIDETTFRECCIAREV"),
        S("SELECT DISTINCT x.IDFATT, x.IDACC, d.IDREV, d.NUMDETTREV, d.IDREV || '-' || d.NUMDETTREV AS ID, o.ESER, o.NUMREV, o.DTAREV, "
          "o.DTASTAMPA, o.NUMDISTINTA, o.DTADISTINTA, d.DESESTESA, d.OGGETTO, d.CODRESP, r.DESRESP, d.NUMCDR, ") + MlAs(S("DESCDR"), S("cd")) +
            S(", d.IMPDETTREV AS IMPINI, o.DTAANN FROM CFFATFIN x JOIN VWFRMCFDETTREV d ON d.IDREV = x.IDREV AND d.NUMDETTREV = x.NUMDETTREV "
              "JOIN CFREVERSALI o ON o.IDREV = d.IDREV "
              "LEFT JOIN CFRESPONSABILI r ON r.CODRESP = d.CODRESP LEFT JOIN CFDESCENTRIRESP cd ON cd.NUMCDR = d.NUMCDR "
              "WHERE x.IDACC IS NOT NULL"));
}

} // namespace

void DeclareFreccia(Module& m)
{
    DeclareViews(m);
    Register<sf::fnCIFrecciaImport>(Import);
    Register<sf::fnCIDettFrecciaContab>(Book).withoutLock(kNoLock);
    Register<sf::fnCIFrecciaUpd>(LinkReceipt).withoutLock(kNoLock);
    Register<sf::fnCIFrecciaDel>(DeleteFlow).withoutLock(kNoLock);
    Register<sf::fnCIDettFrecciaUpd>(BookByHand).withoutLock(kNoLock);
    Register<sf::fnVwPrnFreccia>(PrintViews);
}

} // namespace corvan::db
