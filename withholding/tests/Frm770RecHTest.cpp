// The certificates of form 770: the values a new certificate sends by position, the current year only
// for changes, a percipient another session holds, the deletion of the row's own reason, the question
// on closing with unsaved input; and the data file: nothing asked when the server refuses it, the name
// proposed, an existing file replaced only on Si, the lines written as staged.

#include "core/controls/CVCurrencyEdit.h"
#include "core/controls/CVEdit.h"
#include "base/SaveFileDialog.h"
#include "database/invoices/InvoicesDatabase.h"
#include "database/treasury/TreasuryDatabase.h"
#include "database/withholding/WithholdingDatabase.h"
#include "invoices/VatMiscForms.h"
#include "movements/tests/MovementHost.h"
#include "platform/report/Document.h"
#include "platform/report/Render.h"
#include "print/PrintClass.h"

#include "core/controls/CVwwDBGrid.h"
#include "core/table/DataSetHelpers.h"
#include "core/table/FormTable.h"
#include "core/table/FrmLookUp.h"
#include "corvan_paths.h"
#include "testing/ScriptedResponder.h"
#include "withholding/DM770RecH.h"
#include "withholding/Frm770RecH.h"
#include "withholding/FrmFront770.h"

#include <QAbstractItemModel>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

using namespace corvan;
using corvan::withholding::TForm770RecH;

namespace {

class Frm770RecHTest : public corvan::movements::testing::MovementHost {
protected:
    static void SetUpTestSuite()
    {
        MovementHost::SetUpTestSuite();
        db::RegisterTreasuryDatabase();
        db::RegisterWithholdingDatabase();
        db::RegisterInvoicesDatabase();
    }
    void SetUp() override
    {
        MovementHost::SetUp();
        exec(S("UPDATE CFOPZIONI SET OPZIONE = '2027' WHERE DESOPZIONE = 'ESERCORSO'"));
        // the demo body's certificate gives way to the test's own
        exec(S("DELETE FROM CF770DETTRECH"));
        exec(S("DELETE FROM CF770RECH"));
        // two percipients of 2027, the second with two reasons, and one of 2026
        const std::tuple<int, int, const char*, const char*> rows[] = {
            {1, 2027, "VRDNNA83C43F205X", "VERDI"}, {2, 2027, "BNCLGU70B02G337Z", "BIANCHI"}, {1, 2026, "RSSMRA80A01H501U", "ROSSI"}};
        for (const auto& [id, year, cf, name] : rows)
            insert(S("CF770RECH"), {{S("ID770RECH"), id}, {S("ESERDICH"), year}, {S("CFS001"), S(cf)}, {S("DES002"), S(name)}});
        for (const auto& [id, year, reason] : {std::tuple{1, 2027, "A"}, std::tuple{2, 2027, "A"}, std::tuple{2, 2027, "M"}, std::tuple{1, 2026, "A"}})
            insert(S("CF770DETTRECH"), {{S("ID770RECH"), id}, {S("ESERDICH"), year}, {S("COD016"), S(reason)}, {S("IND018"), 0}});
        dm = std::make_unique<withholding::TDM770RecH>(&session);
        forms::SetSaveFileChooser([this](QWidget*, const QString&, const QString& proposed, const QString&) {
            proposals << proposed;
            return chosen;
        });
    }
    void TearDown() override
    {
        form.reset();
        dm.reset();
        forms::SetSaveFileChooser({});
        MovementHost::TearDown();
    }
    TForm770RecH* open(const QString& rights = S("11111"))
    {
        form = std::make_unique<TForm770RecH>(dm.get());
        form->Setup(S("Certificazioni Lavoro Autonomo Modello 770S"), S("ADMIN"), rights);
        form->Open();
        form->show();
        return form.get();
    }
    void exec(const QString& sql) { db::SqlRunner(body->connection()).exec(sql); }
    bool at(int id, const char* reason) { return dm->CF770RecH->locate(S("ID"), S("%1\u00a7%2").arg(id).arg(S(reason))); }
    QString lastText() const { return boxes.count() ? boxes.last().text : QString(); }
    // records A and B of 2027, so that the server stages the file
    void frontPage()
    {
        QStringList a{S(""), S("77S27"), S("01"), S("00123450789")};
        for (int i = 5; i <= 26; ++i)
            a << (i == 15 ? S("COMUNE DI PROVA") : i == 24 || i == 25 ? S("0") : QString());
        a << S("?");
        ASSERT_EQ(call(S("pk770"), S("fnCF770RECAInsUpd"), a).result, 1);
        QStringList b(103);
        b[1] = S("00123450789");
        b[5] = S("E");
        b[55] = S("2"); // the percipients of 2027
        b << S("?");
        ASSERT_EQ(call(S("pk770"), S("fnCF770RECBInsUpd"), b).result, 1);
    }

