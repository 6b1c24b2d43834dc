/*
 * Checks the message box through its public buttons and its texts, and once through the responder
 * that shows it modally. Most tests open a box without blocking, send it keys or clicks and read
 * the result that closing it gave, where -1 means it is still open. Tests of text and size alone
 * build the box without showing it. The language order provider and the responder are shared by
 * the whole program, so a test that replaces one puts it back before it ends.
 */
#include "values/MultiLang.h"
#include "core/forms/CVDialogs.h"

#include <QApplication>
#include <QKeySequence>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace corvan;
using corvan::forms::TFrmMsgDlg;

namespace {

// Shows the box without blocking and gives back what closing it returned (-1: still open).
struct ShownBox {
    // The box must be the active window before a test goes on: without that no button has the
    // focus, and the checks of the focused widget would find nothing.
    explicit ShownBox(const MsgRequest& r, const QString& order = QString())
        : box(r, order)
    {
        // Captures this object, so a ShownBox has to stay where it was built. The tests keep it as
        // a local variable.
        QObject::connect(&box, &QDialog::finished, [this](int result) { this->result = result; });
        box.show();
        QApplication::setActiveWindow(&box);
        (void)QTest::qWaitForWindowActive(&box);
        QApplication::processEvents();
    }
    TFrmMsgDlg box;
    int result = -1;
};

// Gives each shown button as name@x, for example "BtnOk@150". isHidden asks for the button's own
// state, so the answer does not depend on the box being on screen.
QStringList visibleButtons(const TFrmMsgDlg& box)
{
    QStringList out;
    for (QPushButton* b : { box.BtnSi, box.BtnNo, box.BtnAnnulla, box.BtnOk, box.BtnDettagli })
        if (!b->isHidden())
            out.append(b->objectName() + QLatin1Char('@') + QString::number(b->x()));
    return out;
}

TEST(MsgDlg, ButtonMasksPlacesAndKeys)
{
    // One button mask with the buttons it shows, the one that starts with the focus, and the
    // answers to Return and Escape.
    struct Case {
        int buttons;
        QStringList shown;
        const char* focused;
        int enter;
        int escape; // -1: the box stays open
    };
    // Places lie 85 apart, a button of 80 and a gap of 5: 123, 208, 293. OK alone sits in the
    // middle instead, (379 - 80) / 2 = 149.5, taken as 150, while Sì alone keeps its place at 123.
    // With Sì as the only button there is no answer for Escape, so the box stays open.
    const Case cases[] = {
        { BtnOk, { "BtnOk@150" }, "BtnOk", ResultOk, ResultOk },
        { BtnSi | BtnNo, { "BtnSi@123", "BtnNo@208" }, "BtnNo", ResultNo, ResultNo },
        { BtnOk | BtnDettagli, { "BtnOk@208", "BtnDettagli@293" }, "BtnOk", ResultOk, ResultOk },
        { BtnOk | BtnAnnulla, { "BtnAnnulla@293", "BtnOk@208" }, "BtnAnnulla", ResultCancel, ResultCancel },
        { BtnSi, { "BtnSi@123" }, "BtnSi", ResultYes, -1 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.buttons);
        {
            ShownBox shown(MsgRequest { QStringLiteral("Servizio Finanziario"), QStringLiteral("Procedere?"), IconWarning, c.buttons });
            // Both lists are sorted, so a case may name its buttons in any order.
            QStringList want = c.shown;
            want.sort();
            QStringList got = visibleButtons(shown.box);
            got.sort();
            EXPECT_EQ(got, want);
            EXPECT_EQ(shown.box.windowTitle(), QStringLiteral("Servizio Finanziario"));
            EXPECT_EQ(shown.box.width(), 379);
            EXPECT_EQ(QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString(),
                      QString::fromLatin1(c.focused));
            // Sent to the box and not to a button, so the answer comes from the button the box
            // treats as its default. In these cases it is the focused one.
            QTest::keyClick(&shown.box, Qt::Key_Return);
            EXPECT_EQ(shown.result, c.enter);
        }
        {
            // A second box is needed, since Return has closed the first.
            ShownBox shown(MsgRequest { QString(), QStringLiteral("Procedere?"), IconWarning, c.buttons });
            QTest::keyClick(&shown.box, Qt::Key_Escape);
            EXPECT_EQ(shown.result, c.escape);
            EXPECT_EQ(shown.box.isVisible(), c.escape == -1);
        }
    }
}

TEST(MsgDlg, ButtonsAre80By24AtTop86AndTabInOrder)
{
    ShownBox shown(MsgRequest { QString(), QStringLiteral("x"), IconInfo, BtnSi | BtnNo | BtnAnnulla });
    for (QPushButton* b : { shown.box.BtnSi, shown.box.BtnNo, shown.box.BtnAnnulla })
        EXPECT_EQ(b->geometry().size(), QSize(80, 24)) << qPrintable(b->objectName());
    EXPECT_EQ(shown.box.BtnSi->y(), 86);
    // The focus starts on Annulla and Tab goes on to No and then Sì. Return then answers for the
    // button that has the focus at that moment, so it gives Yes although the box opened on
    // Annulla.
    EXPECT_EQ(QApplication::focusWidget(), shown.box.BtnAnnulla);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), shown.box.BtnNo);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), shown.box.BtnSi);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(shown.result, ResultYes);
}

