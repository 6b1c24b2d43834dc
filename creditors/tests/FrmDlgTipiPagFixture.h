#pragma once
// A body's schema with the register's reference data, a session of the program over it and helpers
// that write through the stored functions, for the payment forms' tests.

#include "core/data/CVOraSession.h"
#include "core/data/StoredCall.h"
#include "creditors/FrmQuietanzanti.h"
#include "database/creditors/BankCodes.h"
#include "database/creditors/CreditorsDatabase.h"
#include "database/creditors/tests/BankRows.h"
#include "database/creditors/tests/CreditorsRecipe.h"
#include "database/creditors/tests/PaymentTypes.h"
#include "database/engine/Call.h"
#include "database/engine/Schema.h"
#include "database/engine/Session.h"
#include "testing/DeclaredCalls.h"
#include "testing/ScriptedResponder.h"
#include "testing/TestDatabase.h"

#include <QApplication>
#include <QLineEdit>
#include <QSqlQuery>
#include <QTimer>
#include <gtest/gtest.h>
#include <functional>

namespace corvan::creditors::testing {

using db::creditors::testing::kAssignment;
using db::creditors::testing::kBank;
using db::creditors::testing::kOptionalPayees;
using db::creditors::testing::kPayees;
using db::creditors::testing::kPostal;

class PaymentFormsTest : public ::testing::Test {
protected:
    void SetUp() override {
        conn = tdb.connection();
        ses = QString::number(db::BeginSession(conn, 1, QStringLiteral("ROSSI"), QStringLiteral("PC1")));
        SetSessionCode(ses);
        session.setConnectionName(conn.connectionName());
        session.setConnected(true);
        // A bilingual body, Italian first, as the demo: the language columns are in play.
        session.setMultiLangOrd(QStringLiteral("0S1S----0"));
        proc = TCVStoredProc(conn.connectionName(), tdb.schemaUser());
    }
    void TearDown() override { SetSessionCode(QString()); }

    db::CallResult call(const QString& fn, QStringList args) {
        for (QString& a : args)
            if (a == QLatin1String("<SES>")) a = ses;
        return db::ExecuteCall(conn, tdb.schemaUser(), QStringLiteral("PkGestServ"), fn, args);
    }
    // Through the declaration, as the forms call; other: another session's code.
    template <class Fn> db::CallResult call(const typename Fn::In& in, const QString& other = QString())
    {
        return corvan::testing::CallDeclared<Fn>(
            conn, tdb.schemaUser(), in, (other.isEmpty() ? ses : other).toLongLong());
    }
    QVariant scalar(const QString& sql, const QVariantList& values = {}) { return db::SqlRunner(conn).scalar(sql, values); }
    // A bank's lock as the banks form takes it, by the session ses; the call's result.
    int lockBankAs(const QString& ses, const QString& bank, const QString& stamp)
    {
        return call<sf::fnBancAgenzRLkDph>({ .TIPO = QStringLiteral("0"),
                                               .IDRBANCA = sf::Integer::entered(bank),
                                               .IDRAGENZIA = sf::Integer::entered(QString()),
                                               .TMSLOCK = stamp },
            ses)
            .result;
    }
    // The subject's lock, as the register holds it while a dialog changes its payment methods.
    void lockSubject(const QString& code) {
        const QString stamp = scalar(QStringLiteral("SELECT TMSLOCK FROM CFANAGRCREDDEB WHERE IDCREDDEB = ?"), {code.toLongLong()}).toString();
        const db::CallResult r = call(QStringLiteral("fnCFAnagrCredDebRlkDph"), {code, QStringLiteral("<SES>"), stamp, QString()});
        EXPECT_EQ(r.result, 1) << r.errDiag.toStdString();
    }

    // A payment method of the subject args[0], written under the subject's lock as the register writes it.
    db::CallResult insertMethod(const QStringList& args) {
        lockSubject(args.value(0));
        return call(QStringLiteral("fnCFAnagrCredTipiPagIns"), args);
    }

