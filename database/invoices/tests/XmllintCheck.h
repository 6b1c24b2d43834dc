/*
 * Writes the documents, held in memory, to a temporary directory and runs one xmllint process over
 * them all, so a call gives a single joint verdict. Each map key becomes a file's base name, which
 * lets a message be traced to its document.
 */
#pragma once
// xmllint's verdict on exported invoice files, against the schema files of invoices/schemas (the
// signature schema's import answered through a catalog, nothing fetched): empty when every file is
// valid, else what xmllint said.

#include <QDir>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

namespace corvan::db::testing {

inline QString XmllintVerdict(const QString& schemas, const QMap<QString, QByteArray>& files)
{
    // Declared before the process, so it is destroyed after it: the files outlast xmllint's run.
    QTemporaryDir dir;
    QFile catalog(dir.filePath(QStringLiteral("catalog.xml")));
    if (!catalog.open(QIODevice::WriteOnly))
        return QStringLiteral("no catalog");
    catalog.write("<catalog xmlns=\"urn:oasis:names:tc:entity:xmlns:xml:catalog\"><system systemId=\""
                  "http://www.w3.org/TR/2002/REC-xmldsig-core-20020212/xmldsig-core-schema.xsd\" uri=\"file://" +
                  QFile::encodeName(QDir(schemas).filePath(QStringLiteral("xmldsig-core-schema.xsd"))) + "\"/></catalog>\n");
    // Flushes the buffered catalog to disk before xmllint reads it.
    catalog.close();
    QStringList args{QStringLiteral("--nonet"), QStringLiteral("--noout"), QStringLiteral("--schema"),
                     QDir(schemas).filePath(QStringLiteral("Schema_del_file_xml_FatturaPA_v1.2.2.xsd"))};
    for (auto it = files.cbegin(); it != files.cend(); ++it) {
        QFile f(dir.filePath(it.key() + QStringLiteral(".xml")));
        if (!f.open(QIODevice::WriteOnly) || f.write(it.value()) != it.value().size())
            return QStringLiteral("file not written");
        args << f.fileName();
    }
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XML_CATALOG_FILES"), catalog.fileName());
    p.setProcessEnvironment(env);
    p.start(QStringLiteral("xmllint"), args);
    // False on a failed start as well as after 60 seconds.
    if (!p.waitForFinished(60000))
        return QStringLiteral("xmllint did not run: ") + p.errorString();
    const QString said = QString::fromUtf8(p.readAllStandardError());
    // The exit code decides, since xmllint also reports valid files on stderr.
    return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0 ? QString() : said.isEmpty() ? QStringLiteral("refused") : said;
}

} // namespace corvan::db::testing
