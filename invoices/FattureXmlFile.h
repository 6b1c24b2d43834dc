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

// What a received file gives for booking.
struct XmlReading {
    enum Status { Ok, ParseError, WrongRoot, MissingElement };
    Status status = Ok;
    QString message;  // the parser's message, or the path of the missing element
    QString text;     // the file's text (decoded)
    QString plan;     // the bodies as fnImportaFileXml takes them (JSON)
    int bodies = 0;
    QStringList numbers; // the document number of each body
};

// Reads a received file (its bytes and its name without folder and extension).
XmlReading ReadReceivedInvoice(const QByteArray& bytes, const QString& fileName);

} // namespace corvan::invoices
