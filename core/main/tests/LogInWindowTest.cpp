/*
 * Drives the log-in window and the main window behind it against a demo body and the common
 * schema, then checks the windows, the message boxes and the rows written. Each test hands
 * runLogIn a function that acts on the modal window; when it returns with the window still
 * visible, the window is rejected and the log-in counts as failed. Hooks for the card reader, card
 * binding, password renewal and opening of documents stand in for devices and dialogs; they are
 * global, so they are set before the log-in and emptied afterwards.
 */
#include "core/main/tests/LogInFixture.h"

#include <QMenu>
#include <QTest>
#include <QToolButton>
#include "core/main/FrmCambioPWD.h"
#include "core/shell/Shell.h"

#include <QFile>
#include <QFileInfo>
#include <QUrl>

namespace {

TEST_F(LogInWindow, AdministratorLogsInAndSeesTheMenu)
{
    // Set inside the driving function, so that the test fails if the function never ran and its
    // expectations were silently passed over.
    bool shot = false;
    const bool ok = runLogIn([&](TFormSplash& s) {
        EXPECT_EQ(s.CBCitta->currentText(), db::DemoConnectionName);
        EXPECT_FALSE(s.CmBLingua->isHidden()); // the demo body has Italian and German
        EXPECT_TRUE(s.grab().save(QStringLiteral("login-window.png")));
        shot = true;
        typeAndEnter(s, QStringLiteral("admin"), BodyFixture::AdminPassword);
    });
    // On failure the text of the last message box is printed, which usually tells why the log-in
    // was refused.
    ASSERT_TRUE(ok) << (boxes.count() ? boxes.last().text.toStdString() : std::string());
    EXPECT_TRUE(shot);
    EXPECT_FALSE(GetSessionCode().isEmpty());
    EXPECT_EQ(DMMain->SessionCode, GetSessionCode());
    EXPECT_EQ(DMMain->CFUtenti->fieldByName(QStringLiteral("DESUTENTE"))->asString(), QStringLiteral("ADMIN"));
    EXPECT_EQ(DMMain->CFGruppi->fieldByName(QStringLiteral("IDRGRUTENTI"))->asInteger(), 1);
    // The common schema serves to choose the connection; its own connection must be closed again
    // once the user is in.
    EXPECT_FALSE(DMMain->ConnectionTIRM->connected());

    main->resize(1280, 800);
    main->show();
    // The expected count comes straight from the view for user 1, independently of the model. The
    // view, the model and the tree must agree on it.
    const int nodes = db::SqlRunner(body.connection()).scalar(QStringLiteral("SELECT COUNT(*) FROM VWCFMENUNODI WHERE IDRUTENTE = 1")).toInt();
    ASSERT_GT(nodes, 0);
    EXPECT_EQ(main->MenuModel->Count(), nodes);
    int shown = 0;
    // The iterator walks nested items too, so the total can be compared with the model's count
    // over all levels.
    for (QTreeWidgetItemIterator it(main->TreeView); *it; ++it)
        ++shown;
    EXPECT_EQ(shown, nodes);
    main->TreeView->setCurrentItem(main->TreeView->topLevelItem(0));
    EXPECT_GT(main->ListView->topLevelItemCount(), 0);
    EXPECT_EQ(main->CurrentUserName, QStringLiteral("ADMIN"));
    EXPECT_TRUE(main->StatusBarScadenze->Panel(0)->text().endsWith(QStringLiteral("NESSUNA")));
    EXPECT_TRUE(main->grab().save(QStringLiteral("main-window.png")));
}

TEST_F(LogInWindow, PasswordAndPinShowOnlyStars)
{
    runLogIn([](TFormSplash& s) {
        // The seven letters of "segreta" must come out as seven asterisks, not as the mask
        // character of the platform's style, while the text itself stays in the field.
        for (QLineEdit* e : { s.EdtPwd, s.EdtPIN }) {
            e->setText(QStringLiteral("segreta"));
            EXPECT_EQ(e->displayText(), QStringLiteral("*******")) << e->objectName().toStdString();
        }
        EXPECT_EQ(s.EdtName->echoMode(), QLineEdit::Normal);
    });
}

TEST_F(LogInWindow, ThreeWrongPasswordsEndTheLogIn)
{
    const bool ok = runLogIn([](TFormSplash& s) {
        // If the window closed before the third attempt, the loop would stop and the box count
        // below would come out under three.
        for (int i = 0; i < 3 && s.isVisible(); ++i)
            typeAndEnter(s, QStringLiteral("admin"), QStringLiteral("sbagliata"));
    });
    EXPECT_FALSE(ok);
    ASSERT_EQ(boxes.count(), 3);
    EXPECT_EQ(boxes.last().text, db::WrongCredentialsText());
    EXPECT_TRUE(GetSessionCode().isEmpty());
}

// Two refusals must not use up the log-in: the same window still takes the right password, and the
// success adds no third box.
TEST_F(LogInWindow, TwoWrongPasswordsThenTheRightOne)
{
    const bool ok = runLogIn([](TFormSplash& s) {
        typeAndEnter(s, QStringLiteral("admin"), QStringLiteral("sbagliata"));
        typeAndEnter(s, QStringLiteral("admin"), QStringLiteral("ancora"));
        typeAndEnter(s, QStringLiteral("admin"), BodyFixture::AdminPassword);
    });
    EXPECT_TRUE(ok);
    EXPECT_EQ(boxes.count(), 2);
}

TEST_F(LogInWindow, ExpiredUserOrPasswordGetsItsMessage)
{
    const QDate yesterday = QDate::currentDate().addDays(-1);
    for (const char* column : { "DTASCADUSER", "DTASCADPWD" }) {
        const bool user = QString::fromLatin1(column) == QLatin1String("DTASCADUSER");
        // One column gets yesterday and the other NULL, so the message can come from one cause
        // only. The first pass expires the user and clears the password's date; the second does
        // the reverse.
        setAdmin(QStringLiteral("DTASCADUSER = ?, DTASCADPWD = ?"),
            { user ? QVariant(ToIsoDate(yesterday)) : db::NullValue(), user ? db::NullValue() : QVariant(ToIsoDate(yesterday)) });
        boxes.clear();
        EXPECT_TRUE(runLogIn([](TFormSplash& s) {
            typeAndEnter(s, QStringLiteral("admin"), BodyFixture::AdminPassword);
            EXPECT_TRUE(s.isVisible()); // a refusal leaves the window for another attempt
        }) == false);
        ASSERT_GE(boxes.count(), 1);
        const QString expected = QString::fromLatin1(column) == QLatin1String("DTASCADUSER") ? db::UserExpiredText(FormatDate(yesterday))
                                                                                             : db::PasswordExpiredText(FormatDate(yesterday));
        // The first box is the one compared, since the test allows further boxes after the
        // refusal.
        EXPECT_EQ(boxes.boxes().first().text, expected);
    }
}

TEST_F(LogInWindow, CancelledLogInLeavesNoWindow)
{
    EXPECT_FALSE(runLogIn([](TFormSplash& s) { s.BtnEsci->click(); }));
    EXPECT_FALSE(main->isVisible());
    // Looks at every top-level widget of the application, so a log-in window left behind would be
    // caught as well as the main window.
    for (QWidget* w : QApplication::topLevelWidgets())
        EXPECT_FALSE(w->isVisible()) << w->objectName().toStdString();
    EXPECT_TRUE(GetSessionCode().isEmpty());
}

TEST_F(LogInWindow, LanguageChangeSwitchesCaptionsAndData)
{
    ASSERT_TRUE(logInAsAdmin());
    main->show();
    EXPECT_EQ(main->LComuneCitta->text(), QStringLiteral("ESEMPIO"));
    QAction* exit = main->findChild<QAction*>(QStringLiteral("Esci"));
    ASSERT_NE(exit, nullptr);
    EXPECT_EQ(exit->text(), QStringLiteral("Esci"));
    const QString italianNode = main->TreeView->topLevelItem(0)->text(0);
    // The demo's expenditure folder opened: its first command, caption and description, and the
    // leaf that a click on it finds.
    const auto firstCommand = [&] {
        constexpr qint64 expenditure = 60;
        // Selecting the node fills the list on the right, and the events are processed before the
        // list is read. An empty list gives an empty result, so the comparison fails instead of
        // reaching through a null item.
        main->TreeView->setCurrentItem(main->MenuModel->FindNodeById(expenditure));
        QApplication::processEvents();
        const QTreeWidgetItem* item = main->ListView->topLevelItem(0);
        if (!item)
            return QStringList();
        // The leaf is looked up by the caption on show, so this also proves that the model's
        // captions changed language along with the list: "Zweckbindungen" must still lead to the
        // command IMPEGNI.
        const TItemLeaf* leaf = main->MenuModel->FindItemById(expenditure)->FindLeafByCaption(item->text(0));
        return QStringList { item->text(0), item->text(1), leaf ? leaf->CommandCode : QString() };
    };
    EXPECT_EQ(firstCommand(), (QStringList { QStringLiteral("Impegni"), QStringLiteral("Gestione degli impegni di spesa"), QStringLiteral("IMPEGNI") }));

    main->FrameLang->Tedesco->trigger();
    QApplication::processEvents();
    // The last character of the language order is the digit of the language in use, 1 for German
    // here.
    EXPECT_EQ(DMMain->Connection->multiLangOrd().right(1), QStringLiteral("1"));
    EXPECT_EQ(exit->text(), QStringLiteral("Beenden"));
    EXPECT_EQ(main->LComuneCitta->text(), QStringLiteral("BEISPIEL"));
    EXPECT_TRUE(main->StatusUtente->Panel(1)->text().startsWith(QStringLiteral("Benutzer:")));
    const QString germanNode = main->TreeView->topLevelItem(0)->text(0);
    EXPECT_NE(germanNode, italianNode);
    EXPECT_EQ(firstCommand(),
        (QStringList { QStringLiteral("Zweckbindungen"), QStringLiteral("Verwaltung der Ausgabenzweckbindungen"), QStringLiteral("IMPEGNI") }));

    // Going back must restore the first texts exactly, which shows that the switch replaces what
    // is displayed and not the data behind it.
    main->FrameLang->Italiano->trigger();
    QApplication::processEvents();
    EXPECT_EQ(exit->text(), QStringLiteral("Esci"));
    EXPECT_EQ(main->TreeView->topLevelItem(0)->text(0), italianNode);
    EXPECT_EQ(firstCommand().value(0), QStringLiteral("Impegni"));
}

TEST_F(LogInWindow, WorkingDateIsStoredInTheSessionOrPutBack)
{
    ASSERT_TRUE(logInAsAdmin());
    main->show();
    EXPECT_EQ(DMMain->WorkDate, FormatDate(QDate::currentDate()));
    main->DtaLavoro->SetText(QStringLiteral("31/12/2024"));
    // Setting the text does not send the date by itself; the handler for leaving the field does,
    // and it is called directly here.
    main->DtaLavoroExit();
    EXPECT_EQ(DMMain->WorkDate, QStringLiteral("31/12/2024"));
    db::SqlRunner sql(body.connection());
    // The field shows day/month/year while the row holds the ISO form: 31/12/2024 is stored as
    // 2024-12-31.
    EXPECT_EQ(sql.scalar(QStringLiteral("SELECT DTALAVORO FROM CFSESSIONIDATI WHERE CODSESSIONE = ?"), { DMMain->SessionCode.toLongLong() }).toString(),
        QStringLiteral("2024-12-31"));

    // a date the session refuses puts the previous one back
    boxes.clear();
    // After the refusal the data module, the field and the row must all still hold 31/12/2024; a
    // difference between them would let the user work on a date the session does not have.
    main->DtaLavoro->SetDate(QDate(2060, 1, 1));
    main->DtaLavoroExit();
    EXPECT_EQ(DMMain->WorkDate, QStringLiteral("31/12/2024"));
    EXPECT_EQ(main->DtaLavoro->GetText(), QStringLiteral("31/12/2024"));
    EXPECT_EQ(sql.scalar(QStringLiteral("SELECT DTALAVORO FROM CFSESSIONIDATI WHERE CODSESSIONE = ?"), { DMMain->SessionCode.toLongLong() }).toString(),
        QStringLiteral("2024-12-31"));

    // typed over the date shown, as a clerk types it, and left: the session's year follows it
    main->DtaLavoro->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    // The digits are typed without separators, 15012027 for 15/01/2027, so the field has to place
    // them itself.
    QTest::keyClicks(main->DtaLavoro, "15012027");
    // This time the date is sent by a real change of focus and not by calling the handler, which
    // covers the connection between the two.
    main->TreeView->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    EXPECT_EQ(DMMain->WorkDate, QStringLiteral("15/01/2027"));
    EXPECT_EQ(sql.scalar(QStringLiteral("SELECT ANNOLAVORO FROM CFSESSIONIDATI WHERE CODSESSIONE = ?"), { DMMain->SessionCode.toLongLong() }).toInt(),
        2027);
}

// The date field has the focus when the window is destroyed: the window that is going sends no date
// for the session (nor runs its check on what is left of it).
TEST_F(LogInWindow, DateFieldLeftByTheWindowGoingSendsNothing)
{
    ASSERT_TRUE(logInAsAdmin());
    main->show();
    // Read now because the data module goes away with the main window, and the row is looked up
    // after that.
    const qint64 code = DMMain->SessionCode.toLongLong();
    // the active window: its going takes the focus from the field
    QApplication::setActiveWindow(main);
    ASSERT_EQ(QApplication::activeWindow(), main);
    main->DtaLavoro->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    // The new text is deliberately left unsent: if the closing window sent it, the row would read
    // 2024-12-31 instead of today.
    main->DtaLavoro->SetText(QStringLiteral("31/12/2024"));
    ASSERT_TRUE(main->DtaLavoro->hasFocus());
    const int shown = boxes.count();
    delete main;
    // The fixture's destructor deletes this pointer again, which does nothing on null but would
    // free the window twice otherwise.
    main = nullptr;
    EXPECT_EQ(db::SqlRunner(body.connection())
                  .scalar(QStringLiteral("SELECT DTALAVORO FROM CFSESSIONIDATI WHERE CODSESSIONE = ?"), { code })
                  .toString(),
        ToIsoDate(QDate::currentDate()));
    EXPECT_EQ(boxes.count(), shown);
}

TEST_F(LogInWindow, ClosingAsksAndLogsOut)
{
    ASSERT_TRUE(logInAsAdmin());
    main->show();
    const qint64 code = DMMain->SessionCode.toLongLong();
    // The answer is queued before close(), because the question is asked and answered inside that
    // call. With No the close is refused and the session goes on.
    boxes.push(ResultNo);
    EXPECT_FALSE(main->close());
    EXPECT_EQ(boxes.last().text, QStringLiteral("Sicuri di voler uscire ?"));
    boxes.push(ResultYes);
    EXPECT_TRUE(main->close());
    // A session without an end date is still open, so a value in DTAFINE proves that the log-out
    // reached the database.
    EXPECT_FALSE(db::SqlRunner(body.connection()).scalar(QStringLiteral("SELECT DTAFINE FROM CFSESSIONI WHERE CODSESSIONE = ?"), { code }).isNull());
}

TEST_F(LogInWindow, PlainUserDoesNotSeeANodeWithoutItsRight)
{
    // group 2 gets the administrators' profile but for one node, which the user cannot open
    addUser(2, 2, QStringLiteral("U"), QStringLiteral("MROSSI"), QStringLiteral("Password-Rossi-1"));
    db::SqlRunner sql(body.connection());
    sql.exec(QStringLiteral("INSERT INTO CFPROFILINODI (IDRGRUTENTI, IDMENU, PERMESSI) SELECT 2, IDMENU, PERMESSI FROM CFPROFILINODI WHERE IDRGRUTENTI = 1"));
    sql.exec(QStringLiteral("INSERT INTO CFPROFILIFOGLIE (IDRGRUTENTI, IDMENUFOGLIA, PERMESSI) SELECT 2, IDMENUFOGLIA, PERMESSI FROM CFPROFILIFOGLIE "
                            "WHERE IDRGRUTENTI = 1"));
    // Picks the top-level node with the highest id: element 0 is its id, element 1 its caption in
    // the stored form with the languages together.
    const QVariantList refused = *sql.firstRow(QStringLiteral("SELECT IDMENU, DESMENU FROM CFMENUNODI WHERE IDMENUPADRE = 0 ORDER BY IDMENU DESC"));
    // Twenty zeros take every permission away while the profile row stays, so the node is hidden
    // by its rights and not by a missing row.
    sql.exec(QStringLiteral("UPDATE CFPROFILINODI SET PERMESSI = ? WHERE IDRGRUTENTI = 2 AND IDMENU = ?"), { QString(20, QLatin1Char('0')), refused[0] });

    // The name is typed in lower case although it is stored as MROSSI: its case must not matter.
    ASSERT_TRUE(logInAs(QStringLiteral("mrossi"), QStringLiteral("Password-Rossi-1")));
    EXPECT_EQ(DMMain->CFUtenti->fieldByName(QStringLiteral("TIPUTENTE"))->asString(), QStringLiteral("U"));
    EXPECT_EQ(DMMain->CFGruppi->fieldByName(QStringLiteral("IDRGRUTENTI"))->asInteger(), 2);
    main->show();
    // The stored caption is turned into the text for the language in use, since that is what the
    // tree displays; comparing the raw value would never match and the check would pass for
    // nothing.
    const QString refusedText = DisplayVersion(refused[1].toString(), DMMain->Connection->multiLangOrd());
    QStringList shown;
    for (QTreeWidgetItemIterator it(main->TreeView); *it; ++it)
        shown << (*it)->text(0);
    EXPECT_FALSE(shown.isEmpty());
    EXPECT_FALSE(shown.contains(refusedText)) << refusedText.toStdString();
    EXPECT_EQ(main->MenuModel->FindNodeById(refused[0].toLongLong()), nullptr);
    // what hangs under the refused node goes with it
    const int children = sql.scalar(QStringLiteral("SELECT COUNT(*) FROM CFMENUNODI WHERE IDMENUPADRE = ?"), { refused[0] }).toInt();
    const int admin = sql.scalar(QStringLiteral("SELECT COUNT(*) FROM VWCFMENUNODI WHERE IDRUTENTE = 1")).toInt();
    // An upper bound, because nodes deeper than the direct children may disappear too. With 50
    // nodes for the administrator and 4 children, at most 45 may remain.
    EXPECT_LE(main->MenuModel->Count(), admin - 1 - children);
}

// Card mode: the reader double answers with a card that no user has yet.
class CardLogIn : public LogInWindow {
protected:
    static inline const QString Card = QStringLiteral("CARTA-9");

