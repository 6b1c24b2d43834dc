#pragma once
// The economic-accounting windows that the movement forms open: the journal entries of a movement,
// the cost-centre split of a movement detail and the economic-competence dates of an order. The
// accounting itself keeps no entries yet, so these show the movement they were opened for and hand
// back what the user confirmed.

#include "movements/AttributeDialog.h"

class QLabel;

namespace corvan::controls {
class TCVDBDateTime;
}

namespace corvan::economic {

class TFormGestPrimaNota : public movements::TAttributeDialog {
    Q_OBJECT
public:
    // allEntries 0: the entries of the source movement only; sourceKind 2 assessment, 3 collection
    // order, 4 commitment, 6 payment order.
    static void ShowForm(const QString& caption, const QString& user, const QString& rights, int allEntries,
                         const QString& sourceId, int sourceKind);
    // Callers open it only when it is not already open.
    static bool IsOpen();

    QLabel* LblMovimento = nullptr;

protected:
    void retranslateUi() override;

private:
    TFormGestPrimaNota(const QString& sourceId, int sourceKind, QWidget* parent = nullptr);
    QString m_id;
    int m_kind;
};

class TFormDlgDettCdC : public movements::TAttributeDialog {
    Q_OBJECT
public:
    // ownCentres: the body's own cost centres (else those of the sibling product); kind 0 commitment,
    // 2 assessment.
    static void ShowForm(bool ownCentres, const QString& movementId, const QString& detail, int kind);

    QLabel* LblDettaglio = nullptr;

protected:
    void retranslateUi() override;

private:
    TFormDlgDettCdC(const QString& movementId, const QString& detail, QWidget* parent = nullptr);
    QString m_id, m_detail;
};

class TFormDlgDateEC : public movements::TAttributeDialog {
    Q_OBJECT
public:
    // kind 0 collection order, 1 payment order; the dates "dd/mm/yyyy" in and, with 1, out.
    static int ShowForm(const QString& movementId, QString& start, QString& end, int kind);

    controls::TCVDBDateTime *EdtDataInizio = nullptr, *EdtDataFine = nullptr;
    QLabel *LblDataInizio = nullptr, *LblDataFine = nullptr;

protected:
    void retranslateUi() override;

private:
    explicit TFormDlgDateEC(QWidget* parent = nullptr);
};

} // namespace corvan::economic
