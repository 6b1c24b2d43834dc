/*
 * Builds the common frame of the dialogs that split a chapter: a body for the derived class to
 * fill, a box of four read-only amounts, the two buttons and a status bar. The constructor reads
 * the chapter id from the current row of CfCapitoliPegLkp, and ShowFigures uses that id and the
 * session code to total what is already assigned. The remainder is kept in m_available, where a
 * derived Confirm can read it through Available. Conferma closes the dialog only when Confirm
 * returns true.
 */
#include "budget/structure/PegSplitDialog.h"

#include "budget/structure/DMPEG.h"
#include "budget/structure/DMTabBase.h"
#include "core/controls/CVCurrencyEdit.h"
#include "core/controls/CVStatusBar.h"
#include "core/controls/Captions.h"
#include "core/data/CVOraQuery.h"
#include "core/data/CVOraSession.h"
#include "core/data/StoredCall.h"

#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace corvan::budget {

// With 1000 adjusted, 800 proposed and 300 in the copy, the result is 700 once approved or
// confirmed and 500 before. It is not held at zero, so a copy larger than its base gives a
// negative amount.
Amount SplitAvailability(Amount adjusted, Amount proposal, Amount copyTotal, bool approvedOrConfirmed)
{
    return (approvedOrConfirmed ? adjusted : proposal) - copyTotal;
}

// A null pointer or a null value counts as zero, so callers can pass the result of findField
// unchecked.
Amount AmountOf(const TField* field)
{
    if (!field || field->isNull())
        return {};
    return field->dataType() == FieldType::Amount ? field->asAmount() : Amount::fromCents(field->asInteger());
}

TPegSplitDialog::TPegSplitDialog(TDMPEG* peg, const PegSplitContext& ctx, QWidget* parent, bool figures)
    : QDialog(parent), m_peg(peg), m_ctx(ctx)
{
    auto* v = new QVBoxLayout(this);
    m_body = new QWidget(this);
    v->addWidget(m_body);
    m_info = TrCaption(new QGroupBox(this), QT_TR_NOOP(" Informazioni sul capitolo "), tr);
    auto* g = new QGridLayout(m_info);
    auto figure = [&](int row, const char* name, const char* caption) {
        auto* e = new controls::TCVCurrencyEdit(m_info);
        e->setObjectName(QString::fromLatin1(name));
        e->SetEnabled(false);
        auto* l = caption ? TrCaption(new QLabel(m_info), caption, tr) : new QLabel(m_info);
        l->setBuddy(e);
        g->addWidget(l, row, 0);
        g->addWidget(e, row, 1);
        return e;
    };
    DBProp = figure(0, "DBProp", QT_TR_NOOP("Proposto :"));
    DBSta = figure(1, "DBSta", QT_TR_NOOP("Assestato :"));
    EdtTot = figure(2, "EdtTot", QT_TR_NOOP("Totale assegnato :"));
    LDisp = figure(3, "LDisp", QT_TR_NOOP("Disponibilità :"));
    v->addWidget(m_info);
    // The edits exist even when the box is hidden, so ShowFigures can still write to them.
    m_info->setVisible(figures);
    auto* buttons = new QHBoxLayout;
    BtnConferma = TrCaption(new QPushButton(this), QT_TR_NOOP("Conferma"), tr);
    BtnConferma->setObjectName(QStringLiteral("BtnConferma"));
    BtnAnnulla = TrCaption(new QPushButton(this), QT_TR_NOOP("Annulla"), tr);
    BtnAnnulla->setObjectName(QStringLiteral("BtnAnnulla"));
    buttons->addStretch();
    buttons->addWidget(BtnConferma);
    buttons->addWidget(BtnAnnulla);
    v->addLayout(buttons);
    StatusBar = new controls::TCVStatusBar(this);
    StatusBar->setObjectName(QStringLiteral("StatusBar"));
    // This is the panel that SetDialogMode reaches as Panel(0), so it has to stay the first one
    // added.
    StatusBar->AddPanel(QStringLiteral("Stato"), 200);
    v->addWidget(StatusBar);
    connect(BtnConferma, &QPushButton::clicked, this, [this] {
        // the edit being left checks its value first
        BtnConferma->setFocus();
        if (Confirm())
            done(1);
    });
    connect(BtnAnnulla, &QPushButton::clicked, this, [this] { done(2); });
    // Without an active, non-empty data set m_chapter stays empty, and ShowFigures would then bind
    // 0 as the id.
    if (m_peg && m_peg->CfCapitoliPegLkp->active() && !m_peg->CfCapitoliPegLkp->isEmpty())
        m_chapter = ChapterValue("IDCAPITOLO");
}

// Unlike the constructor, this needs a non-null m_peg; a column that is not there gives an empty
// string.
QString TPegSplitDialog::ChapterValue(const char* field) const
{
    TField* f = m_peg->CfCapitoliPegLkp->findField(QString::fromLatin1(field));
    return f ? f->asString() : QString();
}

void TPegSplitDialog::SetDialogMode(const QString& mode)
{
    m_mode = mode;
    StatusBar->Panel(0)->setText(mode);
}

void TPegSplitDialog::ShowFigures(const QString& totalSql)
{
    auto amount = [this](const char* field) {
        TField* f = m_peg->CfCapitoliPegLkp->findField(QString::fromLatin1(field));
        return AmountOf(f);
    };
    const Amount proposal = amount("PROPOSTA");
    // Initial allocation plus increases less decreases: 1000 + 200 - 50 gives 1150.
    const Amount adjusted = amount("STANZINI") + amount("VARAUM") - amount("VARDIM");
    TCVOraQuery q(BudgetSession(), totalSql);
    q.paramByName(QStringLiteral("ID")).setAsInteger(m_chapter.toLongLong());
    q.paramByName(QStringLiteral("CODSES")).setAsInteger(GetSessionCode().toLongLong());
    q.open();
    const Amount total = q.isEmpty() ? Amount() : Amount::fromCents(q.fieldByName(QStringLiteral("TOT"))->asInteger());
    q.close();
    // Either condition is enough, and a callback that was not set counts as false.
    const bool open = (m_ctx.planApproved && m_ctx.planApproved()) || (m_ctx.planConfirmed && m_ctx.planConfirmed());
    m_available = SplitAvailability(adjusted, proposal, total, open);
    DBProp->SetAmount(proposal);
    DBSta->SetAmount(adjusted);
    EdtTot->SetAmount(total);
    LDisp->SetAmount(m_available);
}

void TPegSplitDialog::retranslateUi() { RetranslateCaptions(this); }

void TPegSplitDialog::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
    QDialog::changeEvent(event);
}

} // namespace corvan::budget
