#pragma once
// What the catalogue's windows need of the logged-in program: the body's connection, the stored-call
// object, the session's user and the body's options (name and coat of arms for the headings). By
// default everything comes from the main data module; tests and tools install their own.

#include "core/data/StoredCall.h"
#include "print/PrintClass.h"

#include <QSqlDatabase>
#include <QString>
#include <functional>

class QWidget;

namespace corvan::catalogue {

struct CatalogueEnvironment {
    std::function<QSqlDatabase()> database;     // the body's connection
    std::function<TCVStoredProc*()> storedProc; // the call object on that connection
    std::function<QString()> userName;          // DESUTENTE of the logged-in user
    std::function<qint64()> userId;             // IDRUTENTE of the logged-in user
    std::function<const print::OptionSource*()> options;
    // The file the user saves the export rows to ("Salva su File"); empty: cancelled.
    std::function<QString(QWidget* parent, const QString& title, const QString& filter)> saveFileName;
};

// Installs an environment; members left empty keep the main data module's default.
void SetCatalogueEnvironment(CatalogueEnvironment env);
const CatalogueEnvironment& CurrentCatalogueEnvironment();

QSqlDatabase CatalogueDatabase();
TCVStoredProc* CatalogueStoredProc();
QString CatalogueUserName();
qint64 CatalogueUserId();
// The body's name (GetNomeEnte) and the coat-of-arms image component filled by CaricaStemma.
QString CatalogueBodyName();
const print::OptionSource* CatalogueOptions();
QString CatalogueSaveFileName(QWidget* parent, const QString& title, const QString& filter);

} // namespace corvan::catalogue
