// The personalisations of a user in the lower part of its properties: links to responsible officers,
// desks and consignees, the right to customise reports and the visibility query; and who may change
// them.

#include "AdminFixture.h"

#include "core/admin/FrmDlgDettPers.h"
#include "core/admin/FrmDlgDettUtenti.h"
#include "testing/ScriptedResponder.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPlainTextEdit>
#include <QPushButton>

using namespace corvan;
using namespace corvan::admintest;
using corvan::testing::ScriptedResponder;

namespace {

class Personalisations : public AdminFixture {
protected:
    // Counts personalisations of whichever user, of one kind or, with no argument, of every kind.
    // The kind is pasted into the SQL text between quotes, so it should be a plain literal without
    // quotes of its own.
    int rows(const QString& kind = {}) const
    {
        return db::SqlRunner(body->connection())
            .scalar(kind.isEmpty() ? QStringLiteral("SELECT COUNT(*) FROM CFUTENTIPERS")
                                   : QStringLiteral("SELECT COUNT(*) FROM CFUTENTIPERS WHERE TIPOPERS = '%1'").arg(kind))
            .toInt();
    }
};

} // namespace

TEST_F(Personalisations, LinkDialogsWriteTheirKindAndTheTabsShowThem)
{
    ScriptedResponder responder;
    const qint64 user = createUser(QStringLiteral("rossi"), 0, QStringLiteral("Segreta-123"));
    // Forgets what creating the user may have reported, so that the count of 1 below belongs to
    // the dialog.
    responder.clear();

    // No officer chosen: refused before any call.
    {
        TFormDlgDettRespUt dlg(user, true);
        EXPECT_FALSE(dlg.Conferma());
        ASSERT_EQ(responder.count(), 1);
        EXPECT_EQ(responder.last().caption, QStringLiteral("Collegamento Responsabili"));
        EXPECT_EQ(responder.last().text, QStringLiteral("Scegliere responsabile"));
        EXPECT_EQ(rows(), 0);
    }
    // No desk chosen: the insert is attempted, and refused by the server; the dialog stays open.
    {
        TFormDlgDettCassaUt dlg(user);
        responder.clear();
        EXPECT_FALSE(dlg.Conferma());
        EXPECT_EQ(responder.count(), 1);
        // A refused insert must not close the dialog as accepted, so the user can still choose a
        // desk.
        EXPECT_NE(dlg.result(), int(QDialog::Accepted));
    }
    // Both officer tabs use code 12 on purpose: the two links may exist side by side, because
    // their kinds differ. The text after the dash stays empty in each expected line.
    const struct {
        int tab;
        const char* code;
        const char* kind; // written TIPOPERS, "" for none
        const char* line;
    } cases[] = { { TFormDlgDettUtenti::TabRespWeb, "12", "", "Resp: 12 - " },
        { TFormDlgDettUtenti::TabRespCastelletto, "12", "FILTRORESP", "Resp: 12 - " },
        { TFormDlgDettUtenti::TabCasse, "3", "", "Cassa : 3 - " }, { TFormDlgDettUtenti::TabConsegnatari, "44", "", "Consegnatario : 44 - " } };
    for (const auto& c : cases) {
        std::unique_ptr<TFormDlgDettLink> dlg;
        switch (c.tab) {
        case TFormDlgDettUtenti::TabRespWeb:
        case TFormDlgDettUtenti::TabRespCastelletto:
            // The same dialog serves both officer tabs; the flag is true for the web link and
            // false for the one written as FILTRORESP.
            dlg = std::make_unique<TFormDlgDettRespUt>(user, c.tab == TFormDlgDettUtenti::TabRespWeb);
            break;
        case TFormDlgDettUtenti::TabCasse:
            dlg = std::make_unique<TFormDlgDettCassaUt>(user);
            break;
        default:
            dlg = std::make_unique<TFormDlgDettConsUt>(user);
        }
        dlg->SetCodice(QString::fromLatin1(c.code));
        EXPECT_TRUE(dlg->Conferma()) << c.tab;
        EXPECT_EQ(dlg->result(), int(QDialog::Accepted));
        // The same link twice is refused.
        EXPECT_FALSE(dlg->Conferma()) << c.tab;
        // Built anew for each case, so the line comes from what was stored. The list must match
        // exactly, which also shows that the other officer link with code 12 does not appear on
        // this tab.
        TFormDlgDettUtenti props(user);
        EXPECT_EQ(props.Links(TFormDlgDettUtenti::PersTab(c.tab)), QStringList { QString::fromLatin1(c.line) }) << c.tab;
    }
    EXPECT_EQ(rows(QStringLiteral("FILTRORESP")), 1);
    // One row for each case: the second, refused Conferma of each dialog added none.
    EXPECT_EQ(rows(), 4);

    // Removing asks nothing and leaves the other tabs alone.
    TFormDlgDettUtenti props(user);
    responder.clear();
    ASSERT_TRUE(props.RimuoviLink(TFormDlgDettUtenti::TabRespCastelletto));
    EXPECT_EQ(responder.count(), 0);
    EXPECT_TRUE(props.Links(TFormDlgDettUtenti::TabRespCastelletto).isEmpty());
    // The web link has the same code 12 as the one just removed and must survive it.
    EXPECT_EQ(props.Links(TFormDlgDettUtenti::TabRespWeb).size(), 1);
    EXPECT_FALSE(props.RimuoviLink(TFormDlgDettUtenti::TabRespCastelletto)); // an empty tab does nothing
    EXPECT_EQ(rows(), 3);
}

