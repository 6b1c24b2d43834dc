/*
 * SetUp writes options, register rows and chapters straight into the database, and open() then
 * builds the form over them, so a test can still change options or rows in between. The form
 * belongs to the fixture; tests get a plain pointer that dies with form.reset(). select,
 * selectChapter and type act on the form as a clerk would, while listed, locksOn and
 * otherSessionLocks read the outcome from the list and the database. menuRights links open() to
 * the rights source installed in SetUp. TearDown takes these down in reverse, the form first.
 */
#pragma once
// The chapters form on the demo plan of the current year, with five chapters of its own: 12/1 and
// 12/2 of expenditure under unit 1010203 and centre 1 (12/1 with variations of its appropriation and
// of its cash), revenue 12/1 under unit 1010010 and centre 2, the multi-year fund 30/1 and 31/1 that
// the fund covers. Register row 12/3 has no chapter yet. The options leave the plan in preparation;
// the session reads Italian and German.

#include "BudgetFormsFixture.h"

#include "budget/structure/DMPEG.h"
#include "budget/structure/FrmCapitoliPEG.h"
#include "core/controls/CVDBTreeView.h"
#include "core/controls/CVEdit.h"
#include "core/data/CVOraQuery.h"
#include "database/engine/Call.h"

#include <QDate>
#include <QSqlError>
#include <QTreeWidgetItem>
#include <functional>

namespace corvan::budget::testing {

class CapitoliPEGTest : public BudgetBodyTest {
protected:
    // The one chapter with variations. In cents its current appropriation is 100000 + 20000 - 5000
    // = 115000 and its current cash 100000 + 3000 - 1000 = 102000.
    static constexpr const char* kChapter12 = "9001";

