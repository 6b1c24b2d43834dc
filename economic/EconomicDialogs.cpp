/*
 * Tells the user that a movement's detail has no split over cost centres. ShowForm builds the
 * window on the stack from the two trimmed identifiers, runs it until it is closed and hands no
 * result back.
 */
#include "economic/EconomicDialogs.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace corvan::economic {

namespace {

QLabel* Label(QWidget* parent, const char* name)
{
    auto* l = new QLabel(parent);
    l->setObjectName(QString::fromLatin1(name));
    return l;
}

} // namespace

TFormDlgDettCdC::TFormDlgDettCdC(const QString& movementId, const QString& detail, QWidget* parent)
    : TAttributeDialog(QStringLiteral("FormDlgDettCdC"), parent), m_id(movementId), m_detail(detail)
{
    auto* outer = new QVBoxLayout(this);
    LblDettaglio = Label(this, "LblDettaglio");
    outer->addWidget(LblDettaglio);
    addButtons(outer);
    // Nothing can be entered here, so there is nothing to confirm and closing is the only choice
    // left.
    BtnConferma->hide();
    retranslateUi();
}

void TFormDlgDettCdC::retranslateUi()
{
    TAttributeDialog::retranslateUi();
    setWindowTitle(tr("Ripartizione per centri di costo"));
    // Set after the base class has put in its own texts, so that this wording is the one that
    // stays.
    BtnAnnulla->setText(tr("Chiudi"));
    LblDettaglio->setText(tr("Nessuna ripartizione per il dettaglio %1 del movimento %2").arg(m_detail, m_id));
}

void TFormDlgDettCdC::ShowForm(bool ownCentres, const QString& movementId, const QString& detail, int kind)
{
    TFormDlgDettCdC dialog(movementId.trimmed(), detail.trimmed());
    dialog.run();
}

} // namespace corvan::economic
