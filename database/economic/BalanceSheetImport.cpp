// pkEcon.fnCEContrPatrImport: the balance-sheet data received from outside (kind A of the generic
// import). The economic accounting that will post them is not kept here yet, so the function does the
// least that loses nothing: it copies the session's staged kind A lines, whole and in file order, into
// CECONTRPATRIMPORT as one import (IDIMPORT, dated today, with the user of the session), where that
// accounting will read them. A file without lines is refused, so that an empty import is never
// reported as done. The staged lines stay: the import form clears them when it closes.

#include "database/engine/ColumnList.h"
#include "database/engine/Function.h"
#include "database/engine/Schema.h"
#include "database/engine/Session.h"

#include <QDate>

namespace corvan::db {

namespace {

QString U(const char* s) { return QString::fromUtf8(s); }

} // namespace

void DeclareBalanceSheetImport(Module& m)
{
    Table& t = Columns(m.table(U("CECONTRPATRIMPORT")), U("*IDIMPORT:i *NUMRIGA:i DTAIMPORT:d DESUTENTE:t30 TRACCIATO:t5000"));
    DeclareTableSequence(t, U("IDIMPORT"));

    RegisterFunction(U("pkEcon"), U("fnCEContrPatrImport"), { SessionParam(U("CODSES")) }, [](CallContext& c) {
        const QVariantList staged { c.sessionCode() };
        if (!c.sql().exists(U("SELECT 1 FROM CTTRACCIATI WHERE CODSES = ? AND INDTRAC = 'A'"), staged))
            return c.fail(U("Il file non contiene righe da importare."));
        const qint64 id = c.nextId(U("CECONTRPATRIMPORT"));
        const qsizetype read = c.sql().scalar(U("SELECT COUNT(*) FROM CTTRACCIATI WHERE CODSES = ? AND INDTRAC = 'A'"), staged).toLongLong();
        const int booked = c.sql().exec(U("INSERT INTO CECONTRPATRIMPORT (IDIMPORT, NUMRIGA, DTAIMPORT, DESUTENTE, TRACCIATO) "
                       "SELECT ?, NUM, ?, ?, COALESCE(TRACCIATO, '') || COALESCE(TRACCIATO1, '') FROM CTTRACCIATI "
                       "WHERE CODSES = ? AND INDTRAC = 'A'"),
            { id, QDate::currentDate().toString(Qt::ISODate), c.session().userName, c.sessionCode() });
        return c.succeed(RecordsBookedNote(read, booked));
    });
}

} // namespace corvan::db
