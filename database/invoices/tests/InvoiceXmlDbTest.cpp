// Received electronic invoices booked a whole file at a time, their text kept so that the file is
// written back byte for byte, and the outcome notification of a received invoice.

#include "database/invoices/InvoiceXml.h"
#include "database/invoices/tests/InvoicesDbFixture.h"
#include "database/treasury/TreasuryDatabase.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

using namespace corvan;
using namespace corvan::db;
using namespace corvan::db::testing;

namespace {

// One body as the client reads it: its number, VAT summaries (rate, nature, taxable, tax) and a
// reference; the seller is the demo's first creditor when it has a VAT number.
QJsonObject Body(const QString& number, const QList<QStringList>& summaries, const QString& vat = QStringLiteral("01234567890"))
{
    QJsonArray rates;
    for (const QStringList& s : summaries)
        rates.append(QJsonArray{s.value(0), s.value(1), s.value(2), s.value(3), QString()});
    QStringList invoice(39);
    invoice[0] = QStringLiteral("UFE123");
    invoice[1] = QStringLiteral("IT");
    invoice[2] = vat;
    invoice[4] = QStringLiteral("Fornitore Srl");
    invoice[7] = QStringLiteral("RF01");
    invoice[8] = QStringLiteral("TD01");
    invoice[9] = QStringLiteral("05/03/2026");
    invoice[10] = number;
    invoice[11] = QStringLiteral("122,00");
    invoice[12] = QStringLiteral("Fornitura di caffè");
    invoice[20] = QStringLiteral("TP02");
    invoice[22] = QStringLiteral("MP05");
    invoice[28] = QStringLiteral("IT60X0542811101000000123456");
    QJsonArray values;
    for (const QString& v : invoice)
        values.append(v);
    return QJsonObject{{QStringLiteral("number"), number},
                       {QStringLiteral("summaries"), rates},
                       {QStringLiteral("references"), QJsonArray{QJsonArray{QStringLiteral("DatiOrdineAcquisto"), QStringLiteral("ORD-7"), QString(),
                                                                            QString(), QStringLiteral("Z1A2B3C4D5")}}},
                       {QStringLiteral("invoice"), values}};
}

QString Plan(const QJsonArray& bodies) { return QString::fromUtf8(QJsonDocument(QJsonObject{{QStringLiteral("bodies"), bodies}}).toJson()); }

class InvoiceXmlDb : public InvoicesDb {
protected:
    static void SetUpTestSuite()
    {
        InvoicesDb::SetUpTestSuite();
        RegisterTreasuryDatabase();
    }
    CallResult import(const QString& name, const QJsonArray& bodies, const QString& text = QStringLiteral("<x/>\r\n"))
    {
        return rates("fnImportaFileXml", {S("./ricevute"), name, S("123"), S("10/03/2026"), QString::fromLatin1(text.toUtf8().toBase64()),
                                          Plan(bodies), kSes, S("?"), S("?")});
    }
    qint64 invoicesOf(const QString& name)
    {
        return count(S("SELECT COUNT(*) FROM CIFATTURE f JOIN CIFATXML x ON x.IDFATXML = f.IDFATXML WHERE x.NOMEFILE = ?"), {name});
    }
    // The staged rows of a kind, joined as the client writes a received file back.
    QString staged(const char* kind)
    {
        QSqlQuery q = SqlRunner(body->connection())
                          .query(S("SELECT TRACCIATO, TRACCIATO1 FROM CTTRACCIATI WHERE INDTRAC = ? AND CODSES = ? ORDER BY NUM, NUMDETT, CODORD"),
                                 {S(kind), body->sessionCode()});
        QString out;
        while (q.next())
            out += q.value(0).toString() + q.value(1).toString();
        return out;
    }
};

TEST_F(InvoiceXmlDb, AFileOfTwoBodiesBooksTwoInvoicesOnOneFileRowWithItsTextOnce)
{
    const CallResult r = import(S("IT01234567890_00001"), {Body(S("A-1"), {{S("22,00"), S(""), S("100,00"), S("22,00")}}),
                                                           Body(S("A-2"), {{S("10,00"), S(""), S("50,00"), S("5,00")}, {S("0,00"), S("N4"), S("7,00"), S("0,00")}})});
    ASSERT_EQ(r.result, 1) << r.errDiag.toStdString();
    EXPECT_EQ(r.values.value(7), S("2"));
    EXPECT_EQ(invoicesOf(S("IT01234567890_00001")), 2);
    // each with its own key, its rows under it, not protocolled, the protocol of the index taken
    EXPECT_EQ(value(S("SELECT COUNT(DISTINCT IDFATT) FROM CIFATTURE WHERE NUMFAT IN ('A-1', 'A-2') AND NUMPROT IS NULL AND DTAREG IS NULL "
                      "AND NUMPROTGEN = '123' AND DTAPROTGEN = '2026-03-10' AND FLACQVEN = 'A' AND IDTIPDOC = 1")),
              S("2"));
    EXPECT_EQ(value(S("SELECT COUNT(*) FROM CIFATTALIQ a JOIN CIFATTURE f ON f.IDFATT = a.IDFATT WHERE f.NUMFAT = 'A-2'")), S("2"));
    EXPECT_EQ(value(S("SELECT a.IDALIQ FROM CIFATTALIQ a JOIN CIFATTURE f ON f.IDFATT = a.IDFATT WHERE f.NUMFAT = 'A-2' AND a.IMPONIBILE = 700")),
              S("104"));
    EXPECT_EQ(value(S("SELECT COUNT(*) FROM CIFATTCIGCUP c JOIN CIFATTURE f ON f.IDFATT = c.IDFATT WHERE c.RIFXML = '1' AND c.CODCIG = 'Z1A2B3C4D5'")),
              S("2"));
    EXPECT_EQ(value(S("SELECT p.CODIBAN FROM CIFATTPAGXML p JOIN CIFATTURE f ON f.IDFATT = p.IDFATT WHERE f.NUMFAT = 'A-1'")),
              S("IT60X0542811101000000123456"));
    EXPECT_EQ(value(S("SELECT NOTE FROM CIFATTURE WHERE NUMFAT = 'A-1'")), S("Fornitura di caffè"));
    EXPECT_EQ(value(S("SELECT FLIMPORT || DIRFILE FROM CIFATXML WHERE NOMEFILE = 'IT01234567890_00001'")), S("S./ricevute"));
    EXPECT_EQ(value(S("SELECT COUNT(*) FROM CIFATXMLTESTO")), S("1"));
    EXPECT_EQ(r.values.value(8), value(S("SELECT IDFATXML FROM CIFATXML WHERE NOMEFILE = 'IT01234567890_00001'")));
}

TEST_F(InvoiceXmlDb, AFailingBodyBooksNothingOfItsFile)
{
    const qint64 before = count(S("SELECT COUNT(*) FROM CIFATTURE"));
    // no rate of 7 % in the body's rates: the second body fails
    const CallResult r = import(S("IT01234567890_00002"),
                                {Body(S("B-1"), {{S("22,00"), S(""), S("100,00"), S("22,00")}}), Body(S("B-2"), {{S("7,00"), S(""), S("10,00"), S("0,70")}})});
    EXPECT_EQ(r.result, 0);
    EXPECT_NE(r.errDiag.indexOf(S("B-2 - IT01234567890_00002")), -1) << r.errDiag.toStdString();
    EXPECT_NE(r.errDiag.indexOf(S("7")), -1);
    EXPECT_EQ(count(S("SELECT COUNT(*) FROM CIFATTURE")), before);
    for (const char* table : {"CIFATTALIQ", "CIFATTCIGCUP", "CIFATTPAGXML", "CIFATXMLTESTO", "CIFATXML"})
        EXPECT_EQ(count(S("SELECT COUNT(*) FROM %1").arg(S(table))), 0) << table;
}

TEST_F(InvoiceXmlDb, AFileIsImportedOnceAndItsIndexRowIsTheOneBooked)
{
    insert(S("CIFATXML"), {{S("IDFATXML"), 40}, {S("NOMEFILE"), S("IT01234567890_00003")}, {S("DIRFILE"), S("/srv/fatture")}, {S("FLIMPORT"), S("N")},
                           {S("FLACQVEN"), S("A")}, {S("CODUFFICIOIPA"), S("UFE123")}});
    ASSERT_EQ(import(S("IT01234567890_00003"), {Body(S("C-1"), {{S("22,00"), S(""), S("100,00"), S("22,00")}})}).result, 1);
    EXPECT_EQ(value(S("SELECT IDFATXML FROM CIFATTURE WHERE NUMFAT = 'C-1'")), S("40"));
    EXPECT_EQ(value(S("SELECT FLIMPORT FROM CIFATXML WHERE IDFATXML = 40")), S("S"));
    const CallResult again = rates("fnContrImportXML", {S("IT01234567890_00003"), S("/srv/fatture"), kSes, S("?")});
    EXPECT_EQ(again.result, 0);
    EXPECT_EQ(again.errDiag, S("Il file IT01234567890_00003 è già stato importato."));
    EXPECT_EQ(import(S("IT01234567890_00003"), {Body(S("C-2"), {{S("22,00"), S(""), S("1,00"), S("0,22")}})}).result, 0);
    EXPECT_EQ(count(S("SELECT COUNT(*) FROM CIFATTURE WHERE NUMFAT = 'C-2'")), 0);
}

TEST_F(InvoiceXmlDb, TheReceivedTextComesBackAsItWasForEveryInvoiceOfTheFile)
{
    // leading blanks, a 9000-character line, lines ended by CR LF, by LF alone, and a last one by none
    const QString text = S("\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n  <a>\n\t<b>") + QString(9000, QLatin1Char('x')) +
                         S("</b>\r\n\r\n<c>€ àèìòù</c>  \n</a>");
    ASSERT_EQ(import(S("IT01234567890_00004"), {Body(S("D-1"), {{S("22,00"), S(""), S("100,00"), S("22,00")}}),
                                                Body(S("D-2"), {{S("22,00"), S(""), S("10,00"), S("2,20")}})},
                     text)
                  .result,
              1);
    // the long line in two parts, nothing cut
    EXPECT_EQ(count(S("SELECT COUNT(*) FROM CIFATXMLTESTO WHERE NUMRIGA = 2")), 2);
    const CallResult r = rates("fnExpXmlFattA", {S("/tmp"), S("IT01234567890_00004"), kSes, S("?")});
    ASSERT_EQ(r.result, 1) << r.errDiag.toStdString();
    EXPECT_EQ(staged("XA"), text);
    const CallResult missing = rates("fnExpXmlFattA", {S("/tmp"), S("IT99999999999_00001"), kSes, S("?")});
    EXPECT_EQ(missing.result, 0);
    EXPECT_EQ(missing.errDiag, S("Il testo del file IT99999999999_00001 non è stato salvato all'importazione."));
}

TEST_F(InvoiceXmlDb, TheOutcomeAcceptsOrRefusesUnderTheInvoicesLock)
{
    ASSERT_EQ(import(S("IT01234567890_00005"), {Body(S("E-1"), {{S("22,00"), S(""), S("100,00"), S("22,00")}})}).result, 1);
    const QString id = value(S("SELECT IDFATT FROM CIFATTURE WHERE NUMFAT = 'E-1'"));
    const QStringList args{id, S("4711"), S("/tmp"), QString(), kSes, S("?"), S("?")};
    EXPECT_EQ(rates("fnEsitoXmlFattA", args).result, 0) << "without the invoice's lock";
    ASSERT_EQ(lockInvoice(id).result, 1);
    const CallResult accepted = rates("fnEsitoXmlFattA", args);
    ASSERT_EQ(accepted.result, 1) << accepted.errDiag.toStdString();
    EXPECT_EQ(accepted.values.value(5), S("IT01234567890_00005_EC_001"));
    const QString xml = staged("XN");
    EXPECT_NE(xml.indexOf(S("<IdentificativoSdI>4711</IdentificativoSdI>")), -1);
    EXPECT_NE(xml.indexOf(S("<Esito>EC01</Esito>")), -1);
    EXPECT_NE(xml.indexOf(S("<NumeroFattura>E-1</NumeroFattura>")), -1);
    EXPECT_EQ(value(S("SELECT x.NOMEFILE FROM CIFATTURE f JOIN CIFATXML x ON x.IDFATXML = f.IDFATXMLNOT WHERE f.IDFATT = ?"), {id}),
              S("IT01234567890_00005_EC_001"));
    // a cancelled invoice is refused, with its reason
    SqlRunner(body->connection()).exec(S("UPDATE CIFATTURE SET DTAANN = '2026-03-20', MOTIVAZANN = 'Importo errato' WHERE IDFATT = ?"), {id});
    const CallResult refused = rates("fnEsitoXmlFattA", {id, S("4711"), S("/tmp"), QString(), kSes, S("?"), S("?")});
    ASSERT_EQ(refused.result, 1) << refused.errDiag.toStdString();
    EXPECT_EQ(refused.values.value(5), S("IT01234567890_00005_EC_002"));
    EXPECT_NE(staged("XN").indexOf(S("<Esito>EC02</Esito>")), -1);
    EXPECT_NE(staged("XN").indexOf(S("<Descrizione>Importo errato</Descrizione>")), -1);
    EXPECT_EQ(rates("fnEsitoXmlFattA", {id, S("abc"), S("/tmp"), QString(), kSes, S("?"), S("?")}).result, 0);
}

TEST_F(InvoiceXmlDb, ASaleIsComposedUnderItsLockAndRegeneratedOnlyUnderItsOwnName)
{
    for (const auto& [name, text] : {std::pair{"PARTIVAENTE", "00389240219"}, std::pair{"INDENTE", "Piazza Municipio 1 - 39100 Bolzano"}}) {
        SqlRunner(body->connection()).exec(S("DELETE FROM CFOPZIONI WHERE DESOPZIONE = ?"), {S(name)});
        insert(S("CFOPZIONI"), {{S("DESOPZIONE"), S(name)}, {S("OPZIONE"), S(text)}, {S("FLOMOGEN"), 0}, {S("FLVISIBIL"), 1}});
    }
    const QString city = value(S("SELECT MIN(IDRCITTA) FROM CPCITTA"));
    SqlRunner(body->connection())
        .exec(S("UPDATE CFANAGRCREDDEB SET INDIRIZZO = 'Via Verdi 3', CODCAP = '39100', CODFISC = 'RSSMRA80A01A952X', IDRCITTARES = ? WHERE IDCREDDEB = ?"),
              {city.toLongLong(), subject.toLongLong()});
    const QString sale = saved({{S("FLACQVEN"), S("V")}, {S("IDSEZIVA"), S("2")}, {S("IDTIPDOC"), S("2")}});
    const QString purchase = saved();
    const auto exportOf = [&](const QString& id, const QString& name) { return rates("fnExpXmlFattV", {id, S("/tmp"), name, kSes, S("?"), S("?")}); };
    EXPECT_EQ(exportOf(sale, QString()).result, 0) << "without the invoice's lock";
    ASSERT_EQ(lockInvoice(sale).result, 1);
    const CallResult made = exportOf(sale, QString());
    ASSERT_EQ(made.result, 1) << made.errDiag.toStdString();
    const QString name = made.values.value(4);
    EXPECT_TRUE(name.startsWith(S("IT00389240219_"))) << name.toStdString();
    EXPECT_GT(count(S("SELECT COUNT(*) FROM CTTRACCIATI WHERE INDTRAC = 'XV'")), 20);
    EXPECT_EQ(value(S("SELECT x.NOMEFILE || x.FLACQVEN FROM CIFATTURE f JOIN CIFATXML x ON x.IDFATXML = f.IDFATXML WHERE f.IDFATT = ?"), {sale}),
              name + S("V"));
    const struct {
        const char* what;
        QString name;
        const char* refusal;
    } regenerations[] = {
        {"its own name", name, nullptr},
        {"another invoice's name", S("IT00389240219_99999"), "non è quello della fattura"},
        {"a path", S("../../etc/passwd"), "Nome di file non valido"},
    };
    for (const auto& r : regenerations) {
        SCOPED_TRACE(r.what);
        const CallResult again = exportOf(sale, r.name);
        EXPECT_EQ(again.result, r.refusal ? 0 : 1) << again.errDiag.toStdString();
        if (r.refusal)
            EXPECT_NE(again.errDiag.indexOf(S(r.refusal)), -1) << again.errDiag.toStdString();
        else
            EXPECT_EQ(again.values.value(4), name);
    }
    EXPECT_EQ(count(S("SELECT COUNT(*) FROM CIFATXML")), 1);
    ASSERT_EQ(lockInvoice(purchase).result, 1);
    const CallResult refused = exportOf(purchase, QString());
    EXPECT_EQ(refused.result, 0);
    EXPECT_EQ(refused.errDiag, S("Il file XML si esporta solo per le fatture di vendita."));
}

TEST(InvoiceXmlText, LinesKeepTheirEndsAndLatinTextsSpellOutWhatTheSchemaRefuses)
{
    const QString text = QStringLiteral("a\r\nb\nc\rd");
    EXPECT_EQ(invoices::SplitKeepingLineEnds(text), (QStringList{QStringLiteral("a\r\n"), QStringLiteral("b\n"), QStringLiteral("c\r"), QStringLiteral("d")}));
    EXPECT_EQ(invoices::SplitKeepingLineEnds(text).join(QString()), text);
    EXPECT_TRUE(invoices::SplitKeepingLineEnds(QString()).isEmpty());
    const struct {
        const char *in, *out;
        int length;
    } cases[] = {
        {"Caffè 10 € al kg", "Caffè 10 EUR al kg", 100},
        {"“citato” – punto…", "\"citato\" - punto...", 100},
        {"riga\r\nnuova\tcolonna", "riga nuova colonna", 100},
        {"abcdef", "abc", 3},
        {"日本", "??", 10},
    };
    for (const auto& c : cases)
        EXPECT_EQ(invoices::LatinText(QString::fromUtf8(c.in), c.length), QString::fromUtf8(c.out)) << c.in;
}

} // namespace
