#pragma once
// TCVCurrencyEdit: the amount and percentage box. Shows "€ 1.234,50" while the user is elsewhere and
// the bare number while typing; the value is held exactly, in ten-thousandths.

#include "values/Amount.h"
#include "core/data/DataSet.h"

#include <QLineEdit>
#include <QPointer>
#include <cstdint>

namespace corvan::controls {

class TCVCurrencyEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit TCVCurrencyEdit(QWidget* parent = nullptr);
    ~TCVCurrencyEdit() override;

    // Ten-thousandths per unit of the held value.
    static constexpr std::int64_t Scale = 10000;

    // The bare number of the shown text ("1234,50"), "0,00" when it holds no digit, empty when
    // ZeroEmpty is on and the value is 0.
    QString GetText() const;
    // Range-checked write of the shown text. A text that is not a number is refused with a message.
    void SetText(const QString& text);

    // The value of the shown text, exact to four decimals (0 when it is empty or not a number).
    std::int64_t GetValue4() const;
    void SetValue4(std::int64_t value);
    Amount GetAmount() const;
    void SetAmount(Amount amount);
    // Convenience for percentages and plain numbers.
    double GetValue() const { return double(GetValue4()) / Scale; }
    void SetValue(double value);

    int Decimals() const { return m_decimals; }
    void SetDecimals(int decimals);
    QString DisplayFormat() const;
    bool Mandatory() const { return m_mandatory; }
    void SetMandatory(bool on);
    // Bounds in ten-thousandths; 0 means none.
    std::int64_t MaxValue4() const { return m_max; }
    std::int64_t MinValue4() const { return m_min; }
    void SetMaxValue(double v);
    void SetMinValue(double v);
    bool Percentage() const { return m_percentage; }
    void SetPercentage(bool on);
    bool ShowAsLabel() const { return m_showAsLabel; }
    void SetShowAsLabel(bool on);
    bool ShowSymbol() const { return m_showSymbol; }
    void SetShowSymbol(bool on);
    bool ZeroEmpty() const { return m_zeroEmpty; }
    void SetZeroEmpty(bool on) { m_zeroEmpty = on; }
    bool IsEnabled() const { return m_enabled; }
    void SetEnabled(bool on);

    // The shown text for a value with the display format ("€ 1.234,50", " -€ 1.234,50", "100 %").
    QString FormatValue(std::int64_t value4) const;
    // Number text without grouping or symbol ("12,5", "1000", "-0,25").
    static QString PlainNumber(std::int64_t value4);
    // Reads a bare number ("1234,5", "-12"); nullopt for anything else.
    static std::optional<std::int64_t> ParseNumber(const QString& text);

    // Data binding (display only: a bound edit is never enabled).
    TDataSource* DataSource() const { return m_dataSource; }
    void SetDataSource(TDataSource* source);
    QString DataField() const { return m_dataField; }
    void SetDataField(const QString& field);
    // The bound field's value changed: show its text.
    void DataChanged(const QString& fieldText);

    void Reformat();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void onTextChanged();
    void onTextEdited(const QString& text);
    void applyMandatoryColor();
    void applyEnabledColors();
    void writeShown(const QString& text);
    // The value of the shown text; nullopt when it is no number.
    std::optional<std::int64_t> shownValue() const;
    void typeSeparator(QChar typed, QString remaining, int at);
    void bindToSource();

    int m_decimals = 2;
    bool m_mandatory = false;
    std::int64_t m_max = 0;
    std::int64_t m_min = 0;
    bool m_percentage = false;
    bool m_showAsLabel = false;
    bool m_showSymbol = true;
    bool m_zeroEmpty = false;
    bool m_enabled = true;
    int m_reformatDepth = 0;
    bool m_settingEnabled = false;
    QString m_lastGood;
    // The last value the edit held as a number: what an unreadable text leaves standing.
    std::int64_t m_held = 0;
    bool m_commaFromPoint = false;
    void showField();

    QPointer<TDataSource> m_dataSource;
    QString m_dataField;
    QList<QMetaObject::Connection> m_sourceConnections;
};

} // namespace corvan::controls
