// The booking of received electronic invoices. The client reads the file and sends, in one call of
// fnImportaFileXml, what each invoice body gives (its withholding, references, VAT summaries and the
// header and payment values of fnFattXmlIns) with the file's addressee and text; the call checks that
// the file is this body's, books every body through the step functions below, each checked, and
// stores the text under the file's row: the whole file or, when any step fails, nothing at all.
// Credit notes are booked negative, as the program's own are, whatever sign the file gives them; an
// invoice of a seller booked once (type, number and date) is refused the second time.

#include "database/invoices/InvoiceXml.h"
#include "values/Formats.h"
#include "database/invoices/InvoiceRows.h"

#include "database/engine/Call.h"
#include "database/engine/CallProgress.h"
#include "database/engine/Entity.h"
#include "database/engine/Schema.h"
#include "database/engine/Serialise.h"
#include "database/engine/Session.h"
#include "database/engine/ValueChecks.h"

#include <QDate>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QStringDecoder>

#include <algorithm>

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

QString Option(SqlRunner& sql, const char* name)
{
    return sql.scalar(S("SELECT OPZIONE FROM CFOPZIONI WHERE UPPER(DESOPZIONE) = ?"), {S(name)}).toString().section(LangSeparator, 0, 0).trimmed();
}

// A VAT number or fiscal code as compared: upper case, no blanks, an Italian VAT number without "IT".
QString FiscalKey(const QString& code)
{
    QString k = code.toUpper();
    k.remove(QLatin1Char(' '));
    static const QRegularExpression italianVat(S("^IT(\\d{11})$"));
    if (const auto m = italianVat.match(k); m.hasMatch())
        return m.captured(1);
    return k;
}

// The seller's identity on the file's row: country and code of its VAT number ("IT01234567890").
QString SellerIdentity(const QString& country, const QString& code)
{
    return (country.trimmed() + code.trimmed()).toUpper().remove(QLatin1Char(' ')).left(30);
}

