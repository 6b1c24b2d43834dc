/*
 * Gives widgets and actions translated captions and stores with each target, in a dynamic
 * property, what is needed to translate it again: the source, the way to translate it and the text
 * then shown. The setters and the button builders end in keep(), which translates, applies and
 * records. On a change of language RetranslateCaptions() walks an object tree and replays the
 * records, dropping one when its target no longer shows the recorded text. current() and apply()
 * must choose the same text for a role, or that comparison would mean nothing.
 */
#include "core/controls/Captions.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QCoreApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <QTabWidget>
#include <QToolBox>
#include <QVariant>

namespace corvan {

namespace {

// One remembered caption: its source and how to translate it.
struct Kept {
    QByteArray source;
    // Null when the caption was given by context; translated() then looks the source up in
    // `context`.
    TrFunction tr = nullptr;
    QByteArray context;
};

// Each role has a property name of its own, so one button can keep its text and its hint side by
// side, and losing one record leaves the other.
const char* propertyOf(CaptionRole role)
{
    switch (role) {
    case CaptionRole::Text: return "_corvan_tr_text";
    case CaptionRole::ToolTip: return "_corvan_tr_tooltip";
    case CaptionRole::WindowTitle: return "_corvan_tr_title";
    case CaptionRole::Placeholder: return "_corvan_tr_placeholder";
    case CaptionRole::StatusTip: return "_corvan_tr_status";
    case CaptionRole::TabTitle: return "_corvan_tr_tab";
    }
    return "_corvan_tr_text";
}

// retranslateOne() looks only at the roles listed here: one left out would be recorded by keep()
// but stay in its first language.
constexpr CaptionRole AllRoles[] = { CaptionRole::Text, CaptionRole::ToolTip, CaptionRole::WindowTitle, CaptionRole::Placeholder,
    CaptionRole::StatusTip, CaptionRole::TabTitle };

QString translated(const Kept& k)
{
    if (k.tr)
        return k.tr(k.source.constData(), nullptr, -1);
    return QCoreApplication::translate(k.context.constData(), k.source.constData());
}

// The text the target shows now in the role, to tell whether its code set another one since.
QString current(QObject* target, CaptionRole role)
{
    switch (role) {
    // The plain QWidget case must come last: group boxes, menus, labels, buttons and edits are
    // widgets too and would otherwise give their window title. apply() tests in the same order.
    case CaptionRole::Text:
        if (auto* w = qobject_cast<QGroupBox*>(target))
            return w->title();
        if (auto* m = qobject_cast<QMenu*>(target))
            return m->title();
        if (auto* l = qobject_cast<QLabel*>(target))
            return l->text();
        if (auto* b = qobject_cast<QAbstractButton*>(target))
            return b->text();
        if (auto* a = qobject_cast<QAction*>(target))
            return a->text();
        if (auto* e = qobject_cast<QLineEdit*>(target))
            return e->text();
        if (auto* w = qobject_cast<QWidget*>(target))
            return w->windowTitle();
        return {};
    case CaptionRole::ToolTip:
        if (auto* a = qobject_cast<QAction*>(target))
            return a->toolTip();
        if (auto* w = qobject_cast<QWidget*>(target))
            return w->toolTip();
        return {};
    case CaptionRole::WindowTitle:
        if (auto* w = qobject_cast<QWidget*>(target))
            return w->windowTitle();
        return {};
    case CaptionRole::Placeholder:
        if (auto* e = qobject_cast<QLineEdit*>(target))
            return e->placeholderText();
        return {};
    case CaptionRole::StatusTip:
        if (auto* a = qobject_cast<QAction*>(target))
            return a->statusTip();
        if (auto* w = qobject_cast<QWidget*>(target))
            return w->statusTip();
        return {};
    case CaptionRole::TabTitle:
        // A tab widget or tool box puts its pages inside inner widgets, so the search climbs from
        // the page's parent. indexOf() passes over a container that does not have this widget as a
        // page.
        if (auto* page = qobject_cast<QWidget*>(target))
            for (QWidget* up = page->parentWidget(); up; up = up->parentWidget()) {
                if (auto* tabs = qobject_cast<QTabWidget*>(up); tabs && tabs->indexOf(page) >= 0)
                    return tabs->tabText(tabs->indexOf(page));
                if (auto* box = qobject_cast<QToolBox*>(up); box && box->indexOf(page) >= 0)
                    return box->itemText(box->indexOf(page));
            }
        return {};
    }
    return {};
}

void apply(QObject* target, CaptionRole role, const QString& text)
{
    switch (role) {
    case CaptionRole::Text:
        if (auto* w = qobject_cast<QGroupBox*>(target))
            w->setTitle(text);
        else if (auto* m = qobject_cast<QMenu*>(target))
            m->setTitle(text);
        else if (auto* l = qobject_cast<QLabel*>(target))
            l->setText(text);
        else if (auto* b = qobject_cast<QAbstractButton*>(target))
            b->setText(text);
        else if (auto* a = qobject_cast<QAction*>(target))
            a->setText(text);
        else if (auto* e = qobject_cast<QLineEdit*>(target))
            e->setText(text);
        else if (auto* w = qobject_cast<QWidget*>(target))
            w->setWindowTitle(text);
        break;
    case CaptionRole::ToolTip:
        if (auto* a = qobject_cast<QAction*>(target))
            a->setToolTip(text);
        else if (auto* w = qobject_cast<QWidget*>(target))
            w->setToolTip(text);
        break;
    case CaptionRole::WindowTitle:
        if (auto* w = qobject_cast<QWidget*>(target))
            w->setWindowTitle(text);
        break;
    case CaptionRole::Placeholder:
        if (auto* e = qobject_cast<QLineEdit*>(target))
            e->setPlaceholderText(text);
        break;
    case CaptionRole::StatusTip:
        if (auto* a = qobject_cast<QAction*>(target))
            a->setStatusTip(text);
        else if (auto* w = qobject_cast<QWidget*>(target))
            w->setStatusTip(text);
        break;
    case CaptionRole::TabTitle:
        // A page not yet added to its container finds no place for its title, and nothing is set.
        // keep() then records an empty text, so a page added later with an empty title gets its
        // caption at the next RetranslateCaptions().
        if (auto* page = qobject_cast<QWidget*>(target))
            for (QWidget* up = page->parentWidget(); up; up = up->parentWidget()) {
                if (auto* tabs = qobject_cast<QTabWidget*>(up); tabs && tabs->indexOf(page) >= 0) {
                    tabs->setTabText(tabs->indexOf(page), text);
                    break;
                }
                if (auto* box = qobject_cast<QToolBox*>(up); box && box->indexOf(page) >= 0) {
                    box->setItemText(box->indexOf(page), text);
                    break;
                }
            }
        break;
    }
}

QObject* keep(QObject* target, Kept k, CaptionRole role)
{
    if (!target)
        return target;
    const QString text = translated(k);
    apply(target, role, text);
    // The list holds source, function address, context and shown text at places 0 to 3, and
    // retranslateOne() reads them by these numbers. The shown text is read back because a target
    // may alter it: a line edit with a maximum length of 5 keeps "Descr" of "Description", and the
    // full text would later look like a change by the form.
    target->setProperty(propertyOf(role),
        QVariant::fromValue(QVariantList { k.source, QVariant::fromValue(quintptr(k.tr)), k.context, current(target, role) }));
    return target;
}

void retranslateOne(QObject* o)
{
    for (CaptionRole role : AllRoles) {
        const QVariant v = o->property(propertyOf(role));
        if (!v.isValid())
            continue;
        QVariantList l = v.toList();
        if (l.size() != 4)
            continue;
        // the form set another text since (a status, a mode): that one is its own to translate
        if (current(o, role) != l[3].toString()) {
            // An invalid value removes the dynamic property, so this role is left alone until a
            // setter keeps a caption for it again.
            o->setProperty(propertyOf(role), QVariant());
            continue;
        }
        Kept k { l[0].toByteArray(), reinterpret_cast<TrFunction>(l[1].value<quintptr>()), l[2].toByteArray() };
        apply(o, role, translated(k));
        // Without the new text the next change would drop the caption: after "Save" became
        // "Salva", the record would still say "Save", which no longer matches what is shown.
        l[3] = current(o, role);
        o->setProperty(propertyOf(role), l);
    }
}

} // namespace

QPushButton* LookUpLink(QWidget* parent, const char* name, const char* caption, TrFunction tr)
{
    auto* b = TrCaption(new QPushButton(parent), caption, tr);
    b->setObjectName(QString::fromLatin1(name));
    b->setFlat(true);
    b->setCursor(Qt::PointingHandCursor);
    return b;
}

QToolButton* ToolRowButton(QWidget* parent, QBoxLayout* row, const char* name, const char* caption, TrFunction tr, const char* hint)
{
    auto* b = TrCaption(new QToolButton(parent), caption, tr);
    b->setObjectName(QString::fromLatin1(name));
    if (hint)
        SetTrCaption(b, hint, tr, CaptionRole::ToolTip);
    row->addWidget(b);
    return b;
}

QPushButton* CommandButton(QWidget* parent, const char* name, const char* caption, TrFunction tr)
{
    auto* b = TrCaption(new QPushButton(parent), caption, tr);
    b->setObjectName(QString::fromLatin1(name));
    // In a dialog push buttons are auto-default unless told otherwise, and Enter in an edit could
    // press one.
    b->setAutoDefault(false);
    return b;
}

QPushButton* CommandButton(QWidget* parent, QBoxLayout* layout, const char* name, const char* caption, TrFunction tr)
{
    QPushButton* b = CommandButton(parent, name, caption, tr);
    layout->addWidget(b);
    return b;
}

QString LinkCaption(const QString& text, bool red)
{
    const QString style = red ? QStringLiteral(" style=\"color:#ff0000; text-decoration:underline\"") : QString();
    // The text is escaped so that an ampersand or angle bracket in a caption shows as typed.
    return QStringLiteral("<a href=\"#\"%1>%2</a>").arg(style, text.toHtmlEscaped());
}

// Both button pointers are written without a test, so the caller must pass valid addresses. The
// buttons belong to `parent`, while the row has no owner until the caller places it.
QHBoxLayout* ConfirmCancelRow(QWidget* parent, const char* confirm, const char* cancel, TrFunction tr,
                              QPushButton** btnConferma, QPushButton** btnAnnulla)
{
    auto* row = new QHBoxLayout;
    row->addStretch();
    *btnConferma = TrCaption(new QPushButton(parent), confirm, tr);
    (*btnConferma)->setObjectName(QStringLiteral("BtnConferma"));
    *btnAnnulla = TrCaption(new QPushButton(parent), cancel, tr);
    (*btnAnnulla)->setObjectName(QStringLiteral("BtnAnnulla"));
    row->addWidget(*btnConferma);
    row->addWidget(*btnAnnulla);
    return row;
}

QObject* SetTrCaption(QObject* target, const char* source, TrFunction tr, CaptionRole role)
{
    return keep(target, Kept { QByteArray(source), tr, {} }, role);
}

QObject* SetTrCaptionIn(QObject* target, const char* context, const char* source, CaptionRole role)
{
    // The null function is what makes translated() look the source up by context.
    return keep(target, Kept { QByteArray(source), nullptr, QByteArray(context) }, role);
}

void RetranslateCaptions(QObject* root)
{
    if (!root)
        return;
    // findChildren() returns descendants only, so the root needs its own call. Descendants that
    // are not widgets, such as actions, are reached too.
    retranslateOne(root);
    for (QObject* o : root->findChildren<QObject*>())
        retranslateOne(o);
    // the grids read their column titles again
    for (QAbstractItemView* view : root->findChildren<QAbstractItemView*>())
        if (QAbstractItemModel* m = view->model(); m && m->columnCount() > 0)
            emit m->headerDataChanged(Qt::Horizontal, 0, m->columnCount() - 1);
}

} // namespace corvan
