/*
 * Lets the user edit three amounts of one budget chapter in a modal dialog. The chapter is
 * whichever row is current in the caller's CfCapitoliPegLkp, so that data set must be open and
 * positioned beforehand. Showing the dialog copies the row into the fields, and Conferma sends
 * their texts to the server in one stored call. The data set itself is not updated here, so a
 * caller that wants to display the new amounts has to read the row again.
 */
#include "budget/structure/FrmDlgAssestato.h"

#include "budget/structure/DMPEG.h"
#include "budget/structure/DMTabBase.h"
#include "budget/structure/PegSplitDialog.h"
#include "core/controls/CVCurrencyEdit.h"
#include "core/controls/Captions.h"
#include "core/data/CVOraQuery.h"
#include "core/data/CVOraSession.h"
#include "core/data/StoredCall.h"
#include "core/forms/FrameGestAttesa.h"

#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace corvan::budget {

namespace {
QString L(const char* s) { return QString::fromUtf8(s); }
}

TFormDlgAssestato::TFormDlgAssestato(TDMPEG* peg, const QString& caption, const QString&, const QString&, QWidget* parent)
    : QDialog(parent), m_peg(peg), m_caption(caption)
{
    setObjectName(L("FormDlgAssestato"));
    auto* v = new QVBoxLayout(this);
    auto* g = new QGridLayout;
    const auto amount = [this](const char* name) {
        auto* e = new controls::TCVCurrencyEdit(this);
        e->setObjectName(L(name));
        return e;
    };
    EdtAssestato = amount("EdtAssestato");
    EdtAssPlur = amount("EdtAssPlur");
    EdtAssCassaPlur = amount("EdtAssCassaPlur");
    m_lAss = TrCaption(new QLabel(this), QT_TR_NOOP("Assestato Anno Prec. "), tr);
    m_lPlur = TrCaption(new QLabel(this), QT_TR_NOOP("Assestato Pluriennale "), tr);
    m_lCassa = TrCaption(new QLabel(this), QT_TR_NOOP("Assestato Cassa Plur."), tr);
    g->addWidget(m_lAss, 0, 0);
    g->addWidget(EdtAssestato, 0, 1);
    g->addWidget(m_lPlur, 1, 0);
    g->addWidget(EdtAssPlur, 1, 1);
    g->addWidget(m_lCassa, 2, 0);
    g->addWidget(EdtAssCassaPlur, 2, 1);
    v->addLayout(g);
    v->addLayout(ConfirmCancelRow(this, QT_TR_NOOP("Conferma"), QT_TR_NOOP("Annulla"), tr, &BtnConferma, &BtnAnnulla));
    connect(BtnConferma, &QPushButton::clicked, this, [this] { Confirm(); });
    connect(BtnAnnulla, &QPushButton::clicked, this, [this] { done(2); });
    retranslateUi();
    forms::ApplySessionLanguage(this);
}

TFormDlgAssestato::~TFormDlgAssestato() = default;

int TFormDlgAssestato::ShowForm(TDMPEG* peg, const QString& caption, const QString& user, const QString& rights, QWidget* parent)
{
    TFormDlgAssestato dlg(peg, caption, user, rights, parent);
    // Esc ends a QDialog with 0 while Annulla ends it with 2; both become 2 here, so callers test
    // for one cancel value.
    return dlg.exec() == 1 ? 1 : 2;
}

void TFormDlgAssestato::retranslateUi()
{
    RetranslateCaptions(this);
    // the caption is the chapters form's, in the language it was given
    setWindowTitle(m_caption.isEmpty() ? tr("Assestato anno precedente") : m_caption);
}

void TFormDlgAssestato::changeEvent(QEvent* e)
{
    if (e->type() == QEvent::LanguageChange)
        retranslateUi();
    QDialog::changeEvent(e);
}

// Runs at each show, so the fields start from the row current at that moment. Without an open,
// non-empty chapter set they keep what they hold, and Confirm then returns without writing.
void TFormDlgAssestato::showEvent(QShowEvent* e)
{
    TDataSet* chapter = m_peg ? m_peg->CfCapitoliPegLkp : nullptr;
    if (chapter && chapter->active() && !chapter->isEmpty()) {
        EdtAssestato->SetAmount(AmountOf(chapter->fieldByName(L("ASSESTANNPREC"))));
        EdtAssPlur->SetAmount(AmountOf(chapter->fieldByName(L("ASSESTANNPLUR"))));
        EdtAssCassaPlur->SetAmount(AmountOf(chapter->fieldByName(L("ASSESTCASSAPLUR"))));
    }
    QDialog::showEvent(e);
}

void TFormDlgAssestato::Confirm()
{
    TDataSet* chapter = m_peg ? m_peg->CfCapitoliPegLkp : nullptr;
    if (!chapter || !chapter->active() || chapter->isEmpty())
        return;
    // Arguments go by position: chapter id, the three amounts as text, session code. When the call
    // fails, done is skipped and the dialog stays open with the typed amounts.
    QStringList args { chapter->fieldByName(L("IDCAPITOLO"))->asString(), EdtAssestato->GetText(), EdtAssPlur->GetText(),
        EdtAssCassaPlur->GetText(), GetSessionCode() };
    if (CallStoredFunction(BudgetProc(), L("PkContPeg"), L("fnAssestAnnPrecUpd"), args))
        done(1);
}

} // namespace corvan::budget
