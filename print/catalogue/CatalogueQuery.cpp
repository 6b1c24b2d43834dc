/*
 * Runs one report statement and turns the runner's outcome into either rows or an Italian sentence
 * for the user. A closed session is answered at once, without calling the runner. On success the
 * columns and rows pass through unchanged; on failure ok stays false and the kind of failure picks
 * the message, so a caller tests ok before it reads the rows.
 */
#include "print/catalogue/CatalogueQuery.h"

#include "database/engine/ReadOnlyQuery.h"

#include <QCoreApplication>

namespace corvan::catalogue {

CatalogueRows RunCatalogueQuery(QSqlDatabase session, const QString& sql, int timeoutMs)
{
    using db::ReadOnlyFailure;
    CatalogueRows out;
    if (!session.isOpen()) {
        out.message = QCoreApplication::translate("corvan::catalogue::CatalogueQuery", "Nessuna connessione al database.");
        return out;
    }
    db::ReadOnlyRows r = db::RunReadOnlyQuery(session, sql, timeoutMs);
    if (r.ok) {
        out.ok = true;
        out.columns = r.columns;
        out.rows = std::move(r.rows);
        return out;
    }
    // The detail brings its own leading blank and brackets, so that "dati%1." reads "dati (x)."
    // with the detail "x" and "dati." without one.
    const QString detail = r.detail.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(r.detail);
    switch (r.failure) {
    case ReadOnlyFailure::NotOneStatement:
    case ReadOnlyFailure::NotAQuery:
        out.message = QCoreApplication::translate("corvan::catalogue::CatalogueQuery", "La query del report deve essere una sola istruzione SELECT.");
        break;
    case ReadOnlyFailure::Writes:
        out.message = QCoreApplication::translate("corvan::catalogue::CatalogueQuery", "La query del report può soltanto leggere i dati%1.").arg(detail);
        break;
    case ReadOnlyFailure::TimedOut:
        out.message = QCoreApplication::translate("corvan::catalogue::CatalogueQuery", "La query del report ha superato il tempo massimo di esecuzione.");
        break;
    case ReadOnlyFailure::TooLarge:
        out.message = QCoreApplication::translate("corvan::catalogue::CatalogueQuery", "Il risultato del report è troppo grande per essere mostrato%1.").arg(detail);
        break;
    case ReadOnlyFailure::Unavailable:
        out.message = QCoreApplication::translate("corvan::catalogue::CatalogueQuery", "Impossibile aprire una connessione di sola lettura per il report%1.").arg(detail);
        break;
    case ReadOnlyFailure::Failed:
    // None together with ok false still has to give a message, so it shares the general one.
    case ReadOnlyFailure::None:
        out.message = QCoreApplication::translate("corvan::catalogue::CatalogueQuery", "Errore durante l'esecuzione della query del report: %1").arg(r.detail);
        break;
    }
    return out;
}

} // namespace corvan::catalogue