    corvan::testing::ScriptedResponder boxes;
    std::unique_ptr<withholding::TDM770RecH> dm;
    std::unique_ptr<TForm770RecH> form;
    QStringList proposals;
    QString chosen;
};

// The search texts are found as typed, upper-cased, in the values as stored: letter case counts on
// both engines and "%", "_" and a quote stand for themselves.
TEST_F(Frm770RecHTest, TheSearchFindsTheTextAsTypedInTheStoredValues)
{
    const std::tuple<int, const char*> names[] = {{3, "Rossi"}, {4, "ROSSINI"}, {5, "SALA_100%"}, {6, "D'ANGELO"}, {7, "SALAX1000"}};
    for (const auto& [id, name] : names)
    {
        insert(S("CF770RECH"), {{S("ID770RECH"), id}, {S("ESERDICH"), 2027}, {S("CFS001"), S("CF%1").arg(id)}, {S("DES002"), S(name)}});
        insert(S("CF770DETTRECH"), {{S("ID770RECH"), id}, {S("ESERDICH"), 2027}, {S("COD016"), S("A")}, {S("IND018"), 0}});
    }
    open();
    const struct {
        const char* typed;
        const char* found; // the names, in order
    } cases[] = {{"ros", "ROSSINI"}, {"_1", "SALA_100%"}, {"0%", "SALA_100%"}, {"d'a", "D'ANGELO"}, {"", "VERDI BIANCHI Rossi ROSSINI SALA_100% D'ANGELO SALAX1000"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        form->EdtDes002Lkp->SetText(S(c.typed));
        form->CondizioneRicerca();
        QStringList found;
        TCVOraQuery* q = dm->CF770RecH;
        for (q->first(); !q->eof(); q->next())
            if (!found.contains(q->fieldByName(S("DES002"))->asString()))
                found << q->fieldByName(S("DES002"))->asString();
        EXPECT_EQ(found.join(S(" ")), S(c.found));
    }
}

TEST_F(Frm770RecHTest, ANewCertificateSendsItsValuesByPosition)
{
    open();
    EXPECT_EQ(form->Year(), 2027);
    EXPECT_EQ(dm->CF770RecH->recordCount(), 3);
    form->Inserimento();
    EXPECT_EQ(form->Mode(), S("INSERIMENTO"));
    EXPECT_EQ(form->Combo("COD016")->currentText(), S("A - prestazioni di lavoro autonomo rientranti nell’esercizio di arte o professione abituale;"));
    form->Edit("CFS001")->SetText(S("GLLPLA75D04F205K"));
    form->Edit("DES002")->SetText(S("GIALLI"));
    form->AmountEdit("IMP019")->SetValue4(1000 * controls::TCVCurrencyEdit::Scale);
    form->AmountEdit("IMP022")->SetValue4(800 * controls::TCVCurrencyEdit::Scale);
    form->Combo("COD010")->setCurrentIndex(6);
    const QStringList args = form->InsArgs();
    ASSERT_EQ(args.size(), 48);
    EXPECT_EQ(args.at(23), S("1000"));
    EXPECT_EQ(args.at(26), S("800"));
    EXPECT_EQ(args.at(11), S("6"));
    EXPECT_EQ(args.at(45), body->sessionText());
    ASSERT_TRUE(form->Conferma()) << lastText().toStdString();
    EXPECT_EQ(form->Mode(), S("RICERCA"));
    EXPECT_EQ(value(S("SELECT d.IMP019 FROM CF770RECH h JOIN CF770DETTRECH d ON d.ID770RECH = h.ID770RECH AND d.ESERDICH = h.ESERDICH "
                      "WHERE h.CFS001 = 'GLLPLA75D04F205K'")),
              S("100000"));

    // an earlier year is only browsed
    form->btnLookUp->click();
    form->SetYear(2026);
    EXPECT_FALSE(form->BtnInserimento->isEnabled());
    EXPECT_FALSE(form->BtnModifica->isEnabled());
    EXPECT_FALSE(form->BtnExport->isEnabled());
    EXPECT_EQ(dm->CF770RecH->recordCount(), 1);
}

TEST_F(Frm770RecHTest, ThePercipientIsLockedAndTheRowsOwnReasonIsDeleted)
{
    const qint64 other = body->openSession(S("ADMIN"), S("ALTRO-PC"));
    const QString stamp = value(S("SELECT TMSLOCK FROM CF770RECH WHERE ID770RECH = 1 AND ESERDICH = 2027"));
    ASSERT_EQ(call(S("pk770"), S("fnCF770RECHRLkDph"), {S("1"), S("2027"), QString::number(other), stamp, S("?")}).result, 1);
    open();
    ASSERT_TRUE(at(1, "A"));
    EXPECT_FALSE(form->Modifica());
    EXPECT_EQ(form->Mode(), S("VISTE"));
    EXPECT_TRUE(lastText().contains(S("ADMIN"))) << lastText().toStdString();

    ASSERT_TRUE(at(2, "M"));
    ASSERT_TRUE(form->Modifica());
    // the reason list shows another letter: the row's own reason goes
    form->Combo("COD016")->setCurrentIndex(0);
    boxes.push(ResultYes);
    ASSERT_TRUE(form->Cancella()) << lastText().toStdString();
    EXPECT_EQ(value(S("SELECT COUNT(*) FROM CF770DETTRECH WHERE ID770RECH = 2 AND ESERDICH = 2027 AND COD016 = 'A'")), S("1"));
    EXPECT_EQ(value(S("SELECT COUNT(*) FROM CF770DETTRECH WHERE ID770RECH = 2 AND ESERDICH = 2027")), S("1"));
    EXPECT_EQ(form->Mode(), S("VISTE"));
    EXPECT_EQ(value(S("SELECT COUNT(*) FROM CFLOCKS WHERE TABELLA = 'CF770RECH' AND CODSESSIONE = ?"), {body->sessionCode()}), S("0"));

    // unsaved input asks on closing: Annulla keeps the form and its lock
    ASSERT_TRUE(at(2, "A"));
    ASSERT_TRUE(form->Modifica());
    form->Edit("DES002")->SetText(S("BIANCHINI"));
    boxes.push(ResultCancel);
    form->reject();
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(lastText(), S(" Annullare l'operazione in corso ?"));
    EXPECT_EQ(value(S("SELECT COUNT(*) FROM CFLOCKS WHERE TABELLA = 'CF770RECH' AND CODSESSIONE = ?"), {body->sessionCode()}), S("1"));
    boxes.push(ResultOk);
    form->reject();
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(value(S("SELECT COUNT(*) FROM CFLOCKS WHERE TABELLA = 'CF770RECH' AND CODSESSIONE = ?"), {body->sessionCode()}), S("0"));
}

TEST_F(Frm770RecHTest, TheFileIsWrittenOnlyWhenStagedAndReplacedOnlyOnSi)
{
    QTemporaryDir dir;
    chosen = dir.filePath(S("770Semplificato.txt"));
    open();
    // without the front page the server refuses: no file dialog
    EXPECT_FALSE(form->GeneraTracciato());
    EXPECT_TRUE(proposals.isEmpty());
    EXPECT_TRUE(lastText().contains(S("frontespizio"))) << lastText().toStdString();

    frontPage();
    {
        QFile f(chosen);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("prima");
    }
    boxes.push(ResultNo);
    EXPECT_FALSE(form->GeneraTracciato());
    EXPECT_EQ(proposals.value(0), S("770Semplificato.txt"));
    EXPECT_EQ(lastText(), S("Il File 770Semplificato.txt esiste già. Sovrascrivere? "));
    QFile kept(chosen);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("prima"));
    kept.close();

    boxes.push(ResultYes);
    ASSERT_TRUE(form->GeneraTracciato()) << lastText().toStdString();
    EXPECT_EQ(lastText(), S("Esportazione completata"));
    QFile written(chosen);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = written.readAll().split('\n');
    // A, B, three certificates, two reasons, Z; every line with CR LF
    ASSERT_EQ(lines.size(), 9);
    EXPECT_TRUE(lines.last().isEmpty());
    QByteArray kinds;
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(lines.at(i).size(), 1001) << i;
        EXPECT_TRUE(lines.at(i).endsWith("A\r")) << i;
        kinds += lines.at(i).at(0);
    }
    EXPECT_EQ(kinds, QByteArray("ABHHHJJZ"));
}

