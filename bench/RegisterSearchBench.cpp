// Searching the register of a large body by part of a name: the register's list with the name
// criterion, and the picker frame of the movement forms with the start of a name. The user waits
// for the first block of the list.
//
// What keeps it fast: the index of CFANAGRCREDDEB on (DENOMINAZIONE, IDCREDDEB), the list's order, so
// the engine walks the subjects in order and hands back the first block of 50 without sorting the
// matches; the list's row count is a COUNT(*) on the server instead of reading every match. A search
// by part of a name still tests each index entry once (no B-tree serves "%text%").

#include "bench/BenchTiming.h"
#include "bench/SessionBody.h"
#include "creditors/FramCredDeb.h"
#include "creditors/FrmDMServizi.h"
#include "creditors/FrmDebCred.h"
#include "core/controls/CVEdit.h"
#include "core/data/CVOraQuery.h"
#include "core/data/CVOraSession.h"
#include "core/data/StoredCall.h"
#include "database/creditors/CreditorsDatabase.h"
#include "testing/BodyFixture.h"

#include <QApplication>
#include <QRandomGenerator>
#include <QSqlQuery>
#include <benchmark/benchmark.h>

using namespace corvan;
using namespace corvan::creditors;

namespace {

constexpr int Subjects = 100000;

const char* const Surnames[] = {"ROSSI", "RUSSO", "FERRARI", "ESPOSITO", "BIANCHI", "ROMANO", "COLOMBO", "RICCI", "MARINO",
                                "GRECO", "BRUNO", "GALLO", "CONTI", "DE LUCA", "MANCINI", "COSTA", "GIORDANO", "RIZZO",
                                "LOMBARDI", "MORETTI", "HOFER", "GRUBER", "PICHLER", "MAIR", "O'BRIEN"};
const char* const Names[] = {"MARIO", "GIUSEPPE", "ANNA", "MARIA", "LUCA", "GIULIA", "FRANCESCO", "SARA", "PAOLO", "ELENA",
                             "ANDREAS", "MARTIN", "JOHANNA", "PETRA", "SEAN"};

struct Register : corvan::bench::SessionBody {
    Register()
    {
        TDMServizi::SetConnection(&session, &proc);
        QSqlDatabase db = body.connection();
        QSqlQuery q(db);
        db.transaction();
        q.prepare(QStringLiteral("INSERT INTO CFANAGRCREDDEB (IDCREDDEB, FLCREDDEB, INDATTIVO, FLTIPOSOGG, COGNOME, NOME, RAGSOC, "
                                 "DENOMINAZIONE, CODFISC) VALUES (?, ?, 'S', ?, ?, ?, ?, ?, ?)"));
        QRandomGenerator rnd(20261215);
        for (int i = 1; i <= Subjects; ++i) {
            const qint64 id = 1000 + i;
            const bool natural = i % 4 != 0;
            const QString surname = QString::fromLatin1(Surnames[rnd.bounded(int(std::size(Surnames)))]);
            const QString name = QString::fromLatin1(Names[rnd.bounded(int(std::size(Names)))]);
            const QString company = QStringLiteral("%1 %2 SRL").arg(surname).arg(i);
            q.addBindValue(id);
            q.addBindValue(i % 3 == 0 ? QStringLiteral("D") : QStringLiteral("C"));
            q.addBindValue(natural ? QStringLiteral("F") : QStringLiteral("G"));
            q.addBindValue(natural ? QVariant(surname) : QVariant());
            q.addBindValue(natural ? QVariant(name) : QVariant());
            q.addBindValue(natural ? QVariant() : QVariant(company));
            q.addBindValue(natural ? QStringLiteral("%1 %2 %3").arg(surname, name).arg(i) : company);
            q.addBindValue(QStringLiteral("CF%1").arg(id, 14, 10, QLatin1Char('0')));
            q.exec();
        }
        db.commit();
        bench::Exec(db, QStringLiteral("ANALYZE"));
    }
};

Register& reg()
{
    static Register r;
    return r;
}

// The register's list: name criterion typed, the list opened with it (part of the name, any place).
void BM_RegisterSearchByPartOfName(benchmark::State& state, const char* text)
{
    reg();
    TFormDebCred form(QStringLiteral("Anagrafica"), QStringLiteral("ADMIN"), QStringLiteral("111111"));
    int rows = 0;
    for (auto _ : state) {
        form.EdtDenominazioneRic->SetText(QString::fromLatin1(text));
        form.ApplySearch();
        rows = form.DM()->CFDesAnCredDeb->fetchedRecordCount();
        benchmark::DoNotOptimize(rows);
    }
    state.counters["rows_shown"] = rows;
}
BENCHMARK_CAPTURE(BM_RegisterSearchByPartOfName, common, "ROSSI")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_RegisterSearchByPartOfName, middle_of_name, "SI MAR")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_RegisterSearchByPartOfName, one_subject, "77777")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_RegisterSearchByPartOfName, none, "NESSUNO")->Unit(benchmark::kMillisecond);

// The picker frame: the start of a name and Enter.
void BM_PickerSearchByName(benchmark::State& state, const char* text)
{
    reg();
    QWidget host;
    TFramCredDeb frame(&host);
    frame.Inizializza(QStringLiteral("T"));
    for (auto _ : state) {
        frame.HideGrid(true);
        frame.EdtDenominazione->SetText(QString::fromLatin1(text));
        frame.SearchByName();
    }
    frame.Chiudi();
}
BENCHMARK_CAPTURE(BM_PickerSearchByName, common, "ROSSI")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PickerSearchByName, one_subject, "GRUBER")->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    db::RegisterCreditorsDatabase();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
