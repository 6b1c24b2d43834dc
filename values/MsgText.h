#pragma once
// How the message box splits its text into the short message and the part under "Dettagli >>".

#include <QString>

namespace corvan {

struct MsgTextParts {
    QString message; // the text before its first "(" (untrimmed; the box shows it trimmed)
    QString details; // from the first "(" on, after the Italian wording when another language is shown

    // The message as the box's label shows it: leading and trailing blanks removed.
    QString shownMessage() const;
};

// Splits a message text. With a non-empty order string whose ninth character is a digit, a joined
// text is first reduced to the current language's version (kept whole when that language is missing
// from the order); when the current language is not Italian, the Italian version's words before its
// first "(" are put in front of the details, followed by a blank.
MsgTextParts SplitMessageText(const QString& text, const QString& order);

} // namespace corvan
