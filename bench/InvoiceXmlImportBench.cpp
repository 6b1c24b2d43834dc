// Received electronic invoices imported as the user imports them, "Import XML" on the purchase-invoice
// form, every file read with libxml2 and booked by the server in one call with its text:
// - 100 files (--size) of two bodies each, listed in the document index; the time is the form's for all
//   of them;
// - one file of ten times as many bodies (1,000), picked by hand; the time is the form's per body,
//   which stays flat at the two sizes when a body's cost does not grow with the bodies before it.
// Beside each the plain way on the same connection: the files parsed by libxml2 and the same rows
// written by bare INSERTs, one transaction per file (bare_ms, per body for the bundle too) and the
// ratio form / bare. The booked rows are taken off between runs, outside the time. On SQLite by
// default, on PostgreSQL with CORVAN_TEST_ENGINE; a run that books fewer invoices than its files hold
// fails, and the bench then exits 1.

#include "bench/BenchTiming.h"
#include "core/data/CVOraSession.h"
#include "core/data/StoredCall.h"
#include "core/main/FrmDMMain.h"
#include "database/engine/Session.h"
#include "database/engine/Sql.h"
#include "database/invoices/InvoicesDatabase.h"
#include "database/treasury/TreasuryDatabase.h"
#include "invoices/DMIva.h"
#include "invoices/DMVwGestFatture.h"
#include "invoices/FattureXmlFile.h"
#include "invoices/FrmFatture.h"
#include "invoices/FrmFattureXml.h"
#include "movements/DMGestGenerale.h"
#include "bench/BenchBody.h"
#include "testing/BodyFixture.h"
#include "testing/ScriptedResponder.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QToolButton>
#include <benchmark/benchmark.h>
#include <libxml/parser.h>

using namespace corvan;

