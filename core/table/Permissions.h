#pragma once
// The rights string that the menu hands to a form ("1"/"0" for read, insert, modify, delete, print)
// and the text and colour that describe it in the first panel of the status bar.

#include <QColor>
#include <QString>

namespace corvan::table {

struct TRights {
    bool read = false;
    bool insert = false;
    bool modify = false;
    bool del = false;
    bool print = false;
    bool special = false; // a sixth character "1": the form's special functions (buttons only)

    // Only the first five characters count; a "0" first means no right at all.
    static TRights FromText(const QString& rights);
    bool any() const { return read || insert || modify || del || print; }
};

struct TPermissionsText {
    QString text;
    // "$00" then blue, green and red as two hexadecimal digits each; empty with the text.
    QString colour;
};

TPermissionsText PermissionsToText(const QString& rights);
// "$00BBGGRR" back into a colour; invalid for an empty or malformed text.
QColor ColourFromText(const QString& colour);

} // namespace corvan::table
