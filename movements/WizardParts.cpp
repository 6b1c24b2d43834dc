/*
 * Lays out the common parts of the movement wizards and drives a run over their pages. A click
 * passes through a handler that checks its button is enabled, then a hook of the concrete wizard,
 * then the walked path and PageChange. The pages and buttons must exist before
 * connectWizardButtons or addKindPage is called. The path serves going back; m_shown and m_closed
 * keep the show handler and the clean-up to one run each. Results are 1 for a finished run and 2
 * for a cancelled one.
 */
#include "movements/WizardParts.h"

#include "base/MsgDlg.h"
#include "core/controls/Captions.h"
#include "core/controls/CVDBDateTime.h"
#include "core/controls/CVEdit.h"
#include "core/controls/CVRadioGroup.h"
#include "core/data/StoredCall.h"
#include "core/forms/FrameGestAttesa.h"
#include "core/main/FrmDMMain.h"
#include "print/PrintClass.h"

#include <QCoreApplication>
#include <QFrame>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QDate>
#include <QEvent>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>

namespace corvan::movements {

namespace {

QString L(const char* s) { return QString::fromUtf8(s); }
// Must stay equal to the context spelled in QT_TRANSLATE_NOOP below: the captions are extracted
// under that literal but looked up under this one.
constexpr const char* kContext = "corvan::movements::WizardButtons";

QPushButton* Button(QWidget* parent, const char* name)
{
    auto* b = new QPushButton(parent);
    b->setObjectName(L(name));
    return b;
}

} // namespace

// The label's own hint with its sides swapped: a text 120 wide and 16 high asks for 16 by 120.
QSize TVerticalLabel::sizeHint() const { return QSize(QLabel::sizeHint().height(), QLabel::sizeHint().width()); }

void TVerticalLabel::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setFont(font());
    // The origin moves to the bottom left corner before the turn, so that x then runs upwards and
    // y to the right. The rectangle therefore takes height() as its width: a 20 by 200 label draws
    // into 200 by 20.
    p.translate(0, height());
    p.rotate(-90);
    p.drawText(QRect(0, 0, height(), width()), Qt::AlignCenter, text());
}

WizardButtons AddWizardButtons(QWidget* wizard, QBoxLayout* layout)
{
    auto* line = new QFrame(wizard);
    line->setFrameShape(QFrame::HLine);
    layout->addWidget(line);
    WizardButtons b;
    b.BtnInfo = Button(wizard, "BtnInfo");
    b.BtnAnnulla = Button(wizard, "BtnAnnulla");
    b.BtnPrior = Button(wizard, "BtnPrior");
    b.BtnNext = Button(wizard, "BtnNext");
    b.BtnFine = Button(wizard, "BtnFine");
    auto* row = new QHBoxLayout;
    row->addWidget(b.BtnInfo);
    row->addStretch();
    row->addWidget(b.BtnAnnulla);
    row->addSpacing(12);
    row->addWidget(b.BtnPrior);
    row->addWidget(b.BtnNext);
    row->addSpacing(12);
    row->addWidget(b.BtnFine);
    // Nothing has been walked or filled in yet; later states are up to the wizard's UpdateButtons
    // and the handlers.
    b.BtnPrior->setEnabled(false);
    b.BtnFine->setEnabled(false);
    b.BtnNext->setDefault(true);
    layout->addLayout(row);
    RetranslateWizardButtons(b);
    return b;
}

void AddWizardButtons(QWidget* wizard, QBoxLayout* layout, QPushButton*& info, QPushButton*& cancel, QPushButton*& prior,
                      QPushButton*& next, QPushButton*& finish)
{
    const WizardButtons b = AddWizardButtons(wizard, layout);
    info = b.BtnInfo;
    cancel = b.BtnAnnulla;
    prior = b.BtnPrior;
    next = b.BtnNext;
    finish = b.BtnFine;
}

// The layout makes the page the parent of `content`, which then lives as long as the page. The
// page is only a child of `pages` here; putting it into the stack is left to the caller.
QWidget* NewWizardFramePage(QWidget* pages, const char* name, QWidget* content)
{
    auto* page = new QWidget(pages);
    page->setObjectName(QString::fromLatin1(name));
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(content);
    return page;
}

