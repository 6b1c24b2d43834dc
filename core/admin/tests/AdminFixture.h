#pragma once
// A body with its administrator logged in for the forms of the administration, the log-in functions
// registered, and helpers that drive the dialogs as a user would.

#include "core/admin/AdminSupport.h"
#include "core/admin/FrmDlgNuovoUtente.h"
#include "database/admin/AdminDatabase.h"
#include "values/Password.h"
#include "database/engine/Database.h"
#include "database/login/LoginDatabase.h"
#include "testing/BodyFixture.h"

#include <QApplication>
#include <QDate>
#include <QLineEdit>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

namespace corvan::admintest {

// Acts on the next modal dialog of type T once it shows; a dialog left open is closed, so that no test
// can hang on it.
template <class T>
void OnNextModal(std::function<void(T*)> act, int tries = 200)
{
    QTimer::singleShot(5, [act, tries] {
        QWidget* w = QApplication::activeModalWidget();
        if (auto* d = qobject_cast<T*>(w)) {
            act(d);
            if (d->isVisible())
                d->reject();
            return;
        }
        if (tries > 0)
            OnNextModal<T>(act, tries - 1);
        else if (auto* other = qobject_cast<QDialog*>(w))
            other->reject();
    });
}

class AdminFixture : public ::testing::Test {
protected:
    static corvan::testing::BodyFixture* makeBody()
    {
        db::RegisterAdminDatabase();
        db::RegisterLoginDatabase();
        return new corvan::testing::BodyFixture();
    }
    AdminFixture()
        : body(makeBody())
        , proc(body->connectionName(), body->bodyUser())
    {
        SetAdminStoredProc(&proc);
        SetSessionCode(body->sessionText());
    }
    ~AdminFixture() override
    {
        SetAdminStoredProc(nullptr);
        SetAdminWorkDate(QDate());
        SetSessionCode(QString());
    }
    db::SqlRunner sql() { return db::SqlRunner(body->connection()); }
    QVariant scalar(const QString& text, const QVariantList& v = {}) { return sql().scalar(text, v); }
    db::CallResult call(const QString& pkg, const QString& fn, const QStringList& args)
    {
        return db::ExecuteCall(body->connection(), body->bodyUser(), pkg, fn, args);
    }
    // Through the group dialog; answers the new group's id.
    qint64 createGroup(const QString& name)
    {
        TFormNuovoGruppo dlg;
        dlg.Nuovo();
        dlg.findChild<QLineEdit*>(QStringLiteral("EdtNomeGruppo"))->setText(name);
        dlg.Aggiorna();
        EXPECT_FALSE(dlg.isNew()) << name.toStdString();
        return dlg.groupId();
    }
    // Through the four pages of the wizard; answers the new user's id.
    qint64 createUser(const QString& name, qint64 group, const QString& password)
    {
        TFormDlgNuovoUtente w;
        w.findChild<QLineEdit*>(QStringLiteral("EdtNome"))->setText(name);
        w.Avanti();
        w.selectGroup(group);
        w.Avanti();
        w.findChild<QLineEdit*>(QStringLiteral("EdtPassword"))->setText(password);
        w.findChild<QLineEdit*>(QStringLiteral("EdtConferma"))->setText(password);
        w.Avanti();
        EXPECT_EQ(w.step(), 3) << name.toStdString();
        w.Avanti();
        EXPECT_EQ(w.result(), int(QDialog::Accepted)) << name.toStdString();
        return w.newUserId().toLongLong();
    }
    // The log-in of the log-in window with name and password; answers the session code (empty when
    // refused) and the diagnostics.
    QString login(const QString& name, const QString& password, QString* diag = nullptr, bool passwordChange = false)
    {
        const db::CallResult r = call(QStringLiteral("pkContPerson"), QStringLiteral("fnCfUtentiCnn"),
            { name, EncodePassword(password), QString::number(QDate::currentDate().year()),
                QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")), QStringLiteral("TEST"), QStringLiteral("1000"),
                QStringLiteral("0"), passwordChange ? QStringLiteral("S") : QStringLiteral("N"),
                QStringLiteral("S"), QStringLiteral("?") });
        if (diag)
            *diag = r.errDiag;
        return r.result >= 1 ? r.values.value(9) : QString();
    }
    void makeSupportAdministrator() { sql().exec(QStringLiteral("UPDATE CFUTENTI SET TIPUTENTE = 'M' WHERE IDRUTENTE = 1")); }

    std::unique_ptr<corvan::testing::BodyFixture> body;
    TCVStoredProc proc;
};

} // namespace corvan::admintest
