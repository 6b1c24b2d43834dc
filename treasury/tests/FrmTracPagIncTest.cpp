// The treasurer's return files (TRACCPAGINC), opened through the menu over the payment and collection
// orders of 2025 of CashDbFixture.h: a file staged and booked as payments and collections, the lines
// left unbooked with their reason, a line that fails to stage keeping "Contabilizza" off, a file given
// up before another is imported, the exports of the results and what closing leaves.

#include "treasury/FrmTracPagInc.h"
#include "core/controls/CVStatusBar.h"
#include "core/controls/CVwwDBGrid.h"
#include "core/data/CVOraQuery.h"
#include "core/menu/CommandDispatcher.h"
#include "core/table/DataSetHelpers.h"
#include "database/treasury/ReturnFileCalls.h"
#include "treasury/FrmTracPagIncForms.h"
#include "treasury/tests/CashFormHost.h"

#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolButton>

using namespace corvan;
using namespace corvan::treasury;

namespace {

// One record of the return file (the order's fields only: the informative ones may be left out).
QString Record(char kind, int year, int number, int detail, const char* date, qint64 cents)
{
    // Thirty-eight characters: kind 1, year 4, number 7, detail 3, date 8, cents 15, the numbers
    // filled with zeros on the left. Order 10, detail 1 of 2025 paid with 10000 cents on 15 March
    // gives M, 2025, 0000010, 001, 20250315, 000000000010000.
    return QString::fromLatin1("%1%2%3%4%5%6")
        .arg(QLatin1Char(kind))
        .arg(year, 4, 10, QLatin1Char('0'))
        .arg(number, 7, 10, QLatin1Char('0'))
        .arg(detail, 3, 10, QLatin1Char('0'))
        .arg(QString::fromLatin1(date))
        .arg(cents, 15, 10, QLatin1Char('0'));
}

// Loads the collection and payment orders, then puts hooks in place of the file dialog and the
// document viewer. A test writes a return file, sets `chosen` and calls run, which opens the form
// from the menu and works on it through the driver. What the form shows is checked inside run;
// movements, staged lines and locks can be checked after it, once closing has done its part.
class FrmTracPagIncTest : public treasury::testing::CashFormHost {
protected:
    void SetUp() override
    {
        // The base must be up before the orders can be loaded into its tables.
        CashFormHost::SetUp();
        orders(db::testing::kCollections);
        orders(db::testing::kPayments);
        RegisterReturnFileForms();
        // Reads `chosen` at the moment of the click, so a test can switch to another file while
        // the form is open.
        TFormTracPagInc::SetFileChooser([this](QWidget*) { return chosen; });
        // Notes the path in place of opening a viewer, so an export can be checked without
        // starting another program.
        table::SetDocumentOpener([this](const QString& path) { opened << path; });
    }
    void TearDown() override
    {
        // The hooks are static and outlive the test, while their lambdas hold this fixture or
        // references to run's locals; left in place they would dangle in the next test.
        TFormTracPagInc::SetDriver({});
        TFormTracPagInc::SetFileChooser({});
        table::SetDocumentOpener({});
        CashFormHost::TearDown();
    }
    // A file of the lines, each ended by CR LF, in the folder of the test.
    QString file(const char* name, const QList<QByteArray>& lines)
    {
        const QString path = dir.filePath(S(name));
        QFile f(path);
        // EXPECT and not ASSERT, as a fatal check cannot be used in a function that returns a
        // value.
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        for (const QByteArray& l : lines)
            f.write(l + "\r\n");
        // The QFile closes as it goes out of scope, so the caller gets the path of a fully written
        // file.
        return path;
    }
    // Opens the form as the menu does and runs `act` on it; the form closes afterwards.
    void run(const std::function<void(TFormTracPagInc&)>& act)
    {
        // Holding `act` by reference is enough, because the driver is called while Dispatch below
        // is still running.
        TFormTracPagInc::SetDriver([&](TFormTracPagInc& f) {
            EXPECT_EQ(f.windowTitle(), S("Tracciati di ritorno Pag./Inc."));
            act(f);
        });
        const DispatchResult r = CommandDispatcher::instance().Dispatch(S("TRACCPAGINC"), S("Tracciato Pagamenti e Incassi"), S("11111"), {});
        EXPECT_EQ(r.outcome, DispatchOutcome::Opened);
    }
    // Browses to the file and imports it.
    static void import(TFormTracPagInc& f)
    {
        f.BtnSfoglia->click();
        f.BtnImporta->click();
    }
    // Which buttons are on: I(mporta) C(ontabilizza) A(nnulla Importazione) a(nnulla) c(hiudi) s(foglia).
    static QString state(const TFormTracPagInc& f)
    {
        // One place for each button, its letter when on and a dash when off. "I--a-s" means that
        // Importa, Annulla and Sfoglia are on, as in a form just opened.
        QString s;
        const std::pair<QAbstractButton*, char> buttons[] = {{f.BtnImporta, 'I'}, {f.BtnContabilizza, 'C'}, {f.BtnAnnullaImportazione, 'A'},
                                                              {f.BtnAnnulla, 'a'},  {f.BtnChiudi, 'c'},       {f.BtnSfoglia, 's'}};
        for (const auto& [b, letter] : buttons)
            s += b->isEnabled() ? QLatin1Char(letter) : QLatin1Char('-');
        return s;
    }
    // "number/detail reason" of a result grid's rows.
    static QStringList rows(TCVOraQuery* q, bool withReason)
    {
        QStringList out;
        // Before a booking the result queries are not open, which counts as no rows.
        if (!q->active())
            return out;
        // The loop runs over fetched records only, so rows still waiting on the server would be
        // missed without this.
        q->fetchAll();
        for (int rec = 0; rec < q->fetchedRecordCount(); ++rec) {
            // Kind M, order 10, detail 1 becomes "M10/1"; the reason, when asked for, follows
            // after a blank.
            QString row = q->valueAt(rec, q->fieldByName(S("TIPO"))->index()).toString() + q->valueAt(rec, q->fieldByName(S("NUMMOV"))->index()).toString() +
                          S("/") + q->valueAt(rec, q->fieldByName(S("DETTMOV"))->index()).toString();
            if (withReason)
                row += S(" ") + q->valueAt(rec, q->fieldByName(S("DESMOTIVO"))->index()).toString();
            out << row;
        }
        return out;
    }
    // Return files are staged under kind X, and only the lines of the form's session are counted.
    QString staged() { return value(S("SELECT COUNT(*) FROM CTTRACCIATI WHERE INDTRAC = 'X' AND CODSES = ?"), {body->sessionCode()}); }
    // Counts the locks on the table whoever holds them, so 0 means that no session has one left.
    QString tableLocks() { return value(S("SELECT COUNT(*) FROM CFLOCKS WHERE TABELLA = 'CTTRACRITORNO'")); }
    // "order/detail amount date" of the movements of 2025 of the side.
    QStringList movements(const db::testing::CashNames& n)
    {
        // recorded() reads the side from this pointer, which stays set after the call; the names
        // passed in must therefore outlive it, as the fixture's constants do.
        side = &n;
        return recorded();
    }

