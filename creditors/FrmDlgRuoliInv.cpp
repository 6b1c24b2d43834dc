#include "creditors/FrmDlgRuoliInv.h"

#include "creditors/FramFlagsCredDeb.h"
#include "creditors/FrmDMServizi.h"
#include "core/data/DataSet.h"
#include "core/data/StoredCall.h"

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
    setWindowTitle(QStringLiteral("Ruoli"));
    auto* lay = new QVBoxLayout(this);
    lay->addWidget(new QLabel(QStringLiteral("Selezionare i ruoli da assegnare al soggetto"), this));
    auto box = [&](QCheckBox*& c, const char* name, const QString& caption, QWidget* parent, QLayout* into) {
        c = new QCheckBox(caption, parent);
        c->setObjectName(QString::fromLatin1(name));
        into->addWidget(c);
    };
    box(ChkDipendente, "ChkDipendente", QStringLiteral("Dipendente"), this, lay);
    box(ChkEconomo, "ChkEconomo", QStringLiteral("Economo"), this, lay);
    auto* inv = new QGroupBox(QStringLiteral(" Inventario "), this);
    auto* il = new QVBoxLayout(inv);
    box(ChkConsegnatario, "ChkConsegnatario", QStringLiteral("Consegnatario"), inv, il);
    box(ChkConcessionario, "ChkConcessionario", QStringLiteral("Concessionario"), inv, il);
    box(ChkFunzionario, "ChkFunzionario", QStringLiteral("Funzionario"), inv, il);
    lay->addWidget(inv);
    box(ChkBeneficiario, "ChkBeneficiario", QStringLiteral("Beneficiario ART.1 DPR 7 Aprile 2000 N°118"), this, lay);
    FramFlags = new TFramFlagsCredDeb(this);
    lay->addWidget(FramFlags);
    auto* buttons = new QHBoxLayout();
    auto* annulla = new QPushButton(QStringLiteral("Annulla"), this);
    annulla->setObjectName(QStringLiteral("BtnAnnulla"));
    auto* conferma = new QPushButton(QStringLiteral("Conferma"), this);
    conferma->setObjectName(QStringLiteral("BtnConferma"));
    buttons->addStretch();
    buttons->addWidget(annulla);
    buttons->addWidget(conferma);
    lay->addLayout(buttons);
    connect(annulla, &QPushButton::clicked, this, [this] { Annulla(); });
    connect(conferma, &QPushButton::clicked, this, [this] { Conferma(); });
    FramFlags->LoadCaptions();
    LoadFlags();
}

int TFormDlgRuoliInv::ShowForm(TDataSet* subject)
{
    TFormDlgRuoliInv dialog(subject);
    return dialog.exec();
}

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
    for (int n = 1; n <= 3; ++n)
        FramFlags->SetFlag(n, column(QStringLiteral("FLAG%1").arg(n)));
}

bool TFormDlgRuoliInv::Conferma()
{
    QStringList args{column(QStringLiteral("IDCREDDEB")),
                     YesNo(ChkConsegnatario),
                     YesNo(ChkConcessionario),
                     YesNo(ChkFunzionario),
                     YesNo(ChkBeneficiario),
                     FramFlags->Flag(1),
                     FramFlags->Flag(2),
                     FramFlags->Flag(3),
                     ChkDipendente->isChecked() ? QStringLiteral("D") : QStringLiteral("E"),
                     YesNo(ChkEconomo),
                     GetSessionCode()};
    if (!TDMServizi::Proc() || !CallStoredFunction(TDMServizi::Proc(), QStringLiteral("PkGestServ"),
                                                   QStringLiteral("fnCFAnCredDebRuoliUpd"), args))
        return false;
    done(1);
    return true;
}

void TFormDlgRuoliInv::Annulla() { done(2); }

} // namespace corvan::creditors
