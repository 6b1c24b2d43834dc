#pragma once
// TFrQuadroConsuntivo: the small status frame (FrQuadroConsuntivo in its hosts) that tells where the
// body stands in its yearly cycle. The budget face shows the last approved and generated budget and
// the generation dates; the final-account face the last closed and generated final account. Both
// panels sit in the same place and the host picks one; the frame only reads, from the options of
// DMMain (re-read first, so that a stored call of a moment ago shows) and the generated budget.

#include <QWidget>

class QFrame;
class QLabel;

namespace corvan::budget {

class TFrQuadroConsuntivo : public QWidget {
    Q_OBJECT
public:
    explicit TFrQuadroConsuntivo(QWidget* parent = nullptr);

    // The final-account face.
    void MostraStatoConsuntivo();
    // The budget face; kind 1 the annual forecast's date, 2 the multi-year one's, any other both.
    void MostraStatoBilancio(qint16 kind);

    QFrame* PnlConsuntivo = nullptr;
    QLabel* LblDes = nullptr;
    QLabel* Label7 = nullptr;
    QLabel* LblEserApp = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* LblEserGen = nullptr;
    QLabel* Label5 = nullptr;
    QLabel* LblDtaGen = nullptr;

    QFrame* PnlBilancio = nullptr;
    QLabel* fcLabel1 = nullptr;
    QLabel* Label8 = nullptr;
    QLabel* LblBilApp = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* LblBilGen = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* LblDate = nullptr;

protected:
    void changeEvent(QEvent* event) override;

private:
    void retranslateUi();
};

} // namespace corvan::budget
