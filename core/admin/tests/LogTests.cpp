#include "core/admin/AdminSupport.h"
#include "core/admin/FrmLOG.h"
#include "core/admin/db/AdminDatabase.h"
#include "database/engine/Database.h"
#include "testing/BodyFixture.h"
#include "testing/ScriptedResponder.h"

#include <QFile>
#include <QLineEdit>
#include <gtest/gtest.h>

using namespace corvan;

namespace {

class LogForm : public ::testing::Test {
protected:
    static corvan::testing::BodyFixture* makeBody()
    {
        db::RegisterAdminDatabase();
        return new corvan::testing::BodyFixture();
    }
    LogForm()
        : body(makeBody())
        , proc(body->connectionName(), body->bodyUser())
    {
        SetAdminStoredProc(&proc);
        SetSessionCode(body->sessionText());
        SetAdminWorkDate(QDate(2024, 6, 15));
        table::SetDocumentOpener([](const QString&) { });
        db::SqlRunner sql(body->connection());
        const struct {
            int id;
            const char* user;
            const char* when;
            const char* table;
        } rows[] = { { 1, "ROSSI", "31/12/2023 10.00.00", "CFUTENTI" }, { 2, "ROSSI", "02/01/2024 09.00.00", "CFUTENTI" },
            { 3, "D'ANGELO", "15/03/2024 11.30.00", "CFGRUTENTI" }, { 4, "BIANCHI", "01/06/2024 08.15.00", "CFOPZIONI" } };
        for (const auto& r : rows)
            sql.exec(QStringLiteral("INSERT INTO CFLOG (IDRLOG, DESUTENTE, DTALOG, DESTABELLA, TIPOPERAZIONE, DESOPERAZIONE) "
                                    "VALUES (?, ?, ?, ?, 'U', 'Modifica')"),
                { r.id, QString::fromLatin1(r.user), QString::fromLatin1(r.when), QString::fromLatin1(r.table) });
    }
    ~LogForm() override
    {
        SetAdminStoredProc(nullptr);
        SetAdminWorkDate(QDate());
        table::SetDocumentOpener(nullptr);
    }
    std::unique_ptr<corvan::testing::BodyFixture> body;
    TCVStoredProc proc;
};

} // namespace

TEST_F(LogForm, OpensOnTheWorkingYearAndFilters)
{
    corvan::testing::ScriptedResponder responder;
    TFormLOG form;
    EXPECT_EQ(form.findChild<QLineEdit*>(QStringLiteral("EdtDal"))->text(), QStringLiteral("01/01/2024"));
    EXPECT_EQ(form.rowCount(), 3); // the row of 2023 is out
    const struct {
        const char* field;
        const char* text;
        int rows;
    } cases[] = { { "EdtUtente", "D'ANG", 1 }, { "EdtUtente", "ROSSI", 1 }, { "EdtTabella", "UTENTI", 2 }, { "EdtUtente", "rossi", 0 } };
    for (const auto& c : cases) {
        auto* e = form.findChild<QLineEdit*>(QLatin1String(c.field));
        e->setText(QString::fromLatin1(c.text));
        ASSERT_TRUE(form.ApplicaRicerca());
        EXPECT_EQ(form.rowCount(), c.rows) << c.field << " " << c.text;
        e->clear();
    }
    EXPECT_EQ(responder.count(), 0);
}

TEST_F(LogForm, InvalidPeriodKeepsTheList)
{
    corvan::testing::ScriptedResponder responder;
    TFormLOG form;
    const int before = form.rowCount();
    for (const char* al : { "01/12/2023", "" }) {
        form.findChild<QLineEdit*>(QStringLiteral("EdtAl"))->setText(QString::fromLatin1(al));
        EXPECT_FALSE(form.ApplicaRicerca());
        EXPECT_EQ(responder.last().text, QStringLiteral("Periodo di ricerca non valido!. "));
        EXPECT_EQ(form.rowCount(), before);
    }
}

TEST_F(LogForm, ExportsAllKindsAndRefusesEmpty)
{
    corvan::testing::ScriptedResponder responder;
    TFormLOG form;
    for (const auto kind : { table::GridExportKind::Html, table::GridExportKind::Slk, table::GridExportKind::Text }) {
        const QString path = form.Esporta(kind);
        ASSERT_FALSE(path.isEmpty());
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_TRUE(f.readAll().contains("BIANCHI")) << path.toStdString();
        f.close();
        QFile::remove(path);
    }
    form.findChild<QLineEdit*>(QStringLiteral("EdtUtente"))->setText(QStringLiteral("NESSUNO"));
    ASSERT_TRUE(form.ApplicaRicerca());
    responder.clear();
    EXPECT_TRUE(form.Esporta(table::GridExportKind::Html).isEmpty());
    EXPECT_EQ(responder.last().text, QStringLiteral("Dati non trovati"));
}
