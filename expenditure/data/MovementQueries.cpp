#include "expenditure/data/MovementQueries.h"

#include "core/data/CVOraQuery.h"
#include "core/data/CVOraSession.h"
#include "values/Formats.h"

namespace corvan::expenditure {

namespace {

PettyCashCommitmentList& PettyCashSlot()
{
    static PettyCashCommitmentList list;
    return list;
}

template <typename T>
T* Finish(T* q, const QString& name, TDataSource** source, const QStringList& languages, TDataSource* master,
          const QString& key, const QString& sourceName, QObject* owner)
{
    q->setObjectName(name);
    q->setKeyFields(key);
    q->setMultiLanguageFields(languages);
    q->setMasterSource(master);
    TypeMovementColumns(q);
    if (source) {
        *source = new TDataSource(q, owner);
        (*source)->setObjectName(sourceName.isEmpty() ? QStringLiteral("DS") + name : sourceName);
    }
    return q;
}

} // namespace

TCVOraQuery* AddMovementQuery(QObject* owner, TCVOraSession* session, const QString& name, const QString& sql, TDataSource** source,
                              const QStringList& languages, TDataSource* master, const QString& key, const QString& sourceName)
{
    return Finish(new TCVOraQuery(session, sql, owner), name, source, languages, master, key, sourceName, owner);
}

TCVOraTable* AddMovementTable(QObject* owner, TCVOraSession* session, const QString& name, const QString& view, const QString& condition,
                              const QString& order, TDataSource** source, const QStringList& languages, TDataSource* master)
{
    auto* t = new TCVOraTable(session, view, owner);
    t->setFilterSql(condition);
    t->setOrderFields(order);
    return Finish(t, name, source, languages, master, QStringLiteral("ID"), QString(), owner);
}

void TypeMovementColumns(TCVOraDataSet* dataSet)
{
    for (const char* amount : {"IMPINI", "IMPEGNATO", "ACCERTATO", "LIQUIDATO", "MANDATO", "DISPLIQ", "DISPMAND", "DISPREV",
                               "DISPMODIFIC", "IMPVAR", "IMPSTORNO", "IMPDETTMAND", "IMPDETTREV", "IMPATTUALE", "TOTMAND", "TOTREV",
                               "IMPAUMCOMP", "IMPDIMCOMP", "IMPAUMRES", "IMPDIMRES"})
        dataSet->setColumnType(QString::fromLatin1(amount), FieldType::Amount);
    for (const char* date : {"DTAMOV", "DTAIMP", "DTALIQ", "DTAMAND", "DTAACC", "DTAREV", "DTAANN", "DTAATTO"})
        dataSet->setColumnType(QString::fromLatin1(date), FieldType::Date);
}

void SetMovementSession(QObject* owner, TCVOraSession* session)
{
    for (TCVOraDataSet* d : owner->findChildren<TCVOraDataSet*>(Qt::FindDirectChildrenOnly)) {
        d->close();
        d->setSession(session);
    }
}

PettyCashCommitmentList PettyCashCommitments() { return PettyCashSlot(); }

void SetPettyCashCommitments(PettyCashCommitmentList list) { PettyCashSlot() = list; }

QString ActColumnsSql(const QString& acts, const QString& types)
{
    return QStringLiteral(
        "%2.DESTIPOATTO AS ATTOTIPO, %1.NUMATTO AS ATTONUM, %1.DTAATTO AS ATTODTA, %1.OGGETTO AS ATTOOGG")
        .arg(acts, types);
}

void AddActText(TCVOraQuery* q)
{
    q->setColumnType(QStringLiteral("ATTODTA"), FieldType::Date);
    q->addCalcField(QStringLiteral("DESESTESA"), FieldType::Text, 400);
    // the parts are read, never shown
    QObject::connect(q, &TDataSet::afterOpen, q, [q] {
        for (const char* part : { "ATTOTIPO", "ATTONUM", "ATTODTA", "ATTOOGG" })
            if (TField* f = q->findField(QString::fromLatin1(part)))
                f->setVisible(false);
    });
    q->setOnCalcFields([q](TDataSet& ds) {
        // the type and the subject in the session's language
        const auto shown = [&](const char* name) {
            return q->languageDisplayText(ds.fieldByName(QString::fromLatin1(name))->asString());
        };
        const TField* number = ds.fieldByName(QStringLiteral("ATTONUM"));
        QString text;
        if (!ds.fieldByName(QStringLiteral("ATTOTIPO"))->isNull()) {
            text = shown("ATTOTIPO");
            if (!number->isNull())
                text += QStringLiteral(" n\u00b0") + number->asString() + QStringLiteral(" - ")
                    + FormatDate(ds.fieldByName(QStringLiteral("ATTODTA"))->asDate()) + QStringLiteral(" - ")
                    + shown("ATTOOGG");
        }
        ds.fieldByName(QStringLiteral("DESESTESA"))->setAsString(text);
    });
}

} // namespace corvan::expenditure
