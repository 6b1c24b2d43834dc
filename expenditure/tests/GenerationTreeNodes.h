#pragma once
// The nodes of the generation page's trees, found as a test looks for them: a source row by its
// detail number, an invoice by its id.

#include "core/controls/CVDBTreeView.h"

#include <QTreeWidgetItem>

namespace corvan::expenditure::testing {

// The first-level node whose `numberField` (NUMDETTIMP, NUMDETTACC ...) is `number`.
inline QTreeWidgetItem* RowNode(controls::TCVDBTreeView* tree, const char* numberField, int number)
{
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        if (tree->NodeOf(tree->topLevelItem(i)).values.value(QString::fromUtf8(numberField)).toInt() == number)
            return tree->topLevelItem(i);
    return nullptr;
}

// The second-level node of the invoice `idFatt`.
inline QTreeWidgetItem* InvoiceNode(controls::TCVDBTreeView* tree, int idFatt)
{
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        for (int j = 0; j < tree->topLevelItem(i)->childCount(); ++j)
            if (tree->NodeOf(tree->topLevelItem(i)->child(j)).values.value(QStringLiteral("IDFATT")).toInt() == idFatt)
                return tree->topLevelItem(i)->child(j);
    return nullptr;
}

} // namespace corvan::expenditure::testing