    void SetUp() override
    {
        // Must come first: the statements below run on the connection of the body it makes.
        BudgetBodyTest::SetUp();
        // Italian and German, as the log-in leaves a session: the language columns are read for real
        session.setMultiLangOrd(QStringLiteral("0S1S----0"));
        // Asked through the captured fixture, so it answers with menuRights as it is at that
        // moment: "11111" comes out as "111111". A null menuRights, or another code, gives a null
        // string, which stands for a menu without that leaf.
        TFormCapitoliPEG::SetMenuRightsSource([this](const QString& code) {
            return code == QLatin1String("CAPITOLIPEG") && !menuRights.isNull() ? QStringLiteral("1") + menuRights : QString();
        });
        // The null value removes each option, so what an earlier state or the demo left cannot
        // decide the plan state; a test adds the ones it needs.
        for (const char* o : {"ANNOAPPBIL", "ULTIMOESERAPERTO", "DTACONFPEGPREV", "ESERCORSO", "INDSTATSPECIALE", "ESERVOCIEC"})
            setOption(QString::fromLatin1(o), QString());
        exec(QStringLiteral("DELETE FROM CFOPZIONI WHERE DESOPZIONE LIKE 'DTACONFPEGPLUR%'"));
        setOption(QStringLiteral("ESERCORSO"), QString::number(year));
        // Each row's ID is the side, the number on eight digits and the article on three: S 12/1
        // becomes S00000012001.
        const struct { const char* app; int cap, art; const char* des; } register_[] = {
            {"S", 12, 1, "Spese di rappresentanza"}, {"S", 12, 2, "Spese per convegni"}, {"S", 12, 3, "Spese per mostre"},
            {"E", 12, 1, "Diritti di segreteria"},   {"S", 30, 1, "Fondo pluriennale vincolato"},
            {"S", 31, 1, "Opere coperte dal fondo"}};
        for (const auto& r : register_)
            exec(QStringLiteral("INSERT INTO CFANAGRAFICACAPITOLI (APP, CAP, ART, ID, DESANAGRCAP) VALUES ('%1', %2, %3, '%1%4%5', '%6')")
                     .arg(QString::fromLatin1(r.app))
                     .arg(r.cap)
                     .arg(r.art)
                     .arg(QString::number(r.cap).rightJustified(8, QLatin1Char('0')))
                     .arg(QString::number(r.art).rightJustified(3, QLatin1Char('0')))
                     .arg(QString::fromLatin1(r.des)));
        const QString centre1 = assignment(1, "0001"), centre2 = assignment(2, "0002");
        // The last two columns are FLFONDOPLUR and FLCOPFPLUR: 9004 is the fund itself, 9005 is
        // covered by it.
        const struct { int id; const char* app; int cap, art; const char* fund; const char* covered; } chapters[] = {
            {9001, "S", 12, 1, "N", "N"}, {9002, "S", 12, 2, "N", "N"}, {9003, "E", 12, 1, "N", "N"},
            {9004, "S", 30, 1, "S", "N"}, {9005, "S", 31, 1, "N", "S"}};
        for (const auto& c : chapters) {
            const bool revenue = QLatin1String(c.app) == QLatin1String("E");
            // Codes that belong to one side are passed as ready SQL text, quoted or NULL: revenue
            // fills CODRIS and leaves CODSER and CODINT null, expenditure the reverse. Amounts are
            // in cents, so PROPOSTA 90000 is 900,00. The stamp becomes T9001 for chapter 9001, and
            // otherSessionLocks reads it back.
            exec(QStringLiteral("INSERT INTO CFCAPITOLIPEG (IDCAPITOLO, ESER, APP, CAP, ART, UEB, CODVOCE, CODTIT, CODCAT, CODRIS, CODSER, "
                                "CODINT, CODCDR, PROPOSTA, STANZINI, IMPCASSA, VARAUM, VARDIM, VARAUMCAS, VARDIMCAS, FLFONDOPLUR, FLCOPFPLUR, "
                                "TMSLOCK) VALUES (%1, %2, '%3', %4, %5, '%6', '%7', '1', '01', %8, %9, %10, %11, 90000, 100000, 100000, "
                                "%12, %13, %14, %15, '%16', '%17', 'T%1')")
                     .arg(c.id)
                     .arg(year)
                     .arg(QString::fromLatin1(c.app))
                     .arg(c.cap)
                     .arg(c.art)
                     .arg(revenue ? QStringLiteral("1010010") : QStringLiteral("1010203"))
                     .arg(revenue ? QStringLiteral("101") : QStringLiteral("301"))
                     .arg(revenue ? QStringLiteral("'0010'") : QStringLiteral("NULL"))
                     .arg(revenue ? QStringLiteral("NULL") : QStringLiteral("'02'"))
                     .arg(revenue ? QStringLiteral("NULL") : QStringLiteral("'03'"))
                     .arg(revenue ? centre2 : centre1)
                     .arg(c.id == 9001 ? 20000 : 0)
                     .arg(c.id == 9001 ? 5000 : 0)
                     .arg(c.id == 9001 ? 3000 : 0)
                     .arg(c.id == 9001 ? 1000 : 0)
                     .arg(QString::fromLatin1(c.fund), QString::fromLatin1(c.covered)));
        }
    }
    void TearDown() override
    {
        // Before the base TearDown, which takes away the connection and session the form works
        // with.
        form.reset();
        // The source is static and holds a pointer to this fixture, so it must not outlive it.
        TFormCapitoliPEG::SetMenuRightsSource({});
        BudgetBodyTest::TearDown();
    }

