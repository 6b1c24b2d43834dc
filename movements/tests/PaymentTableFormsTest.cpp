// The payment table forms on a demo body: code widths, the empty code, an attachment without a code,
// another session's lock, a failed save that keeps what was typed, and the payment codes' print.

#include "corvan_paths.h"
#include "budget/structure/BaseTablePrints.h"
#include "budget/structure/DMTabBase.h"
#include "base/MsgDlg.h"
#include "core/controls/CVEdit.h"
#include "core/data/CVOraQuery.h"
#include "core/data/CVOraSession.h"
#include "core/controls/CVwwDBGrid.h"
#include "core/data/StoredCall.h"
#include "creditors/FrmDMServizi.h"
#include "database/engine/Call.h"
#include "database/movements/MovementsDatabase.h"
#include "movements/FrmTabellePagamenti.h"
#include "print/PrintClass.h"
#include "testing/BodyFixture.h"
#include "testing/ScriptedResponder.h"

#include <QHeaderView>
#include <QProcess>
#include <QSqlError>
#include <QToolButton>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QValidator>
#include <gtest/gtest.h>
#include <memory>

using namespace corvan;
using namespace corvan::movements;

namespace {

// Drives the payment table forms against a demo body and checks what they accept, store, lock,
// sort and print, mostly by reading the tables with SQL beside the form. SetUp puts one session
// and one stored-call object on the body's connection and hands both to the modules as shared
// pointers, so it has to run before open builds a form. A typical test starts an insertion or a
// change, sets the edits, calls Conferma and compares the table. The text of the last message box
// is used to check or explain a refusal.
class PaymentTableFormsTest : public ::testing::Test {
protected:
    // Runs once, ahead of the first SetUp, so the registration is in place before a body is
    // created.
    static void SetUpTestSuite() { db::RegisterMovementsDatabase(); }
    void SetUp() override
    {
        // The body has to come first: the connection name, the user and the session code below are
        // all read from it.
        body = std::make_unique<corvan::testing::BodyFixture>();
        session.setConnectionName(body->connectionName());
        session.setUserName(body->bodyUser());
        session.setConnected(true);
        proc = TCVStoredProc(body->connectionName(), body->bodyUser());
        SetSessionCode(body->sessionText());
        creditors::TDMServizi::SetConnection(&session, &proc);
        budget::SetBudgetConnection(&session, &proc);
        print::setProgramFolder(CorvanPath(CORVAN_SOURCE_DIR, "/reports"));
    }
    void TearDown() override
    {
        // The modules hold plain pointers to session and proc, which are destroyed with the
        // fixture after this method. Clearing them here keeps a later test from reaching dead
        // objects.
        print::setProgramFolder({});
        creditors::TDMServizi::SetConnection(nullptr, nullptr);
        budget::SetBudgetConnection(nullptr, nullptr);
        SetSessionCode(QString());
    }
    template <typename Form>
    std::unique_ptr<Form> open()
    {
        // Setup has to come before Open, and the form is returned already open on its rows.
        auto f = std::make_unique<Form>();
        f->Setup(QStringLiteral("Tabella"), QStringLiteral("ADMIN"), QStringLiteral("11111"));
        f->Open();
        return f;
    }
    QString value(const QString& sql)
    {
        QSqlQuery q(body->connection());
        EXPECT_TRUE(q.exec(sql)) << sql.toStdString();
        return q.next() ? (q.value(0).isNull() ? QStringLiteral("<null>") : q.value(0).toString()) : QStringLiteral("<none>");
    }
    // Judges a text as if it were typed, without key events: it must fit the maximum length and be
    // fully acceptable to the validator. A text that is merely incomplete counts as refused.
    static bool Accepts(controls::TCVEdit* e, const QString& text)
    {
        // The validator takes its text by non-const reference and may change it, hence the copy.
        QString t = text;
        int pos = 0;
        return t.size() <= e->maxLength() && e->validator()->validate(t, pos) == QValidator::Acceptable;
    }
    // Empty when no box was shown, so it can be streamed into a failure message at any time.
    QString lastText() const { return boxes.count() ? boxes.last().text : QString(); }

