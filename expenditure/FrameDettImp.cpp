#include "expenditure/FrameDettImp.h"

#include "expenditure/PanelCastelletto.h"

#include <QEvent>

namespace corvan::expenditure {

TFrameDettImp::TFrameDettImp(Host host, QWidget* parent) : QWidget(parent), m_host(host)
{
    setObjectName(QStringLiteral("FrameDettImp"));
    m_mode = QStringLiteral("RICERCA");
}

TFrameDettImp::~TFrameDettImp() = default;

void TFrameDettImp::SetPanel(TPanelCastelletto* panel) { m_panel = panel; }
void TFrameDettImp::SetCommitment(const QString& idImp, const QString& idCapitolo)
{
    m_idImp = idImp;
    m_idCapitolo = idCapitolo;
}
void TFrameDettImp::SetRegisterCaller(const QString& caption, const QString& user, const QString& rights)
{
    m_caption = caption;
    m_user = user;
    m_rights = rights;
}
void TFrameDettImp::Open() { }
void TFrameDettImp::Close() { }
bool TFrameDettImp::ApplyChapterCostCentres(const QString&) { return false; }
void TFrameDettImp::SetMode(const QString& mode)
{
    m_mode = mode;
    emit modeChanged(mode);
}
bool TFrameDettImp::HasDetails() const { return false; }
void TFrameDettImp::Svuota() { }
void TFrameDettImp::CaricaDaDettaglio() { }
void TFrameDettImp::UpdateControls() { }
void TFrameDettImp::BtnInsImpClick() { }
void TFrameDettImp::BtnUpdImpClick() { }
void TFrameDettImp::BtnDelImpClick() { }
void TFrameDettImp::BtnAnnullaImpClick() { }
bool TFrameDettImp::BtnConfermaImpClick() { return false; }
void TFrameDettImp::LAttoImpImpClick() { }
void TFrameDettImp::LkCdCClick() { }
void TFrameDettImp::BtnDebCredClick() { }
void TFrameDettImp::BtnDettagliCredDeb2Click() { }
void TFrameDettImp::changeEvent(QEvent* event) { QWidget::changeEvent(event); }
void TFrameDettImp::retranslateUi() { }
void TFrameDettImp::setCentre(const QString&) { }
void TFrameDettImp::setManager(const QString&) { }
void TFrameDettImp::setCostCentre(const QString&) { }
void TFrameDettImp::actChanged() { }
void TFrameDettImp::costCentreChanged() { }
bool TFrameDettImp::fieldsValid() { return false; }
QString TFrameDettImp::codCdr() { return {}; }
void TFrameDettImp::afterWrite() { }
TCVStoredProc* TFrameDettImp::proc() const { return m_proc; }

} // namespace corvan::expenditure
