#pragma once
// TFormDlgDettSpeseCalc: one definition of the commitments (purchase invoices) or assessments (sale
// invoices) that the generation of calculated expenses and revenues makes from an invoice: the act,
// the chapter of the management plan with its budget position, the cost centre, the amount, the
// management code and, for commitments, the destination of use. It is the chapter-change dialog of
// the movements with the act, the centre and the amount added and its own writes.

#include "values/Amount.h"
#include "movements/FrmDlgCambioCap.h"

#include <QString>
#include <functional>

class QLabel;

namespace corvan::invoices {

class TFormDlgDettSpeseCalc : public movements::TFormDlgCambioCap {
    Q_OBJECT
public:
    enum Kind { KindAssessments = 0, KindCommitments = 1 };
    // The invoice key (a new definition) or the definition key (a modification), the mode
    // "INSERIMENTO" or "MODIFICA" and the kind; 1 when the definition was written.
    static int ShowForm(const QString& id, const QString& mode, int kind);
    using Driver = std::function<int(TFormDlgDettSpeseCalc&)>;
    static Driver SetDriver(Driver driver);

    TFormDlgDettSpeseCalc(const QString& id, const QString& mode, int kind, QWidget* parent = nullptr);
    ~TFormDlgDettSpeseCalc() override;

    // What showing does: the look-ups, the side and year, the proposal or the definition's values.
    void Prepara();
    bool Commitments() const { return m_kind == KindCommitments; }
    // What the invoice still has to pay less its definitions (the amount a new one proposes).
    Amount Proposta() const { return m_proposal; }

    void ImpostaAtto(const QString& idAtto);
    void LblAttoClick();
    void ChapterChanged();
    void BtnConfermaClick();

    QPushButton* LblAtto = nullptr;
    controls::TCVEdit *EdtIdAtto = nullptr, *EdtDesAtto = nullptr, *EdtCdC = nullptr;
    controls::TCVDBLookupCombo* CBCdC = nullptr;
    controls::TCVCurrencyEdit* EdtImporto = nullptr;
    QLabel *LblCdC = nullptr, *LblImporto = nullptr;
    TCVOraQuery* CFCDCPeg = nullptr;
    TDataSource* DSCDCPeg = nullptr;

protected:
    void changeEvent(QEvent* event) override;

private:
    void captions();
    void fillFromDefinition();

    QString m_id, m_mode, m_invoice, m_destination;
    int m_kind = KindCommitments;
    Amount m_proposal;
    bool m_syncingCentre = false;
};

} // namespace corvan::invoices