// The customers and suppliers communication staged by the same session just before: the 770 file
// takes none of its records, and once written the session keeps no line of the 770.
TEST_F(Frm770RecHTest, TheFileMadeAfterTheCommunicationHasOnlyItsOwnRecords)
{
    QTemporaryDir dir;
    chosen = dir.filePath(S("770Semplificato.txt"));
    frontPage();
    const QString session = QString::number(body->sessionCode());
    ASSERT_EQ(call(S("pkElencoCliForn"), S("fnGeneraEleCliForn"), { S("2026"), session, S("?") }).result, 1);
    const db::CallResult communication
        = call(S("pkElencoCliForn"), S("fnTracciatoComPol"), { S("2026"), QString(), session });
    ASSERT_EQ(communication.result, 1) << communication.errDiag.toStdString();
    const QString theirs = S("SELECT COUNT(*) FROM CTTRACCIATI WHERE CODSES = ? AND INDTRAC IN ('AS', 'BS', "
                             "'CS', 'DS', 'ES', 'ZS')");
    const QString staged = value(theirs, { body->sessionCode() });
    ASSERT_NE(staged, S("0"));
    open();
    ASSERT_TRUE(form->GeneraTracciato()) << lastText().toStdString();
    QFile written(chosen);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    QByteArray kinds;
    for (const QByteArray& line : written.readAll().split('\n'))
        if (!line.isEmpty())
            kinds += line.at(0);
    // the communication's own A and Z records would stand among these
    EXPECT_EQ(kinds, QByteArray("ABHHHJJZ"));
    EXPECT_EQ(value(S("SELECT COUNT(*) FROM CTTRACCIATI WHERE CODSES = ? AND INDTRAC IN ('A7', 'B7', 'H7', "
                      "'J7', 'Z7')"),
                  { body->sessionCode() }),
        S("0"));
    EXPECT_EQ(value(theirs, { body->sessionCode() }), staged)
        << "the communication's lines are its own form's to remove";
}