// The buttons read as an Italian clerk writes them ("Sì" with its accent), each with its Alt key, and
// a click answers as its caption says.
TEST(MsgDlg, ButtonCaptionsTheirAltKeysAndAnswers)
{
    struct Case {
        // A pointer to member, because each case opens a new box and picks its button from that
        // one.
        QPushButton* TFrmMsgDlg::*button;
        const char* caption;
        QKeySequence alt;
        int result;
    };
    const Case cases[] = {
        { &TFrmMsgDlg::BtnSi, "&Sì", QKeySequence(Qt::ALT | Qt::Key_S), ResultYes },
        { &TFrmMsgDlg::BtnNo, "&No", QKeySequence(Qt::ALT | Qt::Key_N), ResultNo },
        { &TFrmMsgDlg::BtnAnnulla, "&Annulla", QKeySequence(Qt::ALT | Qt::Key_A), ResultCancel },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption);
        ShownBox shown(
            MsgRequest { QString(), QStringLiteral("Procedere?"), IconWarning, BtnSi | BtnNo | BtnAnnulla });
        QPushButton* b = shown.box.*c.button;
        EXPECT_EQ(b->text(), QString::fromUtf8(c.caption));
        // Qt derives the Alt key from the letter after the ampersand: "&Sì" gives Alt+S.
        EXPECT_EQ(QKeySequence::mnemonic(b->text()), c.alt);
        QTest::mouseClick(b, Qt::LeftButton);
        EXPECT_EQ(shown.result, c.result);
    }
}

TEST(MsgDlg, DetailsOpenUnderDettagliAndTheBoxStaysOpen)
{
    // The text is divided at the parenthesis: the message loses its outer spaces and the details
    // keep their brackets.
    ShownBox shown(MsgRequest { AppMessageCaption, QStringLiteral("  Errore (ORA-1)"), IconError, BtnOk | BtnDettagli });
    EXPECT_EQ(shown.box.messageText(), QStringLiteral("Errore"));
    EXPECT_EQ(shown.box.detailsText(), QStringLiteral("(ORA-1)"));
    EXPECT_EQ(shown.box.pictureName(), QStringLiteral("ImgError"));
    EXPECT_FALSE(shown.box.detailsShown());
    EXPECT_EQ(shown.box.height(), 115);
    shown.box.BtnDettagli->click();
    EXPECT_TRUE(shown.box.detailsShown());
    // Opening the details adds 126 to the closed height of 115. The -1 below shows that Dettagli
    // does not answer the box, and a second click folds the details again.
    EXPECT_EQ(shown.box.height(), 241);
    EXPECT_EQ(shown.result, -1);
    shown.box.BtnDettagli->click();
    EXPECT_FALSE(shown.box.detailsShown());
    shown.box.BtnOk->click();
    EXPECT_EQ(shown.result, ResultOk);
}

TEST(MsgDlg, ALongMessageMakesTheBoxTaller)
{
    QString text;
    for (int i = 0; i < 12; ++i)
        text += QStringLiteral("Il movimento non può essere registrato perché l'esercizio è chiuso. ");
    // This box is not shown, so the height and the button's place must be right as soon as it is
    // built.
    TFrmMsgDlg box(MsgRequest { QString(), text, IconWarning, BtnOk });
    EXPECT_GT(box.height(), 115);
    EXPECT_GT(box.BtnOk->y(), 86);
    // Only the height follows the text. The button moves down and keeps its x.
    EXPECT_EQ(box.BtnOk->x(), 150);
    EXPECT_GE(box.BtnOk->y(), box.findChild<QLabel*>(QStringLiteral("LblMessaggio"))->geometry().bottom());
}

