#include "print/catalogue/FrmStampe.h"
#include "testing/ScriptedResponder.h"
#include "testing/TestDatabase.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSqlQuery>
#include <QTreeWidget>
#include <QtTest/QTest>
#include <gtest/gtest.h>

namespace {

class FrmStampeFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        db = tdb.connection();
        QSqlQuery q(db);
        ASSERT_TRUE(q.exec("CREATE TABLE CFQUERY (CODQUERY VARCHAR(10), DESQUERY VARCHAR(300), NOTSQL VARCHAR(4000), "
                           "CODTPQUERY VARCHAR(10), DESREPORTFILENAME VARCHAR(100), COLLMENU VARCHAR(500))"));
        ASSERT_TRUE(q.exec("CREATE TABLE RPTP (NOME VARCHAR(20), IMPORTO BIGINT)"));
        ASSERT_TRUE(q.exec("INSERT INTO RPTP VALUES ('ROSSI', 100)"));
        add("GUASTO", "Report guasto", "SELECT ,,,,, X.A [A] FROM NONCE X", "ELENCHI", "Elenchi");
        add("NOMI", "Per nome", "SELECT ,,,,, P.NOME [Nome], P.IMPORTO [Importo:80:True:E2] FROM RPTP P "
                                "WHERE P.NOME = [TXT:Nome]", "ELENCHI", "Elenchi");
        add("SOLO", "Singolo", "SELECT ,,,,, P.NOME [Nome] FROM RPTP P", "RPTSINGOLO", "Singoli");
        corvan::TFormStampe::setDatabaseProvider([this] { return db; });
    }
    void add(const char* code, const char* des, const char* sql, const char* type, const char* folder)
    {
        QSqlQuery q(db);
        q.prepare("INSERT INTO CFQUERY (CODQUERY, DESQUERY, NOTSQL, CODTPQUERY, DESREPORTFILENAME) VALUES (?, ?, ?, ?, ?)");
        for (const char* v : { code, des, sql, type, folder })
            q.addBindValue(QString::fromUtf8(v));
        ASSERT_TRUE(q.exec());
    }
    QTreeWidgetItem* report(QTreeWidget* t, const QString& title)
    {
        for (int i = 0; i < t->topLevelItemCount(); ++i)
            for (int j = 0; j < t->topLevelItem(i)->childCount(); ++j)
                if (t->topLevelItem(i)->child(j)->text(0) == title)
                    return t->topLevelItem(i)->child(j);
        return nullptr;
    }
    corvan::testing::TestDatabase tdb;
    QSqlDatabase db;
};

TEST_F(FrmStampeFixture, FailingQueryIsNamedAndCheckedEmptyValueDisablesRun)
{
    corvan::testing::ScriptedResponder boxes;
    corvan::TFormStampe f("Stampe", "( ( CODTPQUERY <> 'RPTSINGOLO' ) AND ( CODTPQUERY <> 'FILTRO' ) )");
    auto* tree = f.findChild<QTreeWidget*>("DBTreeViewStampe");
    auto* preview = f.findChild<QPushButton*>("BtnAnteprima");
    ASSERT_TRUE(tree && preview);
    EXPECT_EQ(tree->topLevelItemCount(), 1); // the single report is left out
    EXPECT_FALSE(preview->isEnabled());      // a heading is selected

    tree->setCurrentItem(report(tree, "Report guasto"));
    ASSERT_TRUE(preview->isEnabled());
    const auto run = f.EseguiReport("Screen");
    EXPECT_FALSE(run.ok);
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_TRUE(boxes.boxes()[0].text.contains("Errore")) << boxes.boxes()[0].text.toStdString();
    EXPECT_NE(boxes.boxes()[0].text, "Report Vuoto");

    tree->setCurrentItem(report(tree, "Per nome"));
    auto* list = f.findChild<QListWidget*>("LBParam");
    auto* edit = f.findChild<QLineEdit*>("EdtText");
    ASSERT_EQ(list->count(), 1);
    EXPECT_TRUE(preview->isEnabled()); // unchecked: no filter
    list->item(0)->setCheckState(Qt::Checked);
    EXPECT_FALSE(preview->isEnabled());
    QTest::keyClicks(edit, "bianchi");
    EXPECT_TRUE(preview->isEnabled());
    EXPECT_EQ(list->item(0)->text().toStdString(), "Nome = BIANCHI");
    boxes.clear();
    const auto none = f.EseguiReport("Screen");
    EXPECT_TRUE(none.ok && none.empty);
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_EQ(boxes.boxes()[0].text.toStdString(), "Report Vuoto");
}

} // namespace

#include "print/catalogue/FrameStampePers.h"

namespace {

TEST_F(FrmStampeFixture, FrameListsOnlyTheReportsOfTheNode)
{
    QSqlQuery q(db);
    ASSERT_TRUE(q.exec("UPDATE CFQUERY SET COLLMENU = '3;12;40' WHERE CODQUERY = 'NOMI'"));
    ASSERT_TRUE(q.exec("UPDATE CFQUERY SET COLLMENU = '1' WHERE CODQUERY = 'SOLO'"));
    corvan::TFrameFrasko frame;
    frame.Inizializza(nullptr);
    frame.MostraPerNodo(12);
    EXPECT_TRUE(frame.reportCodes().isEmpty()); // folded: nothing read
    frame.BtnExpCollClick();
    const std::pair<qint64, QStringList> cases[] = { { 12, { "NOMI" } }, { 3, { "NOMI" } }, { 40, { "NOMI" } },
        { 1, { "SOLO" } }, { 2, {} }, { 4, {} } };
    for (const auto& [node, codes] : cases) {
        frame.MostraPerNodo(node);
        EXPECT_EQ(frame.reportCodes(), codes) << node;
    }
}

} // namespace