    // Hides the base's exec with bound values. A failed ASSERT leaves this function but not its
    // caller, so the test goes on and is marked as failed.
    void exec(const QString& sql)
    {
        QSqlQuery q(body->connection());
        ASSERT_TRUE(q.exec(sql)) << sql.toStdString() << " " << q.lastError().text().toStdString();
    }
    // A null value removes the option.
    void setOption(const QString& name, const QString& value)
    {
        // Deleting first keeps one row per option. Name and value go into the text unbound, so
        // neither may hold a quote.
        exec(QStringLiteral("DELETE FROM CFOPZIONI WHERE DESOPZIONE = '%1'").arg(name));
        // Null and empty differ here: an empty but non-null string is still inserted.
        if (!value.isNull())
            exec(QStringLiteral("INSERT INTO CFOPZIONI (DESOPZIONE, OPZIONE) VALUES ('%1', '%2')").arg(name, value));
    }
    QString assignment(int centre, const char* manager)
    {
        return value(QStringLiteral("SELECT CODCDR FROM CFCENTRIRESPONSABILITA WHERE NUMCDR = ? AND CODRESP = ?"),
                     {centre, QString::fromLatin1(manager)});
    }
    // The form as the menu opens it, shown (which chooses the year of ESERCORSO).
    TFormCapitoliPEG* open(const QString& rights = QStringLiteral("111111"))
    {
        // Set before the form exists, so whenever the form asks the source it finds the rights of
        // this call.
        menuRights = rights;
        // The new form is built before the old one is destroyed; tests that open several in a loop
        // reset form first to keep them apart.
        form = std::make_unique<TFormCapitoliPEG>();
        form->Setup(QStringLiteral("Comune di Prova - Capitoli PEG"), QStringLiteral("ADMIN"), rights, true);
        form->show();
        return form.get();
    }
    // Walks a tree depth first; the first node the test accepts becomes the current one.
    static QTreeWidgetItem* select(controls::TCVDBTreeView* tree, const std::function<bool(const controls::TCVDBTreeView::Node&)>& test)
    {
        // A std::function, because the lambda has to call itself by name.
        std::function<QTreeWidgetItem*(QTreeWidgetItem*)> walk = [&](QTreeWidgetItem* item) -> QTreeWidgetItem* {
            if (test(tree->NodeOf(item)))
                return item;
            for (int i = 0; i < item->childCount(); ++i)
                if (QTreeWidgetItem* found = walk(item->child(i)))
                    return found;
            return nullptr;
        };
        for (int i = 0; i < tree->NodeCount(); ++i)
            if (QTreeWidgetItem* found = walk(tree->NodeAt(i))) {
                // Making the node current is what leads the form to show or hide the chapter. When
                // nothing matches, the current node stays where it was.
                tree->setCurrentItem(found);
                return found;
            }
        return nullptr;
    }
    static QTreeWidgetItem* selectChapter(controls::TCVDBTreeView* tree, const QString& id)
    {
        // The id alone is not enough, as a centre's or manager's node may carry the same value;
        // the last level is the chapter's own. In a tree of three levels that is level 2.
        return select(tree, [&](const controls::TCVDBTreeView::Node& n) {
            return n.values.value(QStringLiteral("IDCAPITOLO")).toString() == id && n.level == tree->Levels().size() - 1;
        });
    }
    // A clerk types into an edit and leaves it.
    static void type(controls::TCVEdit* e, const QString& text)
    {
        // All three steps are needed, in this order: the handlers of OnExit then find the text
        // already validated.
        e->SetText(text);
        e->Validate();
        emit e->OnExit();
    }
    // The chapter ids the flat list shows, in order.
    QStringList listed()
    {
        QStringList ids;
        TCVOraQuery* list = form->PEG()->CfCapitoliPegLkp;
        // Without this the walk could stop at the rows fetched so far. The walk moves the query's
        // own cursor and leaves it at the end.
        list->fetchAll();
        for (list->first(); !list->eof(); list->next())
            ids << list->fieldByName(QStringLiteral("IDCAPITOLO"))->asString();
        return ids;
    }
    int locksOn(const QString& id)
    {
        // The id is looked for anywhere in the key, so a longer id that contains it would count as
        // well.
        return value(QStringLiteral("SELECT COUNT(*) FROM CFLOCKS WHERE TABELLA = 'CFCAPITOLIPEG' AND CHIAVE LIKE ?"), {QStringLiteral("%") + id + QStringLiteral("%")})
            .toInt();
    }
    // Another user's session asks the lock of a chapter with its current stamp.
    bool otherSessionLocks(const QString& id)
    {
        // A refusal then comes from the lock and not from a stale stamp. A lock that is granted is
        // not given back here, so a test asks for it last.
        const qint64 other = body->openSession();
        const QString stamp = value(QStringLiteral("SELECT TMSLOCK FROM CFCAPITOLIPEG WHERE IDCAPITOLO = ?"), {id.toLongLong()});
        const db::CallResult r = db::ExecuteCall(body->connection(), body->bodyUser(), QStringLiteral("PkContPeg"),
                                                 QStringLiteral("fnCFCapitoliPEGRLkDph"), {id, QString::number(other), stamp, QStringLiteral("?")});
        return r.result >= 1;
    }

    const int year = QDate::currentDate().year();
    QString menuRights = QStringLiteral("111111");
    std::unique_ptr<TFormCapitoliPEG> form;
};

} // namespace corvan::budget::testing