TEST_F(Personalisations, ReportCustomisationIsOneRowAskedAgainOrTakenAway)
{
    ScriptedResponder responder;
    const qint64 user = createUser(QStringLiteral("bianchi"), 0, QStringLiteral("Segreta-123"));
    // Each state is confirmed twice. Ticking again keeps the single row instead of adding another,
    // and unticking with no row left still succeeds.
    const struct {
        bool check;
        int rowsAfter;
    } steps[] = { { true, 1 }, { true, 1 }, { false, 0 }, { false, 0 } };
    for (const auto& s : steps) {
        TFormDlgDettPermessiSpec dlg(user);
        dlg.Check()->setChecked(s.check);
        EXPECT_TRUE(dlg.Conferma());
        EXPECT_EQ(rows(QStringLiteral("STPPERS")), s.rowsAfter);
        // A new properties dialog reads the stored state, so the flag and the check box are
        // compared with the table and not with the dialog just confirmed.
        TFormDlgDettUtenti props(user);
        EXPECT_EQ(props.HasStampePers(), s.rowsAfter == 1);
        EXPECT_EQ(props.findChild<QCheckBox*>(QStringLiteral("ChkStampePers"))->isChecked(), s.rowsAfter == 1);
    }
}

TEST_F(Personalisations, VisibilityQueryMustRunAndGiveOneColumn)
{
    ScriptedResponder responder;
    const qint64 user = createUser(QStringLiteral("verdi"), 0, QStringLiteral("Segreta-123"));
    TFormDlgDettUtenti props(user);
    auto* memo = props.findChild<QPlainTextEdit*>(QStringLiteral("MemoQuery"));
    EXPECT_FALSE(memo->isEnabled());
    props.QueryAggMod();
    EXPECT_TRUE(props.QueryEditing());
    // With no query stored, editing starts from this unfinished text. It is not valid as it stands
    // and is one of the refused cases below.
    EXPECT_EQ(memo->toPlainText(), QStringLiteral("select IDCAPITOLO from "));
    // While the query is edited the rest of the dialog waits.
    EXPECT_FALSE(props.findChild<QPushButton*>(QStringLiteral("BtnAggiorna"))->isEnabled());
    EXPECT_FALSE(props.findChild<QPushButton*>(QStringLiteral("BtnQueryRimuovi"))->isEnabled());

    // Four ways to fail: two columns, an unknown table, a statement that is no query, and the
    // starting text left unfinished. They share one message, and each time editing goes on so the
    // text can be corrected.
    for (const char* bad : { "SELECT IDRUTENTE, DESUTENTE FROM CFUTENTI", "SELECT IDCAPITOLO FROM NONESISTE",
             "DELETE FROM CFUTENTI", "select IDCAPITOLO from " }) {
        memo->setPlainText(QString::fromLatin1(bad));
        responder.clear();
        EXPECT_FALSE(props.QueryConferma()) << bad;
        ASSERT_EQ(responder.count(), 1) << bad;
        EXPECT_EQ(responder.last().text, QStringLiteral("Query non valida o restituisce più di una colonna come risultato"));
        EXPECT_TRUE(props.QueryEditing());
    }
    // None of the refused texts left a row behind.
    EXPECT_EQ(rows(QStringLiteral("VISIBGEST")), 0);
    // One column from an existing table is what the check asks for.
    const QString good = QStringLiteral("SELECT IDRUTENTE FROM CFUTENTI WHERE IDRGRUTENTI = 0");
    memo->setPlainText(good);
    ASSERT_TRUE(props.QueryConferma());
    EXPECT_FALSE(props.QueryEditing());
    EXPECT_FALSE(memo->isEnabled());
    // Confirming ends the wait: the rest of the dialog is usable again, and removal is offered now
    // that a query is stored.
    EXPECT_TRUE(props.findChild<QPushButton*>(QStringLiteral("BtnAggiorna"))->isEnabled());
    EXPECT_FALSE(props.findChild<QPushButton*>(QStringLiteral("BtnQueryConferma"))->isEnabled());
    EXPECT_TRUE(props.findChild<QPushButton*>(QStringLiteral("BtnQueryAnnulla"))->isEnabled());
    EXPECT_TRUE(props.findChild<QPushButton*>(QStringLiteral("BtnQueryRimuovi"))->isEnabled());
    // A stored query is kept by "AGG./MOD,"; "ANNULLA" brings it back.
    props.QueryAggMod();
    EXPECT_EQ(memo->toPlainText(), good);
    // Typed but not confirmed, so cancelling must drop it and show the stored query.
    memo->setPlainText(QStringLiteral("SELECT 1"));
    props.QueryAnnulla();
    EXPECT_EQ(memo->toPlainText(), good);
    EXPECT_FALSE(props.findChild<QPushButton*>(QStringLiteral("BtnQueryAnnulla"))->isEnabled());
    // A new query replaces the old one.
    props.QueryAggMod();
    memo->setPlainText(QStringLiteral("SELECT IDRUTENTE FROM CFUTENTI"));
    ASSERT_TRUE(props.QueryConferma());
    // Confirming over a stored query keeps one row for the user instead of adding a second.
    EXPECT_EQ(rows(QStringLiteral("VISIBGEST")), 1);
    responder.clear();
    ASSERT_TRUE(props.QueryRimuovi());
    EXPECT_EQ(responder.count(), 0);
    EXPECT_TRUE(memo->toPlainText().isEmpty());
    EXPECT_EQ(rows(QStringLiteral("VISIBGEST")), 0);
}