TEST(MsgDlg, TextSplitPicturesAndLanguages)
{
    const QString sep(MultiLangSeparator);
    // One text with its language order and icon, followed by the three parts the box should make
    // of it. An empty picture means that no picture is chosen, as for IconNone.
    struct Case {
        QString text;
        QString order;
        int icon;
        QString message;
        QString details;
        QString picture;
    };
    const Case cases[] = {
        { QStringLiteral("Nessuna parentesi"), QString(), IconInfo, QStringLiteral("Nessuna parentesi"), QString(), QStringLiteral("ImgInfo") },
        { QStringLiteral("Salvato"), QString(), IconNone, QStringLiteral("Salvato"), QString(), QString() },
        { QStringLiteral("Da cancellare?"), QString(), IconDel, QStringLiteral("Da cancellare?"), QString(), QStringLiteral("ImgDel") },
        { QStringLiteral("Imprevisto (x)"), QString(), IconException, QStringLiteral("Imprevisto"), QStringLiteral("(x)"), QStringLiteral("ImgException") },
        // German current: the German wording, with the Italian one in front of the details
        { QStringLiteral("Errore (ORA-1)") + sep + QStringLiteral("Fehler (ORA-1)"), QStringLiteral("0S1S----1"), IconError,
          QStringLiteral("Fehler"), QStringLiteral("Errore  (ORA-1)"), QStringLiteral("ImgError") },
        { QStringLiteral("Errore (ORA-1)") + sep + QStringLiteral("Fehler (ORA-1)"), QStringLiteral("0S1S----0"), IconWarning,
          QStringLiteral("Errore"), QStringLiteral("(ORA-1)"), QStringLiteral("ImgWarning") },
    };
    // In the two-language cases the last digit of the order picks the wording: 1 takes the second
    // text, "Fehler", and 0 the first, "Errore". With an empty order the text is used as it
    // stands.
    for (const Case& c : cases) {
        SCOPED_TRACE(qPrintable(c.text));
        TFrmMsgDlg box(MsgRequest { QString(), c.text, c.icon, BtnOk }, c.order);
        EXPECT_EQ(box.messageText(), c.message);
        EXPECT_EQ(box.detailsText(), c.details);
        EXPECT_EQ(box.pictureName(), c.picture);
    }
}

TEST(MsgDlg, ProviderGivesTheSessionOrder)
{
    forms::SetMsgLanguageOrderProvider([] { return QStringLiteral("0S1S----1"); });
    EXPECT_EQ(forms::CurrentMsgLanguageOrder(), QStringLiteral("0S1S----1"));
    // Removing the provider makes the order empty again and also leaves none behind for the tests
    // that follow.
    forms::SetMsgLanguageOrderProvider({});
    EXPECT_EQ(forms::CurrentMsgLanguageOrder(), QString());
}

} // namespace

namespace {

// The responder the program installs shows the box modally; a timer answers it from inside its loop,
// and a second one closes whatever is left so that the test can never hang.
TEST(MsgDlg, WidgetResponderShowsTheBoxModally)
{
    IMsgResponder* previous = SetMsgResponder(forms::WidgetMsgResponder());
    QString seenTitle;
    QTimer answer;
    answer.setInterval(10);
    // ShowMsgDlg does not return until the box is closed, so the answer has to come from a timer
    // that is already running. Until the box is the active modal widget the cast gives null and
    // the tick does nothing; the next one tries again 10 ms later.
    QObject::connect(&answer, &QTimer::timeout, [&] {
        if (auto* box = qobject_cast<TFrmMsgDlg*>(QApplication::activeModalWidget())) {
            seenTitle = box->windowTitle();
            box->BtnNo->click();
        }
    });
    answer.start();
    // The timer is also the context of this call, so the call is dropped if the test has ended by
    // then. -99 is no answer of the box, which makes the result check fail.
    QTimer::singleShot(5000, &answer, [] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* box = qobject_cast<TFrmMsgDlg*>(w))
                box->done(-99);
    });
    const int result = ShowMsgDlg(QStringLiteral("Cancellazione"), QStringLiteral("Cancellare il capitolo?"), IconDel, BtnSi | BtnNo);
    answer.stop();
    // Restored before the checks, so that a failing one cannot leave the modal responder
    // installed.
    SetMsgResponder(previous);
    EXPECT_EQ(result, ResultNo);
    EXPECT_EQ(seenTitle, QStringLiteral("Cancellazione"));
}

} // namespace