TEST_F(Frm770RecHTest, TheCertificatesPrintAPagePerRowUnderTheYearOfTheDeclaration)
{
    print::setProgramFolder(CorvanPath(CORVAN_SOURCE_DIR, "/reports"));
    std::vector<std::shared_ptr<report::Document>> printed;
    TForm770RecH::SetPrintHook([&](const report::Document& d) { printed.push_back(std::make_shared<report::Document>(d)); });
    open();
    ASSERT_TRUE(at(2, "A"));
    ASSERT_TRUE(form->StampaCertificazioni(false)) << lastText().toStdString();
    ASSERT_TRUE(form->StampaCertificazioni(true)) << lastText().toStdString();
    // "770 Corrente" prints the percipient's two reasons, "Tutti" the whole list, which keeps its rows
    ASSERT_EQ(printed.size(), 2u);
    EXPECT_EQ(printed.at(0)->pageCount(), 2);
    EXPECT_EQ(printed.at(1)->pageCount(), 3);
    EXPECT_EQ(dm->CF770RecH->recordCount(), 3);
    const QString text = printed.at(0)->plainText();
    EXPECT_TRUE(text.contains(S("Modello 770 Semplificato 2027"))) << text.left(300).toStdString();
    EXPECT_TRUE(text.contains(S("BIANCHI")));
    EXPECT_FALSE(text.contains(S("VERDI")));
    if (const QByteArray keep = qgetenv("CORVAN_KEEP_PRINTS"); !keep.isEmpty())
        report::exportPng(*printed.at(0), QString::fromLocal8Bit(keep) + S("/RptCertLavAut.png"));
    // a year without certificates has nothing to print
    exec(S("DELETE FROM CF770DETTRECH WHERE ESERDICH = 2026"));
    form->SetYear(2026);
    EXPECT_FALSE(form->StampaCertificazioni(true));
    EXPECT_EQ(lastText(), S("Dati non trovati"));
    TForm770RecH::SetPrintHook({});
    print::setProgramFolder({});
}

