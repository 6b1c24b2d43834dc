/*
 * Moves a dialog through three stacked pages and closes it with a result code. forward() pushes
 * the page being left on m_history and BtnPriorClick() pops it; both go through showPage(), which
 * switches the page before it calls the derived pageChanged(). BtnFineClick() and reject() call
 * leave() before they set m_closed and end with 1 or 2. buildFrame() has to run before any of
 * this.
 */
#include "expenditure/generation/GenerationWizard.h"

#include "core/data/StoredCall.h"
#include "movements/DMGestGenerale.h"
#include "movements/WizardParts.h"

#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace corvan::expenditure {

TGenerationWizard::TGenerationWizard(const QString& objectName, const QString& caption, const QString& user, QWidget* parent)
    : QDialog(parent), m_caption(caption), m_user(user)
{
    setObjectName(objectName);
    setWindowTitle(caption);
}

void TGenerationWizard::buildFrame(const std::function<void()>& next)
{
    auto* root = new QVBoxLayout(this);
    WizardPages = new QStackedWidget(this);
    WizardPages->setObjectName(QStringLiteral("WizardPages"));
    // The pairs hold the addresses of the members, so the loop fills TS1 to TS3 themselves; the
    // first page added is the one shown.
    for (auto [page, name] : {std::pair{&TS1, "TS1"}, std::pair{&TS2, "TS2"}, std::pair{&TS3, "TS3"}}) {
        *page = new QWidget(WizardPages);
        (*page)->setObjectName(QString::fromLatin1(name));
        WizardPages->addWidget(*page);
    }
    root->addWidget(WizardPages, 1);
    movements::AddWizardButtons(this, root, BtnInfo, BtnAnnulla, BtnPrior, BtnNext, BtnFine);
    BtnNext->setDefault(true);
    connect(BtnAnnulla, &QPushButton::clicked, this, [this] { BtnAnnullaClick(); });
    connect(BtnPrior, &QPushButton::clicked, this, [this] { BtnPriorClick(); });
    connect(BtnNext, &QPushButton::clicked, this, next);
    connect(BtnFine, &QPushButton::clicked, this, [this] { BtnFineClick(); });
}

void TGenerationWizard::retranslateButtons() { movements::RetranslateWizardButtons({BtnInfo, BtnAnnulla, BtnPrior, BtnNext, BtnFine}); }

QWidget* TGenerationWizard::CurrentPage() const { return WizardPages->currentWidget(); }

void TGenerationWizard::showPage(QWidget* page)
{
    WizardPages->setCurrentWidget(page);
    pageChanged();
}

void TGenerationWizard::forward(QWidget* from, QWidget* to)
{
    m_history.append(from);
    showPage(to);
}

void TGenerationWizard::BtnPriorClick()
{
    if (m_history.isEmpty() || CurrentPage() == TS3)
        return;
    // Set before showPage(), so pageChanged() already sees the direction of the move.
    m_back = true;
    showPage(m_history.takeLast());
}

void TGenerationWizard::BtnAnnullaClick() { reject(); }

void TGenerationWizard::BtnFineClick()
{
    if (CurrentPage() != TS3)
        return;
    leave();
    m_closed = true;
    done(1);
}

void TGenerationWizard::reject()
{
    // QDialog sends Escape and the window's close button here too, so this return keeps the result
    // page open for them as well.
    if (CurrentPage() == TS3)
        return;
    leave();
    m_closed = true;
    done(2);
}

int TGenerationWizard::Run(TGenerationWizard& form, const std::function<void()>& show, const std::function<void()>& driver)
{
    if (movements::TDMGestGenerale* g = movements::TDMGestGenerale::instance())
        g->RipristinaQuery();
    show();
    if (!driver)
        return form.exec() == 1 ? 1 : 2;
    driver();
    // If the driver stopped on TS3, reject() returns at once, result() stays 0 and the caller gets
    // 2.
    if (!form.m_closed)
        form.reject();
    return form.result() == 1 ? 1 : 2;
}

bool TGenerationWizard::Call(const char* function, QStringList args)
{
    movements::TDMGestGenerale* g = movements::TDMGestGenerale::instance();
    // Without the data module or its procedure the chain gives false and nothing is called.
    return g && g->Proc() && CallStoredFunction(g->Proc(), QStringLiteral("pkGestSpeseCalcolo"), QString::fromLatin1(function), args);
}

QLabel* TGenerationWizard::Label(QWidget* parent, const char* name, bool link)
{
    auto* l = new QLabel(parent);
    l->setObjectName(QString::fromLatin1(name));
    if (link) {
        l->setTextFormat(Qt::RichText);
        l->setCursor(Qt::PointingHandCursor);
    }
    return l;
}

} // namespace corvan::expenditure