namespace {

int Files = 100; // --size
int Bodies = 1000; // of the bundle: ten times the files
bool Failed = false;

QString S(const char* s) { return QString::fromUtf8(s); }

QString Name(int n) { return S("IT01234567890_%1").arg(n, 5, 10, QLatin1Char('0')); }

// The lines before the bodies: the declaration, the root and the header of a seller of that VAT number.
QStringList Header(int progressive, const char* vat, const char* seller)
{
    return {S("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"),
            S("<p:FatturaElettronica versione=\"FPA12\" xmlns:p=\"http://ivaservizi.agenziaentrate.gov.it/docs/xsd/fatture/v1.2\">"),
            S("<FatturaElettronicaHeader><DatiTrasmissione><IdTrasmittente><IdPaese>IT</IdPaese><IdCodice>%1</IdCodice>"
              "</IdTrasmittente><ProgressivoInvio>%2</ProgressivoInvio><FormatoTrasmissione>FPA12</FormatoTrasmissione>"
              "<CodiceDestinatario>UFE123</CodiceDestinatario></DatiTrasmissione>")
                .arg(S(vat))
                .arg(progressive),
            S("<CedentePrestatore><DatiAnagrafici><IdFiscaleIVA><IdPaese>IT</IdPaese><IdCodice>%1</IdCodice></IdFiscaleIVA>"
              "<Anagrafica><Denominazione><![CDATA[%2]]></Denominazione></Anagrafica><RegimeFiscale>RF01</RegimeFiscale>"
              "</DatiAnagrafici><Sede><Indirizzo>Via Roma 1</Indirizzo><CAP>39100</CAP><Comune>Bolzano</Comune><Nazione>IT</Nazione>"
              "</Sede></CedentePrestatore>")
                .arg(S(vat), S(seller)),
            S("<CessionarioCommittente><DatiAnagrafici><CodiceFiscale>00389240219</CodiceFiscale><Anagrafica><Denominazione>Comune"
              "</Denominazione></Anagrafica></DatiAnagrafici><Sede><Indirizzo>Piazza 1</Indirizzo><CAP>39100</CAP><Comune>Bolzano"
              "</Comune><Nazione>IT</Nazione></Sede></CessionarioCommittente></FatturaElettronicaHeader>")};
}

QByteArray Joined(QStringList lines)
{
    lines << S("</p:FatturaElettronica>");
    return lines.join(S("\r\n")).toUtf8() + "\r\n";
}

// A received file of two bodies, one line per element group as suppliers send them.
QByteArray File(int n)
{
    QStringList l = Header(n, "01234567890", "Caffè & Co. Srl");
    for (int b = 1; b <= 2; ++b)
        l << S("<FatturaElettronicaBody><DatiGenerali><DatiGeneraliDocumento><TipoDocumento>TD01</TipoDocumento><Divisa>EUR</Divisa>"
               "<Data>2026-03-05</Data><Numero>%1/%2</Numero><ImportoTotaleDocumento>122.00</ImportoTotaleDocumento><Causale>Fornitura"
               "</Causale></DatiGeneraliDocumento><DatiOrdineAcquisto><IdDocumento>ORD-%1</IdDocumento><CodiceCIG>Z1A2B3C4D5</CodiceCIG>"
               "</DatiOrdineAcquisto></DatiGenerali><DatiBeniServizi><DettaglioLinee><NumeroLinea>1</NumeroLinea><Descrizione>Caffè"
               "</Descrizione><PrezzoUnitario>100.00</PrezzoUnitario><PrezzoTotale>100.00</PrezzoTotale><AliquotaIVA>22.00</AliquotaIVA>"
               "</DettaglioLinee><DatiRiepilogo><AliquotaIVA>22.00</AliquotaIVA><ImponibileImporto>100.00</ImponibileImporto>"
               "<Imposta>22.00</Imposta><EsigibilitaIVA>I</EsigibilitaIVA></DatiRiepilogo></DatiBeniServizi><DatiPagamento>"
               "<CondizioniPagamento>TP02</CondizioniPagamento><DettaglioPagamento><ModalitaPagamento>MP05</ModalitaPagamento>"
               "<ImportoPagamento>122.00</ImportoPagamento><IBAN>IT60X0542811101000000123456</IBAN></DettaglioPagamento></DatiPagamento>"
               "</FatturaElettronicaBody>")
                 .arg(n)
                 .arg(b);
    return Joined(l);
}

const QString kBundleName = S("IT01234567897_90001");

// The bundle: one header, then the bodies over the days of a year, each of two rates and three lines,
// an order and a payment.
QByteArray Bundle(int bodies)
{
    QStringList l = Header(90001, "01234567897", "Forniture Ufficio Srl");
    for (int b = 1; b <= bodies; ++b) {
        l << S("<FatturaElettronicaBody>")
          << S("<DatiGenerali><DatiGeneraliDocumento><TipoDocumento>TD01</TipoDocumento><Divisa>EUR</Divisa><Data>%2</Data>"
               "<Numero>B/%1</Numero><ImportoTotaleDocumento>232.00</ImportoTotaleDocumento><Causale>Forniture</Causale>"
               "</DatiGeneraliDocumento>")
                 .arg(b)
                 .arg(bench::SpreadDate(2026, b, bodies))
          << S("<DatiOrdineAcquisto><IdDocumento>ORD-%1</IdDocumento><CodiceCIG>Z1A2B3C4D5</CodiceCIG></DatiOrdineAcquisto></DatiGenerali>").arg(b)
          << S("<DatiBeniServizi>");
        for (int line = 1; line <= 3; ++line)
            l << S("<DettaglioLinee><NumeroLinea>%1</NumeroLinea><Descrizione>Articolo %1</Descrizione><PrezzoUnitario>%2</PrezzoUnitario>"
                   "<PrezzoTotale>%2</PrezzoTotale><AliquotaIVA>%3</AliquotaIVA></DettaglioLinee>")
                     .arg(line)
                     .arg(line == 3 ? S("100.00") : S("50.00"))
                     .arg(line == 3 ? S("10.00") : S("22.00"));
        l << S("<DatiRiepilogo><AliquotaIVA>22.00</AliquotaIVA><ImponibileImporto>100.00</ImponibileImporto><Imposta>22.00</Imposta>"
               "<EsigibilitaIVA>I</EsigibilitaIVA></DatiRiepilogo>")
          << S("<DatiRiepilogo><AliquotaIVA>10.00</AliquotaIVA><ImponibileImporto>100.00</ImponibileImporto><Imposta>10.00</Imposta>"
               "<EsigibilitaIVA>I</EsigibilitaIVA></DatiRiepilogo></DatiBeniServizi>")
          << S("<DatiPagamento><CondizioniPagamento>TP02</CondizioniPagamento><DettaglioPagamento><ModalitaPagamento>MP05</ModalitaPagamento>"
               "<ImportoPagamento>232.00</ImportoPagamento><IBAN>IT60X0542811101000000123456</IBAN></DettaglioPagamento></DatiPagamento>")
          << S("</FatturaElettronicaBody>");
    }
    return Joined(l);
}

// The options of the import: the folder of received files, the stylesheet, the body the files are for.
void SetOptions(db::SqlRunner& sql, const QString& folder)
{
    for (const auto& [name, value] : {std::pair{"FATACQPATHXML", folder}, std::pair{"FATXSL", S("fattura.xsl")},
                                      std::pair{"PARTIVAENTE", S("00389240219")}, std::pair{"CODFISCENTE", S("00389240219")}}) {
        sql.exec(S("DELETE FROM CFOPZIONI WHERE UPPER(DESOPZIONE) = ?"), {S(name)});
        sql.exec(S("INSERT INTO CFOPZIONI (DESOPZIONE, OPZIONE, FLOMOGEN, FLVISIBIL) VALUES (?, ?, 0, 1)"), {S(name), value});
    }
}

// The bare way's reading of a file: its bytes, parsed by libxml2.
QByteArray Parsed(const QString& path)
{
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    const QByteArray bytes = f.readAll();
    xmlDocPtr doc = xmlReadMemory(bytes.constData(), int(bytes.size()), "f.xml", nullptr, XML_PARSE_NONET);
    benchmark::DoNotOptimize(doc);
    xmlFreeDoc(doc);
    return bytes;
}

// Nothing booked after `before` and no file row: what a run starts from.
void Unbook(QSqlDatabase db, qint64 before)
{
    db::SqlRunner sql(db);
    for (const char* table : {"CIFATTALIQ", "CIFATTCIGCUP", "CIFATTPAGXML", "CIDETTRIT", "CIFATTURE"})
        sql.exec(S("DELETE FROM %1 WHERE IDFATT > ?").arg(S(table)), {before});
    sql.exec(S("DELETE FROM CIFATXMLTESTO"));
    sql.exec(S("DELETE FROM CIFATXML"));
}

// "Import XML" on the purchase-invoice form (the file `picked` chosen in the dialog, when given), its
// time in `ms`; an empty text when `expected` invoices were booked after `before`.
QString ImportOnTheForm(bench::ConnectedBody& b, const QString& picked, int expected, qint64 before, double& ms)
{
    corvan::testing::ScriptedResponder boxes({ResultYes});
    invoices::TDMIva iva(&b.session);
    invoices::TDMVwGestFatture views(&b.session);
    invoices::TFormFatture form;
    form.Setup(&iva, &views, S("Fatture di Acquisto"), S("ADMIN"), QString(), false, invoices::TFormFatture::KindPurchases, S("111111"));
    form.show();
    QApplication::processEvents();
    if (!picked.isEmpty())
        invoices::TFattureXml::SetFileChooser([picked](QWidget*, const QString&) { return picked; });
    QToolButton* import = form.findChild<QToolButton*>(S("BtnImportXml"));
    ms = bench::TimedMs([&] { import->click(); });
    invoices::TFattureXml::SetFileChooser({});
    form.close();
    const int booked = db::SqlRunner(b.body.connection()).scalar(S("SELECT COUNT(*) FROM CIFATTURE WHERE IDFATT > ?"), {before}).toInt();
    return booked == expected ? QString() : S("%1 invoices booked of %2; %3").arg(booked).arg(expected).arg(boxes.count() ? boxes.last().text : QString());
}

// The form's runs beside the bare way's, each time divided by `units`, each from the work's start.
template <class Work>
void Measure(benchmark::State& state, Work& w, int units)
{
    double measured = 0, bare = 0;
    quint64 exchanges = 0;
    for (auto _ : state) {
        w.reset();
        double ms = 0;
        const quint64 before = db::SqlRoundTrips();
        const QString error = w.run(ms);
        exchanges += db::SqlRoundTrips() - before;
        if (!error.isEmpty()) {
            Failed = true;
            state.SkipWithError(error.toStdString().c_str());
            break;
        }
        measured += ms / units;
        state.SetIterationTime(ms / units / 1000.0);
        w.reset();
        bare += w.bare() / units;
    }
    bench::SetBaselineCounters(state, measured, bare);
    // the exchanges with the server (statements in process on SQLite) of a unit of the form's work
    state.counters["exchanges"] = state.iterations() > 0 ? double(exchanges) / double(state.iterations()) / units : 0;
}

struct ReceivedFiles : bench::ConnectedBody {
    QTemporaryDir dir;
    qint64 before = 0;

