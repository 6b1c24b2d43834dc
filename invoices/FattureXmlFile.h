#pragma once
// The files of the electronic invoices on the client's side: the folders of the options (".\" is the
// program's folder), the text of a file in the encoding its XML declaration names, and the reading of
// a received FatturaPA file into what the server books for each of its invoice bodies.

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace corvan::invoices {

// A folder as stored: a leading ".\" (or "./") is the program's folder; backslashes are separators.
QString ResolveXmlFolder(const QString& stored);
// The folder text of a picked file: "." and the part below the program's folder when the file lies
// under it, else the file's folder; no trailing separator.
QString FolderTextOf(const QString& filePath);
// The program's folder that ".\" names (the application's folder unless a test sets another).
QString ProgramFolder();
void SetProgramFolderForTests(const QString& folder);

// The encoding that an XML text declares in its first line ("UTF-8" when it declares none).
QString DeclaredEncoding(const QByteArray& head);
// The bytes of a file as text, read in the encoding it declares; false (with the reason) when the
// encoding is not known or the bytes are not valid in it.
bool DecodeXmlText(const QByteArray& bytes, QString& text, QString* error = nullptr);
// The text in the encoding it declares; false when a character has no place in it.
bool EncodeXmlText(const QString& text, QByteArray& bytes, QString* error = nullptr);

// A file name as stored and shown: no folder in it, no control character, at most 100 characters;
// blanks are allowed.
bool SafeFileName(const QString& name);

// The namespace of the FatturaPA invoices of version 1.2 (1.2, 1.2.1 and 1.2.2 share it).
inline constexpr const char* FatturaPANamespace = "http://ivaservizi.agenziaentrate.gov.it/docs/xsd/fatture/v1.2";
// The largest received file read when the options set none: the exchange system's own limit.
inline constexpr qint64 DefaultMaxReceivedBytes = 5 * 1024 * 1024;
// The limit of the option (megabytes, a decimal comma allowed); the default when it is empty or not a
// positive number.
qint64 MaxReceivedBytes(const QString& option);

// What a received file gives for booking.
struct XmlReading {
    // TooLarge and Doctype are refused before the file is parsed.
    enum Status { Ok, ParseError, WrongRoot, MissingElement, InvalidValue, TooLarge, Doctype };
    Status status = Ok;
    // why (in Italian): the parser's reason, what is wrong with the root, the path of the missing
    // element, or the element and value the schema does not allow
    QString message;
    QString text;     // the file's text (decoded, a byte-order mark kept)
    QString plan;     // the file as fnImportaFileXml takes it (JSON): addressee, buyer and bodies
    int bodies = 0;
    QStringList numbers; // the document number of each body
};

// Reads a received file (its bytes and its name without folder and extension). A file whose prolog
// declares a document type is refused before any parsing: no DTD, no entity, nothing from outside.
XmlReading ReadReceivedInvoice(const QByteArray& bytes, const QString& fileName);
// The same from the file on disk, refused without being read whole when it is above maxBytes.
XmlReading ReadReceivedFile(const QString& path, const QString& fileName, qint64 maxBytes);

} // namespace corvan::invoices
