/*
 * Fills a combo box with the nations of an open data set and later renames its entries by key,
 * leaving the choice in place.
 */
#include "creditors/NationList.h"

#include "core/data/DataSet.h"

#include <QComboBox>
#include <QHash>

namespace corvan::creditors {

void FillNations(QComboBox* box, TDataSet* nations)
{
    box->clear();
    // The empty entry stays at index 0 even when there are no nations to read; RenameNations
    // counts on it and starts at 1.
    box->addItem(QString(), QString());
    if (!nations || !nations->active())
        return;
    for (nations->first(); !nations->eof(); nations->next()) {
        box->addItem(nations->fieldByName(QStringLiteral("DESNAZIONE"))->displayText(), nations->fieldByName(QStringLiteral("IDRNAZIONE"))->asString());
        box->setItemData(box->count() - 1, nations->fieldByName(QStringLiteral("CODPAESE"))->asString(), kCountryCodeRole);
    }
}

void RenameNations(QComboBox* box, TDataSet* nations)
{
    if (!nations || !nations->active())
        return;
    QHash<QString, QString> names;
    for (nations->first(); !nations->eof(); nations->next())
        names.insert(nations->fieldByName(QStringLiteral("IDRNAZIONE"))->asString(), nations->fieldByName(QStringLiteral("DESNAZIONE"))->displayText());
    // Only texts change, so index and data stay as they were. An entry whose key is no longer in
    // the data set keeps its present name.
    for (int i = 1; i < box->count(); ++i)
        box->setItemText(i, names.value(box->itemData(i).toString(), box->itemText(i)));
}

} // namespace corvan::creditors