    ReceivedFiles()
    {
        db::SqlRunner sql(body.connection());
        SetOptions(sql, dir.path());
        for (int n = 1; n <= Files; ++n) {
            QFile f(QDir(dir.path()).filePath(Name(n) + S(".xml")));
            f.open(QIODevice::WriteOnly);
            f.write(File(n));
        }
        before = sql.scalar(S("SELECT COALESCE(MAX(IDFATT), 0) FROM CIFATTURE")).toLongLong();
        reset();
    }

    // The index rows of the files, not yet imported, and nothing of them booked.
    void reset()
    {
        Unbook(body.connection(), before);
        db::SqlRunner sql(body.connection());
        for (int n = 1; n <= Files; ++n)
            sql.exec(S("INSERT INTO CIFATXML (IDFATXML, NOMEFILE, DIRFILE, DATA, FLIMPORT, FLACQVEN) VALUES (?, ?, ?, '2026-03-10', 'N', 'A')"),
                     {n, Name(n), dir.path()});
    }

    // The form's run; an empty text when every file was booked.
    QString run(double& ms) { return ImportOnTheForm(*this, QString(), 2 * Files, before, ms); }

    // The plain way: each file parsed, its rows written by bare statements in one transaction.
    double bare()
    {
        QSqlDatabase db = body.connection();
        const double ms = bench::TimedMs([&] {
            qint64 id = before + 1000000;
            for (int n = 1; n <= Files; ++n) {
                const QByteArray bytes = Parsed(QDir(dir.path()).filePath(Name(n) + S(".xml")));
                db.transaction();
                QSqlQuery inv(db), rate(db), ref(db), pay(db), text(db);
                inv.prepare(S("INSERT INTO CIFATTURE (IDFATT, IDTIPDOC, FLACQVEN, NUMFAT, DTAFAT, IMPFATT, IDFATXML) VALUES (?, 1, 'A', ?, '2026-03-05', 12200, ?)"));
                rate.prepare(S("INSERT INTO CIFATTALIQ (IDFATT, IDALIQ, IMPONIBILE, IMPOSTA, VALSCARTO) VALUES (?, 22, 10000, 2200, 0)"));
                ref.prepare(S("INSERT INTO CIFATTCIGCUP (IDFATT, NUMRIGA, RIFXML, DOCRIF, CODCIG) VALUES (?, 1, '1', 'ORD', 'Z1A2B3C4D5')"));
                pay.prepare(S("INSERT INTO CIFATTPAGXML (IDFATT, CONDPAGXML, CODMODPAGXML, CODIBAN) VALUES (?, 'TP02', 'MP05', 'IT60X0542811101000000123456')"));
                for (int b = 0; b < 2; ++b) {
                    ++id;
                    for (QSqlQuery* q : {&inv, &rate, &ref, &pay}) {
                        q->addBindValue(id);
                        if (q == &inv) {
                            q->addBindValue(S("%1/%2").arg(n).arg(b));
                            q->addBindValue(n);
                        }
                        q->exec();
                    }
                }
                text.prepare(S("INSERT INTO CIFATXMLTESTO (IDFATXML, NUMRIGA, NUMPARTE, TESTO1) VALUES (?, ?, 0, ?)"));
                const QStringList lines = QString::fromUtf8(bytes).split(S("\r\n"));
                for (int i = 0; i < lines.size(); ++i) {
                    text.addBindValue(n);
                    text.addBindValue(i);
                    text.addBindValue(lines.at(i));
                    text.exec();
                }
                db::SqlRunner(db).exec(S("UPDATE CIFATXML SET FLIMPORT = 'S' WHERE IDFATXML = ?"), {n});
                db.commit();
            }
        });
        reset();
        return ms;
    }
};

struct BundleFile : bench::ConnectedBody {
    QTemporaryDir dir;
    QString path;
    qint64 before = 0;

