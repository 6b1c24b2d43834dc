#pragma once
// The loans over the expenditure's commitments (LoansDb) with the program's main data module on the
// body, as the loan forms find it, and a scripted answerer for every message box.

#include "core/data/CVOraSession.h"
#include "core/main/FrmDMMain.h"
#include "database/loans/tests/LoansDbFixture.h"
#include "loans/DMMutui.h"
#include "core/table/FrmLookUp.h"
#include "testing/ScriptedResponder.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QMouseEvent>
#include <memory>

namespace corvan::loans::testing {

// The program's main data module on a test's body, as the log-in leaves it; DMMain while it lives.
struct MainOnBody {
    explicit MainOnBody(corvan::testing::BodyFixture& body)
    {
        SetSessionCode(body.sessionText());
        main = std::make_unique<TDMMain>();
        main->Connection->setConnectionName(body.connectionName());
        main->Connection->setUserName(body.bodyUser());
        main->Connection->setConnected(true);
        main->BindStoredToConnection();
        DMMain = main.get();
    }
    ~MainOnBody()
    {
        DMMain = nullptr;
        main.reset();
        SetSessionCode(QString());
    }
    std::unique_ptr<TDMMain> main;
};

// A click on a clickable label whose look-up is answered by choosing the row whose `field` is `key`
// (none chosen when `key` is empty); the values of `listedField` of the rows it offered, or
// {"<none>"} when no look-up opened.
inline QStringList ChooseInLookUp(QLabel* label, const char* field, const QString& key, const char* listedField = nullptr)
{
    QStringList listed{QStringLiteral("<none>")};
    table::SetLookUpDriver([&](table::TFrmLookUp& lookUp) {
        listed.clear();
        TDataSet* rows = lookUp.DataSet();
        for (rows->first(); !rows->eof() && listedField; rows->next())
            listed << rows->fieldByName(QString::fromLatin1(listedField))->asString();
        return !key.isEmpty() && rows->locate(QString::fromLatin1(field), key) ? int(QDialog::Accepted) : int(QDialog::Rejected);
    });
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(label, &release);
    table::SetLookUpDriver({});
    return listed;
}

class LoanFormsDb : public db::testing::LoansDb {
protected:
    void SetUp() override
    {
        LoansDb::SetUp();
        onBody = std::make_unique<MainOnBody>(*body);
        main = onBody->main.get();
    }
    void TearDown() override
    {
        onBody.reset();
        LoansDb::TearDown();
    }
    QString last() const { return boxes.count() ? boxes.last().text : QString(); }
    // Revenue chapter 9702 (2026, 9702/1, unit UE2) destined to expenditure chapter 9701 under
    // "Opere pubbliche" (destination of use 9911); expenditure chapter 9703 of 2026 destined by none.
    void destinedChapters()
    {
        insert(S("CFCAPITOLIPEG"), {{S("IDCAPITOLO"), 9702}, {S("ESER"), 2026}, {S("APP"), S("E")}, {S("CAP"), 9702}, {S("ART"), 1}, {S("UEB"), S("UE2")}});
        insert(S("CFCAPITOLIPEG"), {{S("IDCAPITOLO"), 9703}, {S("ESER"), 2026}, {S("APP"), S("S")}, {S("CAP"), 9703}, {S("ART"), 1}});
        insert(S("CFDESTINAZIONI"), {{S("IDDEST"), 9600901}, {S("DESDEST"), S("Opere pubbliche")}});
        insert(S("CFDESTUSO"), {{S("IDDESTUSO"), 9911}, {S("IDCAPITOLOE"), 9702}, {S("IDCAPITOLOS"), 9701}, {S("IDDEST"), 9600901}, {S("IMPDEST"), qint64(100000)}});
    }

    std::unique_ptr<MainOnBody> onBody;
    TDMMain* main = nullptr;
    corvan::testing::ScriptedResponder boxes;
};

// The demo body as it is, with the program's main data module, the loans' data module on it and
// the demo's lender, for the forms that work on the demo's loans (the import).
class LoansOnDemoBody : public ::testing::Test {
protected:
    static void SetUpTestSuite() { db::RegisterLoansDatabase(); }
    void SetUp() override
    {
        body = std::make_unique<corvan::testing::BodyFixture>();
        onBody = std::make_unique<MainOnBody>(*body);
        dm = std::make_unique<TDMMutui>(onBody->main->Connection);
        lender = db::SqlRunner(body->connection()).scalar(QStringLiteral("SELECT MIN(IDENTEMUTUANTE) FROM MUENTIMUTUANTI")).toString();
    }
    void TearDown() override
    {
        dm.reset();
        onBody.reset();
    }

    std::unique_ptr<corvan::testing::BodyFixture> body;
    std::unique_ptr<MainOnBody> onBody;
    std::unique_ptr<TDMMutui> dm;
    corvan::testing::ScriptedResponder boxes;
    QString lender;
};

} // namespace corvan::loans::testing
