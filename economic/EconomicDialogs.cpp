#include "economic/EconomicDialogs.h"

#include "core/controls/CVDBDateTime.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace corvan::economic {

namespace {

bool g_journalOpen = false;

QLabel* Label(QWidget* parent, const char* name)
{
    auto* l = new QLabel(parent);
    l->setObjectName(QString::fromLatin1(name));
    return l;
}

QString KindText(int kind)
{
    switch (kind) {
    case 2: return TFormGestPrimaNota::tr("Accertamento");
    case 3: return TFormGestPrimaNota::tr("Reversale");
    case 4: return TFormGestPrimaNota::tr("Impegno");
    case 6: return TFormGestPrimaNota::tr("Mandato");
    default: return QString();
    }
}

} // namespace

TFormGestPrimaNota::TFormGestPrimaNota(const QString& sourceId, int sourceKind, QWidget* parent)
    : TAttributeDialog(QStringLiteral("FormGestPrimaNota"), parent), m_id(sourceId), m_kind(sourceKind)
{
    auto* outer = new QVBoxLayout(this);
    LblMovimento = Label(this, "LblMovimento");
    outer->addWidget(LblMovimento);
    addButtons(outer);
    BtnConferma->hide();
    retranslateUi();
}

void TFormGestPrimaNota::retranslateUi()
{
    TAttributeDialog::retranslateUi();
    BtnAnnulla->setText(tr("Chiudi"));
    LblMovimento->setText(tr("Nessuna scrittura di prima nota per %1 %2").arg(KindText(m_kind), m_id));
}

bool TFormGestPrimaNota::IsOpen() { return g_journalOpen; }

void TFormGestPrimaNota::ShowForm(const QString& caption, const QString& user, const QString& rights, int allEntries,
                                  const QString& sourceId, int sourceKind)
{
    if (g_journalOpen)
        return;
    g_journalOpen = true;
    TFormGestPrimaNota form(sourceId.trimmed(), sourceKind);
    form.setWindowTitle(caption);
    form.run();
    g_journalOpen = false;
}

TFormDlgDettCdC::TFormDlgDettCdC(const QString& movementId, const QString& detail, QWidget* parent)
    : TAttributeDialog(QStringLiteral("FormDlgDettCdC"), parent), m_id(movementId), m_detail(detail)
{
    auto* outer = new QVBoxLayout(this);
    LblDettaglio = Label(this, "LblDettaglio");
    outer->addWidget(LblDettaglio);
    addButtons(outer);
    BtnConferma->hide();
    retranslateUi();
}

void TFormDlgDettCdC::retranslateUi()
{
    TAttributeDialog::retranslateUi();
    setWindowTitle(tr("Ripartizione per centri di costo"));
    BtnAnnulla->setText(tr("Chiudi"));
    LblDettaglio->setText(tr("Nessuna ripartizione per il dettaglio %1 del movimento %2").arg(m_detail, m_id));
}

void TFormDlgDettCdC::ShowForm(bool ownCentres, const QString& movementId, const QString& detail, int kind)
{
    TFormDlgDettCdC dialog(movementId.trimmed(), detail.trimmed());
    dialog.run();
}

TFormDlgDateEC::TFormDlgDateEC(QWidget* parent) : TAttributeDialog(QStringLiteral("FormDlgDateEC"), parent)
{
    auto* outer = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    LblDataInizio = Label(this, "LblDataInizio");
    LblDataFine = Label(this, "LblDataFine");
    EdtDataInizio = new controls::TCVDBDateTime(this);
    EdtDataInizio->setObjectName(QStringLiteral("EdtDataInizio"));
    EdtDataFine = new controls::TCVDBDateTime(this);
    EdtDataFine->setObjectName(QStringLiteral("EdtDataFine"));
    grid->addWidget(LblDataInizio, 0, 0);
    grid->addWidget(EdtDataInizio, 0, 1);
    grid->addWidget(LblDataFine, 1, 0);
    grid->addWidget(EdtDataFine, 1, 1);
    outer->addLayout(grid);
    addButtons(outer);
    retranslateUi();
}

void TFormDlgDateEC::retranslateUi()
{
    TAttributeDialog::retranslateUi();
    setWindowTitle(tr("Date di competenza economica"));
    LblDataInizio->setText(tr("Dal"));
    LblDataFine->setText(tr("Al"));
}

int TFormDlgDateEC::ShowForm(const QString& movementId, QString& start, QString& end, int kind)
{
    TFormDlgDateEC dialog;
    dialog.EdtDataInizio->SetText(start.trimmed());
    dialog.EdtDataFine->SetText(end.trimmed());
    const int result = dialog.run();
    if (result == 1) {
        start = dialog.EdtDataInizio->GetText();
        end = dialog.EdtDataFine->GetText();
    }
    return result;
}

} // namespace corvan::economic
