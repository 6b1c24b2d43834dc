#pragma once
// Small pieces the dialogs of every subsystem share: field texts of a current row, opening a shared
// query only when closed, and their combos and labels.

#include "core/controls/CVDBLookupCombo.h"
#include "core/controls/CVEdit.h"
#include "core/controls/CVStatusBar.h"
#include "core/data/CVOraQuery.h"
#include "core/data/CVOraSession.h"
#include "core/data/DataSet.h"
#include "core/table/DataSetHelpers.h"
#include "values/Amount.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QString>
#include <QStringList>
#include <functional>

namespace corvan::table
{

// A field of the current row as the controls show it: a language column in the session's language,
// dates and amounts in the Italian format.
inline QString Shown(TDataSet* ds, const char* name)
{
    if (!ds || !ds->active() || ds->isEmpty())
        return {};
    TField* f = ds->findField(QString::fromLatin1(name));
    if (!f)
        return {};
    const auto* ora = dynamic_cast<TCVOraDataSet*>(ds);
    if (ora && ora->multiLanguageFields().contains(QString::fromLatin1(name), Qt::CaseInsensitive))
        return ora->languageDisplayText(f->asString());
    return f->displayText();
}

// The amount of a field of the current row (0 for none).
inline Amount AmountOf(TDataSet* ds, const char* name)
{
    if (!ds || !ds->active() || ds->isEmpty())
        return Amount::fromCents(0);
    TField* f = ds->findField(QString::fromLatin1(name));
    return f ? f->asAmount() : Amount::fromCents(0);
}

inline void OpenIfClosed(TDataSet* ds)
{
    if (ds && !ds->active())
        ds->open();
}

inline controls::TCVDBLookupCombo* Combo(
    QWidget* parent, const char* name, TDataSource* source, const char* key, const QStringList& shown)
{
    auto* c = new controls::TCVDBLookupCombo(parent);
    c->setObjectName(QString::fromLatin1(name));
    c->SetLookupTable(source);
    c->SetLookupField(QString::fromLatin1(key));
    c->SetSelected(shown);
    return c;
}

// A code edit and its look-up combo follow each other both ways: typing a code positions the combo,
// a choice in the combo writes its code. `syncing` keeps the echo of one from coming back;
// `changed` runs after a change of either side.
inline void MirrorCodeAndCombo(QObject* owner, controls::TCVEdit* edit, controls::TCVDBLookupCombo* combo,
    bool& syncing, std::function<void()> changed = {})
{
    QObject::connect(edit, &QLineEdit::textChanged, owner, [edit, combo, &syncing, changed] {
        if (syncing)
            return;
        syncing = true;
        combo->SetLookupValue(edit->GetText().trimmed());
        syncing = false;
        if (changed)
            changed();
    });
    QObject::connect(combo, &controls::TCVDBLookupCombo::OnChange, owner, [edit, combo, &syncing, changed] {
        if (syncing)
            return;
        syncing = true;
        edit->SetText(combo->LookupValue());
        syncing = false;
        if (changed)
            changed();
    });
}

// A widget with its object name, as the layouts build them.
template <class T> T* Named(T* w, const char* name)
{
    w->setObjectName(QString::fromLatin1(name));
    return w;
}

inline QLabel* NewLabel(QWidget* parent, const char* name)
{
    auto* l = new QLabel(parent);
    l->setObjectName(QString::fromLatin1(name));
    return l;
}

// A button of a dialog's row that Return does not press unless it has the focus.
inline QPushButton* PlainButton(QWidget* parent, const char* name)
{
    auto* b = new QPushButton(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setAutoDefault(false);
    return b;
}

// "Conferma" and "Annulla" at the bottom right, then the status bar of three panels (empty, the
// kind of movement, the mode).
inline void AddButtonsAndStatus(QWidget* dialog, QBoxLayout* layout, QPushButton*& conferma,
    QPushButton*& annulla, controls::TCVStatusBar*& status)
{
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    conferma = new QPushButton(dialog);
    conferma->setObjectName(QStringLiteral("BtnConferma"));
    annulla = new QPushButton(dialog);
    annulla->setObjectName(QStringLiteral("BtnAnnulla"));
    buttons->addWidget(conferma);
    buttons->addWidget(annulla);
    layout->addLayout(buttons);
    status = new controls::TCVStatusBar(dialog);
    status->setObjectName(QStringLiteral("StatusBar"));
    status->AddPanel(QString(), 20);
    status->AddPanel(QString(), 200);
    status->AddPanel(QString(), 0);
    layout->addWidget(status);
}

} // namespace corvan::table
