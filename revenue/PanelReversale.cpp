#include "revenue/PanelReversale.h"

#include <QEvent>

namespace corvan::revenue {

TPanelReversale::TPanelReversale(TDMGestEntrata* data, TDMVwGestEntrata* views, QWidget* parent) : QWidget(parent), m_data(data), m_views(views) {}
TPanelReversale::~TPanelReversale() = default;
bool TPanelReversale::ShowCurrent() { return false; }
QString TPanelReversale::StampDutyText(const QString& code) { return code; }
void TPanelReversale::ShowDetailPanels() {}
void TPanelReversale::ShowChapterAndTotals() {}
void TPanelReversale::retranslateUi() {}
void TPanelReversale::changeEvent(QEvent* event) { QWidget::changeEvent(event); }
bool TPanelReversale::eventFilter(QObject* watched, QEvent* event) { return QWidget::eventFilter(watched, event); }

} // namespace corvan::revenue
