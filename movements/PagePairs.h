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
#include "core/table/DialogHelpers.h"

#include <QBoxLayout>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QStyle>
#include <QTabWidget>
#include <QToolBox>
#include <memory>
#include <utility>

namespace corvan::movements::page {

using table::Named;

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
    // The same with a value control of the caller's (a date, a check box).
    QLabel* command(const char* name, const char* caption, QWidget* value)
    {
        const int row = m_n / m_perRow, col = (m_n % m_perRow) * 2;
        ++m_n;
        auto* c = TrCaption(Named(new QLabel(m_parent), name), caption, m_tr);
        c->setCursor(Qt::PointingHandCursor);
        m_grid->addWidget(c, row, col);
        m_grid->addWidget(value, row, col + 1);
        m_grid->setColumnStretch(col + 1, 1);
        return c;
    }
    void skip() { ++m_n; }
    // The captions of the rows that follow are translated by `tr`; gives the one used before.
    TrFunction useTr(TrFunction tr) { return std::exchange(m_tr, tr); }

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

// A group of the side bar: its panel and its command buttons, one under the other.
struct BarEntry {
    QPushButton** button;
    const char* name;
    const char* caption;
};

inline QWidget* BarGroup(QToolBox* box, const char* name, const char* caption, TrFunction tr, std::initializer_list<BarEntry> entries)
{
    QWidget* page = Panel(box, name, caption, tr);
    auto* l = new QVBoxLayout(page);
    for (const BarEntry& e : entries)
        *e.button = Button(page, l, e.name, e.caption, tr);
    l->addStretch();
    return page;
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

// A tab of a movement's rows: the label shown while there is none, the group of the row's values
// and, under it, the row of its commands (closed with end()).
class DetailTab {
public:
    DetailTab(QTabWidget* tabs, const char* name, const char* caption, TrFunction tr)
        : m_tr(tr), m_page(Page(tabs, name, caption, tr)), m_layout(new QVBoxLayout(m_page)), m_buttons(new QHBoxLayout)
    {
    }
    QWidget* page() const { return m_page; }
    QLabel* empty(const char* name, const char* text)
    {
        auto* l = TrCaption(Named(new QLabel(m_page), name), text, m_tr);
        m_layout->addWidget(l);
        return l;
    }
    // The group of the values, laid out as pairs; its Pairs come from pairs().
    QGroupBox* group(const char* name, int perRow = 2)
    {
        auto* g = Named(new QGroupBox(m_page), name);
        m_pairs = std::make_unique<Pairs>(g, m_tr, perRow);
        m_layout->addWidget(g);
        return g;
    }
    Pairs& pairs() { return *m_pairs; }
    QPushButton* button(const char* name, const char* caption) { return Button(m_page, m_buttons, name, caption, m_tr); }
    QPushButton* button(const char* name, const char* caption, TrFunction tr) { return Button(m_page, m_buttons, name, caption, tr); }
    void end()
    {
        m_layout->addLayout(m_buttons);
        m_layout->addStretch();
    }

private:
    TrFunction m_tr;
    QWidget* m_page;
    QVBoxLayout* m_layout;
    QHBoxLayout* m_buttons;
    std::unique_ptr<Pairs> m_pairs;
};

// The invoices tab of a movement: its title, the label shown without invoices, the invoices with
// their total, the credit notes and the three commands of the link. Its controls are named after the
// movement ("Imp", "Liq", "Man", "Acc", "Rev"): TSFat<m>, LFatt<m>, LEmptyFatt<m>, DBGridFatt<m>,
// LTotFatt<m>, DBGridNote<m>, BtnIns<m>Fat, BtnUpd<m>Fat, BtnDel<m>Fat.
struct InvoiceTab {
    QWidget* page = nullptr;
    QLabel *title = nullptr, *empty = nullptr, *total = nullptr;
    controls::TCVwwDBGrid *invoices = nullptr, *notes = nullptr;
    QPushButton *insert = nullptr, *update = nullptr, *remove = nullptr;
    QHBoxLayout* buttons = nullptr; // where a movement adds a command of its own
};

inline InvoiceTab MakeInvoiceTab(QTabWidget* tabs, const char* movement)
{
    static const char* const kContext = "corvan::movements::page";
    const auto name = [movement](const char* before, const char* after = "") {
        return QByteArray(before) + movement + after;
    };
    InvoiceTab t;
    t.page = Named(new QWidget(tabs), name("TSFat").constData());
    TrCaptionIn(t.page, QT_TRANSLATE_NOOP("corvan::movements::page", "Fatture"), kContext, CaptionRole::TabTitle);
    tabs->addTab(t.page, QString());
    auto* l = new QVBoxLayout(t.page);
    t.title = TrCaptionIn(Named(new QLabel(t.page), name("LFatt").constData()), QT_TRANSLATE_NOOP("corvan::movements::page", "Fatture"), kContext);
    t.empty = TrCaptionIn(Named(new QLabel(t.page), name("LEmptyFatt").constData()),
                          QT_TRANSLATE_NOOP("corvan::movements::page", "Nessuna fattura presente"), kContext);
    t.invoices = Grid(t.page, name("DBGridFatt").constData());
    t.notes = Grid(t.page, name("DBGridNote").constData());
    t.total = Named(new QLabel(t.page), name("LTotFatt").constData());
    l->addWidget(t.title);
    l->addWidget(t.empty);
    l->addWidget(t.invoices, 2);
    l->addWidget(t.total);
    l->addWidget(t.notes, 1);
    t.buttons = new QHBoxLayout;
    const auto button = [&](const char* verb, const char* caption) {
        auto* b = Named(new QPushButton(t.page), name(verb, "Fat").constData());
        TrCaptionIn(b, caption, kContext);
        t.buttons->addWidget(b);
        return b;
    };
    t.insert = button("BtnIns", QT_TRANSLATE_NOOP("corvan::movements::page", "Inserimento"));
    t.update = button("BtnUpd", QT_TRANSLATE_NOOP("corvan::movements::page", "Modifica"));
    t.remove = button("BtnDel", QT_TRANSLATE_NOOP("corvan::movements::page", "Cancella"));
    l->addLayout(t.buttons);
    return t;
}

} // namespace corvan::movements::page
