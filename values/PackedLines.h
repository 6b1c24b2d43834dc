#pragma once
// A file's lines as one text argument of a stored call and back: the base64 of their UTF-16 text one
// after another, beside each line's length separated by commas. What a text argument cannot carry (a
// NUL, a line end inside a line) reaches the receiver's check of its own line.

#include <QString>
#include <QStringList>
#include <optional>

namespace corvan {

struct PackedLines {
    QString text;
    QString lengths;
};

PackedLines PackLines(const QStringList& lines);
// Nothing when the text and the lengths do not agree.
std::optional<QStringList> UnpackLines(const QString& text, const QString& lengths);

} // namespace corvan
