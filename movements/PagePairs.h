#pragma once
// Layout pieces of the movement pages: a grid of "caption value" pairs of read-only controls,
// tab pages, tool-box panels, buttons and grids, each named and captioned through TrCaption so that
// RetranslateCaptions sets them again.

#include "core/controls/CVCurrencyEdit.h"
#include "core/controls/CVDBDateTime.h"
#include "core/controls/CVDBLookupCombo.h"
#include "core/controls/CVEdit.h"
#include "core/controls/CVMemo.h"
#include "core/controls/CVwwDBGrid.h"
#include "core/controls/Captions.h"
#include "movements/DialogHelpers.h"

#include <QBoxLayout>
#include <QGridLayout>
#include <QLabel>
#include <QEvent>
#include <QPainter>
#include <QStyle>
#include <QPushButton>
#include <QTabWidget>
#include <QToolBox>

namespace corvan::movements::page {

using dialogs::Named;

// A value of a page: a long text (a debtor, an act, a chapter's description) does not widen the
// page; it is cut with an ellipsis and shown whole in the tool tip.
class ValueLabel : public QLabel {
public:
    explicit ValueLabel(QWidget* parent) : QLabel(parent) {}
    static constexpr int kMinimumWidth = 60;
    QSize minimumSizeHint() const override
    {
        QSize s = QLabel::minimumSizeHint();
        s.setWidth(qMin(s.width(), kMinimumWidth));
        return s;
    }
    // True while the text does not fit the label's width.
    bool isCut() const { return fontMetrics().horizontalAdvance(text()) > contentsRect().width(); }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        if (!isCut() || text().contains(QLatin1Char('\n')) || textFormat() == Qt::RichText) {
            QLabel::paintEvent(event);
            return;
        }
        QPainter painter(this);
        const QString shown = fontMetrics().elidedText(text(), Qt::ElideRight, contentsRect().width());
        style()->drawItemText(&painter, contentsRect(), int(alignment()), palette(), isEnabled(), shown, foregroundRole());
    }
    bool event(QEvent* e) override
    {
        if (e->type() == QEvent::ToolTip && toolTip().isEmpty() && isCut()) {
            setToolTip(text());
            const bool handled = QLabel::event(e);
            setToolTip(QString());
            return handled;
        }
        return QLabel::event(e);
    }
};

class Pairs {
public:
    Pairs(QWidget* parent, TrFunction tr, int perRow = 2) : m_parent(parent), m_grid(new QGridLayout(parent)), m_tr(tr), m_perRow(perRow) {}
    QGridLayout* grid() const { return m_grid; }
    template <class T>
    T* add(const char* caption, T* w)
    {
        const int row = m_n / m_perRow, col = (m_n % m_perRow) * 2;
        ++m_n;
        if (caption)
            m_grid->addWidget(TrCaption(new QLabel(m_parent), caption, m_tr), row, col);
        m_grid->addWidget(w, row, col + 1);
        // the values share the width, so that a memo beside a short edit has room to read
        m_grid->setColumnStretch(col + 1, 1);
        return w;
    }
    QLabel* label(const char* name, const char* caption)
    {
        auto* l = Named(new ValueLabel(m_parent), name);
        l->setTextInteractionFlags(Qt::TextSelectableByMouse);
        return add(caption, l);
    }
    controls::TCVCurrencyEdit* amount(const char* name, const char* caption)
    {
        auto* e = Named(new controls::TCVCurrencyEdit(m_parent), name);
        e->setReadOnly(true);
        return add(caption, e);
    }
    controls::TCVEdit* edit(const char* name, const char* caption)
    {
        auto* e = Named(new controls::TCVEdit(m_parent), name);
        e->setReadOnly(true);
        return add(caption, e);
    }
    controls::TCVDBDateTime* date(const char* name, const char* caption)
    {
        auto* e = Named(new controls::TCVDBDateTime(m_parent), name);
        e->setReadOnly(true);
        return add(caption, e);
    }
    controls::TCVMemo* memo(const char* name, const char* caption)
    {
        auto* e = Named(new controls::TCVMemo(m_parent), name);
        e->setReadOnly(true);
        e->SetMultiLanguage(true);
        e->setMaximumHeight(48);
        return add(caption, e);
    }
    controls::TCVDBLookupCombo* combo(const char* name, const char* caption)
    {
        auto* e = Named(new controls::TCVDBLookupCombo(m_parent), name);
        e->setEnabled(false);
        return add(caption, e);
    }
    // A label that is a caption itself (a command to click), with its value label beside it.
    QLabel* command(const char* name, const char* caption, QLabel** value, const char* valueName)
    {
        const int row = m_n / m_perRow, col = (m_n % m_perRow) * 2;
        ++m_n;
        auto* c = TrCaption(Named(new QLabel(m_parent), name), caption, m_tr);
        c->setCursor(Qt::PointingHandCursor);
        m_grid->addWidget(c, row, col);
        *value = Named(new ValueLabel(m_parent), valueName);
        m_grid->addWidget(*value, row, col + 1);
        return c;
    }
    void skip() { ++m_n; }

private:
    QWidget* m_parent;
    QGridLayout* m_grid;
    TrFunction m_tr;
    int m_perRow;
    int m_n = 0;
};

inline QPushButton* Button(QWidget* parent, QBoxLayout* layout, const char* name, const char* caption, TrFunction tr,
                           CaptionRole role = CaptionRole::Text)
{
    auto* b = Named(new QPushButton(parent), name);
    TrCaption(b, caption, tr, role);
    if (layout)
        layout->addWidget(b);
    return b;
}

inline QWidget* Page(QTabWidget* tabs, const char* name, const char* caption, TrFunction tr)
{
    auto* p = Named(new QWidget(tabs), name);
    TrCaption(p, caption, tr, CaptionRole::TabTitle);
    tabs->addTab(p, QString());
    return p;
}

inline QWidget* Panel(QToolBox* box, const char* name, const char* caption, TrFunction tr)
{
    auto* p = Named(new QWidget(box), name);
    TrCaption(p, caption, tr, CaptionRole::TabTitle);
    box->addItem(p, QString());
    return p;
}

// A header group keeps its nominal height, and grows to what its rows need rather than clip them.
inline void FitHeight(QWidget* group, int nominal)
{
    if (group->layout())
        group->layout()->activate();
    group->setFixedHeight(qMax(nominal, group->minimumSizeHint().height()));
}

inline controls::TCVwwDBGrid* Grid(QWidget* parent, const char* name)
{
    auto* g = Named(new controls::TCVwwDBGrid(parent), name);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    return g;
}

} // namespace corvan::movements::page