void RetranslateWizardButtons(const WizardButtons& b)
{
    // The macro only marks the texts for extraction. They are translated in the loop on each call,
    // so a language loaded later takes effect.
    const std::pair<QPushButton*, const char*> captions[] = {
        {b.BtnInfo, QT_TRANSLATE_NOOP("corvan::movements::WizardButtons", "I&nformazioni")},
        {b.BtnAnnulla, QT_TRANSLATE_NOOP("corvan::movements::WizardButtons", "Annulla")},
        {b.BtnPrior, QT_TRANSLATE_NOOP("corvan::movements::WizardButtons", "< &Indietro")},
        {b.BtnNext, QT_TRANSLATE_NOOP("corvan::movements::WizardButtons", "&Avanti >")},
        {b.BtnFine, QT_TRANSLATE_NOOP("corvan::movements::WizardButtons", "&Fine")}};
    for (auto [button, text] : captions)
        if (button)
            button->setText(QCoreApplication::translate(kContext, text));
}

QLabel* NewWizardPicture(QWidget* parent, const char* name, int width, int height)
{
    auto* image = new QLabel(parent);
    image->setObjectName(L(name));
    image->setFixedSize(width, height);
    // The picture is stretched to the fixed size, whatever its own proportions.
    image->setScaledContents(true);
    image->setFrameShape(QFrame::StyledPanel);
    const QString file = print::FindProgramFile(L("Immagini/AutoComposizione.jpg"));
    const QPixmap picture(file);
    // A file that exists but cannot be decoded also leaves the frame empty.
    if (!file.isEmpty() && !picture.isNull())
        image->setPixmap(picture);
    return image;
}

WizardKindPage NewWizardKindPage(QWidget* pages, const char* introName, const char* kindsName)
{
    WizardKindPage k;
    k.page = new QWidget(pages);
    k.page->setObjectName(L("TS1"));
    auto* row = new QHBoxLayout(k.page);
    k.Image1 = NewWizardPicture(k.page, "Image1", 180, 330);
    row->addWidget(k.Image1);
    auto* title = new TVerticalLabel(k.page);
    title->setObjectName(L("fcLabel10"));
    QFont f = title->font();
    f.setPointSize(f.pointSize() + 6);
    f.setBold(true);
    title->setFont(f);
    k.fcLabel10 = title;
    row->addWidget(title);
    auto* right = new QVBoxLayout;
    auto* top = new QHBoxLayout;
    top->addStretch();
    k.FrmFramLang1 = new forms::TFrmFramLang(k.page);
    k.FrmFramLang1->setObjectName(L("FrmFramLang1"));
    top->addWidget(k.FrmFramLang1, 0, Qt::AlignTop);
    right->addLayout(top);
    k.intro = new QLabel(k.page);
    k.intro->setObjectName(L(introName));
    k.intro->setWordWrap(true);
    right->addWidget(k.intro);
    k.kinds = new controls::TCVRadioGroup(k.page);
    k.kinds->setObjectName(L(kindsName));
    right->addWidget(k.kinds);
    right->addStretch();
    row->addLayout(right, 1);
    return k;
}

bool ProposeMovementNumber(TCVStoredProc* proc, const char* package, const char* function, const QString& year,
                           const controls::TCVDBDateTime* date, controls::TCVEdit* number, const QString& caption)
{
    // The two "?" are places for results: after the call, position 1 holds the number and position
    // 2 the server's date.
    QStringList args{year.trimmed(), L("?"), L("?")};
    if (!CallStoredFunction(proc, L(package), L(function), args))
        return false;
    number->SetText(args.at(1));
    // the server gives its date as "dd/mm/yyyy" or ISO
    const QString text = args.at(2).trimmed();
    // "15/06/2009" is read here; "2009-06-15 10:30:00" fails and is read as ISO from its first ten
    // characters. A text neither form fits gives no warning, and the number stands.
    QDate server = QDate::fromString(text, QStringLiteral("dd/MM/yyyy"));
    if (!server.isValid())
        server = QDate::fromString(text.left(10), Qt::ISODate);
    if (server.isValid() && server != date->Date())
        ShowMsgDlg(caption,
                   QCoreApplication::translate("corvan::movements::WizardParts", "Attenzione: la data di lavoro differisce dalla data odierna"),
                   IconWarning, BtnOk);
    return true;
}

void WizardPath::forward(QStackedWidget* pages, int page)
{
    // The page being left must be recorded before the switch: going from 0 to 2 stores 0, while
    // afterwards the index would already be 2.
    history.append(pages->currentIndex());
    back = false;
    pages->setCurrentIndex(page);
}

bool WizardPath::stepBack(QStackedWidget* pages)
{
    if (history.isEmpty())
        return false;
    // Set before the switch, so that a slot on the page change already sees the direction.
    back = true;
    pages->setCurrentIndex(history.takeLast());
    return true;
}

