// The interface language end to end: a clerk who logs in with German chosen reads German captions in
// the main window, the creditors register with its subject record, the users window and the message
// box of a refused save; the register's language frame switches back to Italian without closing it,
// and a note typed in both languages is stored as one value and shown in the language of the moment.

#include "core/main/tests/LogInFixture.h"

#include "core/admin/FrmUtenti.h"
#include "base/MsgDlg.h"
#include "core/controls/CVEdit.h"
#include "core/controls/DlgEdit.h"
#include "creditors/FrmDMServizi.h"
#include "creditors/FrmDebCred.h"
#include "database/creditors/CreditorsDatabase.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QRadioButton>
#include <QTabWidget>

using namespace corvan::creditors;

namespace {

class InterfaceLanguage : public LogInWindow {
protected:
    static void SetUpTestSuite()
    {
        LogInWindow::SetUpTestSuite();
        db::RegisterCreditorsDatabase();
    }
    ~InterfaceLanguage() override
    {
        delete reg;
        TDMServizi::SetConnection(nullptr, nullptr);
    }
    // Logs in as the administrator with the language of the digit chosen in the log-in window.
    bool logInWith(const QString& digit)
    {
        return runLogIn([&](TFormSplash& s) {
            const int at = s.CmBLingua->findData(digit);
            ASSERT_GE(at, 0) << "the demo body offers the language " << digit.toStdString();
            s.CmBLingua->setCurrentIndex(at);
            typeAndEnter(s, QStringLiteral("admin"), BodyFixture::AdminPassword);
        });
    }
    // The register as its menu command opens it, on the session of the log-in.
    TFormDebCred& openRegister()
    {
        TDMServizi::SetConnection(DMMain->Connection, &DMMain->Stored);
        reg = new TFormDebCred(QStringLiteral("Anagrafica"), QStringLiteral("ADMIN"), QStringLiteral("11111"));
        reg->show();
        QApplication::processEvents();
        return *reg;
    }
    static void settle()
    {
        // the language change reaches the widgets as posted events
        QApplication::processEvents();
        QApplication::processEvents();
    }
    // Captions whose widget is narrower than the text needs: German words are longer, and a widget
    // of a fixed width cuts them.
    static QStringList cutCaptions(QWidget* form)
    {
        QStringList cut;
        for (QWidget* w : form->findChildren<QWidget*>()) {
            if (!w->isVisible())
                continue;
            QString text;
            int needed = 0;
            if (auto* b = qobject_cast<QAbstractButton*>(w)) {
                text = b->text();
                needed = b->fontMetrics().horizontalAdvance(QString(text).remove(QLatin1Char('&')));
            } else if (auto* l = qobject_cast<QLabel*>(w); l && !l->wordWrap() && l->textFormat() != Qt::RichText) {
                text = l->text();
                needed = l->fontMetrics().horizontalAdvance(text);
            } else if (auto* g = qobject_cast<QGroupBox*>(w)) {
                text = g->title();
                needed = g->fontMetrics().horizontalAdvance(text);
            }
            if (!text.trimmed().isEmpty() && w->width() < needed)
                cut << QStringLiteral("%1 \"%2\" (%3 < %4)").arg(w->objectName(), text).arg(w->width()).arg(needed);
        }
        return cut;
    }
    static void shoot(QWidget* form, const QString& name)
    {
        const QString dir = qEnvironmentVariable("CORVAN_SHOTS_DIR");
        if (!dir.isEmpty())
            form->grab().save(dir + QLatin1Char('/') + name + QStringLiteral(".png"));
    }
    static QString groupTitle(QWidget* w, const QString& italian, const QString& german)
    {
        for (QGroupBox* g : w->findChildren<QGroupBox*>())
            if (g->title() == italian || g->title() == german)
                return g->title();
        return {};
    }

