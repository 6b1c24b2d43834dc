// The generic import of received files, opened through the menu: the four kinds with their titles,
// the overwrite choice of the payroll data and its flag, a missing file name, a flow file staged and
// booked (kind F), balance-sheet data (kind A) with an empty file and a second, shorter file, a line
// that fails to stage stopping the booking, and the closing that clears only the kind's lines of
// the session; a payroll file booked whole whatever ends its lines, and a file with a line too long
// to read whole refused before anything is staged.

#include "core/controls/CVStatusBar.h"
#include "treasury/tests/FrecciaHost.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

using namespace corvan;
using namespace corvan::treasury;
using corvan::treasury::testing::FunctionDouble;

namespace {

// Adds nothing of its own: the form, the test files, the message boxes and the counts of staged
// lines are reached through the inherited helpers. Each test hands importForm a menu code and a
// lambda that works on the open form, so checks inside the lambda see the form at work and checks
// after it see what closing left in the tables.
class FrmImportFileTest : public treasury::testing::FrecciaHost {
};

TEST_F(FrmImportFileTest, EachMenuCommandOpensItsKindWithItsTitleAndOnlyThePayrollAsksWhetherToOverwrite)
{
    const struct {
        const char* code;
        const char* title;
        bool overwrite;
        const char* filter;
    } kinds[] = {
        {"IMPORTQUIET", "Tracciati Quietanze", false, "File importati (*.dat);;File di testo (*.txt);;Tutti i file (*)"},
        {"IMPORTPAGHE", "Tracciati Retribuzione", true, "Tutti i file (*)"},
        {"IMPORTFRECCIA", "Tracciati Freccia", false, "Tutti i file (*)"},
        {"IMPORTCPATR", "Tracciati Conto del patrimonio", false, "File importati (*.dat);;File di testo (*.txt);;Tutti i file (*)"},
    };
    for (const auto& k : kinds) {
        SCOPED_TRACE(k.code);
        // Emptied on each round, since the check after the form wants exactly one filter, the one
        // of this kind.
        filters.clear();
        importForm(k.code, [&](TFormImportFile& f) {
            EXPECT_EQ(f.windowTitle().isEmpty(), false);
            EXPECT_EQ(f.LblTitolo->text(), S(k.title));
            // isHidden tells whether the widget itself was hidden, whatever the state of its
            // parents; isVisible would also be false for a choice merely sitting in a window not
            // yet shown.
            EXPECT_EQ(!f.RgSovrascrivi->isHidden(), k.overwrite);
            EXPECT_EQ(!f.LblSovrascrivi->isHidden(), k.overwrite);
            // "No" is the preset for all four kinds, also where the choice is hidden, so
            // overwriting takes a deliberate click.
            EXPECT_TRUE(f.RbSovrascriviNo->isChecked());
            // "Chiudi" comes on only with a successful booking; until then "Annulla" is the
            // enabled one.
            EXPECT_FALSE(f.BtnChiudi->isEnabled());
            EXPECT_TRUE(f.BtnAnnulla->isEnabled());
            // With no file chosen the click must still ask for one, and that request is what
            // leaves the filter to compare.
            chosen.clear();
            f.BtnSfoglia->click();
        });
        EXPECT_EQ(filters, QStringList{S(k.filter)});
    }
}

TEST_F(FrmImportFileTest, WithoutAFileNameNothingIsStagedNorBooked)
{
    importForm("IMPORTFRECCIA", [&](TFormImportFile& f) {
        // A name of blanks only has to count as missing, just as an empty one does.
        f.EdtNomeFile->setText(S("   "));
        f.BtnImporta->click();
        EXPECT_EQ(boxTexts(), QStringList{S("Dati obbligatori non inseriti o errati.")});
        EXPECT_EQ(staged("F"), S("0"));
        EXPECT_FALSE(f.BtnChiudi->isEnabled());
    });
    EXPECT_EQ(value(S("SELECT COUNT(*) FROM CIFRECCIA")), S("0"));
}

TEST_F(FrmImportFileTest, AFlowFileIsStagedLineByLineAndBookedAndClosingClearsOnlyItsKindOfTheSession)
{
    // A second session lets a line have the form's own kind F and still belong to someone else.
    // With the X line of this session it makes two decoys: a clearing that looked at the kind
    // alone would take the one, and a clearing that looked at the session alone would take the
    // other.
    const qint64 other = body->openSession();
    // lines of another kind of this session and of kind F of another session are not the form's
    for (const auto& [kind, session] : {std::pair{"X", body->sessionCode()}, std::pair{"F", other}})
        ASSERT_EQ(call(S("pkRilevRegolTes"), S("fnCTTracciatiIns"), {S("riga"), S("0"), S(kind), QString::number(session)}).result, 1);
    const QString path = file("freccia.txt", Flow());
    importForm("IMPORTFRECCIA", [&](TFormImportFile& f) {
        chosen = path;
        f.BtnSfoglia->click();
        EXPECT_EQ(f.EdtNomeFile->text(), path);
        // Browsing alone already fills the list; nothing has been imported at this point.
        EXPECT_EQ(f.GrdRighe->count(), 5);
        EXPECT_EQ(f.GrdRighe->item(1)->text(), Flow().at(1));
        f.BtnImporta->click();
        // the booking's count of records read and booked follows
        EXPECT_EQ(boxTexts(), QStringList{S("Importazione terminata\nRecord letti: 5, registrati: 5.")});
        EXPECT_TRUE(f.BtnChiudi->isEnabled());
        // Booking leaves the staged lines where they are; it is "Chiudi" that clears them, as the
        // count of 0 after the form shows.
        EXPECT_EQ(staged("F"), S("5"));
        // Lines are numbered from 0 in file order, so five lines give 0-4. Binding the session
        // keeps the decoy F line of the other session out of the range.
        EXPECT_EQ(value(S("SELECT MIN(NUM) || '-' || MAX(NUM) FROM CTTRACCIATI WHERE INDTRAC = 'F' AND CODSES = ?"), {body->sessionCode()}), S("0-4"));
        f.BtnChiudi->click();
    });
    // Five lines make three slips, and they are read after closing: clearing the staged lines must
    // not touch what was booked from them.
    EXPECT_EQ(slips(), (QStringList{S("1:N:7001"), S("2:N:7002"), S("3:N:-")}));
    EXPECT_EQ(staged("F"), S("0"));
    EXPECT_EQ(staged("X"), S("1"));
    EXPECT_EQ(staged("F", other), S("1"));
}

TEST_F(FrmImportFileTest, AnEmptyFileStagesNothingAndASecondShorterFileStagesOnlyItsOwnLines)
{
    const QString empty = file("vuoto.txt", {});
    const QString longer = file("patrimonio1.txt", {S("A1 100"), S("A2 200"), S("A3 300")});
    const QString shorter = file("patrimonio2.txt", {S("B1 900")});
    importForm("IMPORTCPATR", [&](TFormImportFile& f) {
        // Three imports follow on one open form, so each has to start clean from what the one
        // before it left.
        browseAndImport(f, empty);
        EXPECT_EQ(staged("A"), S("0"));
        // the booking ran on no lines, and refused them
        EXPECT_EQ(boxTexts(), QStringList{S("Il file non contiene righe da importare.")});
        EXPECT_FALSE(f.BtnChiudi->isEnabled());

        browseAndImport(f, longer);
        // boxTexts gives the boxes shown since it was last asked, hence a single text for each
        // import.
        EXPECT_EQ(boxTexts(), QStringList{S("Importazione terminata\nRecord letti: 3, registrati: 3.")});
        browseAndImport(f, shorter);
        EXPECT_EQ(boxTexts(), QStringList{S("Importazione terminata\nRecord letti: 1, registrati: 1.")});
        // The longer file had staged numbers 0 to 2. Writing the new line over number 0 without
        // clearing first would leave three lines here, and the next booking would take in two old
        // ones.
        EXPECT_EQ(staged("A"), S("1"));
    });
    QStringList imports;
    // Ordering by import and then by row keeps each file's lines together; NUMRIGA starts again at
    // 0 for every import, and the empty file has left no row.
    QSqlQuery q = db::SqlRunner(body->connection()).query(S("SELECT IDIMPORT, NUMRIGA, TRACCIATO FROM CECONTRPATRIMPORT ORDER BY IDIMPORT, NUMRIGA"));
    while (q.next())
        imports << q.value(1).toString() + S(" ") + q.value(2).toString();
    EXPECT_EQ(imports, (QStringList{S("0 A1 100"), S("1 A2 200"), S("2 A3 300"), S("0 B1 900")}));
    // Each booking has an IDIMPORT of its own, so a later file is added beside the earlier one and
    // does not replace it.
    EXPECT_EQ(value(S("SELECT COUNT(DISTINCT IDIMPORT) FROM CECONTRPATRIMPORT")), S("2"));
}

TEST_F(FrmImportFileTest, AFileThatFailsToStageStagesNothingAndIsNotBookedAndLeavesChiudiAsItWas)
{
    const QString good = file("freccia.txt", Flow());
    // Flow is given another file name, so the second file is not a plain repeat of the first.
    const QString second = file("freccia2.txt", Flow("FRECCIA0321.TXT"));
    importForm("IMPORTFRECCIA", [&](TFormImportFile& f) {
        browseAndImport(f, good);
        EXPECT_EQ(boxTexts(), QStringList{S("Importazione terminata\nRecord letti: 5, registrati: 5.")});
        // Without this the later "unchanged" check would prove nothing, as the button might have
        // been off all along.
        ASSERT_TRUE(f.BtnChiudi->isEnabled());
        {
            // the next file is refused once its lines were written: none of them stays
            FunctionDouble refuse(S("pkRilevRegolTes"), S("fnCTTracciatiInsRighe"), {}, [](db::CallContext& c, const db::StoredFunction* original) {
                // The real function runs first, so the lines are truly written before the failure
                // is reported; the test then shows that they are taken back, not merely never
                // written.
                original->impl(c);
                return c.fail(S("Riga non accettata."));
            });
            // Had the double replaced no function, the import would run the real one and the
            // refusal would never be put to the test.
            ASSERT_TRUE(refuse.replacedOne());
            browseAndImport(f, second);
        }
        EXPECT_EQ(boxTexts(), QStringList{S("Riga non accettata.")});
        EXPECT_TRUE(f.BtnChiudi->isEnabled()) << "unchanged";
        // Zero also means that the five lines of the first, booked file are no longer staged.
        EXPECT_EQ(staged("F"), S("0")) << "nothing of the refused file";
    });
    EXPECT_EQ(value(S("SELECT COUNT(*) FROM CIFRECCIA")), S("1")) << "the second file was not booked";
    EXPECT_EQ(staged("F"), S("0"));

    // a failure before any success leaves "Chiudi" off
    importForm("IMPORTFRECCIA", [&](TFormImportFile& f) {
        // This double fails at once and writes nothing, on a freshly opened form where no import
        // has succeeded yet.
        FunctionDouble refuse(S("pkRilevRegolTes"), S("fnCTTracciatiInsRighe"), {}, [](db::CallContext& c, const db::StoredFunction*) {
            return c.fail(S("Riga non accettata."));
        });
        browseAndImport(f, second);
        EXPECT_EQ(boxTexts(), QStringList{S("Riga non accettata.")});
        EXPECT_FALSE(f.BtnChiudi->isEnabled());
    });
}

// One record of the payroll layout (LAYOUTS.md): group `group` of 2026, expenditure, `n` cents to
// beneficiary n, causale "Stipendio n".
QString PayrollRecord(int group, int n)
{
    // Fixed widths put the beneficiary at offset 38, the name at 47, the amount at 111 and the
    // causale at 144. For n = 3 the amount field holds n * 100 as 000000000000300. The causale is
    // not padded, so the record ends with its last character and a terminator left on the line
    // would become part of it.
    return QStringLiteral("2026") + QString::number(group).rightJustified(4, QLatin1Char('0')) + QStringLiteral("000001S") +
        QString(23, QLatin1Char(' ')) + QString::number(n).leftJustified(9) + QStringLiteral("Dipendente %1").arg(n).leftJustified(60) +
        QStringLiteral("    ") + QString::number(n * 100).rightJustified(15, QLatin1Char('0')) + QString(18, QLatin1Char(' ')) +
        QStringLiteral("Stipendio %1").arg(n);
}

TEST_F(FrmImportFileTest, APayrollFileIsBookedWholeWhateverEndsItsLines)
{
    // A group for each line ending keeps the rows of the three files apart in the one table.
    int group = 0;
    for (const QByteArray& end : {QByteArray("\r\n"), QByteArray("\n"), QByteArray("\r")}) {
        // Shown in hex (0d0a, 0a, 0d), because the raw control characters would be unreadable in a
        // failure message.
        SCOPED_TRACE(end.toHex().toStdString());
        ++group;
        const QString path = dir.filePath(S("paghe%1.dat").arg(group));
        QFile out(path);
        // Opened without the Text flag, so that the terminators reach the disk exactly as written
        // on every platform.
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        for (int n = 1; n <= 3; ++n)
            out.write(PayrollRecord(group, n).toLatin1() + end);
        // Closed before the import, which reads the file by its path and must find all of it on
        // disk.
        out.close();
        importForm("IMPORTPAGHE", [&](TFormImportFile& f) {
            browseAndImport(f, path);
            // With a lone CR not taken as a line end, the whole file would show as one row.
            EXPECT_EQ(f.GrdRighe->count(), 3);
            EXPECT_EQ(boxTexts(), QStringList{S("Importazione terminata\nRecord letti: 3, registrati: 3.")});
        });
        EXPECT_EQ(value(S("SELECT COUNT(*) FROM CPDISPONIBMANDREV WHERE QTAGRUPPOCONT = ?"), {group}), S("3"));
        // 100 + 200 + 300 from the three records of the group.
        EXPECT_EQ(value(S("SELECT SUM(IMPMANREV) FROM CPDISPONIBMANDREV WHERE QTAGRUPPOCONT = ?"), {group}), S("600"));
        // An exact match also shows that no CR or LF stuck to the causale, the last field of the
        // line.
        EXPECT_EQ(value(S("SELECT MAX(DESELAB) FROM CPDISPONIBMANDREV WHERE QTAGRUPPOCONT = ?"), {group}), S("Stipendio 3"));
    }
}

TEST_F(FrmImportFileTest, AFileWithALineTooLongToReadWholeIsRefusedBeforeAnythingIsStaged)
{
    // "A2 " and 2998 digits make 3001 characters. The long line stands between two good ones, so
    // staging or listing just the good part would be noticed.
    const QString path = file("patrimonio.txt", {S("A1 100"), S("A2 ") + QString(2998, QLatin1Char('9')), S("A3 300")});
    importForm("IMPORTCPATR", [&](TFormImportFile& f) {
        // The two clicks are made apart, as the refusal already comes on browsing.
        chosen = path;
        f.BtnSfoglia->click();
        const QStringList said = boxTexts();
        // Stops here when no box came up, since constFirst below needs an element.
        ASSERT_EQ(said.size(), 1);
        EXPECT_TRUE(said.constFirst().startsWith(S("La riga 2 del file "))) << said.constFirst().toStdString();
        EXPECT_TRUE(said.constFirst().contains(S("è lunga 3001 caratteri"))) << said.constFirst().toStdString();
        // Not even the good first line is listed.
        EXPECT_EQ(f.GrdRighe->count(), 0);
        f.BtnImporta->click();
        EXPECT_EQ(boxTexts(), said) << "refused again, not imported cut";
        EXPECT_FALSE(f.BtnChiudi->isEnabled());
        EXPECT_EQ(staged("A"), S("0"));
    });
    EXPECT_EQ(value(S("SELECT COUNT(*) FROM CECONTRPATRIMPORT")), S("0"));
}

TEST_F(FrmImportFileTest, ThePayrollBookingHearsTheOverwriteChoice)
{
    QStringList heard;
    // the payroll's own booking when it is there, recorded; a recording double where it is not yet
    FunctionDouble payroll(S("pkContabPaghe"), S("fnCPDisponibMandRevImp"),
                           {db::In(S("FLSOVRASCRIVI"), db::ParamType::Flag), db::SessionParam(S("CODSES"))},
                           [&heard](db::CallContext& c, const db::StoredFunction*) {
                               // Notes the flag together with the session the call ran under, one
                               // entry for each booking.
                               heard << c.value(0).toString() + S(" ") + QString::number(c.sessionCode());
                               // Reports success without any count, which is why the boxes below
                               // lack the line of records read and booked.
                               return 1;
                           });
    const QString path = file("paghe.txt", {S("P1"), S("P2")});
    const QString session = QString::number(body->sessionCode());
    importForm("IMPORTPAGHE", [&](TFormImportFile& f) {
        browseAndImport(f, path);
        f.RbSovrascriviSi->click();
        // The same file goes in again without browsing; only the choice has changed.
        f.BtnImporta->click();
        EXPECT_EQ(boxTexts(), (QStringList{S("Importazione terminata"), S("Importazione terminata")}));
        // Two lines and not four: the second import replaced the lines of the first.
        EXPECT_EQ(staged("P"), S("2"));
    });
    // The untouched preset arrives as N, then the clicked "Si" as S, both under the form's
    // session.
    EXPECT_EQ(heard, (QStringList{S("N ") + session, S("S ") + session}));
}

} // namespace
