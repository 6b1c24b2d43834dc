#pragma once
// TCVDBDateTime: the date picker bound to a date field; it reads and writes its date as
// "dd/mm/yyyy" text (empty for no date) and colours a missing mandatory date.
//
// A date is typed as text, as a clerk types it: "15/01/2027", "5/1/2027", "15012027", "150127",
// with "/", "-" or "." between the parts, over the whole text or over a selected part of it. The text
// is read when the picker is left or Enter is pressed; an empty text empties the date. The arrows,
// the wheel and the calendar work on the date as before.

#include "core/data/DataSet.h"

#include <QDateEdit>
#include <QPointer>
#include <optional>

namespace corvan::controls {

class TCVDBDateTime : public QDateEdit {
    Q_OBJECT
public:
    explicit TCVDBDateTime(QWidget* parent = nullptr);

    // "dd/mm/yyyy", or the empty text when no date is set.
    QString GetText() const;
    // A date in any of the typed forms (or ISO); the empty text clears the date. A text that is not
    // a date is refused with a message and leaves the date as it was; the result says whether it
    // was taken.
    bool SetText(const QString& text);

    QDate Date() const;
    void SetDate(const QDate& date); // an invalid date clears it
    bool IsEmpty() const { return !Date().isValid(); }

    bool Mandatory() const { return m_mandatory; }
    void SetMandatory(bool on);

    // The first of the hundred years that a two-digit year falls in (1950, the default: 50 to 99
    // are the 1900s, 00 to 49 the 2000s); 0 takes no two-digit year.
    int Epoch() const { return m_epoch; }
    void SetEpoch(int year) { m_epoch = year; }

    // The date a typed text stands for (the forms above, ISO too), or nothing when it is none.
    static std::optional<QDate> ReadDate(const QString& text, int epoch);

    TDataSource* DataSource() const { return m_source; }
    void SetDataSource(TDataSource* source);
    QString DataField() const { return m_field; }
    void SetDataField(const QString& field);

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    QValidator::State validate(QString& input, int& pos) const override;

private:
    // While a date is typed the text is the line edit's own: the section editing of the base
    // never sees it, and it is read once, when the typing ends.
    QDate heldDate() const; // the date as held, a text being typed aside
    void takeTypedDate();
    void beginTyping();
    void typeKey(QKeyEvent* event);
    // Takes the typed text as the date; false (with a message) when it is none. `keepText`: a
    // refused text stays to be corrected, else the date's own text comes back.
    bool endTyping(bool keepText);
    void cancelTyping();
    void showDate();
    void applyMandatory();
    void bind();
    void showField();
    void writeField();
    // The calendar is made the first time it may open (a form with many dates would make them all
    // at once), its week starting on Monday.
    void prepareCalendar();
    bool m_calendarReady = false;

    bool m_mandatory = false;
    int m_epoch = 1950;
    bool m_loading = false;
    bool m_typing = false;
    // what was typed since the typing began, while it was typed in one run: a whole date typed over
    // a selected part of the old one is taken by itself
    QString m_typed;
    bool m_inOneRun = false;
    QPointer<TDataSource> m_source;
    QString m_field;
    QList<QMetaObject::Connection> m_connections;
};

} // namespace corvan::controls