TMovementWizard::TMovementWizard(QWidget* parent, const char* name) : QDialog(parent)
{
    setObjectName(L(name));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
}

int TMovementWizard::CurrentPage() const { return WizardPages->currentIndex(); }

void TMovementWizard::connectWizardButtons()
{
    connect(BtnNext, &QPushButton::clicked, this, [this] { BtnNextClick(); });
    connect(BtnPrior, &QPushButton::clicked, this, [this] { BtnPriorClick(); });
    connect(BtnAnnulla, &QPushButton::clicked, this, [this] { BtnAnnullaClick(); });
    connect(BtnFine, &QPushButton::clicked, this, [this] { BtnFineClick(); });
}

QWidget* TMovementWizard::addKindPage(const char* introName, const char* kindsName, QLabel*& intro, controls::TCVRadioGroup*& kinds)
{
    const WizardKindPage k = NewWizardKindPage(WizardPages, introName, kindsName);
    Image1 = k.Image1;
    fcLabel10 = k.fcLabel10;
    FrmFramLang1 = k.FrmFramLang1;
    intro = k.intro;
    kinds = k.kinds;
    return k.page;
}

void TMovementWizard::retranslateFrame()
{
    RetranslateCaptions(this);
    RetranslateWizardButtons({BtnInfo, BtnAnnulla, BtnPrior, BtnNext, BtnFine});
}

// Leaves the history and the back flag as they are, so "< &Indietro" never returns to a page left
// this way.
void TMovementWizard::goTo(int page)
{
    WizardPages->setCurrentIndex(page);
    PageChange();
}

void TMovementWizard::goForward(int page)
{
    m_path.forward(WizardPages, page);
    PageChange();
}

void TMovementWizard::BtnNextClick()
{
    // The handlers are public and can be called without a click, so each checks its button itself.
    if (!BtnNext->isEnabled())
        return;
    m_path.back = false;
    nextFrom(CurrentPage());
    UpdateButtons();
}

void TMovementWizard::BtnPriorClick()
{
    if (m_path.history.isEmpty() || !BtnPrior->isEnabled())
        return;
    // The hook runs while the page being left is still current. PageChange comes last and finds
    // the back flag set, with the button already matching the shortened history.
    leaveBackwards(CurrentPage());
    m_path.stepBack(WizardPages);
    BtnPrior->setEnabled(!m_path.history.isEmpty());
    PageChange();
}

void TMovementWizard::leaveBackwards(int) {}

void TMovementWizard::BtnAnnullaClick()
{
    if (!BtnAnnulla->isEnabled())
        return;
    cancelOn(CurrentPage());
    done(2);
}

bool TMovementWizard::finishAllowed() const { return BtnFine->isEnabled(); }

void TMovementWizard::BtnFineClick()
{
    if (!finishAllowed() || !finishRun())
        return;
    // A cyclic run keeps the form open, so closeRun waits until the form really closes.
    if (!m_cyclic) {
        done(1);
        return;
    }
    nextRun();
}

void TMovementWizard::closeRun(int) {}

void TMovementWizard::done(int result)
{
    if (!m_closed) {
        // Set before the hook, so that a clean-up which closes the form again does not run twice.
        m_closed = true;
        closeRun(result);
    }
    QDialog::done(result);
}

// The base reject is not called: while "Annulla" is disabled the request is dropped and the dialog
// stays open.
void TMovementWizard::reject()
{
    if (BtnAnnulla->isEnabled())
        BtnAnnullaClick();
}

void TMovementWizard::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange) {
        retranslateUi();
        // Before the first show FormShow has not yet prepared the run, so only the captions are
        // renewed.
        if (m_shown)
            UpdateButtons();
    }
    QDialog::changeEvent(event);
}

void TMovementWizard::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!m_shown) {
        // Set before the handler, so that a second show event raised inside it does not start it
        // again.
        m_shown = true;
        FormShow();
    }
}

void TMovementWizard::runShown(const std::function<int()>& driver)
{
    if (!driver) {
        exec();
        return;
    }
    show();
    const int result = driver();
    // A driver that closed the form itself has already run the clean-up; otherwise 1 counts as
    // finished and any other answer as cancelled.
    if (!m_closed)
        done(result == 1 ? 1 : 2);
}

QString WizardYear(const QString& chosen)
{
    const QString year = chosen.trimmed();
    return year.isEmpty() ? QString::number(CurrentWorkDate().year()) : year;
}

} // namespace corvan::movements