    // The folder and its files are removed together with the fixture.
    QTemporaryDir dir;
    QString chosen;
    QStringList opened;
};

TEST_F(FrmTracPagIncTest, AReturnFileBooksItsPaymentsAndCollectionsAndShowsWhatItCouldNot)
{
    // Five lines for five outcomes: a payment with further fields up to the creditor's name, a
    // collection, an order that does not exist, an amount that does not match, and an empty line.
    // The empty one is staged and counted like the others but shows up in neither result.
    chosen = file("ritorno.txt", {Record('M', 2025, 10, 1, "20250315", 10000).toLatin1() + "021008" + QByteArray(21, ' ') + "Rossi Mario",
                                  Record('R', 2025, 11, 1, "20250316", 15000).toLatin1(), Record('M', 2025, 99, 1, "20250315", 500).toLatin1(),
                                  Record('M', 2025, 10, 2, "20250315", 5000).toLatin1(), ""});
    // Declared outside, as the exports are made while the form is open and checked after it has
    // closed.
    QString pathHtml, pathSlk;
    run([&](TFormTracPagInc& f) {
        EXPECT_EQ(state(f), S("I--a-s")) << "start";
        const std::pair<QAbstractButton*, const char*> captions[] = {
            {f.BtnImporta, "Importa"}, {f.BtnContabilizza, "Contabilizza"}, {f.BtnAnnullaImportazione, "Annulla Importazione"},
            {f.BtnAnnulla, "Annulla"}, {f.BtnChiudi, "Chiudi"},             {f.BtnHtmlContab, "Html"},
            {f.BtnExcelNonContab, "Excel"}};
        for (const auto& [button, caption] : captions)
            EXPECT_EQ(button->text(), S(caption));
        f.BtnSfoglia->click();
        EXPECT_EQ(f.EdtNomeFile->text(), chosen);
        f.BtnImporta->click();
        EXPECT_TRUE(boxTexts().isEmpty());
        // Importa goes off once a file is staged; the way back to it is to give the import up.
        EXPECT_EQ(state(f), S("-CAa-s")) << "imported";
        EXPECT_EQ(staged(), S("5"));
        EXPECT_EQ(f.StatusBar->Panel(0)->text(), S("Righe caricate: 5 di 5"));
        f.BtnContabilizza->click();
        EXPECT_TRUE(boxTexts().isEmpty());
        // After the booking only "Chiudi" is left, so the same lines cannot be booked or given up
        // again.
        EXPECT_EQ(state(f), S("----c-")) << "booked";
        EXPECT_EQ(rows(f.QContab, false), (QStringList{S("M10/1"), S("R11/1")}));
        // The amount must equal what is still open on the detail: 5000 cents against 4000 is
        // refused whole, with no part payment. Both amounts are told in euros, 50,00 and 40,00.
        EXPECT_EQ(rows(f.QNonContab, true),
                  (QStringList{S("M99/1 Il mandato n. 99/2025 non esiste."),
                               S("M10/2 L'importo € 50,00 differisce da quanto resta da pagare sul dettaglio 2 del mandato n. 10/2025: € 40,00.")}));
        EXPECT_EQ(f.DBGridNonContab->model()->headerData(7, Qt::Horizontal).toString(), S("Motivo"));
        // Exported before "Chiudi", while the result queries are still open. This call gives the
        // booked movements as Html, the next one the unbooked as slk.
        pathHtml = f.Esporta(true, false);
        pathSlk = f.Esporta(false, true);
        f.BtnChiudi->click();
    });
    // The 5000 of 12 March on order 11 was there before the import; only 10/1 comes from the file.
    // The collections likewise gain one movement of 15000 beside their old one.
    EXPECT_EQ(movements(db::testing::kPayments), (QStringList{S("10/1 10000 2025-03-15"), S("11/1 5000 2025-03-12")}));
    EXPECT_EQ(movements(db::testing::kCollections), (QStringList{S("11/1 5000 2025-03-12"), S("11/1 15000 2025-03-16")}));
    // The name was read from the optional tail of the first line, past the 38 characters of the
    // order's fields.
    EXPECT_EQ(value(S("SELECT CREDDEB FROM CTTRACRITORNO WHERE NUMPROG = 1")), S("Rossi Mario"));
    // the results' files, under their names
    EXPECT_TRUE(pathHtml.endsWith(S("/Mov_Contab.html"))) << pathHtml.toStdString();
    EXPECT_TRUE(pathSlk.endsWith(S("/Mov_NonContab.slk"))) << pathSlk.toStdString();
    EXPECT_EQ(opened, (QStringList{pathHtml, pathSlk}));
    QFile html(pathHtml);
    ASSERT_TRUE(html.open(QIODevice::ReadOnly));
    const QString written = QString::fromUtf8(html.readAll());
    // The collection's 15000 cents have to appear as 150,00.
    EXPECT_TRUE(written.contains(S("Num.Mand./Rev.")) && written.contains(S("150,00"))) << written.toStdString();
    // closing clears the staged lines and gives the table's lock back
    EXPECT_EQ(staged(), S("0"));
    EXPECT_EQ(tableLocks(), S("0"));
}

// The bad line is the third of four, so there are good lines both before and after it to be left
// out.
TEST_F(FrmTracPagIncTest, ALineThatFailsToStageStagesNoneOfTheFile)
{
    // a stray NUL byte is no text the server takes
    chosen = file("rotto.txt", {Record('M', 2025, 10, 1, "20250315", 10000).toLatin1(), Record('M', 2025, 11, 1, "20250315", 15000).toLatin1(),
                                QByteArray("M2025") + '\0' + QByteArray("000012001"), Record('M', 2025, 10, 2, "20250315", 4000).toLatin1()});
    run([&](TFormTracPagInc& f) {
        import(f);
        const QStringList texts = boxTexts();
        // Two boxes, the reason for the line and then the outcome for the file; the asserted size
        // guards the two at() calls.
        ASSERT_EQ(texts.size(), 2) << texts.join(S("\n")).toStdString();
        // The message counts lines from 1, whereas the staged lines are numbered from 0.
        EXPECT_EQ(texts.at(0), S("Riga 3 del file: contiene caratteri nulli o non UTF-8."));
        EXPECT_TRUE(texts.at(1).startsWith(S("Il file non è stato caricato"))) << texts.at(1).toStdString();
        EXPECT_EQ(staged(), S("0")) << "the lines before it were taken back";
        EXPECT_FALSE(f.Imported());
        EXPECT_EQ(state(f), S("I--a-s")) << "as before the import";
        // The total is that of the file, 4, even though none of its lines was kept.
        EXPECT_EQ(f.StatusBar->Panel(0)->text(), S("Righe caricate: 0 di 4"));
        // the file mended is staged and booked whole
        chosen = file("corretto.txt", {Record('M', 2025, 10, 1, "20250315", 10000).toLatin1(), Record('M', 2025, 10, 2, "20250315", 4000).toLatin1()});
        import(f);
        EXPECT_TRUE(boxTexts().isEmpty());
        EXPECT_EQ(staged(), S("2"));
        EXPECT_EQ(f.StatusBar->Panel(0)->text(), S("Righe caricate: 2 di 2"));
        // The mended file is given up here and not booked, which is why the payments below hold
        // nothing from it.
        f.BtnAnnullaImportazione->click();
        EXPECT_EQ(staged(), S("0"));
        f.BtnAnnulla->click();
    });
    // Only the movement that was there before either file.
    EXPECT_EQ(movements(db::testing::kPayments), QStringList{S("11/1 5000 2025-03-12")});
}

TEST_F(FrmTracPagIncTest, AFileGivenUpLeavesOnlyTheNextOneToBook)
{
    // The first file is the longer one, so leftovers under numbers 1 and 2 would show after the
    // second import.
    const QString first = file("primo.txt", {Record('M', 2025, 10, 1, "20250315", 10000).toLatin1(), Record('M', 2025, 10, 2, "20250315", 4000).toLatin1(),
                                             Record('M', 2025, 11, 1, "20250315", 15000).toLatin1()});
    // The same order and detail as the first file's last line but dated the 17th, so the date
    // tells which file was booked.
    const QString second = file("secondo.txt", {Record('M', 2025, 11, 1, "20250317", 15000).toLatin1()});
    run([&](TFormTracPagInc& f) {
        // no file named: nothing happens but the warning
        f.BtnImporta->click();
        EXPECT_EQ(boxTexts(), QStringList{S("Attenzione. Bisogna specificare il nome del file di importazione")});
        EXPECT_EQ(state(f), S("I--a-s"));
        // a file that cannot be read: why, and nothing staged
        f.EdtNomeFile->setText(dir.filePath(S("manca.txt")));
        f.BtnImporta->click();
        const QStringList unread = boxTexts();
        // Guards the at(0) below; the box has to name the file that could not be read.
        ASSERT_EQ(unread.size(), 1);
        EXPECT_TRUE(unread.at(0).contains(S("manca.txt"))) << unread.at(0).toStdString();
        EXPECT_EQ(state(f), S("I--a-s"));
        EXPECT_EQ(staged(), S("0"));
        chosen = first;
        import(f);
        // Needed before the next import: Importa is off while a file is staged.
        f.BtnAnnullaImportazione->click();
        chosen = second;
        import(f);
        EXPECT_EQ(staged(), S("1"));
        // Number 0 holds the second file's record to the letter, so the numbering began again and
        // nothing of the first file stands in its place.
        EXPECT_EQ(value(S("SELECT TRACCIATO FROM CTTRACCIATI WHERE INDTRAC = 'X' AND NUM = 0")), Record('M', 2025, 11, 1, "20250317", 15000));
        f.BtnContabilizza->click();
        EXPECT_EQ(rows(f.QContab, false), QStringList{S("M11/1")});
        EXPECT_TRUE(rows(f.QNonContab, true).isEmpty());
        f.BtnChiudi->click();
    });
    // The new payment carries the 17th and order 10 has none: nothing of the first file was
    // booked.
    EXPECT_EQ(movements(db::testing::kPayments), (QStringList{S("11/1 5000 2025-03-12"), S("11/1 15000 2025-03-17")}));
}

TEST_F(FrmTracPagIncTest, ARefusedBookingLeavesTheFileImportedToTryAgain)
{
    chosen = file("ritorno.txt", {Record('M', 2025, 10, 1, "20250315", 10000).toLatin1()});
    // another user books a return file meanwhile
    exec(S("INSERT INTO CFUTENTI (IDRUTENTE, IDRGRUTENTI, DESUTENTE, CODPWD, INDATTIVO, TIPUTENTE, FLMODPWD, FLINSAUT) "
           "SELECT MAX(IDRUTENTE) + 1, 0, 'ROSSI', 'x', 'S', 'U', 'N', 'N' FROM CFUTENTI"));
    // A session of another user, needed because the table lock has to be held by someone other
    // than the form's session.
    const qint64 rossi = body->openSession(S("ROSSI"), S("PC-ROSSI"));
    // Takes the lock for ROSSI before the form opens; if this failed, the booking would not be
    // refused and the test would have no subject.
    ASSERT_EQ(db::ExecuteCall(body->connection(), body->bodyUser(), S("pkUtilityCont"), S("fnRLkTab"), {S("CTTRACRITORNO"), QString::number(rossi)}).result,
              1);
    run([&](TFormTracPagInc& f) {
        import(f);
        f.BtnContabilizza->click();
        const QStringList texts = boxTexts();
        ASSERT_EQ(texts.size(), 1);
        // The refusal names the user who holds the table.
        EXPECT_TRUE(texts.at(0).contains(S("ROSSI"))) << texts.at(0).toStdString();
        EXPECT_EQ(state(f), S("-CAa-s")) << "still imported, not booked";
        // A refused booking opens no result query, so there are no results to show yet.
        EXPECT_FALSE(f.QContab->active());
        // once the other is done, the same lines are booked
        ASSERT_EQ(declared<sf::fnChiusuraForm>({}, rossi).result, 1);
        // No second import: the lines staged before the refusal are the ones booked now that the
        // other session has closed its work.
        f.BtnContabilizza->click();
        EXPECT_TRUE(f.Booked());
        EXPECT_EQ(rows(f.QContab, false), QStringList{S("M10/1")});
        f.BtnChiudi->click();
    });
    // Neither the other user's lock nor the one of the form's own booking is left.
    EXPECT_EQ(tableLocks(), S("0"));
}

} // namespace
