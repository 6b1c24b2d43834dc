// The documents of the electronic invoices that the client writes out: the FatturaPA invoice of a
// sale ("XV"), the outcome notification of a received invoice ("XN") and a received file written back
// from the text stored when it was imported ("XA"). Each is staged in CTTRACCIATI under the session,
// one row per line; the file names are the exchange system's: IT, the body's fiscal identifier, "_"
// and a progressive for an invoice, the invoice's file name, "_EC_" and a progressive for an outcome.

#include "database/invoices/InvoiceXml.h"
#include "database/invoices/FatturaPaSchema.h"
#include "database/invoices/InvoiceRows.h"

#include "database/engine/ColumnList.h"
#include "database/engine/Entity.h"
#include "database/engine/Schema.h"
#include "database/engine/Session.h"

#include <QDate>
#include <QMap>
#include <QRegularExpression>

namespace corvan::db::invoices {

namespace {

// Bound to the prefix p on the root of the sale invoice. The child elements are written without a
// prefix, so this string names the root alone.
const QString kInvoiceNs = S("http://ivaservizi.agenziaentrate.gov.it/docs/xsd/fatture/v1.2");
const QString kMessagesNs = S("http://www.fatturapa.gov.it/sdi/messaggi/v1.0");
// TRACCIATO and TRACCIATO1 of the staging table
constexpr int kStagedText = 1000;
// Together the two widths make a staged row 5000 characters wide. StageDocument cuts the lines by
// these numbers, so they have to agree with the columns of CTTRACCIATI.
constexpr int kStagedText1 = 4000;

QString Escape(QString s)
{
    // The ampersand goes first: replaced later, it would also hit the ampersands that the other
    // replacements have just written and escape them twice.
    s.replace(QLatin1Char('&'), S("&amp;")).replace(QLatin1Char('<'), S("&lt;")).replace(QLatin1Char('>'), S("&gt;"));
    return s.replace(QLatin1Char('"'), S("&quot;")).replace(QLatin1Char('\''), S("&apos;"));
}

// The first language of a multi-language value.
QString FirstLanguage(const QVariant& v) { return v.toString().section(LangSeparator, 0, 0).trimmed(); }

// Formats an amount in cents with two decimals and a point, whatever the locale: 1234 gives
// "12.34" and 5 gives "0.05". The schema's amounts are built from this text, so callers pass whole
// cents and do their rounding before.
QString Decimal(qint64 cents)
{
    // The sign is taken off and written by hand because integer division loses it on small
    // amounts: -5 / 100 is 0, and the text would come out without its minus instead of as "-0.05".
    const qint64 a = cents < 0 ? -cents : cents;
    return S("%1%2.%3").arg(cents < 0 ? S("-") : QString()).arg(a / 100).arg(a % 100, 2, 10, QLatin1Char('0'));
}

// A rate in ten-thousandths of a percent as "22.00" (four decimals only when it has them).
QString RateText(qint64 tenThousandths)
{
    const QString four = S("%1.%2").arg(tenThousandths / 10000).arg(tenThousandths % 10000, 4, 10, QLatin1Char('0'));
    // Only a pair of zeros at the end is cut, so at least two decimals are left: 220000 gives
    // "22.0000" and then "22.00", 42500 gives "4.25", while 43333 stays "4.3333".
    return four.endsWith(S("00")) ? four.left(four.size() - 2) : four;
}

// Reads one setting of the body by its name. The column is compared in capitals, so the name has
// to be passed in capitals too. Without the options table the answer is an empty string, which
// callers treat as "not set" and replace with a fallback or a refusal.
QString Option(SqlRunner& sql, const char* name)
{
    if (!FindTable(S("CFOPZIONI")))
        return QString();
    return FirstLanguage(sql.scalar(S("SELECT OPZIONE FROM CFOPZIONI WHERE UPPER(DESOPZIONE) = ?"), {S(name)}));
}

// The lines of an XML document, one element per line, indented by depth.
class XmlLines {
public:
    void line(const QString& text) { m_lines << QString(m_depth * 2, QLatin1Char(' ')) + text; }
    void open(const QString& tag, const QString& attributes = QString())
    {
        line(S("<") + tag + (attributes.isEmpty() ? QString() : S(" ") + attributes) + S(">"));
        // The depth is raised after the tag is written and lowered in close() before the end tag
        // is, so both stand at the same indent. Every open() needs its close() in reverse order,
        // since nothing here checks the pairing.
        ++m_depth;
    }
    void close(const QString& tag)
    {
        --m_depth;
        // Only the part before the first space is kept, so a tag passed with attributes behind it
        // still closes with its bare name.
        line(S("</") + tag.section(QLatin1Char(' '), 0, 0) + S(">"));
    }
    // An element with text; nothing when the text is empty.
    void value(const QString& tag, const QString& text)
    {
        // Empty optional fields can be passed straight in and leave no element behind. The
        // two-argument arg() fills both places in one pass, so a "%1" inside the data is written
        // as it is and not taken for a placeholder.
        if (!text.isEmpty())
            line(S("<%1>%2</%1>").arg(tag, Escape(text)));
    }
    // The cut comes before the escaping in value(), so the length counts the characters of the
    // text itself: an ampersand counts as one although it is written as five.
    void latin(const QString& tag, const QString& text, int length) { value(tag, LatinText(text, length)); }
    const QStringList& lines() const { return m_lines; }

private:
    QStringList m_lines;
    int m_depth = 0;
};

// Replaces what the session has staged under this kind. The delete covers only this session and
// this kind, so other sessions and the other documents of the same session keep their rows. NUM
// counts rows and not lines, and gives the order in which the document is put together again.
void StageDocument(CallContext& c, const QString& kind, const QStringList& lines)
{
    c.sql().exec(S("DELETE FROM CTTRACCIATI WHERE CODSES = ? AND INDTRAC = ?"), {c.sessionCode(), kind});
    const QString insert = S("INSERT INTO CTTRACCIATI (CODSES, INDTRAC, NUM, NUMDETT, CODORD, TRACCIATO, TRACCIATO1) VALUES (?, ?, ?, 0, 0, ?, ?)");
    qint64 n = 0;
    for (const QString& l : lines) {
        // a line longer than a row goes on in the rows that follow
        for (qsizetype at = 0; at < l.size() || (at == 0 && l.isEmpty()); at += kStagedText + kStagedText1) {
            // A line of 6000 characters makes two rows: the first holds 1000 and 4000, the second
            // the remaining 1000 with no tail. An empty line still makes one row, with both texts
            // null, so blank lines keep their place.
            const QString head = l.mid(at, kStagedText), tail = l.mid(at + kStagedText, kStagedText1);
            c.sql().later(insert, {c.sessionCode(), kind, n++, head.isEmpty() ? QVariant() : QVariant(head),
                                   tail.isEmpty() ? QVariant() : QVariant(tail)});
            if (l.isEmpty())
                break;
        }
    }
    // The inserts were only queued by later(), so they are sent here, before the caller reports
    // its outputs.
    c.sql().flush();
}

void RequireStagingTable(CallContext& c)
{
    if (!FindTable(S("CTTRACCIATI")))
        c.refuse(S("La tabella dei tracciati non è presente nello schema dell'ente."));
}

// A file name as the client may write it in its folder: letters, digits, "_", "-" and ".", no path.
void RequirePlainName(CallContext& c, const QString& name)
{
    // The first character cannot be a point or a hyphen and the whole is at most 100 characters
    // long. Points are allowed further on, which is why ".." has a test of its own.
    static const QRegularExpression plain(S("^[A-Za-z0-9_][A-Za-z0-9_.-]{0,99}$"));
    if (!plain.match(name).hasMatch() || name.contains(S("..")))
        c.refuse(S("Nome di file non valido: '%1'.").arg(name));
}

qint64 NewXmlFileKey(CallContext& c)
{
    // The highest key in the table is passed on before the next one is drawn, so the order of the
    // two calls matters; an empty table counts as 0.
    RaiseSequence(c.sql(), S("CIFATXML"), c.sql().scalar(S("SELECT COALESCE(MAX(IDFATXML), 0) FROM CIFATXML")).toLongLong());
    return NextId(c.sql(), S("CIFATXML"));
}

// The progressive of a file: five characters, digits while they last, then letters and digits.
QString Progressive(qint64 n)
{
    const QString digits = QString::number(n);
    if (digits.size() <= 5)
        return digits.rightJustified(5, QLatin1Char('0'));
    // From 100000 on the number is written in base 36 and padded: 100000 is "255S" and gives
    // "0255S", while 42 stays in the branch above as "00042".
    return QString::number(n, 36).toUpper().right(5).rightJustified(5, QLatin1Char('0'));
}

// The invoice of the call, which the form holds locked for the time of the export.
QVariant HeldInvoice(CallContext& c)
{
    // The staging table is checked before anything is read or locked, because both exports that
    // start here end by writing to it.
    RequireStagingTable(c);
    const QVariant id = c.value(S("IDFATT"));
    if (id.isNull())
        c.refuse(S("Nessuna fattura selezionata."));
    // The lock is checked for this session and not taken here; the form has to hold it before the
    // call.
    RequireHeldLock(c.sql(), S("CIFATTURE"), {id}, c.sessionCode(), S("La fattura %1 non esiste più: aggiornare i dati."));
    return id;
}

// The row of a file written for the invoice: the key, the name and the folder, written today.
void InsertFileRow(CallContext& c, qint64 key, const QVariant& invoice, const QString& name, const QString& folder, const char* side,
                   const QVariant& sdi = QVariant())
{
    // FLIMPORT is "N" because the file was written here and not received. An empty folder is
    // stored as null, and the exchange system's identifier stays null unless the caller has one,
    // as the outcome notification does.
    InsertRow(c.sql(), *FindTable(S("CIFATXML")),
              {{S("IDFATXML"), key}, {S("IDFATT"), invoice}, {S("NOMEFILE"), name}, {S("DIRFILE"), folder.isEmpty() ? QVariant() : QVariant(folder)},
               {S("DATA"), QDate::currentDate().toString(Qt::ISODate)}, {S("FLIMPORT"), S("N")}, {S("FLACQVEN"), S(side)},
               {S("IDENTIFICATIVOSDI"), sdi}, {S("CODSES"), c.sessionCode()}});
}

// --- the sale invoice ------------------------------------------------------------------------------------

struct Address {
    QString street, cap, town, province, nation = S("IT");
};

// The body's seat from INDENTE, "street - 39100 Town" (or the options CAPENTE, COMUNEENTE, PROVENTE).
Address BodyAddress(SqlRunner& sql)
{
    // The address is tried as one text first and the separate options fill what it lacks. Nothing
    // is checked here: ComposeSaleInvoice refuses an address without street, five-digit CAP or
    // town.
    Address a;
    const QString text = Option(sql, "INDENTE");
    // The separator counts only when five digits and a space follow it, so a comma before the
    // house number does no harm: "Via Roma, 1 - 39100 Bolzano (BZ)" gives "Via Roma, 1", "39100",
    // "Bolzano" and "BZ". The province in brackets may be missing.
    static const QRegularExpression split(S("^(.*?)\\s*[-,]\\s*(\\d{5})\\s+(.+?)(?:\\s*\\(([A-Za-z]{2})\\))?$"));
    const auto m = split.match(text);
    // Without a match the whole text is taken as the street, so INDENTE may hold the street alone
    // when the other options are set.
    a.street = m.hasMatch() ? m.captured(1) : text;
    a.cap = m.hasMatch() ? m.captured(2) : Option(sql, "CAPENTE");
    a.town = m.hasMatch() ? m.captured(3) : Option(sql, "COMUNEENTE");
    // The province has its own test because the pattern can match without it; the option PROVENTE
    // then stands in even though CAP and town came from the text.
    a.province = (m.hasMatch() && !m.captured(4).isEmpty() ? m.captured(4) : Option(sql, "PROVENTE")).toUpper();
    return a;
}

// Serves both the seller and the buyer. An empty province simply leaves no element, which is the
// case for the buyer, whose province is not filled in.
void WriteSeat(XmlLines& x, const Address& a)
{
    x.open(S("Sede"));
    x.latin(S("Indirizzo"), a.street, 60);
    x.value(S("CAP"), a.cap);
    x.latin(S("Comune"), a.town, 60);
    x.value(S("Provincia"), a.province);
    x.value(S("Nazione"), a.nation);
    x.close(S("Sede"));
}

void WriteVatId(XmlLines& x, const QString& code)
{
    x.open(S("IdFiscaleIVA"));
    x.value(S("IdPaese"), S("IT"));
    x.value(S("IdCodice"), code);
    x.close(S("IdFiscaleIVA"));
}

QString InvoiceNumberOrFail(CallContext& c, const QVariant& v)
{
    const QString n = v.toString().trimmed();
    if (n.isEmpty())
        c.refuse(S("La fattura non ha numero: la fattura elettronica non può essere composta."));
    return n;
}

// Builds the whole document in memory and writes nothing to the database. Whatever is missing for
// a valid invoice is refused on the way, before the caller stages a row. The seller's code goes
// back through sellerCode because the caller needs it for the file name. The elements have to be
// written in the order of the schema, so a new one cannot simply be added at the end.
QStringList ComposeSaleInvoice(CallContext& c, const QVariant& id, const QString& progressive, QString& sellerCode)
{
    SqlRunner& sql = c.sql();
    // The columns are read below by position, so a new one belongs at the end of the list. The
    // side of the document type wins over the invoice's own FLACQVEN, which counts only when the
    // type has none. The left joins keep an invoice without type or payment method in the result,
    // so that the checks can say what is missing.
    const auto f = sql.firstRow(S("SELECT f.NUMFAT, f.DTAFAT, f.IMPFATT, f.IMPBOLLO, f.NOTE, f.CODUFFIPA, f.IDREGFISC, f.FLESIGIB, "
                                  "f.FLSPLIT, f.IDCREDDEB, t.TIPDOCXML, COALESCE(t.FLACQVEN, f.FLACQVEN), mp.CODMODPAGXML, f.DTASCAD, f.IDFATTCRED "
                                  "FROM CIFATTURE f LEFT JOIN CITIPDOC t ON t.IDTIPDOC = f.IDTIPDOC "
                                  "LEFT JOIN CIMODALITAPAG mp ON mp.IDMODALITAPAG = f.IDMODALITAPAG WHERE f.IDFATT = ?"),
                              {id});
    // The code below uses f without another test, so it relies on refuse() not coming back; the
    // same holds for the other refusals of this function.
    if (!f)
        c.refuse(S("La fattura %1 non esiste più: aggiornare i dati.").arg(id.toString()));
    if (f->at(11).toString() != QLatin1String("V"))
        c.refuse(S("Il file XML si esporta solo per le fatture di vendita."));
    const QString type = f->at(10).toString().trimmed();
    if (type.isEmpty())
        c.refuse(S("Il tipo di documento della fattura non ha un codice per la fattura elettronica."));
    const QString number = InvoiceNumberOrFail(c, f->at(0));
    if (f->at(1).isNull())
        c.refuse(S("La fattura non ha data: la fattura elettronica non può essere composta."));

    const QString vat = Option(sql, "PARTIVAENTE"), fiscal = Option(sql, "CODFISCENTE");
    // The VAT number comes first for the seller and the file name, the fiscal code being used when
    // there is none. The transmitter's IdCodice takes them the other way round.
    sellerCode = vat.isEmpty() ? fiscal : vat;
    if (sellerCode.isEmpty())
        c.refuse(S("Partita IVA e codice fiscale dell'ente (PARTIVAENTE, CODFISCENTE) non impostati nelle parametrizzazioni."));
    const Address seat = BodyAddress(sql);
    if (seat.street.isEmpty() || !QRegularExpression(S("^\\d{5}$")).match(seat.cap).hasMatch() || seat.town.isEmpty())
        c.refuse(S("Indirizzo dell'ente (INDENTE) non completo: servono via, CAP di 5 cifre e comune (\"Via Roma 1 - 39100 Bolzano\")."));

    // The buyer's own CAP wins over that of the town of residence. The town's name may hold
    // several languages, hence FirstLanguage() when it is read.
    const auto p = sql.firstRow(S("SELECT c.DENOMINAZIONE, c.COGNOME, c.NOME, c.CODFISC, c.PARTIVA, c.INDIRIZZO, COALESCE(c.CODCAP, ci.CODCAP), ") +
                                    MlJoinSql(S("DESCITTA"), S("ci")) +
                                    S(" FROM CFANAGRCREDDEB c LEFT JOIN CPCITTA ci ON ci.IDRCITTA = c.IDRCITTARES WHERE c.IDCREDDEB = ?"),
                                {f->at(9)});
    if (!p)
        c.refuse(S("La fattura non ha debitore: la fattura elettronica non può essere composta."));
    Address buyer;
    buyer.street = p->at(5).toString().trimmed();
    buyer.cap = p->at(6).toString().trimmed();
    buyer.town = FirstLanguage(p->at(7));
    if (buyer.street.isEmpty() || !QRegularExpression(S("^\\d{5}$")).match(buyer.cap).hasMatch() || buyer.town.isEmpty())
        c.refuse(S("Il debitore %1 non ha indirizzo, CAP di 5 cifre e comune: la fattura elettronica non può essere composta.")
                     .arg(p->at(0).toString().trimmed()));
    const QString buyerVat = p->at(4).toString().trimmed(), buyerFiscal = p->at(3).toString().trimmed().toUpper();
    if (buyerVat.isEmpty() && buyerFiscal.isEmpty())
        c.refuse(S("Il debitore %1 non ha partita IVA né codice fiscale.").arg(p->at(0).toString().trimmed()));

    const QString office = f->at(5).toString().trimmed().toUpper();
    // The length of the office code decides the format: six characters are a public office and
    // give FPA12, anything else gives FPR12. The same flag sets the version on the root and
    // FormatoTrasmissione, which have to agree.
    const bool pa = office.size() == 6;
    XmlLines x;
    x.line(S("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"));
    if (const QString xsl = Option(sql, "FATXSL"); !xsl.isEmpty())
        x.line(S("<?xml-stylesheet type=\"text/xsl\" href=\"%1\"?>").arg(Escape(xsl)));
    x.open(S("p:FatturaElettronica"), S("xmlns:ds=\"http://www.w3.org/2000/09/xmldsig#\" xmlns:p=\"%1\" versione=\"%2\"")
                                          .arg(kInvoiceNs, pa ? S("FPA12") : S("FPR12")));
    x.open(S("FatturaElettronicaHeader"));
    x.open(S("DatiTrasmissione"));
    x.open(S("IdTrasmittente"));
    x.value(S("IdPaese"), S("IT"));
    x.value(S("IdCodice"), fiscal.isEmpty() ? vat : fiscal);
    x.close(S("IdTrasmittente"));
    x.value(S("ProgressivoInvio"), progressive);
    x.value(S("FormatoTrasmissione"), pa ? S("FPA12") : S("FPR12"));
    // A code of seven characters is a private recipient's and goes out as it is. An empty code or
    // one of any other length becomes seven zeros, the standard's value for a recipient without a
    // code.
    x.value(S("CodiceDestinatario"), pa ? office : (office.size() == 7 ? office : S("0000000")));
    x.close(S("DatiTrasmissione"));

    x.open(S("CedentePrestatore"));
    x.open(S("DatiAnagrafici"));
    WriteVatId(x, sellerCode);
    x.value(S("CodiceFiscale"), fiscal);
    x.open(S("Anagrafica"));
    const QString bodyName = (Option(sql, "TIPENTE") + S(" ") + Option(sql, "NOMENTE")).trimmed();
    x.latin(S("Denominazione"), bodyName.isEmpty() ? sellerCode : bodyName, 80);
    x.close(S("Anagrafica"));
    const QString regime = f->at(6).toString().trimmed();
    // RF01, the ordinary regime, is the value when the invoice names none, since the schema
    // requires the element.
    x.value(S("RegimeFiscale"), regime.isEmpty() ? S("RF01") : regime);
    x.close(S("DatiAnagrafici"));
    WriteSeat(x, seat);
    x.close(S("CedentePrestatore"));

    x.open(S("CessionarioCommittente"));
    x.open(S("DatiAnagrafici"));
    if (!buyerVat.isEmpty())
        WriteVatId(x, buyerVat);
    x.value(S("CodiceFiscale"), buyerFiscal);
    x.open(S("Anagrafica"));
    const QString surname = p->at(1).toString().trimmed(), name = p->at(2).toString().trimmed();
    // A person needs both names; with only one of them the buyer goes out under the denomination,
    // as the schema accepts either the pair or the single name.
    if (!surname.isEmpty() && !name.isEmpty()) {
        x.latin(S("Nome"), name, 60);
        x.latin(S("Cognome"), surname, 60);
    } else {
        x.latin(S("Denominazione"), p->at(0).toString(), 80);
    }
    x.close(S("Anagrafica"));
    x.close(S("DatiAnagrafici"));
    WriteSeat(x, buyer);
    x.close(S("CessionarioCommittente"));
    x.close(S("FatturaElettronicaHeader"));

    // the program's credit notes are negative, the standard's carry their amounts as positive: the
    // document type gives the sign
    const qint64 sign = type == QLatin1String("TD04") || type == QLatin1String("TD08") ? -1 : 1;
    // what the buyer withholds: the body is a legal person (RT02), the social security share is RT03;
    // the cause is ZO, the catch-all of the withholding certificate, since a body's income is none of
    // the others
    struct Withheld {
        const char* kind;
        qint64 cents, rate;
    };
    std::vector<Withheld> withheld;
    // Kept in the program's own sign, without the factor for credit notes, because it is taken
    // from the invoice total further down before that factor is applied.
    qint64 withheldTotal = 0;
    // One row can hold both a tax share and a social security share. Rates are turned into whole
    // ten-thousandths in SQL, the form RateText() expects: 20 becomes 200000. Types marked SPLIT
    // are left out, so they neither get a DatiRitenuta nor lower the amount to pay.
    QSqlQuery w = sql.query(S("SELECT COALESCE(r.IMPRIT, 0), COALESCE(r.IMPINPS, 0), CAST(ROUND(COALESCE(t.PERCRIT, 0) * 10000) AS BIGINT), "
                              "CAST(ROUND(COALESCE(t.PERCINPS, 0) * 10000) AS BIGINT) FROM CIDETTRIT r JOIN CFTIPIRITENUTE t ON t.IDTIPORIT = r.IDTIPORIT "
                              "WHERE r.IDFATT = ? AND COALESCE(t.SPLIT, 0) = 0 ORDER BY r.IDTIPORIT"),
                            {id});
    while (w.next()) {
        // Each row is unfolded into its two possible shares, and a share of zero is dropped. An
        // empty list afterwards means that nothing is withheld, which the detail lines test as
        // well.
        for (const auto& [kind, cents, rate] : {Withheld{"RT02", w.value(0).toLongLong(), w.value(2).toLongLong()},
                                                 Withheld{"RT03", w.value(1).toLongLong(), w.value(3).toLongLong()}})
            if (cents != 0) {
                withheld.push_back({kind, cents, rate});
                withheldTotal += cents;
            }
    }

    x.open(S("FatturaElettronicaBody"));
    x.open(S("DatiGenerali"));
    x.open(S("DatiGeneraliDocumento"));
    x.value(S("TipoDocumento"), type);
    x.value(S("Divisa"), S("EUR"));
    x.value(S("Data"), f->at(1).toString().left(10));
    x.latin(S("Numero"), number, 20);
    for (const Withheld& r : withheld) {
        x.open(S("DatiRitenuta"));
        x.value(S("TipoRitenuta"), S(r.kind));
        x.value(S("ImportoRitenuta"), Decimal(sign * r.cents));
        x.value(S("AliquotaRitenuta"), RateText(r.rate));
        x.value(S("CausalePagamento"), S("ZO"));
        x.close(S("DatiRitenuta"));
    }
    const qint64 stamp = f->at(3).toLongLong();
    if (stamp != 0) {
        x.open(S("DatiBollo"));
        x.value(S("BolloVirtuale"), S("SI"));
        x.value(S("ImportoBollo"), Decimal(stamp));
        x.close(S("DatiBollo"));
    }
    // A credit note stored as -12200 comes out as "122.00" through the factor -1; a normal invoice
    // keeps its sign.
    x.value(S("ImportoTotaleDocumento"), Decimal(sign * f->at(2).toLongLong()));
    // the reason in pieces of 200, as many as it needs
    const QString reason = LatinText(FirstLanguage(f->at(4)), 4000);
    // A reason of 450 characters gives pieces of 200, 200 and 50. An empty reason gives no element
    // at all, since the loop does not start.
    for (qsizetype at = 0; at < reason.size(); at += 200)
        x.latin(S("Causale"), reason.mid(at, 200), 200);
    x.close(S("DatiGeneraliDocumento"));
    QSqlQuery refs = sql.query(S("SELECT RIFXML, DOCRIF, DTADOCRIF, CODCIG, CODCUP FROM CIFATTCIGCUP WHERE IDFATT = ? ORDER BY RIFXML, NUMRIGA"), {id});
    // The index is RIFXML less one, so the order of the names is tied to the stored values 1 to 3.
    const char* const refTags[] = {"DatiOrdineAcquisto", "DatiContratto", "DatiConvenzione"};
    // the schema wants the orders first, then the contracts, then the agreements
    std::vector<QVariantList> references;
    while (refs.next())
        references.push_back({refs.value(0), refs.value(1), refs.value(2), refs.value(3), refs.value(4)});
    for (const QVariantList& r : references) {
        const int kind = r.at(0).toInt();
        // The range test keeps the index inside refTags. A reference without a document number is
        // passed over too, because IdDocumento is required in each of these blocks.
        if (kind < 1 || kind > 3 || r.at(1).toString().trimmed().isEmpty())
            continue;
        const QString tag = S(refTags[kind - 1]);
        x.open(tag);
        x.latin(S("IdDocumento"), r.at(1).toString(), 20);
        if (!r.at(2).isNull())
            x.value(S("Data"), r.at(2).toString().left(10));
        // CUP is written before CIG as the schema wants it, while the query reads them the other
        // way round: position 4 is the CUP and 3 the CIG.
        x.latin(S("CodiceCUP"), r.at(4).toString(), 15);
        x.latin(S("CodiceCIG"), r.at(3).toString(), 15);
        x.close(tag);
    }
    // a credit or debit note names the invoice it was confirmed against
    if (!f->at(14).isNull())
        if (const auto linked = sql.firstRow(S("SELECT NUMFAT, DTAFAT FROM CIFATTURE WHERE IDFATT = ?"), {f->at(14)})) {
            // Reached only when the linked invoice was found; otherwise the block is left out and
            // the export goes on.
            x.open(S("DatiFattureCollegate"));
            x.latin(S("IdDocumento"), linked->at(0).toString().trimmed(), 20);
            if (!linked->at(1).isNull())
                x.value(S("Data"), linked->at(1).toString().left(10));
            x.close(S("DatiFattureCollegate"));
        }
    x.close(S("DatiGenerali"));

    x.open(S("DatiBeniServizi"));
    struct Rate {
        qint64 percent = 0;
        QString nature;
    };
    // Used for the detail lines and for the summaries alike, so both show the same rate and nature
    // for one IDALIQ.
    const auto rateOf = [&](const QVariant& idAliq) {
        Rate r;
        r.percent = RatePercent(sql, idAliq).value_or(0);
        r.nature = sql.scalar(S("SELECT IDNATURAESE FROM CIALIQUOTE WHERE IDALIQ = ?"), {idAliq}).toString().trimmed();
        // The schema wants a nature exactly where no tax is charged. An unknown rate counts as 0
        // and so ends here as well, unless it has a nature.
        if (r.percent == 0 && r.nature.isEmpty())
            c.refuse(S("L'aliquota %1 è senza imposta ma non ha una natura di esenzione.").arg(idAliq.toString()));
        // A nature stored on a taxed rate is dropped, for the reverse reason: value() then writes
        // no Natura element.
        if (r.percent != 0)
            r.nature.clear();
        return r;
    };
    // Runs on through the articles and the balancing lines, so the numbers have no gaps and no
    // repeats.
    int lineNo = 0;
    // what the lines of each rate add up to, so that every summary is carried by its lines
    QMap<qint64, qint64> linesOfRate;
    QSqlQuery articles = sql.query(S("SELECT DESDETTART, QUANTITA, IMPUNI, IDALIQ FROM CIDETTART WHERE IDFATT = ? ORDER BY IDDETTART"), {id});
    while (articles.next()) {
        const Rate r = rateOf(articles.value(3));
        // A missing quantity counts as one piece; a stored zero stays zero.
        double quantity = articles.value(1).isNull() ? 1.0 : articles.value(1).toDouble();
        qint64 unit = sign * articles.value(2).toLongLong();
        // the schema's quantities are never negative: the price carries the sign
        if (quantity < 0) {
            // Both signs are turned together, so the product is unchanged: -2 at 10.00 is written
            // as 2 at -10.00, still -20.00.
            quantity = -quantity;
            unit = -unit;
        }
        x.open(S("DettaglioLinee"));
        x.value(S("NumeroLinea"), QString::number(++lineNo));
        const QString text = LatinText(FirstLanguage(articles.value(0)), 1000);
        x.value(S("Descrizione"), text.isEmpty() ? S("Articolo %1").arg(lineNo) : text);
        x.value(S("Quantita"), QString::number(quantity, 'f', 2));
        x.value(S("PrezzoUnitario"), Decimal(unit));
        // Rounded to whole cents, halves away from zero: 3.33 times 1.5 is 499.5 cents and becomes
        // 5.00.
        const qint64 lineTotal = qint64(std::llround(double(unit) * quantity));
        // The rounded total is added up, the same figure that is printed, so that the comparison
        // with the taxable amount below sees what a reader of the file would add up. The sign
        // factor is already in it.
        linesOfRate[articles.value(3).toLongLong()] += lineTotal;
        x.value(S("PrezzoTotale"), Decimal(lineTotal));
        x.value(S("AliquotaIVA"), RateText(r.percent));
        // The mark goes on each detail line as soon as the invoice has any withholding; the
        // articles are not told apart.
        if (!withheld.empty())
            x.value(S("Ritenuta"), S("SI"));
        x.value(S("Natura"), r.nature);
        x.close(S("DettaglioLinee"));
    }
    QSqlQuery rates = sql.query(S("SELECT IDALIQ, IMPONIBILE, IMPOSTA FROM CIFATTALIQ WHERE IDFATT = ? ORDER BY IDALIQ"), {id});
    // The rows are collected because they are walked twice: once for the balancing lines and once
    // for the summaries, which the schema puts after all the lines. The last member is the rate's
    // key, used to look up linesOfRate.
    std::vector<std::tuple<Rate, qint64, qint64, qint64>> summary;
    while (rates.next())
        summary.emplace_back(rateOf(rates.value(0)), rates.value(1).toLongLong(), rates.value(2).toLongLong(), rates.value(0).toLongLong());
    if (summary.empty())
        c.refuse(S("La fattura non ha righe IVA: la fattura elettronica non può essere composta."));
    const QString description = LatinText(FirstLanguage(f->at(4)), 1000);
    // a rate without articles, or the part of its taxable that its articles do not make, is one line
    for (const auto& [r, taxable, tax, rateId] : summary)
        if (const qint64 rest = sign * taxable - linesOfRate.value(rateId); rest != 0 || !linesOfRate.contains(rateId)) {
            // With a taxable amount of 100.00 and articles worth 90.00 this line carries 10.00;
            // articles worth 110.00 give a line of -10.00. A rate without articles gets its line
            // even when the amount is zero, so no summary stands without a line.
            x.open(S("DettaglioLinee"));
            x.value(S("NumeroLinea"), QString::number(++lineNo));
            x.value(S("Descrizione"), description.isEmpty() ? S("Fattura n. %1").arg(LatinText(number, 20)) : description);
            x.value(S("PrezzoUnitario"), Decimal(rest));
            x.value(S("PrezzoTotale"), Decimal(rest));
            x.value(S("AliquotaIVA"), RateText(r.percent));
            if (!withheld.empty())
                x.value(S("Ritenuta"), S("SI"));
            x.value(S("Natura"), r.nature);
            x.close(S("DettaglioLinee"));
        }
    // Split payment wins over deferred tax when both flags are set; with neither the tax is due at
    // once.
    const QString due = f->at(8).toString() == QLatin1String("S") ? S("S") : f->at(7).toString() == QLatin1String("S") ? S("D") : S("I");
    for (const auto& [r, taxable, tax, rateId] : summary) {
        x.open(S("DatiRiepilogo"));
        x.value(S("AliquotaIVA"), RateText(r.percent));
        x.value(S("Natura"), r.nature);
        x.value(S("ImponibileImporto"), Decimal(sign * taxable));
        x.value(S("Imposta"), Decimal(sign * tax));
        // Only taxed rates say when the tax is due; a summary with a nature has none to collect.
        if (r.nature.isEmpty())
            x.value(S("EsigibilitaIVA"), due);
        x.close(S("DatiRiepilogo"));
    }
    x.close(S("DatiBeniServizi"));
    // Without a payment method code the whole block is left out, as the schema allows, and the
    // export does not fail.
    if (const QString method = f->at(12).toString().trimmed(); !method.isEmpty()) {
        x.open(S("DatiPagamento"));
        x.value(S("CondizioniPagamento"), S("TP02"));
        x.open(S("DettaglioPagamento"));
        x.value(S("ModalitaPagamento"), method);
        if (!f->at(13).isNull())
            x.value(S("DataScadenzaPagamento"), f->at(13).toString().left(10));
        // what is paid is the total less what the buyer withholds
        x.value(S("ImportoPagamento"), Decimal(sign * (f->at(2).toLongLong() - withheldTotal)));
        x.close(S("DettaglioPagamento"));
        x.close(S("DatiPagamento"));
    }
    x.close(S("FatturaElettronicaBody"));
    x.close(S("p:FatturaElettronica"));
    return x.lines();
}

// fnExpXmlFattV(IDFATT, DIRFILE, NOMEFILE, session, ? name, ? file key): a new export takes a new
// name and file row; a regeneration writes the invoice's own file again under its name.
int ExportSaleInvoice(CallContext& c)
{
    // The checks of table, choice and lock come before any other step, so nothing is read or
    // numbered for an invoice the session does not hold.
    const QVariant id = HeldInvoice(c);
    const QString folder = c.text(S("DIRFILE")).trimmed();
    const QString given = c.text(S("NOMEFILE")).trimmed();
    qint64 fileKey = 0;
    QString name;
    if (!given.isEmpty()) {
        RequirePlainName(c, given);
        // The join goes through the invoice's IDFATXML, so only the file it points to now can be
        // written again. The name alone is not enough: another invoice's file is turned down even
        // if it exists.
        const auto own = c.sql().firstRow(S("SELECT x.IDFATXML FROM CIFATXML x JOIN CIFATTURE f ON f.IDFATXML = x.IDFATXML "
                                            "WHERE f.IDFATT = ? AND x.NOMEFILE = ?"),
                                          {id, given});
        if (!own)
            return c.fail(S("Il file %1 non è quello della fattura.").arg(given));
        fileKey = own->at(0).toLongLong();
        name = given;
    } else {
        // The key is drawn before composing because the progressive inside the document comes from
        // it. A regeneration uses the stored key and therefore gets the same progressive as
        // before.
        fileKey = NewXmlFileKey(c);
    }
    QString seller;
    // the name needs the seller's code, the document the progressive: the code is read first
    const QString progressive = Progressive(fileKey);
    // Fills seller as well, so the file name can be put together only after this call.
    QStringList lines = ComposeSaleInvoice(c, id, progressive, seller);
    // the file is the lines ended by CR LF in UTF-8, as the client writes it
    if (const auto fault = FatturaPaSchemaFault((lines.join(S("\r\n")) + S("\r\n")).toUtf8())) {
        const auto f = c.sql().firstRow(S("SELECT NUMFAT, DTAFAT FROM CIFATTURE WHERE IDFATT = ?"), {id});
        // The ISO date is cut to its ten characters and turned round for the message: "2024-03-05"
        // is shown as 05/03/2024.
        const QString day = f ? f->at(1).toString().left(10) : QString();
        c.refuse(S("La fattura n. %1 del %2 non rispetta lo schema FatturaPA 1.2.2: elemento %3 (riga %4): %5 Il file XML non è stato scritto.")
                     .arg(f ? f->at(0).toString().trimmed() : id.toString(),
                          S("%1/%2/%3").arg(day.mid(8, 2), day.mid(5, 2), day.left(4)), fault->path.isEmpty() ? S("-") : fault->path)
                     .arg(fault->line)
                     .arg(fault->message));
    }
    // An empty name marks a new export. The row and the link on the invoice are written only here,
    // after the schema check, so a document that is refused adds no file row and leaves the
    // invoice pointing where it did.
    if (name.isEmpty()) {
        name = S("IT") + seller + S("_") + progressive;
        InsertFileRow(c, fileKey, id, name, folder, "V");
        // the stamp stays: the form's lock was granted on it and the form changes nothing it shows
        c.sql().exec(S("UPDATE CIFATTURE SET IDFATXML = ? WHERE IDFATT = ?"), {fileKey, id});
    } else if (!folder.isEmpty()) {
        // A regeneration changes only the folder, and only when one was given; name and key stay
        // as they were.
        c.sql().exec(S("UPDATE CIFATXML SET DIRFILE = ? WHERE IDFATXML = ?"), {folder, fileKey});
    }
    StageDocument(c, S("XV"), lines);
    c.setOutput(S("NOMEFILEOUT"), name);
    c.setOutput(S("IDFATXML"), QString::number(fileKey));
    return 1;
}

// --- the outcome notification ----------------------------------------------------------------------------

// fnEsitoXmlFattA(IDFATT, IDENTIFICATIVOSDI, DIRFILE, NOMEFILE, session, ? name, ? file key): acceptance,
// or refusal of a cancelled invoice with its reason.
int ExportOutcome(CallContext& c)
{
    const QVariant id = HeldInvoice(c);
    const auto f = c.sql().firstRow(S("SELECT f.NUMFAT, f.DTAFAT, f.DTAANN, f.MOTIVAZANN, x.NOMEFILE, x.IDENTIFICATIVOSDI, f.IDFATXMLNOT, "
                                      "COALESCE(t.FLACQVEN, f.FLACQVEN) FROM CIFATTURE f LEFT JOIN CIFATXML x ON x.IDFATXML = f.IDFATXML "
                                      "LEFT JOIN CITIPDOC t ON t.IDTIPDOC = f.IDTIPDOC WHERE f.IDFATT = ?"),
                                    {id});
    // The purchase side is required here, the mirror of the test in ComposeSaleInvoice, and is
    // taken from the document type in the same way.
    if (f->at(7).toString() != QLatin1String("A"))
        return c.fail(S("La notifica di esito si crea solo per le fatture di acquisto."));
    const QString invoiceFile = f->at(4).toString().trimmed();
    if (invoiceFile.isEmpty())
        return c.fail(S("La fattura non viene da un file XML ricevuto."));
    // An identifier passed by the caller wins over the one stored with the received file, which is
    // used only when the parameter is null.
    const QString sdi = c.isNull(S("IDENTIFICATIVOSDI")) ? f->at(5).toString().trimmed() : c.text(S("IDENTIFICATIVOSDI")).trimmed();
    // Besides catching an empty value, the limit of 12 digits keeps the later conversion to a
    // 64-bit number from overflowing.
    if (!QRegularExpression(S("^\\d{1,12}$")).match(sdi).hasMatch())
        return c.fail(S("Manca l'identificativo S.d.I. della fattura: la notifica non può essere composta."));
    const QString number = InvoiceNumberOrFail(c, f->at(0));
    const QString folder = c.text(S("DIRFILE")).trimmed();
    QString name = c.text(S("NOMEFILE")).trimmed();
    qint64 fileKey = 0;
    if (!name.isEmpty()) {
        RequirePlainName(c, name);
        // The link tested is IDFATXMLNOT, the invoice's notification, and not the received file
        // itself. An invoice that has no notification yet finds no row.
        const auto own = c.sql().firstRow(S("SELECT IDFATXML FROM CIFATXML WHERE IDFATXML = ? AND NOMEFILE = ?"), {f->at(6), name});
        if (!own)
            return c.fail(S("Il file %1 non è la notifica della fattura.").arg(name));
        fileKey = own->at(0).toLongLong();
    } else {
        // The received name becomes the start of the new one, so it has to pass the same test as a
        // name given by the caller.
        RequirePlainName(c, invoiceFile);
        const qint64 made = c.sql().scalar(S("SELECT COUNT(*) FROM CIFATXML WHERE NOMEFILE LIKE ?"), {invoiceFile + S("_EC_%")}).toLongLong();
        // With two notifications already counted for the file, the next name ends in "_EC_003".
        name = S("%1_EC_%2").arg(invoiceFile).arg(made + 1, 3, 10, QLatin1Char('0'));
        fileKey = NewXmlFileKey(c);
        // Row first, then the link on the invoice, since both need the key just drawn. The file is
        // entered on the purchase side with the identifier it answers to.
        InsertFileRow(c, fileKey, id, name, folder, "A", sdi.toLongLong());
        c.sql().exec(S("UPDATE CIFATTURE SET IDFATXMLNOT = ? WHERE IDFATT = ?"), {fileKey, id});
    }
    // A cancellation date on the invoice is what makes the answer a refusal, EC02; without it the
    // invoice is accepted, EC01. No parameter of the call decides this.
    const bool refused = !f->at(2).isNull();
    XmlLines x;
    x.line(S("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"));
    if (const QString xsl = Option(c.sql(), "FATECXSL"); !xsl.isEmpty())
        x.line(S("<?xml-stylesheet type=\"text/xsl\" href=\"%1\"?>").arg(Escape(xsl)));
    x.open(S("types:NotificaEsitoCommittente"), S("xmlns:types=\"%1\" versione=\"1.0\"").arg(kMessagesNs));
    x.value(S("IdentificativoSdI"), sdi);
    x.open(S("RiferimentoFattura"));
    x.latin(S("NumeroFattura"), number, 20);
    if (!f->at(1).isNull())
        x.value(S("AnnoFattura"), f->at(1).toString().left(4));
    x.close(S("RiferimentoFattura"));
    x.value(S("Esito"), refused ? S("EC02") : S("EC01"));
    if (refused)
        x.latin(S("Descrizione"), FirstLanguage(f->at(3)).isEmpty() ? S("Fattura rifiutata") : FirstLanguage(f->at(3)), 255);
    // The file's key serves as the message identifier, so a notification written again carries the
    // same one.
    x.value(S("MessageIdCommittente"), QString::number(fileKey));
    x.close(S("types:NotificaEsitoCommittente"));
    StageDocument(c, S("XN"), x.lines());
    c.setOutput(S("NOMEFILEOUT"), name);
    c.setOutput(S("IDFATXML"), QString::number(fileKey));
    return 1;
}

// --- a received file written back ------------------------------------------------------------------------

// fnExpXmlFattA(DIRFILE, NOMEFILE, session, ? file key): the text stored at the import, as it came
// (the rows carry the file's own line ends).
int ExportReceived(CallContext& c)
{
    RequireStagingTable(c);
    const QString name = c.text(S("NOMEFILE")).trimmed();
    if (name.isEmpty())
        return c.fail(S("La fattura non ha un file XML."));
    // Of several files with this name the one with the highest key is taken. Files without stored
    // text are left out beforehand, so a newer row without text does not hide an older one that
    // has it.
    const auto file = c.sql().firstRow(S("SELECT x.IDFATXML FROM CIFATXML x WHERE x.NOMEFILE = ? AND x.FLACQVEN = 'A' "
                                         "AND EXISTS (SELECT 1 FROM CIFATXMLTESTO t WHERE t.IDFATXML = x.IDFATXML) ORDER BY x.IDFATXML DESC LIMIT 1"),
                                       {name});
    if (!file)
        return c.fail(S("Il testo del file %1 non è stato salvato all'importazione.").arg(name));
    QStringList pieces;
    // read as the engine reads it: the Qt driver would lose a byte-order mark at the start of the text
    for (const QVariantList& part : c.sql().ask(S("SELECT TESTO1, TESTO2 FROM CIFATXMLTESTO WHERE IDFATXML = ? ORDER BY NUMRIGA, NUMPARTE"), {file->at(0)}).rows())
        pieces << part.at(0).toString() + part.at(1).toString();
    // A full part of 8000 characters becomes two rows, of 5000 and 3000. The line ends are inside
    // the texts, so the rows joined in order of NUM give the file again.
    StageDocument(c, S("XA"), pieces);
    c.setOutput(S("IDFATXML"), file->at(0).toString());
    return 1;
}

} // namespace

// Cuts a text after each line end and leaves the end on its line, so the pieces joined together
// are the text again. "\n", "\r\n" and a lone "\r" all count: "a\r\nb\rc" gives "a\r\n", "b\r" and
// "c". An empty text gives an empty list.
QStringList SplitKeepingLineEnds(const QString& text)
{
    QStringList out;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar ch = text.at(i);
        if (ch == QLatin1Char('\n') || ch == QLatin1Char('\r')) {
            // The pair is one line end; without this step the "\n" would become a line of its own.
            if (ch == QLatin1Char('\r') && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n'))
                ++i;
            out << text.mid(start, i + 1 - start);
            start = i + 1;
        }
    }
    // What follows the last line end is kept as a line without one. A text that finishes with a
    // line end adds no empty piece.
    if (start < text.size())
        out << text.mid(start);
    return out;
}

// Brings a text into the Latin-1 range that the schema's text fields accept. Common typographic
// signs get a plain equivalent and the rest becomes "?", so "Caffè – 5 €" turns into "Caffè - 5
// EUR". A character outside the basic plane gives one "?" only: its high surrogate is replaced and
// the low one skipped.
QString LatinText(const QString& text, int length)
{
    QString out;
    out.reserve(text.size());
    for (const QChar ch : text) {
        const char16_t u = ch.unicode();
        if (u < 0x20 || u == 0x7F)
            out += QLatin1Char(' ');
        else if (u <= 0xFF)
            out += ch;
        else if (u == 0x20AC)
            out += S("EUR");
        else if (u == 0x2013 || u == 0x2014 || u == 0x2212)
            out += QLatin1Char('-');
        else if (u == 0x2018 || u == 0x2019 || u == 0x201A)
            out += QLatin1Char('\'');
        else if (u == 0x201C || u == 0x201D || u == 0x201E)
            out += QLatin1Char('"');
        else if (u == 0x2026)
            out += S("...");
        else if (ch.isLowSurrogate())
            continue;
        else
            out += QLatin1Char('?');
    }
    // Runs of blanks, also those made from control characters, shrink to one before the cut. The
    // cut counts the replaced text, in which a euro sign takes three characters, and the last trim
    // removes a blank left at its end.
    return out.simplified().left(length).trimmed();
}

// ExportReceived joins TESTO1 and TESTO2 and sorts by NUMRIGA and NUMPARTE; a change to the widths
// or the numbering has to be made there and in whatever fills the table.
void DeclareInvoiceXmlTables(Module& m)
{
    // The text of a received file, under its file row: line by line with each line's own end, a longer
    // line in parts (NUMPARTE) of 8000 characters, so that the file is written back byte for byte.
    Columns(m.table(S("CIFATXMLTESTO")), S("*IDFATXML:i *NUMRIGA:i *NUMPARTE:i TESTO1:t4000 TESTO2:t4000")).lockStamp(S("CODSES"));
}

// Ties the three exports to their call names. The parameter names have to be the ones the
// functions read with value() and text() and set with setOutput(). The first two run under the
// invoice's lock, which HeldInvoice checks.
void RegisterInvoiceXmlFunctions()
{
    const QString pk = S("pkIVAFattAliqRit");
    const QString held = S("il blocco della fattura, preso dal modulo per la durata dell'esportazione");
    RegisterFunction(pk, S("fnExpXmlFattV"),
                     {In(S("IDFATT"), ParamType::Integer), In(S("DIRFILE")), In(S("NOMEFILE")), SessionParam(), Out(S("NOMEFILEOUT")), Out(S("IDFATXML"))},
                     ExportSaleInvoice)
        .underHeldLock(held);
    RegisterFunction(pk, S("fnEsitoXmlFattA"),
                     {In(S("IDFATT"), ParamType::Integer), In(S("IDENTIFICATIVOSDI")), In(S("DIRFILE")), In(S("NOMEFILE")), SessionParam(),
                      Out(S("NOMEFILEOUT")), Out(S("IDFATXML"))},
                     ExportOutcome)
        .underHeldLock(held);
    // Needs no lock because it changes no invoice and no file row: it reads the stored text and
    // replaces the session's own staged rows.
    RegisterFunction(pk, S("fnExpXmlFattA"), {In(S("DIRFILE")), In(S("NOMEFILE")), SessionParam(), Out(S("IDFATXML"))}, ExportReceived)
        .withoutLock(S("scrive solo le righe in attesa della sessione"));
}

} // namespace corvan::db::invoices
