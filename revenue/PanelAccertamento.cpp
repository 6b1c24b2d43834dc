#include "revenue/PanelAccertamento.h"

#include <QEvent>

namespace corvan::revenue {

TPanelAccertamento::TPanelAccertamento(TDMGestEntrata* data, TDMVwGestEntrata* views, QWidget* parent) : QWidget(parent), m_data(data), m_views(views) {}
TPanelAccertamento::~TPanelAccertamento() = default;
bool TPanelAccertamento::ShowCurrent() { return false; }
void TPanelAccertamento::ShowDetailPanels() {}
void TPanelAccertamento::ShowChapterAndTotals() {}
void TPanelAccertamento::retranslateUi() {}
void TPanelAccertamento::changeEvent(QEvent* event) { QWidget::changeEvent(event); }
bool TPanelAccertamento::eventFilter(QObject* watched, QEvent* event) { return QWidget::eventFilter(watched, event); }

} // namespace corvan::revenue
