// 100 received electronic invoices, each file of two bodies listed in the document index, imported as
// the user imports them: "Import XML" on the purchase-invoice form, every file read with libxml2 and
// booked by the server in one call (four invoices' worth of rows and the file's text). Beside it the
// plain way on the same connection: each file parsed by libxml2 and the same rows written by bare
// INSERTs in one transaction per file. The time is the form's; counters: bare_ms and ratio
// (form / bare). The booked rows are taken off between runs, outside the time. On SQLite by default,
// on PostgreSQL with CORVAN_TEST_ENGINE.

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

QString S(const char* s) { return QString::fromUtf8(s); }

QString Name(int n) { return S("IT01234567890_%1").arg(n, 5, 10, QLatin1Char('0')); }

// A received file of two bodies, one line per element group as suppliers send them.
QByteArray File(int n)
{
    QStringList l{S("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"),
                  S("<p:FatturaElettronica versione=\"FPA12\" xmlns:p=\"http://ivaservizi.agenziaentrate.gov.it/docs/xsd/fatture/v1.2\">"),
                  S("<FatturaElettronicaHeader><DatiTrasmissione><IdTrasmittente><IdPaese>IT</IdPaese><IdCodice>01234567890</IdCodice>"
                    "</IdTrasmittente><ProgressivoInvio>%1</ProgressivoInvio><FormatoTrasmissione>FPA12</FormatoTrasmissione>"
                    "<CodiceDestinatario>UFE123</CodiceDestinatario></DatiTrasmissione>")
                      .arg(n),
                  S("<CedentePrestatore><DatiAnagrafici><IdFiscaleIVA><IdPaese>IT</IdPaese><IdCodice>01234567890</IdCodice></IdFiscaleIVA>"
                    "<Anagrafica><Denominazione><![CDATA[Caffè & Co. Srl]]></Denominazione></Anagrafica><RegimeFiscale>RF01</RegimeFiscale>"
                    "</DatiAnagrafici><Sede><Indirizzo>Via Roma 1</Indirizzo><CAP>39100</CAP><Comune>Bolzano</Comune><Nazione>IT</Nazione>"
                    "</Sede></CedentePrestatore>"),
                  S("<CessionarioCommittente><DatiAnagrafici><CodiceFiscale>00389240219</CodiceFiscale><Anagrafica><Denominazione>Comune"
                    "</Denominazione></Anagrafica></DatiAnagrafici><Sede><Indirizzo>Piazza 1</Indirizzo><CAP>39100</CAP><Comune>Bolzano"
                    "</Comune><Nazione>IT</Nazione></Sede></CessionarioCommittente></FatturaElettronicaHeader>")};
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
    l << S("</p:FatturaElettronica>");
    return l.join(S("\r\n")).toUtf8() + "\r\n";
}

struct ReceivedFiles : bench::ConnectedBody {
    QTemporaryDir dir;
    qint64 before = 0;

    ReceivedFiles()
    {
        db::SqlRunner sql(body.connection());
        for (const auto& [name, value] : {std::pair{"FATACQPATHXML", dir.path()}, std::pair{"FATXSL", S("fattura.xsl")}})
            sql.exec(S("INSERT INTO CFOPZIONI (DESOPZIONE, OPZIONE, FLOMOGEN, FLVISIBIL) VALUES (?, ?, 0, 1)"), {S(name), value});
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
        db::SqlRunner sql(body.connection());
        for (const char* table : {"CIFATTALIQ", "CIFATTCIGCUP", "CIFATTPAGXML", "CIDETTRIT", "CIFATTURE"})
            sql.exec(S("DELETE FROM %1 WHERE IDFATT > ?").arg(S(table)), {before});
        sql.exec(S("DELETE FROM CIFATXMLTESTO"));
        sql.exec(S("DELETE FROM CIFATXML"));
        for (int n = 1; n <= Files; ++n)
            sql.exec(S("INSERT INTO CIFATXML (IDFATXML, NOMEFILE, DIRFILE, DATA, FLIMPORT, FLACQVEN) VALUES (?, ?, ?, '2026-03-10', 'N', 'A')"),
                     {n, Name(n), dir.path()});
    }

    // The form's run; an empty text when every file was booked.
    QString run(double& ms)
    {
        corvan::testing::ScriptedResponder boxes({ResultYes});
        invoices::TDMIva iva(&session);
        invoices::TDMVwGestFatture views(&session);
        invoices::TFormFatture form;
        form.Setup(&iva, &views, S("Fatture di Acquisto"), S("ADMIN"), QString(), false, invoices::TFormFatture::KindPurchases, S("111111"));
        form.show();
        QApplication::processEvents();
        QToolButton* import = form.findChild<QToolButton*>(S("BtnImportXml"));
        ms = bench::TimedMs([&] { import->click(); });
        form.close();
        const int booked = db::SqlRunner(body.connection()).scalar(S("SELECT COUNT(*) FROM CIFATTURE WHERE IDFATT > ?"), {before}).toInt();
        return booked == 2 * Files ? QString() : S("%1 invoices booked; %2").arg(booked).arg(boxes.count() ? boxes.last().text : QString());
    }

    // The plain way: each file parsed, its rows written by bare statements in one transaction.
    double bare()
    {
        QSqlDatabase db = body.connection();
        const double ms = bench::TimedMs([&] {
            qint64 id = before + 1000000;
            for (int n = 1; n <= Files; ++n) {
                QFile f(QDir(dir.path()).filePath(Name(n) + S(".xml")));
                f.open(QIODevice::ReadOnly);
                const QByteArray bytes = f.readAll();
                xmlDocPtr doc = xmlReadMemory(bytes.constData(), int(bytes.size()), "f.xml", nullptr, XML_PARSE_NONET);
                benchmark::DoNotOptimize(doc);
                xmlFreeDoc(doc);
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

ReceivedFiles& files()
{
    static ReceivedFiles f;
    return f;
}

void BM_ReceivedInvoicesImported(benchmark::State& state)
{
    ReceivedFiles& f = files();
    double measured = 0, bare = 0;
    for (auto _ : state) {
        double ms = 0;
        const QString error = f.run(ms);
        if (!error.isEmpty()) {
            state.SkipWithError(error.toStdString().c_str());
            break;
        }
        measured += ms;
        state.SetIterationTime(ms / 1000.0);
        f.reset();
        bare += f.bare();
    }
    state.counters["files"] = Files;
    bench::SetBaselineCounters(state, measured, bare);
}
BENCHMARK(BM_ReceivedInvoicesImported)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(2);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    db::RegisterInvoicesDatabase();
    db::RegisterTreasuryDatabase();
    return bench::RunBenchmarks(argc, argv, Files);
}