    CardLogIn()
    {
        EXPECT_TRUE(folder.dir.isValid());
        // The base class has already made the main window by now, but the log-in window is made
        // later, in runLogIn, and finds the card mode in the settings.
        folder.setting(QStringLiteral("General/ModAccesso"), QStringLiteral("SMARTCARD"));
        smartcard::SetCardReaderFactory([] {
            auto r = std::make_unique<smartcard::TestCardReader>();
            r->pin = QStringLiteral("1234");
            // The fields are divided by bars and the card's code is the eleventh, after ten
            // others. That field alone must end up in CODCARD.
            r->card = QStringLiteral("00|1|2|3|01/02/1970|ROSSI|MARIO|7|8|9|") + Card + QLatin1Char('|');
            return std::unique_ptr<smartcard::ICardReader>(std::move(r));
        });
        addUser(2, 0, QStringLiteral("U"), QStringLiteral("MROSSI"), QStringLiteral("Password-Rossi-1"));
    }
    ~CardLogIn() override
    {
        // Both hooks outlive the fixture, and the choosers set by the tests hold references to
        // their local variables, so they are emptied before another test can call them.
        smartcard::SetCardReaderFactory({});
        SetCardBindingChooser({});
    }
    // Checks first that card mode shows the PIN panel in place of the password one, then enters
    // the PIN that the reader double expects.
    bool enterPin()
    {
        return runLogIn([](TFormSplash& s) {
            EXPECT_FALSE(s.PSmartCard->isHidden());
            EXPECT_TRUE(s.PPassword->isHidden());
            s.EdtPIN->setText(QStringLiteral("1234"));
            s.BtnEntra->click();
        });
    }
    QVariant cardOf(qint64 id)
    {
        return db::SqlRunner(body.connection()).scalar(QStringLiteral("SELECT CODCARD FROM CFUTENTI WHERE IDRUTENTE = ?"), { id });
    }

