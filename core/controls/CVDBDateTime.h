#pragma once
// TCVDBDateTime: the date picker bound to a date field; it reads and writes its date as
// "dd/mm/yyyy" text (empty for no date) and colours a missing mandatory date.

#include "core/data/DataSet.h"

#include <QDateEdit>
#include <QPointer>

namespace corvan::controls {

class TCVDBDateTime : public QDateEdit {
    Q_OBJECT
public:
    explicit TCVDBDateTime(QWidget* parent = nullptr);

    // "dd/mm/yyyy", or the empty text when no date is set.
    QString GetText() const;
    // A "dd/mm/yyyy" (or ISO) text; the empty text clears the date. A text that is not a date is
    // refused with a message and leaves the date as it was; the result says whether it was taken.
    bool SetText(const QString& text);

    QDate Date() const;
    void SetDate(const QDate& date); // an invalid date clears it
    bool IsEmpty() const { return !Date().isValid(); }

    bool Mandatory() const { return m_mandatory; }
    void SetMandatory(bool on);

    // The first of the hundred years that a two-digit year falls in (1950: 50 to 99 are the 1900s,
    // 00 to 49 the 2000s), typed or set as text; 0, the default, takes no two-digit year.
    int Epoch() const { return m_epoch; }
    void SetEpoch(int year) { m_epoch = year; }

    TDataSource* DataSource() const { return m_source; }
    void SetDataSource(TDataSource* source);
    QString DataField() const { return m_field; }
    void SetDataField(const QString& field);

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;
    void fixup(QString& input) const override;

private:
    // The typed date with a two-digit year, read through the epoch; false when the text is none.
    bool takeTwoDigitYear();
    void applyMandatory();
    void bind();
    void showField();
    void writeField();

    bool m_mandatory = false;
    int m_epoch = 0;
    bool m_loading = false;
    QPointer<TDataSource> m_source;
    QString m_field;
    QList<QMetaObject::Connection> m_connections;
};

} // namespace corvan::controls
