/*
 * Checks the dialog that edits a subject's role flags, first on its own over a query row and then
 * as the register opens it. The tests of the dialog alone write flags straight into
 * CFANAGRCREDDEB, open the subject query so that it holds them, let the dialog work on that query
 * and read the stored row or the boxes back. The register test answers the modal dialog from a
 * timer and watches CFLOCKS to see when the row's lock is taken and given back. One short test
 * works on the frame of the three free flags without any row.
 */
#include "RegisterBodyFixture.h"

#include "creditors/FramFlagsCredDeb.h"
#include "creditors/FrmDebCred.h"
#include "creditors/FrmDlgRuoliInv.h"
#include "core/data/CVOraQuery.h"

#include <QApplication>
#include <QCheckBox>
#include <QPushButton>
#include <QTimer>

using namespace corvan;
using namespace corvan::creditors;

namespace {

class RuoliTest : public creditors::testing::RegisterBodyTest {
protected:
    void SetUp() override
    {
        RegisterBodyTest::SetUp();
        // Built here but not opened: a test sets its flags first and opens the query afterwards,
        // so that the dialog sees the new values.
        subject = std::make_unique<TCVOraQuery>(&session, QStringLiteral("SELECT * FROM VWFRMCFANAGRCREDDEB WHERE IDCREDDEB = 1"));
    }
    void TearDown() override
    {
        // The query was made on the fixture's session, so it goes before the base class takes its
        // own things down.
        subject.reset();
        RegisterBodyTest::TearDown();
    }
    void setFlags(const QString& assignments) { run(QStringLiteral("UPDATE CFANAGRCREDDEB SET ") + assignments + QStringLiteral(" WHERE IDCREDDEB = 1")); }
    QString flags()
    {
        // One character for each column in this order, with "-" for NULL. Without the COALESCE a
        // NULL would not keep its place, and the flags behind it could no longer be told apart.
        QStringList cols;
        for (const char* c : {"FLECONDIP", "FLECONOMO", "FLCONSEGNAT", "FLCONCESSION", "FLFUNZIONARIO", "FLBENDPR", "FLAG1", "FLAG2", "FLAG3"})
            cols << QStringLiteral("COALESCE(%1, '-')").arg(QLatin1String(c));
        return value(QStringLiteral("SELECT ") + cols.join(QStringLiteral(" || ")) + QStringLiteral(" FROM CFANAGRCREDDEB WHERE IDCREDDEB = 1"));
    }
    void addOption(const char* name, const QString& text)
    {
        run(QStringLiteral("INSERT INTO CFOPZIONI (DESOPZIONE, OPZIONE, FLOMOGEN, FLVISIBIL) VALUES (?, ?, 0, 1)"),
            {QString::fromLatin1(name), text});
    }
    std::unique_ptr<TCVOraQuery> subject;
};

TEST_F(RuoliTest, BoxesShowOnlyTheStoredValueOfAChecked)
{
    // The employee value is a piece of SQL with its own quotes, so that NULL can stand beside the
    // texts. Only "D" ticks this box: the "S" that ticks the other boxes leaves it empty.
    struct Case { const char* employee; bool checked; };
    const Case cases[] = {{"'D'", true}, {"'E'", false}, {"NULL", false}, {"'S'", false}};
    for (const Case& c : cases) {
        setFlags(QStringLiteral("FLECONDIP = ") + QString::fromLatin1(c.employee) + QStringLiteral(", FLAG2 = 'S', FLECONOMO = 's'"));
        // Opened again on each round, since the query still holds the row as it was before
        // setFlags.
        subject->close();
        subject->open();
        TFormDlgRuoliInv d(subject.get());
        EXPECT_EQ(d.ChkDipendente->isChecked(), c.checked) << c.employee;
        EXPECT_TRUE(d.FramFlags->ChkFlag2->isChecked()) << c.employee;
        EXPECT_FALSE(d.ChkEconomo->isChecked()) << c.employee; // only "S" itself
    }
}

TEST_F(RuoliTest, ConfirmStoresTheBoxesAndCancelNothing)
{
    // One option name is in small letters and the other in capitals; both captions have to be
    // found, whatever the case of the stored name.
    addOption("desflcreddeb1", QStringLiteral("Volontario"));
    addOption("DESFLCREDDEB3", QStringLiteral("Tutore"));
    setFlags(QStringLiteral("FLECONDIP = 'D'"));
    subject->open();
    {
        TFormDlgRuoliInv d(subject.get());
        EXPECT_EQ(d.FramFlags->ChkFlag1->text(), QStringLiteral("Volontario"));
        EXPECT_TRUE(d.FramFlags->ChkFlag2->text().isEmpty()); // no option: the caption it had
        EXPECT_EQ(d.FramFlags->ChkFlag3->text(), QStringLiteral("Tutore"));
        d.ChkDipendente->setChecked(false);
        d.ChkFunzionario->setChecked(true);
        d.FramFlags->ChkFlag2->setChecked(true);
        // The dialog ends with 2 when cancelled and with 1 when confirmed. The flags read below
        // are still those of setFlags, so none of the ticks reached the table.
        d.Annulla();
        EXPECT_EQ(d.result(), 2);
    }
    EXPECT_EQ(flags(), QStringLiteral("D--------"));
    lockSubject(QStringLiteral("1")); // as "Ruoli" of the register does before it opens the dialog
    {
        TFormDlgRuoliInv d(subject.get());
        d.ChkDipendente->setChecked(false);
        d.ChkFunzionario->setChecked(true);
        d.FramFlags->ChkFlag2->setChecked(true);
        ASSERT_TRUE(d.Conferma());
        EXPECT_EQ(d.result(), 1);
    }
    // Confirming writes all nine columns, so no "-" is left. In the order of flags(): E for the
    // employee box now empty, N N N, S for the official, N N, S for FLAG2 and N for FLAG3.
    EXPECT_EQ(flags(), QStringLiteral("ENNNSNNSN"));
}

TEST_F(RuoliTest, FrameIgnoresBoxesItHasNot)
{
    TFramFlagsCredDeb f;
    // The boxes are numbered 1 to 3, and these numbers lie on both sides of that range. A box that
    // does not exist reads as an empty text, not as the "N" of an empty box.
    for (int n : {0, 4, -1}) {
        f.SetFlag(n, QStringLiteral("S"));
        EXPECT_TRUE(f.Flag(n).isEmpty()) << n;
    }
    EXPECT_EQ(f.Flag(1) + f.Flag(2) + f.Flag(3), QStringLiteral("NNN"));
    f.SetFlag(3, QStringLiteral("S"));
    EXPECT_EQ(f.Flag(3), QStringLiteral("S"));
}

TEST_F(RuoliTest, RegisterLocksTheSubjectAroundTheDialog)
{
    TFormDebCred reg(QStringLiteral("Anagrafica"), QStringLiteral("ADMIN"), QStringLiteral("111111"));
    ASSERT_TRUE(reg.DM()->CFDesAnCredDeb->locate(QStringLiteral("IDCREDDEB"), 1));
    reg.Visualizza();
    ASSERT_EQ(reg.MainMode(), ModeRicercaReg);
    ASSERT_TRUE(reg.BtnRuoli->isEnabled());

    // The dialog shows while the row is locked; confirming ticks "Economo".
    int locksSeen = -1;
    // Ruoli() does not return while the dialog is open, so the answer is queued before the call
    // and runs inside the dialog's own event loop.
    QTimer::singleShot(0, [&] {
        auto* d = qobject_cast<TFormDlgRuoliInv*>(QApplication::activeModalWidget());
        ASSERT_NE(d, nullptr);
        locksSeen = count(QStringLiteral("SELECT COUNT(*) FROM CFLOCKS WHERE TABELLA = 'CFANAGRCREDDEB'"));
        d->ChkEconomo->setChecked(true);
        d->Conferma();
    });
    reg.Ruoli();
    // The count starts at -1, so this also fails when the timer found no dialog.
    EXPECT_EQ(locksSeen, 1);
    EXPECT_EQ(value(QStringLiteral("SELECT FLECONOMO FROM CFANAGRCREDDEB WHERE IDCREDDEB = 1")), QStringLiteral("S"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM CFLOCKS WHERE TABELLA = 'CFANAGRCREDDEB'")), 0);
    EXPECT_FALSE(reg.LockHeld());

    // Cancelling gives the lock back too.
    QTimer::singleShot(0, [] {
        if (auto* d = qobject_cast<TFormDlgRuoliInv*>(QApplication::activeModalWidget()))
            d->Annulla();
    });
    reg.Ruoli();
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM CFLOCKS WHERE TABELLA = 'CFANAGRCREDDEB'")), 0);

    // A subject locked by another session: refused, no dialog.
    const qint64 other = body->openSession();
    // The lock is taken in the other session's name: its code is set, the lock function gets its
    // number and the row's present TMSLOCK, and the fixture's own code is put back before the
    // register tries.
    SetSessionCode(QString::number(other));
    QStringList args{QStringLiteral("1"), QString::number(other),
                     value(QStringLiteral("SELECT TMSLOCK FROM CFANAGRCREDDEB WHERE IDCREDDEB = 1")), QStringLiteral("?")};
    ASSERT_TRUE(CallStoredFunction(proc, QStringLiteral("PkGestServ"), QStringLiteral("fnCFAnagrCredDebRlkDph"), args));
    SetSessionCode(body->sessionText());
    bool dialogShown = false;
    QTimer::singleShot(0, [&] {
        if (auto* d = qobject_cast<TFormDlgRuoliInv*>(QApplication::activeModalWidget())) {
            dialogShown = true;
            d->Annulla();
        }
    });
    boxes.clear();
    reg.Ruoli();
    // When no dialog opens, the timer may still be waiting. It runs here, while the local
    // variables it refers to still exist.
    QApplication::processEvents();
    EXPECT_FALSE(dialogShown);
    EXPECT_EQ(boxes.count(), 1);
}

} // namespace
