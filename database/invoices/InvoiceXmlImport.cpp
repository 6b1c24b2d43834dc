// The booking of received electronic invoices. The client reads the file and sends, in one call of
// fnImportaFileXml, what each invoice body gives (its withholding, references, VAT summaries and the
// header and payment values of fnFattXmlIns) with the file's text; the call books every body through
// the step functions below, each checked, and stores the text under the file's row: the whole file
// or, when any step fails, nothing at all.

#include "database/invoices/InvoiceXml.h"
#include "database/invoices/InvoiceRows.h"

#include "database/engine/Call.h"
#include "database/engine/Entity.h"
#include "database/engine/Schema.h"
#include "database/engine/Serialise.h"
#include "database/engine/Session.h"

#include <QDate>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

namespace corvan::db::invoices {

namespace {

const QString kPackage = S("pkIVAFattAliqRit");
const QString kBookedWhole = S("un file si importa intero, in una sola chiamata");

Param Id(const char* name) { return In(S(name), ParamType::Integer); }
Param Text(const char* name) { return In(S(name)); }
Param Money(const char* name) { return In(S(name), ParamType::Amount); }
Param Day(const char* name) { return In(S(name), ParamType::Date); }
Param Percent(const char* name) { return In(S(name), ParamType::Rate); }

QVariant Cents(const std::optional<Amount>& a) { return a ? QVariant::fromValue<qint64>(a->cents()) : QVariant(); }
// A converted rate ("22.5") in ten-thousandths of a percent, compared exactly with the stored ones.
QVariant TenThousandths(const QVariant& rate)
{
    if (rate.isNull())
        return QVariant();
    const QString t = rate.toString();
    const bool negative = t.startsWith(QLatin1Char('-'));
    const QString whole = t.section(QLatin1Char('.'), 0, 0).remove(QLatin1Char('-')).remove(QLatin1Char('+'));
    const QString fraction = t.section(QLatin1Char('.'), 1, 1).leftJustified(4, QLatin1Char('0')).left(4);
    const qint64 v = whole.toLongLong() * 10000 + fraction.toLongLong();
    return QVariant::fromValue<qint64>(negative ? -v : v);
}
const QString kPercentSql = S("CAST(ROUND(COALESCE(%1, 0) * 10000) AS BIGINT)");

QVariant Cut(const QVariant& v, int length) { return v.isNull() ? QVariant() : QVariant(v.toString().trimmed().left(length)); }

// The received file's row: the document index's own row when the file was listed, else a new one.
qint64 ReceivedFileRow(CallContext& c, const QString& name, const QString& folder)
{
    if (const auto row = c.sql().firstRow(S("SELECT IDFATXML FROM CIFATXML WHERE NOMEFILE = ? AND FLACQVEN = 'A' AND "
                                            "COALESCE(FLIMPORT, 'N') = 'N' ORDER BY IDFATXML LIMIT 1") + c.sql().forUpdate(),
                                          {name}))
        return row->at(0).toLongLong();
    RaiseSequence(c.sql(), S("CIFATXML"), c.sql().scalar(S("SELECT COALESCE(MAX(IDFATXML), 0) FROM CIFATXML")).toLongLong());
    const qint64 key = NextId(c.sql(), S("CIFATXML"));
    InsertRow(c.sql(), *FindTable(S("CIFATXML")),
              {{S("IDFATXML"), key}, {S("NOMEFILE"), name}, {S("DIRFILE"), folder.isEmpty() ? QVariant() : QVariant(folder)},
               {S("DATA"), QDate::currentDate().toString(Qt::ISODate)}, {S("FLIMPORT"), S("N")}, {S("FLACQVEN"), S("A")},
               {S("CODSES"), c.sessionCode()}});
    return key;
}

// fnContrImportXML(NOMEFILE, DIRFILE, session, ? IDFATXML): a file is imported once.
int CheckImport(CallContext& c)
{
    const QString name = c.text(S("NOMEFILE")).trimmed();
    if (name.isEmpty())
        return c.fail(S("Nome del file mancante."));
    if (c.sql().exists(S("SELECT 1 FROM CIFATXML WHERE NOMEFILE = ? AND FLACQVEN = 'A' AND FLIMPORT = 'S'"), {name}))
        return c.fail(S("Il file %1 è già stato importato.").arg(name));
    const QVariant row = c.sql().scalar(S("SELECT MIN(IDFATXML) FROM CIFATXML WHERE NOMEFILE = ? AND FLACQVEN = 'A'"), {name});
    c.setOutput(S("IDFATXML"), row.isNull() ? QString() : row.toString());
    return 1;
}

QVariant RequireKey(CallContext& c)
{
    const QVariant id = c.value(S("IDFATT"));
    if (id.isNull())
        c.refuse(S("Chiave della fattura mancante."));
    if (c.sql().exists(S("SELECT 1 FROM CIFATTURE WHERE IDFATT = ?"), {id}))
        c.refuse(S("La fattura %1 esiste già.").arg(id.toString()));
    return id;
}

// fnDettRitXMLIns: the withholding under the type of the same rate, when the body has one.
int WithholdingIns(CallContext& c)
{
    const QVariant id = RequireKey(c);
    const auto rate = c.value(S("ALIQRIT"));
    const auto amount = c.amount(S("IMPRIT"));
    if (!amount)
        return c.fail(S("%1: importo della ritenuta mancante.").arg(c.text(S("DESCR"))));
    const QVariant type = rate.isNull() ? QVariant()
                                        : c.sql().scalar(S("SELECT MIN(IDTIPORIT) FROM CFTIPIRITENUTE WHERE %1 = ? AND COALESCE(SPLIT, 0) = 0")
                                                                           .arg(kPercentSql.arg(S("PERCRIT"))),
                                                         {TenThousandths(rate)});
    if (type.isNull())
        return c.warn(S("%1: nessun tipo di ritenuta al %2 per cento; la ritenuta resta sul totale della fattura.")
                          .arg(c.text(S("DESCR")), c.text(S("ALIQRIT"))));
    InsertRow(c.sql(), *FindTable(S("CIDETTRIT")),
              {{S("IDFATT"), id}, {S("IDTIPORIT"), type}, {S("IMPORTO"), Cents(c.amount(S("IMPTOT")))}, {S("IMPRIT"), Cents(amount)},
               {S("CODSES"), c.sessionCode()}});
    return 1;
}

// fnFattCigCupXMLIns: an order, contract or agreement with its CIG and CUP.
int ReferenceIns(CallContext& c)
{
    const QVariant id = RequireKey(c);
    static const QStringList kinds{S("DatiOrdineAcquisto"), S("DatiContratto"), S("DatiConvenzione")};
    const int kind = int(kinds.indexOf(c.text(S("TIPORIF")).trimmed())) + 1;
    if (kind == 0)
        return c.fail(S("%1: riferimento %2 non previsto.").arg(c.text(S("DESCR")), c.text(S("TIPORIF"))));
    if (c.isNull(S("IDDOCUMENTO")))
        return c.fail(S("%1: IdDocumento mancante in %2.").arg(c.text(S("DESCR")), c.text(S("TIPORIF"))));
    const qint64 row = c.sql().scalar(S("SELECT COALESCE(MAX(NUMRIGA), 0) + 1 FROM CIFATTCIGCUP WHERE IDFATT = ?"), {id}).toLongLong();
    InsertRow(c.sql(), *FindTable(S("CIFATTCIGCUP")),
              {{S("IDFATT"), id}, {S("NUMRIGA"), row}, {S("RIFXML"), QString::number(kind)}, {S("DOCRIF"), Cut(c.value(S("IDDOCUMENTO")), 20)},
               {S("DTADOCRIF"), c.value(S("DATA"))}, {S("CODCIG"), Cut(c.value(S("CODICECIG")), 20)},
               {S("CODCUP"), Cut(c.value(S("CODICECUP")), 15)}, {S("CODSES"), c.sessionCode()}});
    return 1;
}

// fnFattAliqXMLIns: a VAT summary on the body's rate of the same percentage and nature.
int RateIns(CallContext& c)
{
    const QVariant id = RequireKey(c);
    if (c.isNull(S("ALIQUOTA")))
        return c.fail(S("%1: AliquotaIVA mancante.").arg(c.text(S("DESCR"))));
    const QString nature = c.text(S("NATURA")).trimmed();
    const QString natureSql = nature.isEmpty() ? S("(IDNATURAESE IS NULL OR COALESCE(ALIQ, 0) <> 0)") : S("(IDNATURAESE = ? OR SUBSTR(?, 1, 2) = IDNATURAESE)");
    QVariantList values{TenThousandths(c.value(S("ALIQUOTA")))};
    if (!nature.isEmpty())
        values << nature << nature;
    const QVariant rate = c.sql().scalar(S("SELECT MIN(IDALIQ) FROM CIALIQUOTE WHERE %1 = ? AND %2").arg(kPercentSql.arg(S("ALIQ")), natureSql), values);
    if (rate.isNull())
        return c.fail(S("%1: nessuna aliquota IVA del %2 per cento%3 tra le aliquote dell'ente.")
                          .arg(c.text(S("DESCR")), c.text(S("ALIQUOTA")), nature.isEmpty() ? QString() : S(" con natura ") + nature));
    const auto taxable = c.amount(S("IMPONIBILE")), tax = c.amount(S("IMPOSTA"));
    if (!taxable || !tax)
        return c.fail(S("%1: imponibile o imposta mancante.").arg(c.text(S("DESCR"))));
    // two summaries of one rate (different laws cited) add up
    if (c.sql().exists(S("SELECT 1 FROM CIFATTALIQ WHERE IDFATT = ? AND IDALIQ = ?"), {id, rate}))
        c.sql().exec(S("UPDATE CIFATTALIQ SET IMPONIBILE = IMPONIBILE + ?, IMPOSTA = IMPOSTA + ? WHERE IDFATT = ? AND IDALIQ = ?"),
                     {Cents(taxable), Cents(tax), id, rate});
    else
        InsertRow(c.sql(), *FindTable(S("CIFATTALIQ")),
                  {{S("IDFATT"), id}, {S("IDALIQ"), rate}, {S("IMPONIBILE"), Cents(taxable)}, {S("IMPOSTA"), Cents(tax)}, {S("VALSCARTO"), qint64(0)},
                   {S("CODSES"), c.sessionCode()}});
    return 1;
}

const char* const kInvoiceParams[] = {
    "CODICEDESTINATARIO", "IDPAESE", "IDCODICE", "CODICEFISCALE", "DENOMINAZIONE", "NOME", "COGNOME", "REGIMEFISCALE", "TIPODOC",
    "DATADOC", "NUMERODOC", "IMPORTOTOTALE", "CAUSALE", "ESIGIBILITAIVA", "IMPRITENUTA", "NUMPROTGENEXT", "DTAPROTGENEXT",
    "DATARIFTERMINI", "GIORNITERMINI", "DATASCADENZA", "CONDPAGAMENTO", "BENEFICIARIO", "MODALITAPAGAMENTO", "CODUFFPOSTALE",
    "COGNOMEQUIET", "NOMEQUIET", "CFQUIET", "ISTITUTOFIN", "IBAN", "INDIRIZZO", "NUMEROCIVICO", "CAP", "COMUNE", "PROVINCIA",
    "NAZIONE", "TELEFONO", "FAX", "EMAIL", "IMPORTOBOLLO"};

std::vector<Param> InvoiceParams()
{
    std::vector<Param> p{Id("IDFATT")};
    for (const char* name : kInvoiceParams) {
        const QString n = S(name);
        if (n == QLatin1String("IMPORTOTOTALE") || n == QLatin1String("IMPRITENUTA") || n == QLatin1String("IMPORTOBOLLO"))
            p.push_back(Money(name));
        else if (n == QLatin1String("DATADOC") || n == QLatin1String("DTAPROTGENEXT") || n == QLatin1String("DATARIFTERMINI") ||
                 n == QLatin1String("DATASCADENZA"))
            p.push_back(Day(name));
        else if (n == QLatin1String("GIORNITERMINI"))
            p.push_back(Id(name));
        else
            p.push_back(Text(name));
    }
    p.push_back(Text("DIRFILE"));
    p.push_back(Text("NOMEFILE"));
    p.push_back(SessionParam());
    p.push_back(Out(S("IDFATXML")));
    p.push_back(Out(S("NONUSATO")));
    return p;
}

// fnFattXmlIns: the purchase invoice itself, not yet protocolled, on the file's row.
int InvoiceIns(CallContext& c)
{
    SqlRunner& sql = c.sql();
    const QVariant id = RequireKey(c);
    const QString name = c.text(S("NOMEFILE")).trimmed();
    if (name.isEmpty())
        return c.fail(S("Nome del file mancante."));
    const QString number = c.text(S("NUMERODOC")).trimmed();
    if (number.isEmpty() || c.isNull(S("DATADOC")))
        return c.fail(S("Numero o data del documento mancante nel file %1.").arg(name));
    const QString docCode = c.text(S("TIPODOC")).trimmed();
    const QVariant type = sql.scalar(S("SELECT MIN(IDTIPDOC) FROM CITIPDOC WHERE FLACQVEN = 'A' AND TIPDOCXML = ?"), {docCode});
    if (type.isNull())
        return c.fail(S("%1 - %2: il tipo di documento %3 non è tra i documenti di acquisto.").arg(number, name, docCode));
    // the supplier by VAT number, else by fiscal code
    QVariant party;
    for (const auto& [column, value] : {std::pair{S("PARTIVA"), c.text(S("IDCODICE")).trimmed()}, std::pair{S("CODFISC"), c.text(S("CODICEFISCALE")).trimmed()}})
        if (party.isNull() && !value.isEmpty())
            party = sql.scalar(S("SELECT MIN(IDCREDDEB) FROM CFANAGRCREDDEB WHERE UPPER(%1) = UPPER(?) AND FLCREDDEB IN ('C', 'E')").arg(column), {value});
    std::optional<Amount> total = c.amount(S("IMPORTOTOTALE"));
    if (!total)
        total = Amount::fromCents(sql.scalar(S("SELECT COALESCE(SUM(IMPONIBILE + IMPOSTA), 0) FROM CIFATTALIQ WHERE IDFATT = ?"), {id}).toLongLong());
    const QVariant regime = sql.scalar(S("SELECT IDREGFISC FROM CIREGIMEFISCALE WHERE IDREGFISC = ?"), {c.text(S("REGIMEFISCALE")).trimmed()});
    const QString due = c.text(S("ESIGIBILITAIVA")).trimmed().toUpper();
    const qint64 file = ReceivedFileRow(c, name, c.text(S("DIRFILE")).trimmed());
    InsertRow(sql, *FindTable(S("CIFATTURE")),
              {{S("IDFATT"), id}, {S("IDTIPDOC"), type}, {S("FLACQVEN"), S("A")}, {S("IDCREDDEB"), party}, {S("NUMFAT"), number.left(32)},
               {S("DTAFAT"), c.value(S("DATADOC"))}, {S("DTASCAD"), c.value(S("DATASCADENZA"))}, {S("IMPFATT"), Cents(total)},
               {S("IMPRIT"), Cents(c.amount(S("IMPRITENUTA")).value_or(Amount()))},
               {S("IMPBOLLO"), Cents(c.amount(S("IMPORTOBOLLO")).value_or(Amount()))}, {S("NOTE"), Cut(c.value(S("CAUSALE")), 1000)},
               {S("IDREGFISC"), regime}, {S("CODUFFIPA"), Cut(c.value(S("CODICEDESTINATARIO")), 6)},
               {S("NUMPROTGEN"), Cut(c.value(S("NUMPROTGENEXT")), 9)}, {S("DTAPROTGEN"), c.value(S("DTAPROTGENEXT"))},
               {S("FLESIGIB"), due == QLatin1String("D") ? S("S") : S("N")}, {S("FLSPLIT"), due == QLatin1String("S") ? S("S") : S("N")},
               {S("FLSPESECALC"), S("N")}, {S("FLNOTULA"), S("N")}, {S("IDFATXML"), file}, {S("CODSES"), c.sessionCode()}});
    const QString method = c.text(S("MODALITAPAGAMENTO")).trimmed();
    if (!method.isEmpty() || !c.isNull(S("CONDPAGAMENTO"))) {
        const QVariant known = sql.scalar(S("SELECT CODMODPAGXML FROM CIMODALITAPAGXML WHERE CODMODPAGXML = ?"), {method});
        InsertRow(sql, *FindTable(S("CIFATTPAGXML")),
                  {{S("IDFATT"), id}, {S("CONDPAGXML"), Cut(c.value(S("CONDPAGAMENTO")), 4)}, {S("BENEFICIARIO"), Cut(c.value(S("BENEFICIARIO")), 200)},
                   {S("CODMODPAGXML"), known}, {S("DTARIFTERMPAG"), c.value(S("DATARIFTERMINI"))}, {S("GGTERMPAG"), c.value(S("GIORNITERMINI"))},
                   {S("DTASCADPAG"), c.value(S("DATASCADENZA"))}, {S("CODUFFPOSTALE"), Cut(c.value(S("CODUFFPOSTALE")), 20)},
                   {S("COGNOMEQUIET"), Cut(c.value(S("COGNOMEQUIET")), 60)}, {S("NOMEQUIET"), Cut(c.value(S("NOMEQUIET")), 60)},
                   {S("CFQUIET"), Cut(c.value(S("CFQUIET")), 16)}, {S("ISTITUTOFIN"), Cut(c.value(S("ISTITUTOFIN")), 80)},
                   {S("CODIBAN"), Cut(c.value(S("IBAN")), 34)}, {S("CODSES"), c.sessionCode()}});
    }
    c.setOutput(S("IDFATXML"), QString::number(file));
    return 1;
}

// fnCIFatXMLTextIns(IDFATXML, NUMRIGA, TESTO1, TESTO2, session): one part of a line of the file's
// text; a line longer than a part is sent again under the same number and goes on in the next part.
int TextIns(CallContext& c)
{
    const QVariant file = c.value(S("IDFATXML")), line = c.value(S("NUMRIGA"));
    if (file.isNull() || line.isNull())
        return c.fail(S("File o riga del testo mancante."));
    if (!c.sql().exists(S("SELECT 1 FROM CIFATXML WHERE IDFATXML = ?"), {file}))
        return c.fail(S("Il file %1 non esiste più.").arg(file.toString()));
    const qint64 part = c.sql().scalar(S("SELECT COALESCE(MAX(NUMPARTE), -1) + 1 FROM CIFATXMLTESTO WHERE IDFATXML = ? AND NUMRIGA = ?"), {file, line}).toLongLong();
    InsertRow(c.sql(), *FindTable(S("CIFATXMLTESTO")),
              {{S("IDFATXML"), file}, {S("NUMRIGA"), line}, {S("NUMPARTE"), part}, {S("TESTO1"), c.value(S("TESTO1"))}, {S("TESTO2"), c.value(S("TESTO2"))},
               {S("CODSES"), c.sessionCode()}});
    return 1;
}

QStringList Strings(const QJsonArray& a)
{
    QStringList out;
    for (const QJsonValue& v : a)
        out << v.toString();
    return out;
}

// A step of the file: refused (the whole file rolled back) with its own diagnostic when it fails.
CallResult Step(CallContext& c, const char* function, const QStringList& args, const QString& where)
{
    const CallResult r = c.call(kPackage, S(function), args);
    if (r.result < 1)
        c.refuse(r.errDiag.isEmpty() ? S("%1: %2 non riuscita.").arg(where, S(function)) : r.errDiag);
    return r;
}

// fnImportaFileXml(DIRFILE, NOMEFILE, NUMPROTGENEXT, DTAPROTGENEXT, TESTO (the file's text, UTF-8 in
// base64), PIANO (the bodies, JSON), session, ? invoices booked, ? text key).
int ImportFile(CallContext& c)
{
    const QString folder = c.text(S("DIRFILE")).trimmed(), name = c.text(S("NOMEFILE")).trimmed();
    const QString session = QString::number(c.sessionCode());
    // two users importing the same file: the second finds it imported
    SerialiseOn(c.sql(), S("CIFATXML.") + name);
    Step(c, "fnContrImportXML", {name, folder, session, QString()}, name);
    QJsonParseError error;
    const QJsonDocument plan = QJsonDocument::fromJson(c.text(S("PIANO")).toUtf8(), &error);
    const QJsonArray bodies = plan.object().value(S("bodies")).toArray();
    if (error.error != QJsonParseError::NoError || bodies.isEmpty())
        return c.fail(S("Il file %1 non contiene fatture da importare.").arg(name));
    const QString protocol = c.text(S("NUMPROTGENEXT")).trimmed(), protocolDate = c.text(S("DTAPROTGENEXT")).trimmed();
    QString textKey;
    for (const QJsonValue& b : bodies) {
        const QJsonObject body = b.toObject();
        const QString number = body.value(S("number")).toString();
        const QString description = number + S(" - ") + name;
        const QString id = Step(c, "fnCIfattureNextVal", {session, QString()}, description).values.value(1);
        if (const QJsonArray w = body.value(S("withholding")).toArray(); !w.isEmpty()) {
            // its outcome does not stop the file: a withholding of no known type stays on the total
            c.call(kPackage, S("fnDettRitXMLIns"), QStringList{id} + Strings(w) + QStringList{description, session, QString()});
        }
        for (const QJsonValue& r : body.value(S("references")).toArray())
            Step(c, "fnFattCigCupXMLIns", QStringList{id} + Strings(r.toArray()) + QStringList{description, session, QString()}, description);
        for (const QJsonValue& r : body.value(S("summaries")).toArray())
            Step(c, "fnFattAliqXMLIns", QStringList{id} + Strings(r.toArray()) + QStringList{description, session, QString()}, description);
        QStringList values = Strings(body.value(S("invoice")).toArray());
        if (values.size() != int(std::size(kInvoiceParams)))
            return c.fail(S("%1: dati della fattura incompleti.").arg(description));
        values[15] = protocol;
        values[16] = protocolDate;
        textKey = Step(c, "fnFattXmlIns", QStringList{id} + values + QStringList{folder, name, session, QString(), QString()}, description)
                      .values.value(int(std::size(kInvoiceParams)) + 4);
    }
    // the text once, under the file's row that every invoice of the file names
    c.sql().exec(S("DELETE FROM CIFATXMLTESTO WHERE IDFATXML = ?"), {textKey.toLongLong()});
    const QString text = QString::fromUtf8(QByteArray::fromBase64(c.text(S("TESTO")).toLatin1()));
    const QStringList lines = SplitKeepingLineEnds(text);
    for (int n = 0; n < lines.size(); ++n)
        for (qsizetype at = 0; at < lines.at(n).size(); at += XmlTextPartSize)
            Step(c, "fnCIFatXMLTextIns",
                 {textKey, QString::number(n), lines.at(n).mid(at, XmlTextColumnSize), lines.at(n).mid(at + XmlTextColumnSize, XmlTextColumnSize), session},
                 name);
    c.sql().exec(S("UPDATE CIFATXML SET FLIMPORT = 'S', DIRFILE = COALESCE(?, DIRFILE) WHERE IDFATXML = ?"),
                 {folder.isEmpty() ? QVariant() : QVariant(folder), textKey.toLongLong()});
    c.setOutput(S("NUMFATTURE"), QString::number(bodies.size()));
    c.setOutput(S("IDFATXML"), textKey);
    return 1;
}

} // namespace

void RegisterInvoiceXmlImportFunctions()
{
    RegisterFunction(kPackage, S("fnContrImportXML"), {Text("NOMEFILE"), Text("DIRFILE"), SessionParam(), Out(S("IDFATXML"))}, CheckImport);
    RegisterFunction(kPackage, S("fnDettRitXMLIns"),
                     {Id("IDFATT"), Text("TIPORIT"), Money("IMPTOT"), Money("IMPRIT"), Percent("ALIQRIT"), Text("CAUSALE"), Text("DESCR"),
                      SessionParam(), Out(S("ESITO"))},
                     WithholdingIns);
    RegisterFunction(kPackage, S("fnFattCigCupXMLIns"),
                     {Id("IDFATT"), Text("TIPORIF"), Text("IDDOCUMENTO"), Day("DATA"), Text("CODICECUP"), Text("CODICECIG"), Text("DESCR"),
                      SessionParam(), Out(S("ESITO"))},
                     ReferenceIns);
    RegisterFunction(kPackage, S("fnFattAliqXMLIns"),
                     {Id("IDFATT"), Percent("ALIQUOTA"), Text("NATURA"), Money("IMPONIBILE"), Money("IMPOSTA"), Text("RIFNORMATIVO"), Text("DESCR"),
                      SessionParam(), Out(S("ESITO"))},
                     RateIns);
    RegisterFunction(kPackage, S("fnFattXmlIns"), InvoiceParams(), InvoiceIns);
    RegisterFunction(kPackage, S("fnCIFatXMLTextIns"), {Id("IDFATXML"), Id("NUMRIGA"), Text("TESTO1"), Text("TESTO2"), SessionParam()}, TextIns);
    RegisterFunction(kPackage, S("fnImportaFileXml"),
                     {Text("DIRFILE"), Text("NOMEFILE"), Text("NUMPROTGENEXT"), Text("DTAPROTGENEXT"), Text("TESTO"), Text("PIANO"), SessionParam(),
                      Out(S("NUMFATTURE")), Out(S("IDFATXML"))},
                     ImportFile);
    (void)kBookedWhole;
}

} // namespace corvan::db::invoices
