// One received file of many invoice bodies (1,000 by default, --size), one seller, imported as the
// user imports it: "Import XML" on the purchase-invoice form, the file picked, read with libxml2 and
// booked by the server in one call with its text. The figure is the time per body; beside it the bare
// way on the same connection: the file parsed by libxml2 and the same rows written by bare INSERTs in
// one transaction (bare_ms, per body too) and their ratio. At the two sizes the time per body stays flat
// when a body's cost does not grow with the bodies before it. On SQLite by default, on PostgreSQL with
// CORVAN_TEST_ENGINE; a run that books fewer invoices than the file holds fails and the bench exits 1.

#include "bench/BenchBody.h"
#include "bench/BenchTiming.h"
#include "database/engine/Sql.h"
#include "database/invoices/InvoicesDatabase.h"
#include "database/treasury/TreasuryDatabase.h"
#include "invoices/DMIva.h"
#include "invoices/DMVwGestFatture.h"
#include "invoices/FrmFatture.h"
#include "invoices/FrmFattureXml.h"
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

int Bodies = 1000; // --size
bool Failed = false;

QString S(const char* s) { return QString::fromUtf8(s); }

const QString kName = S("IT01234567897_90001");

// The file: one header, then the bodies, each of two rates and three lines, an order and a payment.
QByteArray File(int bodies)
{
    QStringList l{S("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"),
                  S("<p:FatturaElettronica versione=\"FPA12\" xmlns:p=\"http://ivaservizi.agenziaentrate.gov.it/docs/xsd/fatture/v1.2\">"),
                  S("<FatturaElettronicaHeader><DatiTrasmissione><IdTrasmittente><IdPaese>IT</IdPaese><IdCodice>01234567897</IdCodice>"
                    "</IdTrasmittente><ProgressivoInvio>90001</ProgressivoInvio><FormatoTrasmissione>FPA12</FormatoTrasmissione>"
                    "<CodiceDestinatario>UFE123</CodiceDestinatario></DatiTrasmissione>"),
                  S("<CedentePrestatore><DatiAnagrafici><IdFiscaleIVA><IdPaese>IT</IdPaese><IdCodice>01234567897</IdCodice></IdFiscaleIVA>"
                    "<Anagrafica><Denominazione>Forniture Ufficio Srl</Denominazione></Anagrafica><RegimeFiscale>RF01</RegimeFiscale>"
                    "</DatiAnagrafici><Sede><Indirizzo>Via Roma 1</Indirizzo><CAP>39100</CAP><Comune>Bolzano</Comune><Nazione>IT</Nazione>"
                    "</Sede></CedentePrestatore>"),
                  S("<CessionarioCommittente><DatiAnagrafici><CodiceFiscale>00389240219</CodiceFiscale><Anagrafica><Denominazione>Comune"
                    "</Denominazione></Anagrafica></DatiAnagrafici><Sede><Indirizzo>Piazza 1</Indirizzo><CAP>39100</CAP><Comune>Bolzano"
                    "</Comune><Nazione>IT</Nazione></Sede></CessionarioCommittente></FatturaElettronicaHeader>")};
    for (int b = 1; b <= bodies; ++b) {
        l << S("<FatturaElettronicaBody>")
          << S("<DatiGenerali><DatiGeneraliDocumento><TipoDocumento>TD01</TipoDocumento><Divisa>EUR</Divisa><Data>2026-03-05</Data>"
               "<Numero>B/%1</Numero><ImportoTotaleDocumento>232.00</ImportoTotaleDocumento><Causale>Forniture di marzo</Causale>"
               "</DatiGeneraliDocumento>")
                 .arg(b)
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
    l << S("</p:FatturaElettronica>");
    return l.join(S("\r\n")).toUtf8() + "\r\n";
}

struct Bundle : bench::ConnectedBody {
    QTemporaryDir dir;
    QString path;
    qint64 before = 0;

    Bundle()
    {
        db::SqlRunner sql(body.connection());
        for (const auto& [name, value] : {std::pair{"FATACQPATHXML", dir.path()}, std::pair{"FATXSL", S("fattura.xsl")},
                                          std::pair{"PARTIVAENTE", S("00389240219")}, std::pair{"CODFISCENTE", S("00389240219")}}) {
            sql.exec(S("DELETE FROM CFOPZIONI WHERE UPPER(DESOPZIONE) = ?"), {S(name)});
            sql.exec(S("INSERT INTO CFOPZIONI (DESOPZIONE, OPZIONE, FLOMOGEN, FLVISIBIL) VALUES (?, ?, 0, 1)"), {S(name), value});
        }
        path = QDir(dir.path()).filePath(kName + S(".xml"));
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(File(Bodies));
        before = sql.scalar(S("SELECT COALESCE(MAX(IDFATT), 0) FROM CIFATTURE")).toLongLong();
    }

    // Nothing of the file booked.
    void reset()
    {
        db::SqlRunner sql(body.connection());
        for (const char* table : {"CIFATTALIQ", "CIFATTCIGCUP", "CIFATTPAGXML", "CIDETTRIT", "CIFATTURE"})
            sql.exec(S("DELETE FROM %1 WHERE IDFATT > ?").arg(S(table)), {before});
        sql.exec(S("DELETE FROM CIFATXMLTESTO"));
        sql.exec(S("DELETE FROM CIFATXML"));
    }

    // The form's run; an empty text when every body was booked.
    QString run(double& ms)
    {
        corvan::testing::ScriptedResponder boxes({ResultYes});
        invoices::TDMIva iva(&session);
        invoices::TDMVwGestFatture views(&session);
        invoices::TFormFatture form;
        form.Setup(&iva, &views, S("Fatture di Acquisto"), S("ADMIN"), QString(), false, invoices::TFormFatture::KindPurchases, S("111111"));
        form.show();
        QApplication::processEvents();
        invoices::TFattureXml::SetFileChooser([this](QWidget*, const QString&) { return path; });
        QToolButton* import = form.findChild<QToolButton*>(S("BtnImportXml"));
        ms = bench::TimedMs([&] { import->click(); });
        invoices::TFattureXml::SetFileChooser({});
        form.close();
        const int booked = db::SqlRunner(body.connection()).scalar(S("SELECT COUNT(*) FROM CIFATTURE WHERE IDFATT > ?"), {before}).toInt();
        return booked == Bodies ? QString() : S("%1 invoices booked of %2; %3").arg(booked).arg(Bodies).arg(boxes.count() ? boxes.last().text : QString());
    }

    // The bare way: the file parsed, its rows written by bare statements in one transaction.
    double bare()
    {
        QSqlDatabase db = body.connection();
        const double ms = bench::TimedMs([&] {
            QFile f(path);
            f.open(QIODevice::ReadOnly);
            const QByteArray bytes = f.readAll();
            xmlDocPtr doc = xmlReadMemory(bytes.constData(), int(bytes.size()), "f.xml", nullptr, XML_PARSE_NONET);
            benchmark::DoNotOptimize(doc);
            xmlFreeDoc(doc);
            db.transaction();
            QSqlQuery file(db), inv(db), rate(db), ref(db), pay(db), text(db);
            file.prepare(S("INSERT INTO CIFATXML (IDFATXML, NOMEFILE, FLIMPORT, FLACQVEN) VALUES (1, ?, 'S', 'A')"));
            bench::ExecWith(file, {kName});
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

// The time of the form's import per body is the benchmark's time; bare_ms is the bare way's per body.
void BM_BundleOfReceivedInvoices(benchmark::State& state)
{
    static Bundle* bundle = new Bundle; // its widgets and connection live to the end
    double measured = 0, bare = 0;
    for (auto _ : state) {
        bundle->reset();
        double ms = 0;
        if (const QString error = bundle->run(ms); !error.isEmpty()) {
            Failed = true;
            state.SkipWithError(error.toStdString().c_str());
            break;
        }
        state.SetIterationTime(ms / Bodies / 1000.0);
        measured += ms / Bodies;
        bare += bundle->bare() / Bodies;
    }
    state.counters["bodies"] = Bodies;
    bench::SetBaselineCounters(state, measured, bare);
}
BENCHMARK(BM_BundleOfReceivedInvoices)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(2);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    db::RegisterInvoicesDatabase();
    db::RegisterTreasuryDatabase();
    const int rc = bench::RunBenchmarks(argc, argv, Bodies);
    return rc != 0 ? rc : Failed ? 1 : 0;
}