// The received file's row: the document index's own row when the file was listed, else a new one.
// `listed`: the index's row asked (AskListedFile) with the invoice's other questions.
SqlRunner::Pending AskListedFile(CallContext& c, const QString& name)
{
    return c.sql().ask(S("SELECT IDFATXML FROM CIFATXML WHERE NOMEFILE = ? AND FLACQVEN = 'A' AND COALESCE(FLIMPORT, 'N') = 'N' "
                         "ORDER BY IDFATXML LIMIT 1") + c.sql().forUpdate(),
                       {name});
}
qint64 ReceivedFileRow(CallContext& c, const SqlRunner::Pending& listed, const QString& name, const QString& folder)
{
    if (const auto row = listed.firstRow())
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

// The key of a new invoice. That no invoice has it is asked at once or, `withNextQuestion`, with the
// step's next question, and judged when the answer comes, before anything is written.
QVariant RequireKey(CallContext& c, bool withNextQuestion = false)
{
    const QVariant id = c.value(S("IDFATT"));
    if (id.isNull())
        c.refuse(S("Chiave della fattura mancante."));
    const SqlRunner::Pending taken = c.sql().ask(S("SELECT 1 FROM CIFATTURE WHERE IDFATT = ?"), {id});
    const auto judge = [id, taken] {
        if (taken.exists())
            throw Refusal(S("La fattura %1 esiste già.").arg(id.toString()));
    };
    if (withNextQuestion)
        c.sql().whenAnswered(taken, judge);
    else
        judge();
    return id;
}

// The tax codes a withholding of the file is paid over with, by its kind (TipoRitenuta) and the
// payment reason of the withholding certificate (CausalePagamento): commissions of agents,
// representatives, commissioners, brokers and procurers (Q, R, S, T, U) go with 1038, condominium
// contracts (W) with 1019 from natural persons and 1020 from the others, every other income of
// self-employment with 1040. The social security kinds go with their fund.
QStringList TaxCodesOf(const QString& kind, const QString& reason)
{
    const QString r = reason.trimmed().toUpper();
    if (kind == QLatin1String("RT01") || kind == QLatin1String("RT02")) {
        if (r == QLatin1String("Q") || r == QLatin1String("R") || r == QLatin1String("S") || r == QLatin1String("T") || r == QLatin1String("U"))
            return {S("1038")};
        if (r == QLatin1String("W"))
            return {kind == QLatin1String("RT01") ? S("1019") : S("1020")};
        return {S("1040")};
    }
    if (kind == QLatin1String("RT03"))
        return {S("INPS")};
    if (kind == QLatin1String("RT04"))
        return {S("ENASARCO")};
    if (kind == QLatin1String("RT05"))
        return {S("ENPAM")};
    return {};
}

// fnDettRitXMLIns: the withholding on the type of its kind, payment reason and rate, when the body has
// one. The taxable base is the amount withheld at the rate (to the cent); the gross amount the base
// over the type's share subject to withholding.
int WithholdingIns(CallContext& c)
{
    const QVariant id = RequireKey(c);
    const QString kind = c.text(S("TIPORIT")).trimmed().toUpper();
    const QVariant rate = c.value(S("ALIQRIT"));
    const auto amount = c.amount(S("IMPRIT"));
    if (!amount)
        return c.fail(S("%1: importo della ritenuta mancante.").arg(c.text(S("DESCR"))));
    const qint64 percent = TenThousandths(rate).toLongLong();
    if (percent <= 0)
        return c.fail(S("%1: aliquota della ritenuta mancante o nulla.").arg(c.text(S("DESCR"))));
    const bool tax = kind == QLatin1String("RT01") || kind == QLatin1String("RT02");
    const bool fund = kind == QLatin1String("RT03") || kind == QLatin1String("RT04") || kind == QLatin1String("RT05") || kind == QLatin1String("RT06");
    if (!tax && !fund)
        return c.fail(S("%1: tipo di ritenuta %2 non previsto.").arg(c.text(S("DESCR")), kind));
    // the kind's own rate column; a social security kind withholds no tax
    QString where = S("COALESCE(SPLIT, 0) = 0 AND %1 = ?").arg(kPercentSql.arg(tax ? S("PERCRIT") : S("PERCINPS")));
    QVariantList values{percent};
    if (fund)
        where += S(" AND COALESCE(PERCRIT, 0) = 0");
    const QStringList codes = TaxCodesOf(kind, c.text(S("CAUSALE")));
    if (!codes.isEmpty()) {
        where += S(" AND UPPER(COALESCE(NULLIF(TRIM(CODTRIB), ''), CODTIPORIT)) IN (%1)").arg(QStringList(codes.size(), S("?")).join(S(", ")));
        for (const QString& code : codes)
            values << code;
    }
    const auto type = c.sql().firstRow(S("SELECT IDTIPORIT, CAST(ROUND(COALESCE(PERCASS, 0) * 10000) AS BIGINT) FROM CFTIPIRITENUTE WHERE ") + where +
                                           S(" ORDER BY IDTIPORIT LIMIT 1"),
                                       values);
    if (!type)
        return c.warn(S("%1: nessun tipo di ritenuta %2 con causale %3 al %4 per cento%5; la ritenuta resta sul totale della fattura.")
                          .arg(c.text(S("DESCR")), kind, c.text(S("CAUSALE")).trimmed(), c.text(S("ALIQRIT")).replace(QLatin1Char('.'), QLatin1Char(',')),
                               codes.isEmpty() ? QString() : S(" (codice tributo %1)").arg(codes.join(S(", ")))));
    // base = withheld × 100 / rate, half away from zero; rates in ten-thousandths of a percent
    const auto over = [](qint64 cents, qint64 numerator, qint64 denominator) {
        const qint64 n = cents * numerator;
        const qint64 q = (2 * (n < 0 ? -n : n) + denominator) / (2 * denominator);
        return n < 0 ? -q : q;
    };
    const qint64 base = over(amount->cents(), 1000000, percent);
    const qint64 share = type->at(1).toLongLong();
    const qint64 gross = share > 0 && share < 1000000 ? over(base, 1000000, share) : base;
    const qint64 withheld = amount->cents();
    InsertRow(c.sql(), *FindTable(S("CIDETTRIT")),
              {{S("IDFATT"), id}, {S("IDTIPORIT"), type->at(0)}, {S("IMPORTO"), gross}, {S("IMPNSOGG"), base},
               {S("IMPRIT"), tax ? withheld : qint64(0)}, {S("IMPINPS"), fund ? withheld : qint64(0)}, {S("IMPREG1"), qint64(0)},
               {S("IMPPROV1"), qint64(0)}, {S("IMPCOM"), qint64(0)}, {S("CODSES"), c.sessionCode()}});
    return 1;
}

// fnFattCigCupXMLIns: an order, contract or agreement with its CIG and CUP.
int ReferenceIns(CallContext& c)
{
    const QVariant id = RequireKey(c, true);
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
    const QVariant id = RequireKey(c, true);
    if (c.isNull(S("ALIQUOTA")))
        return c.fail(S("%1: AliquotaIVA mancante.").arg(c.text(S("DESCR"))));
    const QString nature = c.text(S("NATURA")).trimmed();
    const QString natureSql = nature.isEmpty() ? S("(IDNATURAESE IS NULL OR COALESCE(ALIQ, 0) <> 0)") : S("(IDNATURAESE = ? OR SUBSTR(?, 1, 2) = IDNATURAESE)");
    QVariantList values{TenThousandths(c.value(S("ALIQUOTA")))};
    if (!nature.isEmpty())
        values << nature << nature;
    // the rate, and whether the invoice has a summary of it already, in one question
    values.prepend(id);
    const auto found = c.sql().firstRow(S("SELECT r.IDALIQ, (SELECT COUNT(*) FROM CIFATTALIQ t WHERE t.IDFATT = ? AND t.IDALIQ = r.IDALIQ) FROM "
                                          "(SELECT MIN(IDALIQ) AS IDALIQ FROM CIALIQUOTE WHERE %1 = ? AND %2) r")
                                            .arg(kPercentSql.arg(S("ALIQ")), natureSql),
                                        values);
    const QVariant rate = found ? found->at(0) : QVariant();
    if (rate.isNull())
        return c.fail(S("%1: nessuna aliquota IVA del %2 per cento%3 tra le aliquote dell'ente.")
                          .arg(c.text(S("DESCR")), c.text(S("ALIQUOTA")), nature.isEmpty() ? QString() : S(" con natura ") + nature));
    const auto taxable = c.amount(S("IMPONIBILE")), tax = c.amount(S("IMPOSTA"));
    if (!taxable || !tax)
        return c.fail(S("%1: imponibile o imposta mancante.").arg(c.text(S("DESCR"))));
    // two summaries of one rate (different laws cited) add up
    if (found->at(1).toLongLong() > 0)
        c.sql().later(S("UPDATE CIFATTALIQ SET IMPONIBILE = IMPONIBILE + ?, IMPOSTA = IMPOSTA + ? WHERE IDFATT = ? AND IDALIQ = ?"),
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

// The seller's name as the file gives it, else its VAT number.
QString SellerName(CallContext& c)
{
    const QString company = c.text(S("DENOMINAZIONE")).trimmed();
    const QString person = (c.text(S("NOME")).trimmed() + S(" ") + c.text(S("COGNOME")).trimmed()).trimmed();
    return !company.isEmpty() ? company : !person.isEmpty() ? person : SellerIdentity(c.text(S("IDPAESE")), c.text(S("IDCODICE")));
}

// Refuses (throws) an invoice of the seller already booked with the same type, number and date: from
// a file with the same seller, or entered for the same creditor. The first file is named.
void RefuseBookedTwice(CallContext& c, const QVariant& type, const QString& number, const QVariant& date, const QString& seller, const QVariant& party)
{
    QString same = S("x.IDFISCIVACED = ?");
    QVariantList values{type, number, date, seller};
    if (!party.isNull()) {
        same += S(" OR f.IDCREDDEB = ?");
        values << party;
    }
    const auto first = c.sql().firstRow(S("SELECT f.IDFATT, x.NOMEFILE FROM CIFATTURE f LEFT JOIN CIFATXML x ON x.IDFATXML = f.IDFATXML "
                                          "WHERE f.FLACQVEN = 'A' AND f.IDTIPDOC = ? AND UPPER(TRIM(f.NUMFAT)) = UPPER(?) AND f.DTAFAT = ? AND (") +
                                            same + S(") ORDER BY f.IDFATT LIMIT 1"),
                                        values);
    if (!first)
        return;
    const QString what = S("La fattura %1 del %2 di %3").arg(number, QDate::fromString(date.toString(), Qt::ISODate).toString(S("dd/MM/yyyy")), SellerName(c));
    const QString file = first->at(1).toString().trimmed();
    if (!file.isEmpty())
        c.refuse(S("%1 è già stata importata dal file %2.").arg(what, file));
    c.refuse(S("%1 è già registrata (fattura %2).").arg(what, first->at(0).toString()));
}

// The seller's country as the register knows it: Italy (empty or "IT") or a foreign nation.
bool ForeignCountry(const QString& country)
{
    const QString c = country.trimmed().toUpper();
    return !c.isEmpty() && c != QLatin1String("IT");
}

// The creditor of the seller by one of its codes (VAT number or fiscal code), in its own country: an
// Italian seller among the Italian subjects, a foreign one among the foreign subjects of its nation
// (or of none recorded), its code given bare or behind its country.
SqlRunner::Pending AskParty(
    SqlRunner& sql, const QString& column, const QString& code, const QString& country)
{
    const QString c = country.trimmed().toUpper();
    if (!ForeignCountry(c))
        return sql.ask(S("SELECT MIN(IDCREDDEB) FROM CFANAGRCREDDEB WHERE UPPER(%1) = UPPER(?) AND FLCREDDEB "
                         "IN ('C', 'E') "
                         "AND COALESCE(FLESTERO, 'N') <> 'S'")
                           .arg(column),
            { code });
    return sql.ask(
        S("SELECT a.IDCREDDEB FROM CFANAGRCREDDEB a LEFT JOIN CPNAZIONE n ON n.IDRNAZIONE = a.IDRNAZIONEFISC "
          "WHERE UPPER(a.%1) IN (UPPER(?), UPPER(?)) AND a.FLCREDDEB IN ('C', 'E') AND a.FLESTERO = 'S' "
          "AND (a.IDRNAZIONEFISC IS NULL OR UPPER(n.CODPAESE) = ?) "
          "ORDER BY CASE WHEN a.IDRNAZIONEFISC IS NULL THEN 1 ELSE 0 END, a.IDCREDDEB LIMIT 1")
            .arg(column),
        { code, c + code, c });
}

// The seller's town of residence: by name and postcode, else by name (within its province when the
// file gives one). Null when none is found, or when more than one is and `said` tells why.
QVariant SellerTown(SqlRunner& sql, const QString& town, const QString& postcode, const QString& province,
    const QString& who, QStringList& said)
{
    if (town.isEmpty())
        return QVariant();
    // the name in either of the register's languages
    const QString name = S("(UPPER(c.DESCITTA) = ? OR UPPER(c.DESCITTA__1) = ?)");
    const QVariantList named { town.toUpper(), town.toUpper() };
    if (!postcode.isEmpty())
        if (const QVariant id
            = sql.scalar(S("SELECT MIN(c.IDRCITTA) FROM CPCITTA c WHERE %1 AND c.CODCAP = ?").arg(name),
                named + QVariantList { postcode });
            !id.isNull())
            return id;
    QString where = name;
    QVariantList values = named;
    if (!province.isEmpty()) {
        where += S(" AND UPPER(p.DESSIGLAPROV) = ?");
        values << province.toUpper();
    }
    const auto found = sql.firstRow(S("SELECT COUNT(*), MIN(c.IDRCITTA) FROM CPCITTA c LEFT JOIN CPPROVINCIA "
                                      "p ON p.IDRPROVINCIA = c.IDRPROVINCIA WHERE ")
            + where,
        values);
    const qint64 many = found ? found->at(0).toLongLong() : 0;
    if (many == 1)
        return found->at(1);
    if (many > 1)
        said << S("%1: i comuni di nome %2 sono %3 e il file non dice quale: il creditore è creato senza "
                  "comune di residenza.")
                    .arg(who, town)
                    .arg(many);
    else
        said << S("%1: il comune %2 non è tra i comuni dell'anagrafica: il creditore è creato senza comune di residenza.").arg(who, town);
    return QVariant();
}

// A supplier not yet in the register, made a creditor from the seller of the file: its name, seat,
// fiscal code, VAT number with its nation and contacts. What the register cannot take (an e-mail
// address too long or malformed, a nation it does not know) is left out and said. Null (with the
// reason among the warnings) when the register refuses it; the invoice is then booked without
// creditor, as before.
QVariant NewCreditor(CallContext& c, QStringList& said)
{
    SqlRunner& sql = c.sql();
    const QString company = c.text(S("DENOMINAZIONE")).trimmed(), surname = c.text(S("COGNOME")).trimmed(), first = c.text(S("NOME")).trimmed();
    const bool natural = company.isEmpty() && !surname.isEmpty() && !first.isEmpty();
    const QString country = c.text(S("IDPAESE")).trimmed().toUpper();
    const bool foreign = ForeignCountry(country);
    const QString name = natural ? surname + S(" ") + first : !company.isEmpty() ? company : SellerName(c);
    // no parentheses: the message box keeps what follows the first one for its hidden details, and
    // these are said with a plain warning, which has none
    const QString codes = S("P.IVA %1%2").arg(country, c.text(S("IDCODICE")).trimmed());
    const QString who = name + S(", ") + codes;
    QString street = c.text(S("INDIRIZZO")).trimmed();
    if (const QString number = c.text(S("NUMEROCIVICO")).trimmed(); !number.isEmpty())
        street += S(", ") + number;
    QStringList left; // what the register cannot take, said after the creditor
    const QVariant place = SellerTown(sql, c.text(S("COMUNE")).trimmed(), c.text(S("CAP")).trimmed(),
        c.text(S("PROVINCIA")).trimmed(), who, left);
    QVariant nation;
    if (foreign) {
        nation
            = sql.scalar(S("SELECT MIN(IDRNAZIONE) FROM CPNAZIONE WHERE UPPER(CODPAESE) = ?"), { country });
        if (nation.isNull())
            left << S(
                "%1: il paese %2 non è tra le nazioni dell'anagrafica: il creditore è creato senza nazione.")
                        .arg(who, country);
    }
    QString mail = c.text(S("EMAIL")).trimmed();
    const Column* mailColumn
        = FindTable(S("CFANAGRCREDDEB")) ? FindTable(S("CFANAGRCREDDEB"))->find(S("EMAIL")) : nullptr;
    const int mailSize = mailColumn ? mailColumn->size : 0;
    if (!mail.isEmpty() && ((mailSize > 0 && mail.size() > mailSize) || !IsValidEmailAddress(mail))) {
        left << S("%1: l'indirizzo e-mail %2 non entra nel registro dei creditori, che ne accetta uno valido "
                  "di al più %3 caratteri: "
                  "il creditore è creato senza.")
                    .arg(who, mail)
                    .arg(mailSize);
        mail.clear();
    }
    const auto cut = [](const QString& v, int n) { return v.trimmed().left(n); };
    const QStringList args { S("C"), natural ? S("F") : S("G"), S("N"), natural ? QString() : cut(name, 255),
        natural ? cut(surname, 45) : QString(), natural ? cut(first, 45) : QString(),
        cut(c.text(S("TELEFONO")), 20), QString(), cut(c.text(S("FAX")), 20), mail, QString(), QString(),
        QString(), QString(), cut(street, 85), place.toString(), cut(c.text(S("CODICEFISCALE")), 30),
        cut(c.text(S("IDCODICE")), 30), foreign ? S("S") : S("N"), nation.toString(),
        S("Creato dal file %1").arg(c.text(S("NOMEFILE")).trimmed()), cut(c.text(S("CAP")), 10), QString(),
        QString::number(c.sessionCode()), QString() };
    const CallResult r = c.call(S("PkGestServ"), S("fnCFAnagrCredDebIns"), args);
    if (r.result < 1) {
        said << S("%1, non è tra i creditori e non è stato possibile crearlo: %2")
                    .arg(who, r.errDiag.trimmed());
        return QVariant();
    }
    const QVariant id = r.values.value(int(args.size()) - 1);
    said << S("Creato il creditore %1, codice %2.").arg(who, id.toString()) << left;
    return id;
}

// fnFattXmlIns: the purchase invoice itself, not yet protocolled, on the file's row.
int InvoiceIns(CallContext& c)
{
    SqlRunner& sql = c.sql();
    const QVariant id = RequireKey(c, true);
    const QString name = c.text(S("NOMEFILE")).trimmed();
    if (name.isEmpty())
        return c.fail(S("Nome del file mancante."));
    const QString number = c.text(S("NUMERODOC")).trimmed();
    if (number.isEmpty() || c.isNull(S("DATADOC")))
        return c.fail(S("Numero o data del documento mancante nel file %1.").arg(name));
    const QString docCode = c.text(S("TIPODOC")).trimmed();
    const QString method = c.text(S("MODALITAPAGAMENTO")).trimmed();
    // two files of one new seller booked at once make one creditor: the second finds the first's
    const QString seller = SellerIdentity(c.text(S("IDPAESE")), c.text(S("IDCODICE")));
    SerialiseOn(sql, S("CFANAGRCREDDEB.") + seller);
    // the look-ups of the invoice asked together: one exchange with the server
    const SqlRunner::Pending typeOf = sql.ask(S("SELECT MIN(IDTIPDOC) FROM CITIPDOC WHERE FLACQVEN = 'A' AND TIPDOCXML = ?"), {docCode});
    std::vector<SqlRunner::Pending> parties;
    for (const auto& [column, value] : {std::pair{S("PARTIVA"), c.text(S("IDCODICE")).trimmed()}, std::pair{S("CODFISC"), c.text(S("CODICEFISCALE")).trimmed()}})
        if (!value.isEmpty())
            parties.push_back(AskParty(sql, column, value, c.text(S("IDPAESE"))));
    const SqlRunner::Pending sum = sql.ask(S("SELECT COALESCE(SUM(IMPONIBILE + IMPOSTA), 0) FROM CIFATTALIQ WHERE IDFATT = ?"), {id});
    const SqlRunner::Pending regimeOf = sql.ask(S("SELECT IDREGFISC FROM CIREGIMEFISCALE WHERE IDREGFISC = ?"), {c.text(S("REGIMEFISCALE")).trimmed()});
    const SqlRunner::Pending methodOf = sql.ask(S("SELECT CODMODPAGXML FROM CIMODALITAPAGXML WHERE CODMODPAGXML = ?"), {method});
    const SqlRunner::Pending listed = AskListedFile(c, name);
    const QVariant type = typeOf.scalar();
    if (type.isNull())
        return c.fail(S("%1 - %2: il tipo di documento %3 non è tra i documenti di acquisto.").arg(number, name, docCode));
    // the supplier by VAT number, else by fiscal code
    QVariant party;
    for (const SqlRunner::Pending& p : parties)
        if (party.isNull())
            party = p.scalar();
    const QString description = number + S(" - ") + name;
    QStringList said;
    const Amount summed = Amount::fromCents(sum.scalar().toLongLong());
    std::optional<Amount> total = c.amount(S("IMPORTOTOTALE"));
    if (!total)
        total = summed;
    // the total may hold the stamp duty besides the summaries; a cent of rounding is no difference
    const qint64 stamp = c.amount(S("IMPORTOBOLLO")).value_or(Amount()).cents();
    const auto off = [](qint64 a, qint64 b) { return a - b > 1 || b - a > 1; };
    if (off(total->cents(), summed.cents()) && off(total->cents(), summed.cents() + stamp))
        said << S("%1: l'ImportoTotaleDocumento %2 differisce dalla somma dei riepiloghi IVA %3.")
                    .arg(description, FormatAmount(*total), FormatAmount(summed));
    RefuseBookedTwice(c, type, number, c.value(S("DATADOC")), seller, party);
    if (party.isNull())
        party = NewCreditor(c, said);
    const QVariant regime = regimeOf.scalar();
    const QString due = c.text(S("ESIGIBILITAIVA")).trimmed().toUpper();
    const qint64 file = ReceivedFileRow(c, listed, name, c.text(S("DIRFILE")).trimmed());
    // written once for a file of many bodies: a row changed again and again in one transaction costs
    // every later look at it on PostgreSQL
    if (!seller.isEmpty())
        sql.later(S("UPDATE CIFATXML SET IDFISCIVACED = ? WHERE IDFATXML = ? AND (IDFISCIVACED IS NULL OR IDFISCIVACED <> ?)"), {seller, file, seller});
    else
        sql.later(S("UPDATE CIFATXML SET IDFISCIVACED = NULL WHERE IDFATXML = ? AND IDFISCIVACED IS NOT NULL"), {file});
    InsertRow(sql, *FindTable(S("CIFATTURE")),
              {{S("IDFATT"), id}, {S("IDTIPDOC"), type}, {S("FLACQVEN"), S("A")}, {S("IDCREDDEB"), party}, {S("NUMFAT"), number.left(32)},
               {S("DTAFAT"), c.value(S("DATADOC"))}, {S("DTASCAD"), c.value(S("DATASCADENZA"))}, {S("IMPFATT"), Cents(total)},
               {S("IMPRIT"), Cents(c.amount(S("IMPRITENUTA")).value_or(Amount()))},
               {S("IMPBOLLO"), Cents(c.amount(S("IMPORTOBOLLO")).value_or(Amount()))}, {S("NOTE"), Cut(c.value(S("CAUSALE")), 1000)},
               {S("IDREGFISC"), regime}, {S("CODUFFIPA"), Cut(c.value(S("CODICEDESTINATARIO")), 7)},
               {S("NUMPROTGEN"), Cut(c.value(S("NUMPROTGENEXT")), 9)}, {S("DTAPROTGEN"), c.value(S("DTAPROTGENEXT"))},
               {S("FLESIGIB"), due == QLatin1String("D") ? S("S") : S("N")}, {S("FLSPLIT"), due == QLatin1String("S") ? S("S") : S("N")},
               {S("FLSPESECALC"), S("N")}, {S("FLNOTULA"), S("N")}, {S("IDFATXML"), file}, {S("CODSES"), c.sessionCode()}});
    if (!method.isEmpty() || !c.isNull(S("CONDPAGAMENTO"))) {
        const QVariant known = methodOf.scalar();
        if (known.isNull() && !method.isEmpty())
            said << S("%1: la modalità di pagamento %2 non è tra quelle della fattura elettronica note all'ente: la fattura è registrata senza.")
                        .arg(description, method);
        InsertRow(sql, *FindTable(S("CIFATTPAGXML")),
                  {{S("IDFATT"), id}, {S("CONDPAGXML"), Cut(c.value(S("CONDPAGAMENTO")), 4)}, {S("BENEFICIARIO"), Cut(c.value(S("BENEFICIARIO")), 200)},
                   {S("CODMODPAGXML"), known}, {S("DTARIFTERMPAG"), c.value(S("DATARIFTERMINI"))}, {S("GGTERMPAG"), c.value(S("GIORNITERMINI"))},
                   {S("DTASCADPAG"), c.value(S("DATASCADENZA"))}, {S("CODUFFPOSTALE"), Cut(c.value(S("CODUFFPOSTALE")), 20)},
                   {S("COGNOMEQUIET"), Cut(c.value(S("COGNOMEQUIET")), 60)}, {S("NOMEQUIET"), Cut(c.value(S("NOMEQUIET")), 60)},
                   {S("CFQUIET"), Cut(c.value(S("CFQUIET")), 16)}, {S("ISTITUTOFIN"), Cut(c.value(S("ISTITUTOFIN")), 80)},
                   {S("CODIBAN"), Cut(c.value(S("IBAN")), 34)}, {S("CODSES"), c.sessionCode()}});
    }
    c.setOutput(S("IDFATXML"), QString::number(file));
    return said.isEmpty() ? 1 : c.warn(said.join(S("\n")));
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

// Refuses (throws) a file addressed to another body: its buyer is not the body by VAT number or fiscal
// code (options PARTIVAENTE, CODFISCENTE), or its addressee code is not the office that received it
// (the index row's) or, for a file picked by hand, not one of the body's offices the index knows.
void RefuseAnotherAddressee(CallContext& c, const QJsonObject& plan, const QString& name)
{
    SqlRunner& sql = c.sql();
    const QString bodyVat = FiscalKey(Option(sql, "PARTIVAENTE")), bodyFiscal = FiscalKey(Option(sql, "CODFISCENTE"));
    if (bodyVat.isEmpty() && bodyFiscal.isEmpty())
        c.refuse(S("Partita IVA e codice fiscale dell'ente (PARTIVAENTE, CODFISCENTE) non impostati nelle parametrizzazioni: "
                   "non si può verificare a chi è indirizzato il file %1.")
                     .arg(name));
    const QJsonObject buyer = plan.value(S("buyer")).toObject();
    const QString country = buyer.value(S("country")).toString().trimmed().toUpper();
    const QString vat = buyer.value(S("code")).toString().trimmed(), fiscal = buyer.value(S("fiscal")).toString().trimmed();
    QStringList ours{bodyVat, bodyFiscal};
    ours.removeAll(QString());
    const bool italianVat = !vat.isEmpty() && (country.isEmpty() || country == QLatin1String("IT"));
    if (!(italianVat && ours.contains(FiscalKey(vat))) && !(!fiscal.isEmpty() && ours.contains(FiscalKey(fiscal)))) {
        QStringList codes;
        if (!vat.isEmpty())
            codes << S("P.IVA %1%2").arg(country, vat);
        if (!fiscal.isEmpty())
            codes << S("C.F. %1").arg(fiscal);
        const QString buyerName = buyer.value(S("name")).toString().trimmed();
        c.refuse(S("Il file %1 è indirizzato a %2%3, non a questo ente.")
                     .arg(name, buyerName.isEmpty() ? S("un altro destinatario") : buyerName,
                          codes.isEmpty() ? QString() : S(" (") + codes.join(S(", ")) + S(")")));
    }
    const QString code = plan.value(S("recipient")).toString().trimmed().toUpper();
    // "0000000": delivered by certified mail, to no office code
    if (code.isEmpty() || code == QLatin1String("0000000"))
        return;
    const QString office = sql.scalar(S("SELECT CODUFFICIOIPA FROM CIFATXML WHERE NOMEFILE = ? AND FLACQVEN = 'A' AND COALESCE(FLIMPORT, 'N') = 'N' "
                                        "ORDER BY IDFATXML LIMIT 1"),
                                      {name})
                               .toString()
                               .trimmed()
                               .toUpper();
    if (!office.isEmpty()) {
        if (code != office)
            c.refuse(S("Il file %1 è indirizzato all'ufficio %2, non all'ufficio %3 che lo ha ricevuto.").arg(name, code, office));
        return;
    }
    QStringList offices;
    QSqlQuery q = sql.query(S("SELECT DISTINCT UPPER(TRIM(CODUFFICIOIPA)) FROM CIFATXML WHERE FLACQVEN = 'A' AND CODUFFICIOIPA IS NOT NULL "
                              "ORDER BY 1"));
    while (q.next())
        if (const QString o = q.value(0).toString(); !o.isEmpty())
            offices << o;
    // an office code of the index (6 characters) is checked; a channel's code (7) only where the index has such codes
    const bool comparable = std::any_of(offices.cbegin(), offices.cend(), [&](const QString& o) { return o.size() == code.size(); });
    if (comparable && !offices.contains(code))
        c.refuse(S("Il file %1 è indirizzato all'ufficio %2, che non è tra gli uffici dell'ente (%3).").arg(name, code, offices.join(S(", "))));
}

QString Negated(const QString& amount)
{
    const auto a = Amount::parse(amount);
    return a ? (-*a).toWireText() : amount;
}

// A credit note is booked negative, as the program's own are: a file that writes it positive (as the
// standard does) has every amount of it turned; one that writes it negative is booked as it stands.
void SignAsCreditNote(QStringList& invoice, QJsonArray& summaries, QJsonArray& withholding)
{
    const QString type = invoice.value(8).trimmed().toUpper();
    if (type != QLatin1String("TD04") && type != QLatin1String("TD08"))
        return;
    Amount total;
    if (const auto given = Amount::parse(invoice.value(11)))
        total = *given;
    else
        for (const QJsonValue& r : summaries)
            total += Amount::parse(r.toArray().at(2).toString()).value_or(Amount()) + Amount::parse(r.toArray().at(3).toString()).value_or(Amount());
    if (total.cents() <= 0)
        return;
    for (const int at : {11, 14})
        invoice[at] = Negated(invoice.value(at));
    for (qsizetype i = 0; i < summaries.size(); ++i) {
        QJsonArray r = summaries.at(i).toArray();
        for (const int at : {2, 3})
            r[at] = Negated(r.at(at).toString());
        summaries[i] = r;
    }
    if (!withholding.isEmpty())
        for (const int at : {1, 2})
            withholding[at] = Negated(withholding.at(at).toString());
}

// A date of the file as the step functions take it (dd/mm/yyyy): an xs:date, with the time zone the
// schema allows after it, is its date part. Refuses (throws) anything else naming the element.
QString PlanDay(CallContext& c, const QString& value, const QString& element, const QString& description)
{
    const QString v = value.trimmed();
    if (v.isEmpty())
        return v;
    static const QRegularExpression iso(S("^(\\d{4})-(\\d{2})-(\\d{2})(?:Z|[+-](?:(?:0\\d|1[0-3]):[0-5]\\d|14:00))?$"));
    std::optional<QDate> day;
    if (const auto m = iso.match(v); m.hasMatch()) {
        if (const QDate d(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt()); d.isValid())
            day = d;
    } else {
        day = ParseDate(v);
    }
    if (!day)
        c.refuse(S("%1: data non valida in %2: %3").arg(description, element, v));
    return day->toString(S("dd/MM/yyyy"));
}

// The invoice a credit or debit note of the file refers to (DatiFattureCollegate): a purchase
// invoice of the same seller by number and, when the file gives it, date.
QVariant LinkedInvoice(SqlRunner& sql, const QVariant& note, const QJsonArray& linked)
{
    const auto n = sql.firstRow(S("SELECT f.IDCREDDEB, x.IDFISCIVACED FROM CIFATTURE f LEFT JOIN CIFATXML x ON x.IDFATXML = f.IDFATXML WHERE f.IDFATT = ?"),
                                {note});
    if (!n)
        return QVariant();
    for (const QJsonValue& l : linked) {
        const QString number = l.toArray().at(0).toString().trimmed(), date = l.toArray().at(1).toString().trimmed();
        if (number.isEmpty())
            continue;
        QString sqlText = S("SELECT MIN(f.IDFATT) FROM CIFATTURE f LEFT JOIN CIFATXML x ON x.IDFATXML = f.IDFATXML WHERE f.FLACQVEN = 'A' "
                            "AND f.IDFATT <> ? AND f.DTAANN IS NULL AND UPPER(TRIM(f.NUMFAT)) = UPPER(?) AND (f.IDCREDDEB = ? OR x.IDFISCIVACED = ?)");
        QVariantList values{note, number, n->at(0).isNull() ? QVariant(qint64(-1)) : n->at(0), n->at(1).toString()};
        if (const auto d = ParseDate(date)) {
            sqlText += S(" AND f.DTAFAT = ?");
            values << d->toString(Qt::ISODate);
        }
        if (const QVariant id = sql.scalar(sqlText, values); !id.isNull())
            return id;
    }
    return QVariant();
}

// fnImportaFileXml(DIRFILE, NOMEFILE, NUMPROTGENEXT, DTAPROTGENEXT, TESTO (the file's text, UTF-8 in
// base64), PIANO (the addressee, the buyer and the bodies, JSON), session, ? invoices booked, ? text key).
int ImportFile(CallContext& c)
{
    const QString folder = c.text(S("DIRFILE")).trimmed(), name = c.text(S("NOMEFILE")).trimmed();
    const QString session = QString::number(c.sessionCode());
    // two users importing the same file: the second finds it imported
    SerialiseOn(c.sql(), S("CIFATXML.") + name);
    Step(c, "fnContrImportXML", {name, folder, session, QString()}, name);
    QJsonParseError error;
    const QJsonObject plan = QJsonDocument::fromJson(c.text(S("PIANO")).toUtf8(), &error).object();
    const QJsonArray bodies = plan.value(S("bodies")).toArray();
    if (error.error != QJsonParseError::NoError || bodies.isEmpty())
        return c.fail(S("Il file %1 non contiene fatture da importare.").arg(name));
    RefuseAnotherAddressee(c, plan, name);
    const QString protocol = c.text(S("NUMPROTGENEXT")).trimmed(), protocolDate = c.text(S("DTAPROTGENEXT")).trimmed();
    QString textKey;
    QStringList warnings;
    // the keys of every body at once, as fnCIfattureNextVal gives them one by one: the sequence's row
    // is written once for the file, not once for each body
    RaiseSequence(c.sql(), S("CIFATTURE"), c.sql().scalar(S("SELECT COALESCE(MAX(IDFATT), 0) FROM CIFATTURE")).toLongLong());
    const qint64 firstKey = ReserveIds(c.sql(), S("CIFATTURE"), bodies.size());
    qint64 nextKey = firstKey;
    for (const QJsonValue& b : bodies) {
        const QJsonObject body = b.toObject();
        const QString number = body.value(S("number")).toString();
        const QString description = number + S(" - ") + name;
        QStringList values = Strings(body.value(S("invoice")).toArray());
        if (values.size() != int(std::size(kInvoiceParams)))
            return c.fail(S("%1: dati della fattura incompleti.").arg(description));
        QJsonArray summaries = body.value(S("summaries")).toArray(), withholding = body.value(S("withholding")).toArray();
        SignAsCreditNote(values, summaries, withholding);
        // the dates by the elements the file calls them
        for (const auto& [at, element] : {std::pair{9, "DatiGeneraliDocumento/Data"}, std::pair{17, "DettaglioPagamento/DataRiferimentoTerminiPagamento"},
                                          std::pair{19, "DettaglioPagamento/DataScadenzaPagamento"}})
            values[at] = PlanDay(c, values.at(at), S(element), description);
        QJsonArray references;
        for (const QJsonValue& r : body.value(S("references")).toArray()) {
            QJsonArray reference = r.toArray();
            reference[2] = PlanDay(c, reference.at(2).toString(), reference.at(0).toString() + S("/Data"), description);
            references.append(reference);
        }
        const QString id = QString::number(nextKey++);
        if (!withholding.isEmpty()) {
            // its outcome does not stop the file: a withholding of no known type stays on the total
            const CallResult r = c.call(kPackage, S("fnDettRitXMLIns"), QStringList{id} + Strings(withholding) + QStringList{description, session, QString()});
            for (const QString& said : {r.warning, r.result < 1 ? r.errDiag : QString()})
                if (!said.trimmed().isEmpty())
                    warnings << said.trimmed();
        }
        for (const QJsonValue& r : references)
            Step(c, "fnFattCigCupXMLIns", QStringList{id} + Strings(r.toArray()) + QStringList{description, session, QString()}, description);
        for (const QJsonValue& r : summaries)
            Step(c, "fnFattAliqXMLIns", QStringList{id} + Strings(r.toArray()) + QStringList{description, session, QString()}, description);
        values[15] = protocol;
        values[16] = protocolDate;
        const CallResult booked = Step(c, "fnFattXmlIns", QStringList{id} + values + QStringList{folder, name, session, QString(), QString()}, description);
        textKey = booked.values.value(int(std::size(kInvoiceParams)) + 4);
        if (!booked.warning.trimmed().isEmpty())
            warnings << booked.warning.trimmed();
        // a credit or debit note goes with the invoice it names
        const QString type = values.value(8).trimmed().toUpper();
        const QJsonArray linked = body.value(S("linked")).toArray();
        const bool names = std::any_of(linked.cbegin(), linked.cend(),
            [](const QJsonValue& l) { return !l.toArray().at(0).toString().trimmed().isEmpty(); });
        if (names
            && (type == QLatin1String("TD04") || type == QLatin1String("TD05")
                || type == QLatin1String("TD08") || type == QLatin1String("TD09"))) {
            if (const QVariant invoice = LinkedInvoice(c.sql(), id.toLongLong(), linked); !invoice.isNull())
                c.sql().exec(S("UPDATE CIFATTURE SET IDFATTCRED = ? WHERE IDFATT = ?"), {invoice, id.toLongLong()});
            else
                warnings << S("%1: la fattura %2 a cui la nota si riferisce non è tra quelle registrate del fornitore: la nota è registrata senza.")
                                .arg(description, linked.at(0).toArray().at(0).toString().trimmed());
        } else if (type == QLatin1String("TD05") || type == QLatin1String("TD09")) {
            // a debit note is registered only with the invoice it adds to
            warnings << S("%1: la nota di debito non indica la fattura a cui si riferisce, che la "
                          "registrazione richiede: la nota è registrata senza.")
                            .arg(description);
        }
        ReportCallProgress(nextKey - firstKey, bodies.size());
    }
    // the text once, under the file's row that every invoice of the file names; a byte-order mark stays
    c.sql().exec(S("DELETE FROM CIFATXMLTESTO WHERE IDFATXML = ?"), {textKey.toLongLong()});
    QStringDecoder utf8(QStringDecoder::Utf8, QStringConverter::Flag::ConvertInitialBom | QStringConverter::Flag::Stateless);
    const QString text = utf8(QByteArray::fromBase64(c.text(S("TESTO")).toLatin1()));
    const QStringList lines = SplitKeepingLineEnds(text);
    // the parts numbered here and written many to a statement: the cost of a line does not grow
    // with the lines before it
    RowInserts parts(c.sql(), *FindTable(S("CIFATXMLTESTO")));
    for (int n = 0; n < lines.size(); ++n)
        for (qsizetype at = 0, part = 0; at < lines.at(n).size(); at += XmlTextPartSize, ++part)
            parts.add({{S("IDFATXML"), textKey.toLongLong()}, {S("NUMRIGA"), n}, {S("NUMPARTE"), part}, {S("TESTO1"), lines.at(n).mid(at, XmlTextColumnSize)},
                       {S("TESTO2"), lines.at(n).mid(at + XmlTextColumnSize, XmlTextColumnSize)}, {S("CODSES"), c.sessionCode()}});
    parts.flush();
    c.sql().exec(S("UPDATE CIFATXML SET FLIMPORT = 'S', DIRFILE = COALESCE(?, DIRFILE) WHERE IDFATXML = ?"),
                 {folder.isEmpty() ? QVariant() : QVariant(folder), textKey.toLongLong()});
    c.setOutput(S("NUMFATTURE"), QString::number(bodies.size()));
    c.setOutput(S("IDFATXML"), textKey);
    return warnings.isEmpty() ? 1 : c.warn(warnings.join(S("\n")));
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