// The clerk's road at 1366 x 768: the front page saved with the supply code the form offers, the
// customers and suppliers communication made in the same log-in, the certificates listed and shown
// in their groups, the file written with the 770's records alone. CORVAN_WALK_SHOTS names a folder
// for the pictures of each step.
TEST_F(Frm770RecHTest, TheClerksRoadFromTheFrontPageToTheFile)
{
    QTemporaryDir dir;
    chosen = dir.filePath(S("770Semplificato.txt"));
    const QString shots = qEnvironmentVariable("CORVAN_WALK_SHOTS");
    const auto shot = [&](QWidget* w, const char* name) {
        QApplication::processEvents();
        EXPECT_LE(w->minimumSizeHint().width(), 1366) << name;
        EXPECT_LE(w->minimumSizeHint().height(), 768) << name;
        if (!shots.isEmpty())
            w->grab().save(QDir(shots).filePath(S("%1.png").arg(S(name))));
    };
    // what a clerk does to reach a control: its page shown, the control in focus, the text typed
    const auto typeInto = [](controls::TCVEdit* e, const QString& text) {
        for (QWidget* w = e; w; w = w->parentWidget())
            if (auto* stack = qobject_cast<QStackedWidget*>(w->parentWidget())) {
                if (auto* tabs = qobject_cast<QTabWidget*>(stack->parentWidget()))
                    tabs->setCurrentWidget(w);
                else
                    stack->setCurrentWidget(w);
            }
        e->setFocus();
        e->selectAll();
        QTest::keyClick(e, Qt::Key_Delete);
        QTest::keyClicks(e, text);
    };

    withholding::TFormFront770 front(dm.get());
    front.Setup(S("Gestione 770"), S("ADMIN"), S("11111"));
    front.Open();
    front.resize(1366, 740);
    front.show();
    shot(&front, "01-frontespizio");
    QTest::mouseClick(front.BtnModifica, Qt::LeftButton);
    typeInto(front.Edit(S("CFSSOGGDICH")), S("00123450789"));
    typeInto(front.Edit(S("DESDENOM")), S("COMUNE DI PROVA"));
    typeInto(front.Edit(S("QTACOMCERTLAVAUT")), S("2"));
    // the open lists show each code with its description
    const auto openList = [&](QComboBox* c, const char* name) {
        c->showPopup();
        QApplication::processEvents();
        if (!shots.isEmpty())
            c->view()->window()->grab().save(QDir(shots).filePath(S("%1.png").arg(S(name))));
        c->hidePopup();
    };
    openList(front.Combo(S("CODNATGIUR")), "01b-natura-giuridica");
    openList(front.cmbTpForn, "01c-tipo-fornitore");
    typeInto(front.edtCodFornitura, S("77S26"));
    front.cmbTpForn->setCurrentIndex(0);
    typeInto(front.edtCFForn, S("00123450789"));
    QTest::mouseClick(front.rgrpFornitore[withholding::TFormFront770::PersonaNonFisica], Qt::LeftButton);
    typeInto(front.Edit(S("PNF.DESDENOMIN")), S("COMUNE DI PROVA"));
    shot(&front, "02-fornitura");
    boxes.push(ResultYes); // the supply code the year expects
    QTest::mouseClick(front.BtnConferma, Qt::LeftButton);
    ASSERT_GE(boxes.count(), 2);
    EXPECT_TRUE(boxes.boxes().at(boxes.count() - 2).text.contains(S("\"77S27\"")))
        << boxes.boxes().at(boxes.count() - 2).text.toStdString();
    EXPECT_EQ(lastText(), S("Frontespizio e fornitura del modello 770 salvati."));
    EXPECT_EQ(front.edtCodFornitura->GetText(), S("77S27"));
    front.close();

    // the communication file of the same log-in, staged just before
    const QString session = QString::number(body->sessionCode());
    ASSERT_EQ(call(S("pkElencoCliForn"), S("fnGeneraEleCliForn"), { S("2026"), session, S("?") }).result, 1);
    ASSERT_EQ(
        call(S("pkElencoCliForn"), S("fnTracciatoComPol"), { S("2026"), QString(), session }).result, 1);

    open();
    form->resize(1366, 740);
    shot(form.get(), "03-certificazioni");
    ASSERT_TRUE(at(2, "A"));
    QTest::mouseClick(form->btnLookUp, Qt::LeftButton);
    EXPECT_EQ(form->Mode(), table::ModeRicerca);
    for (const char* group : { "GrpPercipiente", "GrpEsteri", "GrpSomme", "GrpFallimento" })
        EXPECT_NE(form->findChild<QGroupBox*>(S(group)), nullptr) << group;
    EXPECT_EQ(form->Combo("COD013")->itemText(1).left(4), S("1 - "));
    shot(form.get(), "04-percipiente");
    openList(form->Combo("COD013"), "04b-eventi-eccezionali");
    openList(form->Combo("COD023"), "04c-altre-somme");
    QTest::mouseClick(form->btnLookUp, Qt::LeftButton);
    boxes.clear();
    QTest::mouseClick(form->BtnExport, Qt::LeftButton);
    EXPECT_EQ(lastText(), S("Esportazione completata"));
    QFile written(chosen);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    QByteArray kinds;
    for (const QByteArray& line : written.readAll().split('\n'))
        if (!line.isEmpty())
            kinds += line.at(0);
    EXPECT_EQ(kinds, QByteArray("ABHHHJJZ"));
}

