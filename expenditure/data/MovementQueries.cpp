/*
 * Builds the data sets of the movement modules through one finishing step, so queries and tables
 * get the same naming, column types and master wiring. Each data set is a child of the owner
 * passed in, and the session switch finds them again through that parentage. A process-wide slot
 * beside them passes the petty cash list from whoever sets it to whoever asks.
 */
#include "expenditure/data/MovementQueries.h"

#include "core/data/CVOraQuery.h"
#include "core/data/CVOraSession.h"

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
    // A null address means the data set gets no data source. Otherwise CfCup, for example, yields
    // DSCfCup unless a source name is given.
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
    // Data sets nested deeper than direct children keep their session. None is reopened here, so
    // callers must open again what they need.
    for (TCVOraDataSet* d : owner->findChildren<TCVOraDataSet*>(Qt::FindDirectChildrenOnly)) {
        d->close();
        d->setSession(session);
    }
}

PettyCashCommitmentList PettyCashCommitments() { return PettyCashSlot(); }

// The pointers are kept as given and not owned, so the setter must hand in an empty list before
// its data sets go.
void SetPettyCashCommitments(PettyCashCommitmentList list) { PettyCashSlot() = list; }

} // namespace corvan::expenditure
