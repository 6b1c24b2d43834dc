#pragma once
// The official FatturaPA 1.2.2 schema (invoices/schemas, carried as resources) and its verdict on a
// document, with libxml2 and never the network: the signature schema it imports is our copy.

#include <QByteArray>
#include <QString>

#include <optional>

namespace corvan::db::invoices {

// The first fault the schema finds: the element's path in the document, its line and libxml2's words.
struct SchemaFault {
    QString path;
    int line = 0;
    QString message;
};

// Nothing when the document is valid.
std::optional<SchemaFault> FatturaPaSchemaFault(const QByteArray& xml);

} // namespace corvan::db::invoices