// "Tutti" prints the rows the list shows under its search, no more: an underscore typed in the
// search is a character, not a wildcard that would let ROSSI into the print.
TEST_F(Frm770RecHTest, TuttiPrintsExactlyTheRowsTheListShows)
{
    print::setProgramFolder(CorvanPath(CORVAN_SOURCE_DIR, "/reports"));
    std::vector<std::shared_ptr<report::Document>> printed;
    TForm770RecH::SetPrintHook(
        [&](const report::Document& d) { printed.push_back(std::make_shared<report::Document>(d)); });
    QStringList rossi { S(""), S(""), S("RSSMRA80A01H501U"), S("ROSSI"), S("MARIO"), S("M"), S("01/01/1980"),
        S("ROMA"), S("RM"), S("ROMA"), S("RM"), S("8"), S("H501"), S("VIA ROMA 1"), S("0"), S("0"), S(""),
        S(""), S(""), S(""), S("A"), S("2026"), S("0") };
    for (int i = 0; i < 22; ++i)
        rossi << QString();
    rossi << QString::number(body->sessionCode()) << S("?") << S("?");
    const db::CallResult made = call(S("pk770"), S("fnCF770RECHIns"), rossi);
    ASSERT_EQ(made.result, 1) << made.errDiag.toStdString();
    open();
    const struct {
        const char* typed;
        QStringList shown; // by the list and the print, in order
    } cases[] = { { "R_SS", {} }, { "ROSS", { S("ROSSI") } },
        { "", { S("VERDI"), S("BIANCHI"), S("BIANCHI"), S("ROSSI") } } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        controls::TCVEdit* search = form->EdtDes002Lkp;
        search->setFocus();
        search->selectAll();
        QTest::keyClick(search, Qt::Key_Delete);
        QTest::keyClicks(search, S(c.typed));
        // leaving the edit applies the search
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(search, &out);
        QStringList listed;
        for (dm->CF770RecH->first(); !dm->CF770RecH->eof(); dm->CF770RecH->next())
            listed << dm->CF770RecH->fieldByName(S("DES002"))->asString();
        EXPECT_EQ(listed, c.shown);
        const std::size_t before = printed.size();
        boxes.clear();
        form->StampaTutti->trigger();
        EXPECT_TRUE(form->StampaTutti->isChecked());
        if (c.shown.isEmpty()) {
            EXPECT_EQ(printed.size(), before);
            EXPECT_EQ(lastText(), S("Dati non trovati"));
            continue;
        }
        ASSERT_EQ(printed.size(), before + 1);
        EXPECT_EQ(printed.back()->pageCount(), c.shown.size());
        const QString text = printed.back()->plainText();
        for (const char* name : { "VERDI", "BIANCHI", "ROSSI" })
            EXPECT_EQ(text.contains(S(name)), c.shown.contains(S(name))) << name;
    }
    // the print button prints the ticked choice
    const std::size_t before = printed.size();
    QTest::mouseClick(form->BtnStampa, Qt::LeftButton);
    ASSERT_EQ(printed.size(), before + 1);
    EXPECT_EQ(printed.back()->pageCount(), 4);
    TForm770RecH::SetPrintHook({});
    print::setProgramFolder({});
}

} // namespace

