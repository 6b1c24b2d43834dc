#include "expenditure/FrameGenera.h"

#include <QEvent>

namespace corvan::expenditure {

TFrameGenera::TFrameGenera(Host host, QWidget* parent) : QWidget(parent), m_host(host)
{
    m_detailMode = m_invoiceMode = QStringLiteral("RICERCA");
}

TFrameGenera::~TFrameGenera() = default;

bool TFrameGenera::Prepare(const Run& run)
{
    m_run = run;
    ClearFlags();
    return false;
}

void TFrameGenera::DeleteStaging() {}

QString TFrameGenera::KindCode() const { return m_run.paymentOrders ? QStringLiteral("E") : QStringLiteral("L"); }

QStringList TFrameGenera::LockedInvoices() const { return m_lockedInvoices.keys(); }

void TFrameGenera::ClearFlags()
{
    m_generated = m_confirmed = m_distinct = false;
    m_resultId.clear();
}

void TFrameGenera::BtnSelezionaTuttiClick() {}
void TFrameGenera::BtnSelezionaClick() {}
void TFrameGenera::BtnDeselezionaClick() {}
void TFrameGenera::BtnAnnullaSelezioneClick() {}
void TFrameGenera::GenerateClick(bool) {}
void TFrameGenera::BtnAnnullaGenClick() {}
void TFrameGenera::BtnConfermaGenClick() {}
void TFrameGenera::BtnModificaDettClick() {}
void TFrameGenera::BtnAnnullaDettClick() {}
void TFrameGenera::BtnConfermaDettClick() {}
void TFrameGenera::BtnModificaFatClick() {}
void TFrameGenera::BtnAnnullaFatClick() {}
void TFrameGenera::BtnConfermaFatClick() {}
void TFrameGenera::LblAttoClick() {}
void TFrameGenera::BtnDuplicaAttoClick() {}
void TFrameGenera::BtnDuplicaOggClick() {}
void TFrameGenera::LblCodGestClick() {}
void TFrameGenera::LblBolloLnkClick() {}
void TFrameGenera::BtnDettagliCredClick() {}
void TFrameGenera::SelectedNodeChanged() {}

QColor TFrameGenera::OverAvailabilityColor() { return QColor(255, 155, 155); }

void TFrameGenera::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
    QWidget::changeEvent(event);
}

void TFrameGenera::buildUi() {}
void TFrameGenera::retranslateUi() {}
void TFrameGenera::UpdateControls() {}
void TFrameGenera::setDetailMode(const QString& mode) { m_detailMode = mode; }
void TFrameGenera::setInvoiceMode(const QString& mode) { m_invoiceMode = mode; }

} // namespace corvan::expenditure