    QString insertCompany(const QString& name, const QString& vat) {
        const db::CallResult r = call(QStringLiteral("fnCFAnagrCredDebIns"),
                                      {"C", "G", "N", name, "", "", "", "", "", "", "", "", "", "", "VIA ROMA 1", "21008", vat,
                                       vat, "N", "", "", "39100", "", "<SES>", ""});
        EXPECT_EQ(r.result, 1) << r.errDiag.toStdString();
        return r.values.value(24);
    }
    // A bank (kind "0") and one branch of it (kind "1"); returns {bank, branch}.
    QPair<QString, QString> insertBank(const QString& abi, const QString& name, const QString& nation, const QString& cab) {
        using Ins = sf::fnBancAgenzIns;
        db::CallResult b = call<Ins>(db::creditors::testing::newBank(abi, name, nation));
        EXPECT_EQ(b.result, 1) << b.errDiag.toStdString();
        const QString bank = corvan::testing::OutputsOf<Ins>(b).NUOVABANCA.text();
        b = call<Ins>(db::creditors::testing::newBranch(
            bank, cab, "Filiale " + name, "Via Roma 1", "39100", "Bolzano", "BZ", "", ""));
        EXPECT_EQ(b.result, 1) << b.errDiag.toStdString();
        return { bank, corvan::testing::OutputsOf<Ins>(b).NUOVAAGENZIA.text() };
    }

    // Runs action on the next modal dialog that opens (the payee dialog), from inside its event loop.
    void onNextModal(std::function<void(QWidget*)> action) {
        QTimer::singleShot(0, [action] {
            QWidget* w = QApplication::activeModalWidget();
            if (w) action(w);
        });
    }

    corvan::testing::TestDatabase tdb{QStringLiteral("CORVAN021008"), db::creditors::testing::CreditorsRecipe()};
    QSqlDatabase conn;
    QString ses;
    TCVOraSession session;
    TCVStoredProc proc;
    corvan::testing::ScriptedResponder boxes;
};

// One creditor company and an Italian bank (ABI 03069, CAB 09606) to pay it through, with reads of
// the creditor's stored methods.
class CreditorPaymentsTest : public PaymentFormsTest {
protected:
    void SetUp() override {
        PaymentFormsTest::SetUp();
        creditor = insertCompany(QStringLiteral("Edilizia Alpina Srl"), QStringLiteral("01234567897"));
        italian = insertBank(QStringLiteral("03069"), QStringLiteral("Banca Intesa"), QStringLiteral("1"), QStringLiteral("09606"));
    }
    QVariant column(const QString& col, const QString& num) {
        return scalar(QStringLiteral("SELECT %1 FROM VWFRMCFANAGRCREDTIPIPAG WHERE IDCREDDEB = ? AND NUMPAG = ?").arg(col),
                      {creditor.toLongLong(), num.toLongLong()});
    }
    int methods() {
        return scalar(QStringLiteral("SELECT COUNT(*) FROM CFANAGRCREDTIPIPAG WHERE IDCREDDEB = ?"), {creditor.toLongLong()}).toInt();
    }
    // An account at the Italian bank whose IBAN check digits are "05", so that "5" typed is right once padded.
    static QString AccountWithDigits05(QString* cin) {
        for (int n = 1; n < 100000; ++n) {
            const QString account = QString::number(n);
            const QChar c = db::creditors::ComputeCin(QStringLiteral("03069"), QStringLiteral("09606"), account);
            const QString bban = db::creditors::DomesticBban(QString(c), QStringLiteral("03069"), QStringLiteral("09606"), account);
            if (db::creditors::IbanCheckDigits(QStringLiteral("IT"), bban) == QLatin1String("05")) {
                *cin = QString(c);
                return account;
            }
        }
        return {};
    }

    // The next payee dialog that opens gets Mario Rossi and is confirmed.
    void answerNextPayee() {
        onNextModal([](QWidget* w) {
            auto* p = qobject_cast<TFormDlgQuietanza*>(w);
            ASSERT_NE(p, nullptr);
            p->EdtCognome->setText(QStringLiteral("Rossi"));
            p->EdtNome->setText(QStringLiteral("Mario"));
            p->EdtCodFisc->setText(QStringLiteral("RSSMRA80A01H501U"));
            p->Conferma();
        });
    }

    QString creditor;
    QPair<QString, QString> italian; // {bank, branch}
};

} // namespace corvan::creditors::testing