    BundleFile()
    {
        db::SqlRunner sql(body.connection());
        SetOptions(sql, dir.path());
        path = QDir(dir.path()).filePath(kBundleName + S(".xml"));
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(Bundle(Bodies));
        before = sql.scalar(S("SELECT COALESCE(MAX(IDFATT), 0) FROM CIFATTURE")).toLongLong();
    }

    // Nothing of the file booked.
    void reset() { Unbook(body.connection(), before); }

    // The form's run; an empty text when every body was booked.
    QString run(double& ms) { return ImportOnTheForm(*this, path, Bodies, before, ms); }

    // The bare way: the file parsed, its rows written by bare statements in one transaction.
    double bare()
    {
        QSqlDatabase db = body.connection();
        const double ms = bench::TimedMs([&] {
            const QByteArray bytes = Parsed(path);
            db.transaction();
            QSqlQuery file(db), inv(db), rate(db), ref(db), pay(db), text(db);
            file.prepare(S("INSERT INTO CIFATXML (IDFATXML, NOMEFILE, FLIMPORT, FLACQVEN) VALUES (1, ?, 'S', 'A')"));
            bench::ExecWith(file, {kBundleName});
            inv.prepare(S("INSERT INTO CIFATTURE (IDFATT, IDTIPDOC, FLACQVEN, NUMFAT, DTAFAT, IMPFATT, IDFATXML) VALUES (?, 1, 'A', ?, '2026-03-05', 23200, 1)"));
            rate.prepare(S("INSERT INTO CIFATTALIQ (IDFATT, IDALIQ, IMPONIBILE, IMPOSTA, VALSCARTO) VALUES (?, ?, 10000, ?, 0)"));
            ref.prepare(S("INSERT INTO CIFATTCIGCUP (IDFATT, NUMRIGA, RIFXML, DOCRIF, CODCIG) VALUES (?, 1, '1', 'ORD', 'Z1A2B3C4D5')"));
            pay.prepare(S("INSERT INTO CIFATTPAGXML (IDFATT, CONDPAGXML, CODMODPAGXML, CODIBAN) VALUES (?, 'TP02', 'MP05', 'IT60X0542811101000000123456')"));
            for (qint64 b = 1; b <= Bodies; ++b) {
                const qint64 id = before + 1000000 + b;
                bench::ExecWith(inv, {id, S("B/%1").arg(b)});
                bench::ExecWith(rate, {id, 22, 2200});
                bench::ExecWith(rate, {id, 10, 1000});
                bench::ExecWith(ref, {id});
                bench::ExecWith(pay, {id});
            }
            text.prepare(S("INSERT INTO CIFATXMLTESTO (IDFATXML, NUMRIGA, NUMPARTE, TESTO1) VALUES (1, ?, 0, ?)"));
            const QStringList lines = QString::fromUtf8(bytes).split(S("\r\n"));
            for (int i = 0; i < lines.size(); ++i)
                bench::ExecWith(text, {i, lines.at(i)});
            db.commit();
        });
        reset();
        return ms;
    }
};

ReceivedFiles& files()
{
    static ReceivedFiles f;
    return f;
}

void BM_ReceivedInvoicesImported(benchmark::State& state)
{
    Measure(state, files(), 1);
    state.counters["files"] = Files;
}
BENCHMARK(BM_ReceivedInvoicesImported)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(2);

// The time per body of the bundle is the benchmark's time.
void BM_BundleOfReceivedInvoices(benchmark::State& state)
{
    static BundleFile* bundle = new BundleFile; // its widgets and connection live to the end
    Measure(state, *bundle, Bodies);
    state.counters["bodies"] = Bodies;
}
BENCHMARK(BM_BundleOfReceivedInvoices)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(2);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    db::RegisterInvoicesDatabase();
    db::RegisterTreasuryDatabase();
    const int rc = bench::RunBenchmarks(argc, argv, Files, [] { Bodies = 10 * Files; });
    return rc != 0 ? rc : Failed ? 1 : 0;
}
