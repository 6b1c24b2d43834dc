#pragma once
// TFramFlagsCredDeb: the three roles of a subject that each body names for itself; the captions are
// the body's options "DESFLCREDDEB1" to "DESFLCREDDEB3".

#include <QString>
#include <QWidget>

class QCheckBox;

namespace corvan::creditors {

class TFramFlagsCredDeb : public QWidget {
    Q_OBJECT
public:
    explicit TFramFlagsCredDeb(QWidget* parent = nullptr);

    // Box n (1 to 3) checked when the value is "S"; any other number does nothing.
    void SetFlag(int n, const QString& value);
    // "S" or "N"; empty for a number outside 1 to 3.
    QString Flag(int n) const;
    // An option that is missing leaves its caption as it was.
    void LoadCaptions();

    QCheckBox* ChkFlag1 = nullptr;
    QCheckBox* ChkFlag2 = nullptr;
    QCheckBox* ChkFlag3 = nullptr;

private:
    QCheckBox* box(int n) const;
};

} // namespace corvan::creditors
