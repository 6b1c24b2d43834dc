/*
 * Supplies the ground shared by the places forms: checked edits, column captions, an existence
 * query and a base form. The base form acquires the data module in its constructor and releases it
 * as the destructor's last step. Data sets opened through OpenOwned are listed, and CloseOwned
 * closes them when the dialog ends or is destroyed.
 */
#include "creditors/PlacesSupport.h"
#include "values/MultiLang.h"

#include "creditors/FrmDMServizi.h"
#include "core/controls/CVEdit.h"
#include "core/data/CVOraSession.h"
#include "core/data/DataSet.h"

#include <QGridLayout>
#include <QRegularExpressionValidator>
#include <QSqlQuery>

namespace corvan::creditors {

controls::TCVEdit* PlaceEdit(QWidget* parent, const char* name, int maxLength, const QString& pattern)
{
    auto* e = new controls::TCVEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    if (maxLength > 0)
        e->setMaxLength(maxLength);
    if (!pattern.isEmpty())
        e->setValidator(new QRegularExpressionValidator(QRegularExpression(pattern), e));
    return e;
}

void SetLabels(TDataSet* dataSet, const QList<QPair<QString, QString>>& labels)
{
    for (const auto& l : labels)
        if (TField* f = dataSet->findField(l.first))
            f->setDisplayLabel(l.second);
}

bool PlaceRowExists(const QString& sql, const QVariantList& values)
{
    TCVOraSession* s = TDMServizi::Session();
    // With no session the answer is false, the same as for a failed query, so false alone does not
    // prove the row absent.
    if (!s)
        return false;
    QSqlQuery q(s->database());
    q.prepare(sql);
    // Values bind by position, so their order must follow the placeholders in sql.
    for (const QVariant& v : values)
        q.addBindValue(v);
    return q.exec() && q.next();
}

TFormPlaceTable::TFormPlaceTable(QWidget* parent) : TFormTable(parent)
{
    m_dm = TDMServizi::Acquire();
    SetStoredProc(TDMServizi::Proc());
    m_grid = new QGridLayout(EditPanel);
    m_grid->setContentsMargins(0, 0, 0, 0);
}

TFormPlaceTable::~TFormPlaceTable()
{
    CloseOwned();
    // The grid keeps its layout while the data set still exists.
    SetMainDataSet(nullptr);
    TDMServizi::Release();
}

void TFormPlaceTable::OpenOwned(TDataSet* dataSet)
{
    if (!dataSet || dataSet->active())
        return;
    dataSet->open();
    m_opened.append(dataSet);
}

void TFormPlaceTable::CloseOwned()
{
    for (TDataSet* ds : m_opened)
        ds->close();
    // Emptying the list lets done() and then the destructor both call CloseOwned.
    m_opened.clear();
}

void TFormPlaceTable::done(int result)
{
    TFormTable::done(result);
    CloseOwned();
}

} // namespace corvan::creditors
