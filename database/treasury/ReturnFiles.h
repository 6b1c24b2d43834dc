#pragma once
// The treasurer's return files: each line reports one payment of a payment-order detail or one
// collection of a collection-order detail (layout in LAYOUTS.md, "Treasurer's return file"). The
// client stages the file's lines under kind X through pkTracRitorno.fnCTTracciatiInsRighe (or each
// through fnCTTracciatiIns); fnContabPagInc books every line that matches its detail exactly, through
// the recording of payments and collections, and keeps every line in CTTRACRITORNO with whether it was booked and, if not, why;
// fnChiusuraForm clears the session's staged lines and gives back the table's lock.

#include <QString>
#include <optional>

namespace corvan::db {

class Module;

// The fixed-width record of a return line: its length and where the fields end that every record
// must carry (the texts after them may be missing, as a reader that trims the line leaves them).
inline constexpr int ReturnRecordSize = 185;
inline constexpr int ReturnRecordRequired = 38;

// One line as read by the layout; `error` says what makes it no record (the other fields are then
// those read before it).
struct ReturnRecord {
    QString kind; // "M" or "R"
    std::optional<int> year;
    std::optional<qint64> number, detail, cents;
    QString date, issued, valueDate; // ISO
    QString body, reason, subject, act;
    QString error;
};

ReturnRecord ParseReturnRecord(const QString& line);

// Declares CTTRACRITORNO and VWFRMCTTRACRITORNO and registers the functions of pkTracRitorno.
void DeclareReturnFiles(Module& m);

} // namespace corvan::db