    WorkingFolder folder;
};

// One outcome of the question about whom to bind the card to. When choose is false the chooser
// gives no answer and the password is not used.
struct CardChoiceCase {
    const char* name;
    bool choose;
    const char* password;
    bool loggedIn;
};
// GoogleTest finds this by its name and prints the case's name instead of the bytes of the struct.
void PrintTo(const CardChoiceCase& c, std::ostream* os) { *os << c.name; }


class CardChoice : public CardLogIn, public ::testing::WithParamInterface<CardChoiceCase> { };

TEST_P(CardChoice, AnUnboundCardIsBoundOnlyWithTheChosenUsersPassword)
{
    const CardChoiceCase& k = GetParam();
    QStringList offered;
    // Stands in for the dialog: notes every candidate offered, then answers for user 2 with the
    // case's password, or with nothing as if the dialog were cancelled.
    SetCardBindingChooser([&](TCVOraQuery& candidates, QWidget*) -> std::optional<CardBindingChoice> {
        for (candidates.first(); !candidates.eof(); candidates.next())
            offered << candidates.fieldByName(QStringLiteral("DESUTENTE"))->asString();
        if (!k.choose)
            return std::nullopt;
        return CardBindingChoice { 2, QStringLiteral("MROSSI"), QString::fromLatin1(k.password) };
    });
    EXPECT_EQ(enterPin(), k.loggedIn);
    EXPECT_EQ(offered, QStringList { QStringLiteral("MROSSI") }); // never the first administrator
    if (k.loggedIn) {
        EXPECT_EQ(cardOf(2).toString(), Card);
        EXPECT_EQ(DMMain->CFUtenti->fieldByName(QStringLiteral("DESUTENTE"))->asString(), QStringLiteral("MROSSI"));
        EXPECT_FALSE(GetSessionCode().isEmpty());
    } else {
        // A user without a card may have NULL or an empty text in the column; both count as
        // unbound.
        EXPECT_TRUE(cardOf(2).isNull() || cardOf(2).toString().isEmpty());
        EXPECT_TRUE(GetSessionCode().isEmpty());
    }
    // the refused card log-in opens no session; a refused binding leaves none open either
    db::SqlRunner sql(body.connection());
    EXPECT_EQ(sql.scalar(QStringLiteral("SELECT COUNT(*) FROM CFSESSIONI WHERE IDRUTENTE = 2 AND DTAFINE IS NULL")).toInt(), k.loggedIn ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, CardChoice,
    ::testing::Values(CardChoiceCase { "RightPassword", true, "Password-Rossi-1", true },
        CardChoiceCase { "WrongPassword", true, "sbagliata", false }, CardChoiceCase { "NoChoice", false, "", false }),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CardLogIn, ABoundCardLogsInWithoutAskingAndAWrongPinFails)
{
    // The card is bound beforehand, so the right PIN alone must find the user; the chooser only
    // records whether it was called.
    db::SqlRunner(body.connection()).exec(QStringLiteral("UPDATE CFUTENTI SET CODCARD = ? WHERE IDRUTENTE = 2"), { Card });
    bool asked = false;
    SetCardBindingChooser([&](TCVOraQuery&, QWidget*) -> std::optional<CardBindingChoice> {
        asked = true;
        return std::nullopt;
    });
    EXPECT_FALSE(runLogIn([](TFormSplash& s) {
        s.EdtPIN->setText(QStringLiteral("9999"));
        s.BtnEntra->click();
    }));
    EXPECT_GE(boxes.count(), 1);
    EXPECT_TRUE(enterPin());
    EXPECT_FALSE(asked);
    EXPECT_EQ(DMMain->CFUtenti->fieldByName(QStringLiteral("DESUTENTE"))->asString(), QStringLiteral("MROSSI"));
}

TEST_F(CardLogIn, NoUserToBindGetsItsMessage)
{
    // MROSSI is the sole candidate, as the offered list in CardChoice shows; once inactive, nobody
    // is left to bind the card to.
    db::SqlRunner(body.connection()).exec(QStringLiteral("UPDATE CFUTENTI SET INDATTIVO = 'N' WHERE IDRUTENTE = 2"));
    EXPECT_FALSE(enterPin());
    bool found = false;
    // Searches all the boxes, since the position of this message among them is not fixed.
    for (const auto& b : boxes.boxes())
        found = found || b.text == QStringLiteral("L'utente non è registrato e non è possibile farlo adesso.");
    EXPECT_TRUE(found);
}

} // namespace

namespace {

// After a reset the one-time password opens only the password change; refusing to change logs out.
TEST_F(LogInWindow, APasswordToRenewMustBeChangedBeforeTheMenu)
{
    addUser(40, 40, QStringLiteral("U"), QStringLiteral("ROSSI"), QStringLiteral("Temporanea1"));
    db::SqlRunner(body.connection()).exec(QStringLiteral("UPDATE CFUTENTI SET FLMODPWD = 'S' WHERE IDRUTENTE = 40"));

    struct Case {
        const char* name;
        bool change;
    };
    // The order matters: declining leaves the temporary password and the flag as they were, so the
    // second pass can start from the same state. After a change the temporary password would no
    // longer open anything.
    for (const Case c : { Case { "declined", false }, Case { "changed", true } }) {
        boxes.clear();
        int asked = 0;
        SetPasswordRenewal([&](QWidget*) {
            ++asked;
            if (!c.change)
                return;
            // The change dialog is filled in and confirmed without being shown; it works on the
            // user whose log-in is waiting for the renewal to return.
            TFormCambioPWD dlg(1);
            dlg.EdtVecchia->setText(QStringLiteral("Temporanea1"));
            dlg.EdtNuova->setText(QStringLiteral("NuovaPassword9"));
            dlg.EdtConferma->setText(QStringLiteral("NuovaPassword9"));
            EXPECT_TRUE(dlg.Conferma()) << (boxes.count() ? boxes.last().text.toStdString() : std::string());
        });
        const bool ok = logInAs(QStringLiteral("rossi"), QStringLiteral("Temporanea1"));
        EXPECT_EQ(asked, 1) << c.name;
        EXPECT_EQ(ok, c.change) << c.name;
        // A session is left only after a change; declining must undo the log-in that had let the
        // user reach the renewal.
        EXPECT_EQ(GetSessionCode().isEmpty(), !c.change) << c.name;
        ASSERT_GE(boxes.count(), 1) << c.name;
        EXPECT_EQ(boxes.boxes().first().text, QStringLiteral("È necessario cambiare la password prima di continuare.")) << c.name;
        if (!c.change)
            EXPECT_EQ(boxes.last().text, QStringLiteral("La password non è stata cambiata: accesso annullato.")) << c.name;
    }
    // The hook refers to variables of the loop that are gone now, so it is emptied before the
    // log-in below.
    SetPasswordRenewal({});
    EXPECT_EQ(db::SqlRunner(body.connection()).scalar(QStringLiteral("SELECT FLMODPWD FROM CFUTENTI WHERE IDRUTENTE = 40")).toString(),
        QStringLiteral("N"));
    // the new password is the one that opens now, without asking again
    boxes.clear();
    EXPECT_TRUE(logInAs(QStringLiteral("rossi"), QStringLiteral("NuovaPassword9")));
    EXPECT_EQ(boxes.count(), 0);
}

} // namespace

namespace {

// The user's own default language, read again when another connection is chosen with a name typed.
struct DefaultLanguageCase {
    const char* name;
    const char* userDefault; // nullptr: no row of the user
    const char* expected;    // digit of the language selected
};
void PrintTo(const DefaultLanguageCase& c, std::ostream* os) { *os << c.name; }

class DefaultLanguage : public LogInWindow, public ::testing::WithParamInterface<DefaultLanguageCase> { };

TEST_P(DefaultLanguage, TheUsersLanguageOrElseTheFirstOne)
{
    const DefaultLanguageCase& k = GetParam();
    db::SqlRunner sql(body.connection());
    // German first: without a name typed it is the one preselected
    sql.exec(QStringLiteral("UPDATE CFOPZIONI SET OPZIONE = '1S0-----' WHERE DESOPZIONE = 'ORDCOLLANG'"));
    // Clears the administrator's options first, so that the default language comes from this case
    // alone; a null userDefault leaves the user with no row at all.
    sql.exec(QStringLiteral("DELETE FROM CFOPZIONIUTENTI WHERE IDRUTENTE = 1"));
    if (k.userDefault)
        sql.exec(QStringLiteral("INSERT INTO CFOPZIONIUTENTI (IDRUTENTE, DESOPZIONEUT, OPZIONEUT) VALUES (1, 'LINGUA DEFAULT', ?)"),
            { QString::fromLatin1(k.userDefault) });
    // A second connection to the same body: changing to it makes the window read the language
    // again without changing the data underneath.
    db::SqlRunner(common.connection())
        .exec(QStringLiteral("INSERT INTO CFCONNESSIONI (DESCONNESSIONE, USERNAME, CODAPPLICATIVO) VALUES ('SECONDA SEDE', ?, 'S')"),
            { body.bodyUser() });
    QString before, after;
    int items = 0;
    runLogIn([&](TFormSplash& s) {
        before = s.CmBLingua->currentData().toString();
        s.EdtName->setText(QStringLiteral("admin"));
        // Takes whichever of the two entries is not current, because setting the same index again
        // would signal no change.
        s.CBCitta->setCurrentIndex(s.CBCitta->currentIndex() == 0 ? 1 : 0);
        after = s.CmBLingua->currentData().toString();
        items = s.CmBLingua->count();
    });
    EXPECT_EQ(before, QStringLiteral("1"));
    EXPECT_EQ(items, 2);
    // Before the name was typed German was selected, so a result of 0 also proves that the
    // language was read again and not just kept.
    EXPECT_EQ(after, QString::fromLatin1(k.expected));
}

// A default that is missing, that the body does not have ("2") or that is no language ("X") falls
// back to 0; a usable one is taken as it is.
INSTANTIATE_TEST_SUITE_P(Cases, DefaultLanguage,
    ::testing::Values(DefaultLanguageCase { "German", "1", "1" }, DefaultLanguageCase { "Italian", "0", "0" },
        DefaultLanguageCase { "NoDefault", nullptr, "0" }, DefaultLanguageCase { "LanguageTheBodyLacks", "2", "0" },
        DefaultLanguageCase { "NotALanguage", "X", "0" }),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LogInWindow, TheNewsOpenOnlyWhenTheDocumentIsThere)
{
    // The document is looked for in the current folder, and a new empty one makes sure that the
    // first click finds none.
    WorkingFolder folder;
    QList<QUrl> opened;
    // Records the address instead of starting a program, and reports success as a real opener
    // would.
    SetUrlOpener([&](const QUrl& url) {
        opened << url;
        return true;
    });
    runLogIn([&](TFormSplash& s) {
        s.LNewsClick();
        EXPECT_TRUE(opened.isEmpty());
        QFile doc(QDir::current().filePath(QStringLiteral("WhatsNew.doc")));
        ASSERT_TRUE(doc.open(QIODevice::WriteOnly));
        doc.write("novità");
        doc.close();
        s.LNewsClick();
    });
    SetUrlOpener({});
    ASSERT_EQ(opened.size(), 1);
    // Canonical paths are compared because the temporary folder may be reached through a symbolic
    // link, and the same file would then have two spellings.
    EXPECT_EQ(QFileInfo(opened.first().toLocalFile()).canonicalFilePath(),
        QFileInfo(QDir(folder.dir.path()).filePath(QStringLiteral("WhatsNew.doc"))).canonicalFilePath());
}

TEST_F(LogInWindow, TheAdvancedMenuIsReadableOnItsWhiteBackground)
{
    runLogIn([&](TFormSplash& s) {
        QMenu* menu = s.LblAvanzate->menu();
        ASSERT_NE(menu, nullptr);
        // Style sheet colours reach the palette when a widget is polished; without this the
        // default colours could be read, as the menu has not been shown yet.
        s.LblAvanzate->ensurePolished();
        menu->ensurePolished();
        EXPECT_EQ(s.LblAvanzate->palette().color(QPalette::ButtonText), QColor(Qt::white)) << "white on the window's blue";
        const QColor text = menu->palette().color(QPalette::WindowText);
        const QColor ground = menu->palette().color(QPalette::Window);
        EXPECT_NE(text, QColor(Qt::white));
        // Lightness runs from 0 to 255: black on white differs by 255, while two similar greys
        // would stay under 100 and fail.
        EXPECT_GT(qAbs(text.lightness() - ground.lightness()), 100) << "the items stand out from the menu";
        QStringList items;
        for (QAction* a : menu->actions())
            items << a->text();
        EXPECT_EQ(items, (QStringList { QStringLiteral("Informazioni"), QStringLiteral("Manuali"), QStringLiteral("Cambio Password") }));
    });
}

} // namespace
