/*
 * Lets the user tick the roles of the subject on which the given data set stands. The constructor
 * builds the boxes and loads them from the current row, and Conferma sends them all in one stored
 * call. The data set is only read, so its row keeps the old values until someone refreshes it. It
 * must stay alive and on the same row while the dialog is open.
 */
#include "creditors/FrmDlgRuoliInv.h"
#include "core/controls/Captions.h"

#include "core/data/DataSet.h"
#include "core/data/StoredCall.h"
#include "creditors/FramFlagsCredDeb.h"
#include "creditors/FrmDMServizi.h"
#include "database/creditors/CreditorsCalls.h"

#include <QEvent>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace corvan::creditors {

namespace {
QString YesNo(const QCheckBox* c) { return c->isChecked() ? QStringLiteral("S") : QStringLiteral("N"); }
}

TFormDlgRuoliInv::TFormDlgRuoliInv(TDataSet* subject, QWidget* parent) : QDialog(parent), m_subject(subject)
{
    setObjectName(QStringLiteral("FormDlgRuoliInv"));
    TrCaption(this, QT_TR_NOOP("Ruoli"), tr, CaptionRole::WindowTitle);
    auto* lay = new QVBoxLayout(this);
    lay->addWidget(TrCaption(new QLabel(this), QT_TR_NOOP("Selezionare i ruoli da assegnare al soggetto"), tr));
    // Creates a box, stores it in the member passed by reference and adds it to the given layout.
    // Parent and layout are separate arguments because three of the boxes belong to the inventory
    // group.
    auto box = [&](QCheckBox*& c, const char* name, const QString& caption, QWidget* parent, QLayout* into) {
        c = new QCheckBox(caption, parent);
        c->setObjectName(QString::fromLatin1(name));
        into->addWidget(c);
    };
    box(ChkDipendente, "ChkDipendente", tr("Dipendente"), this, lay);
    box(ChkEconomo, "ChkEconomo", tr("Economo"), this, lay);
    auto* inv = TrCaption(new QGroupBox(this), QT_TR_NOOP(" Inventario "), tr);
    auto* il = new QVBoxLayout(inv);
    box(ChkConsegnatario, "ChkConsegnatario", tr("Consegnatario"), inv, il);
    box(ChkConcessionario, "ChkConcessionario", tr("Concessionario"), inv, il);
    box(ChkFunzionario, "ChkFunzionario", tr("Funzionario"), inv, il);
    lay->addWidget(inv);
    box(ChkBeneficiario, "ChkBeneficiario", tr("Beneficiario ART.1 DPR 7 Aprile 2000 N°118"), this, lay);
    FramFlags = new TFramFlagsCredDeb(this);
    lay->addWidget(FramFlags);
    auto* buttons = new QHBoxLayout();
    auto* annulla = TrCaption(new QPushButton(this), QT_TR_NOOP("Annulla"), tr);
    annulla->setObjectName(QStringLiteral("BtnAnnulla"));
    auto* conferma = TrCaption(new QPushButton(this), QT_TR_NOOP("Conferma"), tr);
    conferma->setObjectName(QStringLiteral("BtnConferma"));
    buttons->addStretch();
    buttons->addWidget(annulla);
    buttons->addWidget(conferma);
    lay->addLayout(buttons);
    connect(annulla, &QPushButton::clicked, this, [this] { Annulla(); });
    connect(conferma, &QPushButton::clicked, this, [this] { Conferma(); });
    FramFlags->LoadCaptions();
    // Comes last, since it writes to every box and to the flags frame.
    LoadFlags();
}

// Besides 1 and 2 the result can be 0, which QDialog gives for Escape or the window's close
// button; nothing is saved then either.
int TFormDlgRuoliInv::ShowForm(TDataSet* subject)
{
    TFormDlgRuoliInv dialog(subject);
    return dialog.exec();
}

// Gives empty text for a null, closed or empty data set and for a missing column. LoadFlags then
// leaves the box clear.
QString TFormDlgRuoliInv::column(const QString& name) const
{
    if (!m_subject || !m_subject->active() || m_subject->isEmpty())
        return {};
    TField* f = m_subject->findField(name);
    return f ? f->asString() : QString();
}

void TFormDlgRuoliInv::LoadFlags()
{
    // Only the stored value of a ticked box ticks it; anything else, empty too, leaves it clear.
    ChkDipendente->setChecked(column(QStringLiteral("FLECONDIP")) == QLatin1String("D"));
    ChkEconomo->setChecked(column(QStringLiteral("FLECONOMO")) == QLatin1String("S"));
    ChkConsegnatario->setChecked(column(QStringLiteral("FLCONSEGNAT")) == QLatin1String("S"));
    ChkConcessionario->setChecked(column(QStringLiteral("FLCONCESSION")) == QLatin1String("S"));
    ChkFunzionario->setChecked(column(QStringLiteral("FLFUNZIONARIO")) == QLatin1String("S"));
    ChkBeneficiario->setChecked(column(QStringLiteral("FLBENDPR")) == QLatin1String("S"));
    // Reads FLAG1, FLAG2 and FLAG3; the frame receives the stored text as it is.
    for (int n = 1; n <= 3; ++n)
        FramFlags->SetFlag(n, column(QStringLiteral("FLAG%1").arg(n)));
}

// Writes every role, changed or not, so a box that was loaded wrongly would overwrite the stored
// value. The employee box is the exception to "S" and "N": it saves "D" when ticked and "E" when
// clear, matching the "D" that LoadFlags looks for. Without a procedure object nothing is called
// and the result is false.
bool TFormDlgRuoliInv::Conferma()
{
    if (!TDMServizi::Proc()
        || !Call<sf::fnCFAnCredDebRuoliUpd>(TDMServizi::Proc(),
            { .IDCREDDEB = sf::Integer::entered(column(QStringLiteral("IDCREDDEB"))),
                .FLCONSEGNAT = YesNo(ChkConsegnatario),
                .FLCONCESSION = YesNo(ChkConcessionario),
                .FLFUNZIONARIO = YesNo(ChkFunzionario),
                .FLBENDPR = YesNo(ChkBeneficiario),
                .FLAG1 = FramFlags->Flag(1),
                .FLAG2 = FramFlags->Flag(2),
                .FLAG3 = FramFlags->Flag(3),
                .FLECONDIP = ChkDipendente->isChecked() ? QStringLiteral("D") : QStringLiteral("E"),
                .FLECONOMO = YesNo(ChkEconomo) }))
        return false;
    // Reached only when the call succeeded. After a refusal the dialog stays open with the boxes
    // as the user set them.
    done(1);
    return true;
}

void TFormDlgRuoliInv::Annulla() { done(2); }


void TFormDlgRuoliInv::retranslateUi() { RetranslateCaptions(this); }

void TFormDlgRuoliInv::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
    QDialog::changeEvent(event);
}

} // namespace corvan::creditors