    TFormDebCred* reg = nullptr;
};

TEST_F(InterfaceLanguage, GermanChosenAtLogInReachesEveryWindow)
{
    ASSERT_TRUE(logInWith(QStringLiteral("1")));
    EXPECT_EQ(CaptionLanguage(), QLatin1Char('1'));
    main->show();
    settle();
    EXPECT_EQ(main->findChild<QAction*>(QStringLiteral("Esci"))->text(), QStringLiteral("Beenden"));
    EXPECT_EQ(main->menuBar()->actions().first()->text(), QStringLiteral("&Datei"));
    // Qt's own dialogs (the file dialog of every save) speak the same language
    EXPECT_EQ(QCoreApplication::translate("QFileDialog", "Look in:"), QStringLiteral("Suchen in:"));
    EXPECT_TRUE(main->StatusUtente->Panel(1)->text().startsWith(QStringLiteral("Benutzer:")));
    // a folder of the menu lists its commands in German
    main->resize(1280, 800);
    main->TreeView->setCurrentItem(main->MenuModel->FindNodeById(80));
    settle();
    ASSERT_GT(main->ListView->topLevelItemCount(), 0);
    EXPECT_EQ(main->TreeView->currentItem()->text(0), QStringLiteral("Schatzamt"));
    EXPECT_EQ(main->ListView->topLevelItem(0)->text(0), QStringLiteral("Übermittlungsdatei Änderungen"));
    shoot(main, QStringLiteral("main-folder-de"));
    // German captions are longer: none of any folder is cut by the list's first column
    QStringList cut;
    for (int n = 0; n < main->MenuModel->Count(); ++n) {
        main->TreeView->setCurrentItem(main->MenuModel->Items(n)->TreeNode);
        settle();
        for (int i = 0; i < main->ListView->topLevelItemCount(); ++i) {
            const int needed = main->ListView->sizeHintForIndex(main->ListView->model()->index(i, 0)).width();
            if (needed > main->ListView->header()->sectionSize(0))
                cut << QStringLiteral("%1 (%2)").arg(main->ListView->topLevelItem(i)->text(0)).arg(needed);
        }
    }
    EXPECT_TRUE(cut.isEmpty()) << cut.join(QStringLiteral(", ")).toStdString();

    TFormDebCred& f = openRegister();
    EXPECT_EQ(f.BtnInserimento->text(), QStringLiteral("Eingabe"));
    EXPECT_EQ(f.BtnEsci->text(), QStringLiteral("Beenden"));
    EXPECT_EQ(f.PgcRecord->tabText(0), QStringLiteral("Stammdaten Gläubiger/Schuldner"));
    EXPECT_TRUE(f.StatusBar->Panel(1)->text().startsWith(QStringLiteral("BENUTZER :")));
    // the subject record
    EXPECT_EQ(f.RbDebitore->text(), QStringLiteral("Schuldner"));
    EXPECT_EQ(groupTitle(&f, QStringLiteral(" Dati Fiscali "), QStringLiteral(" Steuerdaten ")), QStringLiteral(" Steuerdaten "));
    EXPECT_FALSE(f.FrameLang->isHidden());
    // the language menu names the languages in German too
    EXPECT_EQ(f.FrameLang->Tedesco->text(), QStringLiteral("Deutsch"));
    EXPECT_EQ(f.FrameLang->Italiano->text(), QStringLiteral("Italienisch"));
    // the register at the size of a small office screen, list and record page: nothing is cut
    f.resize(1280, 800);
    settle();
    EXPECT_EQ(f.width(), 1280) << "the register is not wider than a small office screen";
    EXPECT_EQ(cutCaptions(&f), QStringList());
    shoot(&f, QStringLiteral("register-list-de"));
    f.Inserimento();
    settle();
    EXPECT_EQ(cutCaptions(&f), QStringList());
    shoot(&f, QStringLiteral("register-record-de"));
    f.Abbandona();

    // a refused save: the mandatory fields are missing
    f.Inserimento();
    boxes.clear();
    EXPECT_FALSE(f.Conferma());
    ASSERT_GE(boxes.count(), 1);
    // the message, and under its details the German caption of the field missing
    EXPECT_TRUE(boxes.last().text.startsWith(QStringLiteral("Pflichtfelder fehlen oder sind fehlerhaft ("))) << boxes.last().text.toStdString();
    EXPECT_FALSE(boxes.last().text.contains(QStringLiteral("Cognome"))) << boxes.last().text.toStdString();
    f.Abbandona();
    // the framework's own caption of the stored calls' boxes
    boxes.clear();
    ShowMsgDlg(AppMessageCaption, QStringLiteral("x"), IconError, BtnOk);
    EXPECT_EQ(boxes.last().caption, QStringLiteral("Finanzdienst"));

    TFormUtenti users;
    EXPECT_EQ(users.windowTitle(), QStringLiteral("Benutzerverwaltung"));
}

// The log-in window itself changes language as soon as one is chosen in its list, and back.
TEST_F(InterfaceLanguage, TheLogInWindowSpeaksTheLanguageChosenInIt)
{
    QStringList seen;
    ASSERT_TRUE(runLogIn([&](TFormSplash& s) {
        const auto choose = [&](const char* digit) {
            const int at = s.CmBLingua->findData(QLatin1String(digit));
            ASSERT_GE(at, 0) << digit;
            s.CmBLingua->setCurrentIndex(at);
            emit s.CmBLingua->activated(at);
            settle();
            // the version line keeps its version and changes its caption
            seen << s.LLingua->text() + QLatin1Char('|') + s.BtnEntra->text() + QLatin1Char('|') + s.CmBLingua->itemText(at) + QLatin1Char('|') +
                    s.LVersione->text().section(QLatin1Char(':'), 0, 0).trimmed() + QLatin1Char('|') +
                    QString::number(s.LVersione->text() != s.LVersione->text().section(QLatin1Char(':'), 0, 0) + QLatin1Char(':') + QLatin1Char(' '));
        };
        choose("1");
        choose("0");
        typeAndEnter(s, QStringLiteral("admin"), BodyFixture::AdminPassword);
    }));
    EXPECT_EQ(seen.join(QStringLiteral(", ")).toStdString(), "Sprache|Anmelden|Deutsch|Programmversion|1, Lingua|Entra|Italiano|Versione Applicativo|1");
}

TEST_F(InterfaceLanguage, RegisterSwitchesToItalianWhileOpenAndTheNoteFollows)
{
    ASSERT_TRUE(logInWith(QStringLiteral("1")));
    main->show();
    settle();
    TFormDebCred& f = openRegister();
    ASSERT_EQ(f.BtnInserimento->text(), QStringLiteral("Eingabe"));

    // a new debtor whose note is typed in Italian and in German in the note's language editor
    f.Inserimento();
    f.RbFisica->setChecked(true);
    f.RbDebitore->setChecked(true);
    f.EdtCognome->SetText(QStringLiteral("Verdi"));
    f.EdtNome->SetText(QStringLiteral("Giuseppe"));
    f.RbMaschio->setChecked(true);
    f.EdtDataNascita->SetText(QStringLiteral("10/10/1913"));
    f.EdtComuneNascita->SetText(QStringLiteral("roma"));
    f.BirthPlaceExit(f.EdtComuneNascita);
    f.CalcolaCodiceFiscale();
    ASSERT_TRUE(f.EdtNote->MultiMode()) << "a bilingual body edits the note one language at a time";
    QList<int> rows;
    auto previous = controls::TFormDlgLang::SetRunner([&](controls::TFormDlgLang& editor) {
        auto& form = static_cast<controls::TFormDlgEdit&>(editor);
        rows = form.ShownDigits();
        form.EdtMl(0)->SetText(QStringLiteral("Pagare solo a fine mese"));
        form.EdtMl(1)->SetText(QStringLiteral("Nur am Monatsende zahlen"));
        form.BtnApplica->click();
    });
    controls::TFormDlgEdit::ShowForm(f.EdtNote);
    controls::TFormDlgLang::SetRunner(previous);
    // as entering the edit does once its editor closes
    f.EdtNote->RefreshLanguageText();
    EXPECT_EQ(rows, (QList<int> { 1, 0 })) << "German, the language of the moment, comes first";
    EXPECT_EQ(f.EdtNote->text(), QStringLiteral("Nur am Monatsende zahlen"));
    ASSERT_TRUE(f.Conferma()) << (boxes.count() ? boxes.last().text.toStdString() : std::string());
    const QString code = f.NewCode();

    // one value: its versions in the language columns of the table, joined again by the form's view
    db::SqlRunner sql(body.connection());
    EXPECT_EQ(sql.scalar(QStringLiteral("SELECT NOTE__1 FROM CFANAGRCREDDEB WHERE IDCREDDEB = ?"), { code.toLongLong() }).toString(),
        QStringLiteral("Nur am Monatsende zahlen"));
    const QString stored = sql.scalar(QStringLiteral("SELECT NOTE FROM VWFRMCFANAGRCREDDEB WHERE IDCREDDEB = ?"), { code.toLongLong() }).toString();
    EXPECT_EQ(SplitToValues(stored).mid(0, 2), (QStringList { QStringLiteral("Pagare solo a fine mese"), QStringLiteral("Nur am Monatsende zahlen") }))
        << stored.toStdString();
    EXPECT_EQ(f.EdtNote->text(), QStringLiteral("Nur am Monatsende zahlen"));

    // Italian through the register's own language frame: the open register speaks Italian, its
    // values too, and it is still the same open window
    f.FrameLang->Italiano->trigger();
    settle();
    EXPECT_TRUE(f.isVisible());
    EXPECT_EQ(CaptionLanguage(), QLatin1Char('0'));
    EXPECT_EQ(QCoreApplication::translate("QFileDialog", "Look in:"), QStringLiteral("Cerca in:"));
    EXPECT_EQ(DMMain->Connection->multiLangOrd().right(1), QStringLiteral("0"));
    EXPECT_EQ(f.BtnInserimento->text(), QStringLiteral("Inserimento"));
    EXPECT_EQ(f.PgcRecord->tabText(0), QStringLiteral("Anagrafica Creditore/Debitore"));
    EXPECT_EQ(f.RbDebitore->text(), QStringLiteral("Debitore"));
    EXPECT_EQ(f.FrameLang->Tedesco->text(), QStringLiteral("Tedesco"));
    EXPECT_TRUE(f.StatusBar->Panel(1)->text().startsWith(QStringLiteral("UTENTE :")));
    EXPECT_EQ(f.EdtNote->text(), QStringLiteral("Pagare solo a fine mese"));
    EXPECT_EQ(main->findChild<QAction*>(QStringLiteral("Esci"))->text(), QStringLiteral("Esci"));
    f.resize(1280, 800);
    settle();
    shoot(&f, QStringLiteral("register-record-it"));

    // and back to German
    f.FrameLang->Tedesco->trigger();
    settle();
    EXPECT_EQ(f.BtnInserimento->text(), QStringLiteral("Eingabe"));
    EXPECT_EQ(f.EdtNote->text(), QStringLiteral("Nur am Monatsende zahlen"));
}

} // namespace
