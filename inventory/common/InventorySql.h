#pragma once
// What the inventory's data modules share: the joined language columns and how a query is made,
// named and typed.

#include "core/data/CVOraQuery.h"
#include "core/data/CVOraSession.h"
#include "core/data/DataFwd.h"
#include "core/data/DataSet.h"

#include <QList>
#include <QStringList>
#include <initializer_list>

namespace corvan::inventory {

// The data modules of one class alive, in the order made: the last one made answers instance().
template <class Module>
class ModuleInstances {
public:
    // `module` named `name` and counted until it is destroyed.
    static void Add(Module* module, const char* name)
    {
        module->setObjectName(QString::fromLatin1(name));
        list().append(module);
    }
    static void Remove(Module* module) { list().removeAll(module); }
    static Module* Last() { return list().isEmpty() ? nullptr : list().last(); }

private:
    static QList<Module*>& list()
    {
        static QList<Module*> modules;
        return modules;
    }
};

} // namespace corvan::inventory

namespace corvan::inventory::sql {

inline QString L(const char* s) { return QString::fromUtf8(s); }

// The four language versions of `alias.column` joined by the session's separator (VWSELSEPARAT as
// "sep"), under the column's own name unless `as` is given.
QString Joined(const QString& alias, const QString& column, const QString& as = QString());
inline QString Joined(const char* alias, const char* column) { return Joined(L(alias), L(column)); }
// " CROSS JOIN VWSELSEPARAT sep": every query with a language column joins it.
QString Separator();

// A query of `owner` on the session, named, keyed and typed (amounts, dates), with its data source
// named "DS" and its name without the prefix PI, CF, CI or CP (or `sourceName`).
TCVOraQuery* Make(QObject* owner, TCVOraSession* session, const char* name, const QString& text, TDataSource** source,
                  const QStringList& languages = {}, const char* key = "ID", const char* sourceName = nullptr);

// A look-up table: its key (also as ID), its four-language description and `more` columns, ordered by
// the description.
TCVOraQuery* LookUp(QObject* owner, TCVOraSession* session, const char* name, const char* table, const char* key, const char* description,
                    TDataSource** source, const char* more = "");

// The property deeds a disposal names, with their number, date, type and object, keyed by IDATTOPROPR.
TCVOraQuery* Deeds(QObject* owner, TCVOraSession* session, const char* name, TDataSource** source);

// A code and its text (QT_TRANSLATE_NOOP in the caller's context).
struct CodedText {
    const char* code;
    const char* text;
};
// The text of `code` (trimmed, in any case) among `texts`, translated in `context`; `otherwise` for
// a code not among them.
QString CodeText(const QString& code, const char* context, std::initializer_list<CodedText> texts, const QString& otherwise = QString());

// Whether the body's option `name` (CFOPZIONI) says "S"; false without a session.
bool OptionOn(TCVOraSession* session, const char* name);

// The program's own session and stored-call runner, as the print forms of the inventory open them;
// null before the general data module exists.
TCVStoredProc* MainProc();
TCVOraSession* MainSession();

} // namespace corvan::inventory::sql
