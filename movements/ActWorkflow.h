#pragma once
// The link of an act to the document-workflow product, shared by the acts dialog and the register.

#include <QString>
#include <QStringList>

namespace corvan::movements {

// Whether the act with this document name can be shown: a name and a product ("PLIMO", "TURLO").
bool ActWorkflowAvailable(const QString& documentName);
// The script of the "PLIMO" client with the account of the installation (section "Plimo" of
// Corvan.ini: utente, and password encrypted with the program's secret key; a password kept in clear
// is not used); the account is put in only here, for the one call, and is in no template.
QStringList PlimoScript(const QString& iniFile = QStringLiteral("Corvan.ini"));
// Shows the act (kind "Atto") named by its document name.
bool ShowActDocument(const QString& documentName);

} // namespace corvan::movements