namespace {

// At 1366 x 768 the detail page of a certificate shows both columns of its boxes whole: nothing
// hides sideways, the long payment reasons and captions included.
TEST_F(Frm770RecHTest, TheDetailPageFitsTheScreensWidth)
{
    open();
    form->resize(1366, 740);
    ASSERT_TRUE(at(1, "A"));
    form->Visualizza();
    QApplication::processEvents();
    auto* scroll = qobject_cast<QScrollArea*>(form->Pages->currentWidget());
    ASSERT_NE(scroll, nullptr);
    EXPECT_LE(scroll->widget()->minimumSizeHint().width(), scroll->viewport()->width());
    EXPECT_LE(form->minimumSizeHint().width(), 1366);
}

// The list is walked with the four buttons (the detail following it outside VISTE), a row is found
// with "&Trova" and shown, and the list is written out from its pop-up.
TEST_F(Frm770RecHTest, TheListIsWalkedFoundAndExported)
{
    open();
    const auto enabled = [&] {
        QString out;
        for (QToolButton* b : {form->btnFirst, form->btnPrior, form->btnNext, form->btnLast})
            out += b->isEnabled() ? QLatin1Char('1') : QLatin1Char('0');
        return out;
    };
    TCVOraQuery* q = dm->CF770RecH;
    ASSERT_EQ(q->recordCount(), 3);
    q->first();
    EXPECT_EQ(enabled(), S("0011"));
    form->Naviga(2);
    EXPECT_EQ(q->recNo(), 3);
    EXPECT_EQ(enabled(), S("1100"));
    form->Visualizza();
    ASSERT_EQ(form->Mode(), S("RICERCA"));
    form->Naviga(-2);
    EXPECT_EQ(form->Edit("CFS001")->GetText(), q->fieldByName(S("CFS001"))->asString()) << "the detail follows the list";
    form->Naviga(1);
    EXPECT_EQ(form->Edit("CFS001")->GetText(), q->fieldByName(S("CFS001"))->asString());
    ASSERT_TRUE(form->Modifica());
    EXPECT_EQ(enabled(), S("0000")) << "no moving while a row is changed";
    boxes.push(ResultOk);
    ASSERT_TRUE(form->Abbandona());

    // "&Trova" over the list: the row chosen is shown
    QAction* trova = form->findChild<QAction*>(S("Trova1"));
    ASSERT_NE(trova, nullptr);
    EXPECT_TRUE(trova->isEnabled());
    q->first();
    QStringList bare;
    table::SetLookUpDriver([&bare](table::TFrmLookUp& lookUp) {
        const QAbstractItemModel* m = lookUp.DBGrid->model();
        for (int c = 0; c < m->columnCount(); ++c) {
            const QString title = m->headerData(c, Qt::Horizontal).toString();
            if (!lookUp.DBGrid->isColumnHidden(c) && title == title.toUpper() && lookUp.DataSet()->findField(title))
                bare << title;
        }
        return lookUp.DataSet()->locate(S("CFS001"), S("BNCLGU70B02G337Z")) ? int(QDialog::Accepted) : int(QDialog::Rejected);
    });
    trova->trigger();
    table::SetLookUpDriver({});
    EXPECT_EQ(bare.join(S(", ")).toStdString(), std::string()) << "the find form titles its columns";
    EXPECT_EQ(q->fieldByName(S("CFS001"))->asString(), S("BNCLGU70B02G337Z"));
    EXPECT_EQ(form->Edit("CFS001")->GetText(), S("BNCLGU70B02G337Z"));
    EXPECT_FALSE(form->DBGrid->isHidden()) << "the list comes back";

    // the pop-up writes the list named after the grid
    QStringList opened;
    auto previous = table::SetDocumentOpener([&](const QString& path) { opened << path; });
    form->Visualizza();
    for (QAction* a : form->DBGrid->findChildren<QAction*>())
        if (a->text() == S("Html") || a->text() == S("Excel"))
            a->trigger();
    table::SetDocumentOpener(std::move(previous));
    ASSERT_EQ(opened.size(), 2);
    EXPECT_TRUE(opened[0].endsWith(S("DBGrid.html"))) << opened[0].toStdString();
    EXPECT_TRUE(opened[1].endsWith(S("DBGrid.slk"))) << opened[1].toStdString();
}

} // namespace