TEST_F(Personalisations, ServerRefusesWhoMayNotPersonalise)
{
    ScriptedResponder responder;
    const qint64 group = createGroup(QStringLiteral("ragioneria"));
    // Leader and member share a group and the third user has none, so the cases can tell "own
    // group" from "elsewhere".
    const qint64 leader = createUser(QStringLiteral("capo"), group, QStringLiteral("Segreta-123"));
    const qint64 member = createUser(QStringLiteral("membro"), group, QStringLiteral("Segreta-123"));
    const qint64 other = createUser(QStringLiteral("altro"), 0, QStringLiteral("Segreta-123"));
    // Type C makes this user a leader. It is set before the session is opened, so the session
    // starts with the new type.
    sql().exec(QStringLiteral("UPDATE CFUTENTI SET TIPUTENTE = 'C' WHERE IDRUTENTE = ?"), { leader });
    const QString leaderSession = QString::number(body->openSession(QStringLiteral("CAPO")));
    const QString plainSession = QString::number(body->openSession(QStringLiteral("ALTRO")));
    // Answers the server's raw result. The report right carries no code, so STPPERS sends an empty
    // one, while the other kinds send 7.
    auto ins = [&](qint64 user, const QString& kind, const QString& session) {
        return call(QStringLiteral("pkContPerson"), QStringLiteral("fnCFUtentiPersIns"),
            { QString::number(user), QString(), kind == QLatin1String("STPPERS") ? QString() : QStringLiteral("7"), QString(), QString(), kind, session })
            .result;
    };
    // A leader may add links within the group but not the report right, and a plain user may not
    // even change itself. The leader's STPPERS case comes before the administrator's, so its
    // refusal cannot be put down to a row that already exists.
    const struct {
        const char* who;
        qint64 user;
        const char* kind;
        QString session;
        bool accepted;
    } cases[] = {
        { "leader on a member", member, "FILTRORESP", leaderSession, true },
        { "leader, report right", member, "STPPERS", leaderSession, false },
        { "leader on another group", other, "FILTRORESP", leaderSession, false },
        { "plain user on itself", other, "FILTRORESP", plainSession, false },
        { "administrator on user 1", 1, "STPPERS", body->sessionText(), false },
        { "administrator on a member", member, "STPPERS", body->sessionText(), true },
        { "unknown kind", member, "ALTRO", body->sessionText(), false },
    };
    for (const auto& c : cases)
        EXPECT_EQ(ins(c.user, QString::fromLatin1(c.kind), c.session) >= 1, c.accepted) << c.who;
    // Only the administrator's type changes here: the insert on user 1, refused in the table
    // above, is now accepted.
    makeSupportAdministrator();
    EXPECT_GE(ins(1, QStringLiteral("STPPERS"), body->sessionText()), 1);

    // The properties show the same: a leader may add links to a member, not the report right.
    SetSessionCode(leaderSession);
    // The dialog works out its rights from the current session code, so the leader's session has
    // to be set before it is built.
    TFormDlgDettUtenti props(member);
    EXPECT_TRUE(props.rights().collegamenti);
    EXPECT_FALSE(props.rights().linkStampe);
    // A deleted user takes its personalisations with it.
    SetSessionCode(body->sessionText());
    // Deletion runs under the administrator's session. The member owns two rows by now, the
    // leader's FILTRORESP and the administrator's STPPERS, so the count of zero below shows that
    // they were really removed.
    ASSERT_GE(call(QStringLiteral("pkContPerson"), QStringLiteral("fnCFUTENTIDel"), { QString::number(member), body->sessionText() }).result, 1);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM CFUTENTIPERS WHERE IDRUTENTE = ?"), { member }).toInt(), 0);
}
