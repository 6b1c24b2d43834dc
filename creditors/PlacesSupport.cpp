#include "creditors/PlacesSupport.h"
#include "core/base/MultiLang.h"

#include "creditors/FrmDMServizi.h"
#include "core/controls/CVEdit.h"
#include "core/data/CVOraSession.h"
#include "core/data/DataSet.h"

#include <QGridLayout>
#include <QRegularExpressionValidator>
#include <QSqlQuery>

namespace corvan::creditors {

QList<QStringList> MatchMunicipalities(const QSqlDatabase& db, const QString& postcode, const QString& name,
                                       const QString& province, PlaceField left)
{
    const QString cap = postcode.trimmed().toUpper();
    const QString des = name.trimmed().toUpper();
    const QString prov = province.trimmed().toUpper();
    QStringList conds;
    QVariantList values;
    auto addCap = [&] { conds << QStringLiteral("CODCAP = ?"); values << cap; };
    // A municipality's name holds its versions joined: the name typed may be any of them (a German
    // screen shows, and the user types, the German one).
    auto addName = [&] {
        QString like;
        for (QChar c : des) {
            if (c == QLatin1Char('!') || c == QLatin1Char('%') || c == QLatin1Char('_'))
                like += QLatin1Char('!');
            like += c;
        }
        const QString sep(MultiLangSeparator);
        conds << QStringLiteral("(UPPER(DESCITTA) = ? OR UPPER(DESCITTA) LIKE ? ESCAPE '!' OR UPPER(DESCITTA) LIKE ? ESCAPE '!' "
                                "OR UPPER(DESCITTA) LIKE ? ESCAPE '!')");
        values << des << like + sep + QLatin1Char('%') << QLatin1Char('%') + sep + like + sep + QLatin1Char('%')
               << QLatin1Char('%') + sep + like;
    };
    auto addProv = [&] { conds << QStringLiteral("DESSIGLAPROV = ?"); values << prov; };
    auto run = [&] {
        QList<QStringList> rows;
        if (conds.isEmpty())
            return rows;
        QSqlQuery q(db);
        q.prepare(QStringLiteral("SELECT IDRCITTA, CODCAP, DESCITTA, DESSIGLAPROV, INDESTERO FROM VWFRMCPCITTA WHERE ")
                  + conds.join(QStringLiteral(" AND ")) + QStringLiteral(" LIMIT 2"));
        for (const QVariant& v : values)
            q.addBindValue(v);
        if (q.exec())
            while (q.next())
                rows << QStringList { q.value(0).toString(), q.value(1).toString(), q.value(2).toString(), q.value(3).toString(),
                    q.value(4).toString() };
        return rows;
    };
    if (!cap.isEmpty()) addCap();
    if (!des.isEmpty()) addName();
    if (!prov.isEmpty()) addProv();
    QList<QStringList> rows = run();
    if (rows.isEmpty()) {
        // The edit just left decides alone.
        conds.clear();
        values.clear();
        if (left == PlaceField::Postcode) addCap();
        else if (left == PlaceField::Name) addName();
        else addProv();
        rows = run();
    }
    return rows;
}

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
    if (!s)
        return false;
    QSqlQuery q(s->database());
    q.prepare(sql);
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
    m_opened.clear();
}

void TFormPlaceTable::done(int result)
{
    TFormTable::done(result);
    CloseOwned();
}

} // namespace corvan::creditors
