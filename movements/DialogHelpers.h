#pragma once
// Small pieces the movement dialogs share: field texts of a current row, opening a shared query
// only when closed, and their combos and labels.

#include "core/base/Amount.h"
#include "core/controls/CVDBLookupCombo.h"
#include "core/data/DataSet.h"

#include <QLabel>
#include <QString>
#include <QStringList>

namespace corvan::movements::dialogs {

// The text of a field of the data set's current row ("" for none, or no such field).
inline QString Field(TDataSet* ds, const char* name)
{
    if (!ds || !ds->active() || ds->isEmpty())
        return {};
    TField* f = ds->findField(QString::fromLatin1(name));
    return f ? f->asString() : QString();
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

inline controls::TCVDBLookupCombo* Combo(QWidget* parent, const char* name, TDataSource* source, const char* key, const QStringList& shown)
{
    auto* c = new controls::TCVDBLookupCombo(parent);
    c->setObjectName(QString::fromLatin1(name));
    c->SetLookupTable(source);
    c->SetLookupField(QString::fromLatin1(key));
    c->SetSelected(shown);
    return c;
}

inline QLabel* NewLabel(QWidget* parent, const char* name)
{
    auto* l = new QLabel(parent);
    l->setObjectName(QString::fromLatin1(name));
    return l;
}

} // namespace corvan::movements::dialogs
