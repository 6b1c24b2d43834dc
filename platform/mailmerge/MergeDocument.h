#pragma once
// The merge itself: an ODT or DOCX template copied to the draft with its merge fields replaced by the
// values of the records.

#include <QString>
#include <QStringList>
#include <vector>

namespace corvan {

enum class MergeFormat { Unknown, Odt, Docx };

// The format of the file by its content (not its name); Unknown when it is neither or unreadable.
MergeFormat DetectMergeFormat(const QString& file);

// Writes the draft (a file that must already exist, empty or not: it is overwritten) from the template:
// fields whose name matches a column (ignoring case) take the record's value; the body is repeated once
// per record, a page apart; headers and footers take the first record. Fields of other names stay as
// they are. Throws EMailMergeError when the template cannot be read or the draft written.
void WriteMergedDocument(const QString& templateFile, const QString& draftFile, const QStringList& columns,
    const std::vector<QStringList>& records);

} // namespace corvan