    std::unique_ptr<corvan::testing::BodyFixture> body;
    TCVOraSession session;
    TCVStoredProc proc;
    corvan::testing::ScriptedResponder boxes;
};

TEST_F(PaymentTableFormsTest, CodesAreTypedUpToTheirWidth)
{
    auto cup = open<TFormCup>();
    auto cig = open<TFormCig>();
    auto vers = open<TFormCodiceVersamento>();
    auto alleg = open<TFormAllegPag>();
    struct Case {
        controls::TCVEdit* edit;
        QString text;
        bool accepted;
    };
    // Most edits are tried at a valid code and just past the limit: 15 characters pass for the CUP
    // and 16 do not, 10 and 11 for the CIG, 9 and 10 digits for the attachment. The other refusals
    // are for a character that does not belong, as in "B61-H" and "12A".
    const Case cases[] = {
        {cup->EdtCodice, QStringLiteral("B61H19000010004"), true}, {cup->EdtCodice, QStringLiteral("B61H190000100045"), false},
        {cup->EdtCodice, QStringLiteral("B61-H"), false},          {cig->EdtCodice, QStringLiteral("Z1A2B3C4D5"), true},
        {cig->EdtCodice, QStringLiteral("Z1A2B3C4D5X"), false},    {vers->EdtCodice, QStringLiteral("F24"), true},
        {vers->EdtCodice, QStringLiteral("ABCDEFGHIJK"), false},   {alleg->EdtCodice, QStringLiteral("123456789"), true},
        {alleg->EdtCodice, QStringLiteral("1234567890"), false},   {alleg->EdtCodice, QStringLiteral("12A"), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Accepts(c.edit, c.text), c.accepted) << c.edit->window()->objectName().toStdString() << " " << c.text.toStdString();
}

TEST_F(PaymentTableFormsTest, EmptyCupIsRefusedAndAFailedSaveKeepsTheValues)
{
    auto f = open<TFormCup>();
    const QString before = value(QStringLiteral("SELECT COUNT(*) FROM CFCUP"));
    f->Inserimento();
    ASSERT_EQ(f->Mode(), table::ModeInserimento);
    // Only the description is filled in, so the refusal below is due to the missing code.
    f->EdtDescrizione->SetText(QStringLiteral("Nuova palestra"));
    EXPECT_FALSE(f->Conferma());
    EXPECT_EQ(lastText(), QStringLiteral("Dati obbligatori non inseriti o errati."));
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM CFCUP")), before);
    // a code the table refuses (pasted past the edit's rule): the typed values and the mode stay
    f->EdtCodice->SetText(QStringLiteral("B61H-1900"));
    EXPECT_FALSE(f->Conferma());
    EXPECT_EQ(f->Mode(), table::ModeInserimento);
    EXPECT_EQ(f->EdtDescrizione->GetText(), QStringLiteral("Nuova palestra"));
    // The same insertion goes on with a good code. The description is not set again, so finding it
    // in the table proves that it survived both refusals.
    f->EdtCodice->SetText(QStringLiteral("B61H19000020004"));
    ASSERT_TRUE(f->Conferma()) << lastText().toStdString();
    EXPECT_EQ(value(QStringLiteral("SELECT DESCUP FROM CFCUP WHERE CODCUP = 'B61H19000020004'")), QStringLiteral("Nuova palestra"));
}

TEST_F(PaymentTableFormsTest, AttachmentWithoutCodeAndAnotherSessionsLock)
{
    auto f = open<TFormAllegPag>();
    f->Inserimento();
    f->EdtDescrizione->SetText(QStringLiteral("Ricevuta"));
    ASSERT_TRUE(f->Conferma()) << lastText().toStdString();
    EXPECT_EQ(value(QStringLiteral("SELECT CODALLEG FROM CFALLEGPAG WHERE DESALLEG = 'Ricevuta'")), QStringLiteral("<null>"));

    auto cig = open<TFormCig>();
    TCVOraQuery* rows = cig->Data();
    ASSERT_FALSE(rows->isEmpty());
    const QString id = rows->fieldValue(QStringLiteral("IDCIG")).toString();
    // A second session on the same body, which will hold the lock against the form.
    const qint64 other = body->openSession();
    // Takes the lock through the stored function itself, passing the other session's code and the
    // TMSLOCK value that the form has read for its current row. The row must be the one the form
    // stands on, or Modifica would meet no lock.
    const db::CallResult lock = db::ExecuteCall(body->connection(), body->bodyUser(), QStringLiteral("pkGestSpeseMand"), QStringLiteral("fnCFCIGRLkDph"),
                                                {id, QString::number(other), rows->fieldValue(QStringLiteral("TMSLOCK")).toString(), QStringLiteral("?")});
    ASSERT_EQ(lock.result, 1) << lock.errDiag.toStdString();
    // Modifica returns false because of the other session's lock, and the form must not enter its
    // edit mode.
    EXPECT_FALSE(cig->Modifica());
    EXPECT_EQ(cig->Mode(), table::ModeRicerca);
    EXPECT_TRUE(lastText().contains(QStringLiteral("ADMIN"))) << lastText().toStdString();
}

TEST_F(PaymentTableFormsTest, AttachmentsKeepTheDescriptionAsTypedSortByTitleAndRefresh)
{
    auto f = open<TFormAllegPag>();
    f->Inserimento();
    // the description goes with its language versions, as typed
    const QString sep(QChar(0x2021));
    f->EdtDescrizione->SetMultiLangSetting(QStringLiteral("0S1S----0")); // a body of two languages
    // The part before the separator is stored in DESALLEG and the part after it in DESALLEG__1.
    f->EdtDescrizione->SetText(QStringLiteral("Quietanza") + sep + QStringLiteral("Quittung"));
    ASSERT_TRUE(f->Conferma()) << lastText().toStdString();
    EXPECT_EQ(value(QStringLiteral("SELECT DESALLEG__1 FROM CFALLEGPAG WHERE DESALLEG = 'Quietanza'")), QStringLiteral("Quittung"));
    // Modifica works on the current row, so the form is moved to code 1 first; the demo body has
    // to contain it.
    ASSERT_TRUE(f->Data()->locate(QStringLiteral("CODALLEG"), QStringLiteral("1")));
    ASSERT_TRUE(f->Modifica());
    // The double space must reach the table unchanged; the query below compares it literally.
    f->EdtDescrizione->SetText(QStringLiteral("Fattura  commerciale") + sep + QStringLiteral("Handelsrechnung"));
    ASSERT_TRUE(f->Conferma()) << lastText().toStdString();
    EXPECT_EQ(value(QStringLiteral("SELECT DESALLEG || '/' || DESALLEG__1 FROM CFALLEGPAG WHERE CODALLEG = '1'")),
              QStringLiteral("Fattura  commerciale/Handelsrechnung"));

    // a title click orders by that column, the next one the other way round
    QHeaderView* header = f->DBGrid->horizontalHeader();
    // TitleImage gives 0 for ascending and 1 for descending order, as the checks around the first
    // click show.
    ASSERT_EQ(f->DBGrid->TitleImage(0), 0); // as opened: by code
    // The signal is emitted directly, so no visible window or mouse event is needed. The rows are
    // already ordered by column 0, so this first click reverses them instead of starting in
    // ascending order.
    emit header->sectionClicked(0);
    EXPECT_EQ(f->Data()->orderBy(), QStringLiteral("CODALLEG DESC"));
    EXPECT_EQ(f->DBGrid->TitleImage(0), 1);
    emit header->sectionClicked(0);
    EXPECT_EQ(f->Data()->orderBy(), QStringLiteral("CODALLEG"));
    // Another column starts in ascending order, whatever the direction of the previous one.
    emit header->sectionClicked(1);
    EXPECT_EQ(f->Data()->orderBy(), QStringLiteral("DESALLEG"));
    // the other tables' titles do not sort
    auto cup = open<TFormCup>();
    const QString order = cup->Data()->orderBy();
    emit cup->DBGrid->horizontalHeader()->sectionClicked(0);
    EXPECT_EQ(cup->Data()->orderBy(), order);

    // Aggiorna shows what another user added and stays on the row
    ASSERT_FALSE(f->btnRefresh->isHidden());
    ASSERT_TRUE(f->Data()->locate(QStringLiteral("CODALLEG"), QStringLiteral("1")));
    // The row is remembered by its ID, not by its position. The list is now ordered by
    // description, and "Estratto conto" sorts ahead of "Fattura  commerciale", so the new row can
    // push the current one down.
    const QString id = f->Data()->fieldValue(QStringLiteral("ID")).toString();
    const int rows = f->Data()->recordCount();
    QSqlQuery q(body->connection());
    // The row is written straight to the table, past the form, which sees it only after the
    // refresh.
    ASSERT_TRUE(q.exec(QStringLiteral("INSERT INTO CFALLEGPAG (IDALLEGPAG, CODALLEG, DESALLEG) VALUES (9001, '77', 'Estratto conto')")))
        << q.lastError().text().toStdString();
    f->btnRefresh->click();
    EXPECT_EQ(f->Data()->recordCount(), rows + 1);
    EXPECT_EQ(f->Data()->fieldValue(QStringLiteral("ID")).toString(), id);
}

TEST_F(PaymentTableFormsTest, PaymentCodesPrintUnderTheirTitle)
{
    auto f = open<TFormCodiceVersamento>();
    auto doc = budget::RunTablePrint(QStringLiteral("x"), QStringLiteral("RptCodiciVersamenti.rtm"), f->Data(), QLatin1Char('0'));
    ASSERT_TRUE(doc);
    QTemporaryDir dir;
    // The file lives in the temporary folder, which is removed when the test ends.
    const QString pdf = dir.filePath(QStringLiteral("v.pdf"));
    ASSERT_TRUE(report::exportPdf(*doc, pdf));
    QProcess p;
    // Needs the pdftotext program on the path. The final "-" sends the text to standard output; if
    // the program cannot start, the text is empty and the check below fails.
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    p.waitForFinished(30000);
    const QString text = QString::fromUtf8(p.readAllStandardOutput());
    // Both words are required: the title alone would also appear on a print without rows.
    EXPECT_TRUE(text.contains(QStringLiteral("Codici Versamenti")) && text.contains(QStringLiteral("TESUNICA"))) << text.toStdString();
}

} // namespace
