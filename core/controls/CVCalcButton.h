#pragma once
// The drop-down calculator of an amount edit: a button beside the edit opens a pad on the edit's
// amount, and every value the pad shows is written back into the edit (which keeps its own bounds).
// The pad counts in ten-thousandths, as the amount edit holds its value, from left to right.

#include <QFrame>
#include <QToolButton>
#include <cstdint>

class QLabel;

namespace corvan::controls {

class TCVCurrencyEdit;

class TCVCalculator : public QFrame {
    Q_OBJECT
public:
    explicit TCVCalculator(QWidget* parent = nullptr);

    std::int64_t Value4() const { return m_value; }
    // Starts over on the value.
    void SetValue4(std::int64_t value);
    // One key: '0'..'9', ',' (or '.'), '+', '-', '*', '/', '=', 'C' (clear), '\b' (last digit off).
    void Press(QChar key);
    void PressAll(const QString& keys);
    // What the pad shows ("Errore" after a division by zero, until the next key that starts over).
    QString Display() const;
    bool Failed() const { return m_failed; }

signals:
    void Changed(std::int64_t value4);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void showValue(std::int64_t value);
    bool apply();

    QLabel* m_display = nullptr;
    QString m_entry;          // digits typed since the last operator
    std::int64_t m_value = 0; // what is shown
    std::int64_t m_acc = 0;   // the left operand
    QChar m_op;               // pending operator
    bool m_failed = false;
};

class TCVCalcButton : public QToolButton {
    Q_OBJECT
public:
    explicit TCVCalcButton(QWidget* parent = nullptr);
    ~TCVCalcButton() override;

    void SetEdit(TCVCurrencyEdit* edit) { m_edit = edit; }
    TCVCurrencyEdit* Edit() const { return m_edit; }
    TCVCalculator* Calculator() const { return m_pad; }
    // Opens the pad under the button on the edit's amount.
    void DropDown();

protected:
    void changeEvent(QEvent* event) override;

private:
    void retranslateUi();

    TCVCurrencyEdit* m_edit = nullptr;
    TCVCalculator* m_pad = nullptr;
};

} // namespace corvan::controls
