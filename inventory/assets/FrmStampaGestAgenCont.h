#pragma once
// TFormStampaGestAgenCont: the accounting agent's account of the titles, participations, bonds and
// rights held, with quantities and values at 1 January and 31 December of a year and the signatures;
// TFormStampaSchedeBeniMob: the record cards of the movable assets chosen, one page each, as the
// register prints the card of one asset.

#include "core/controls/ControlsFwd.h"
#include "core/data/DataFwd.h"
#include "platform/report/Value.h"
#include "print/PrintForm.h"

class QComboBox;
class QToolButton;

namespace corvan::inventory {

class TDMInventario;
class TDMStampeInv;

class TFormStampaGestAgenCont : public print::TPrintForm {
    Q_OBJECT
public:
    TFormStampaGestAgenCont(TCVOraSession* session, TCVStoredProc* proc, QWidget* parent = nullptr);
    static void ShowForm(const QString& caption, const QString& user);
    // The kind as the function takes it: empty, "7", "8", "9" or "10".
    QString Kind() const;

    QComboBox* CBTipoBenImm = nullptr;
    controls::TCVEdit *EdtProgInvDa = nullptr, *EdtProgInvA = nullptr, *EdtDesProgInvDA = nullptr, *EdtDesProgInvA = nullptr, *EdtEser = nullptr;
    TCVOraQuery* QProgressivi = nullptr;
    TCVOraTable* Query = nullptr;

protected:
    CORVAN_PRINT_FORM(TFormStampaGestAgenCont);
    bool BilingualTemplate() const override;
    void Adapt(report::ReportDefinition& t) override;
    void CloseData() override;
    void retranslateUi();
    void changeEvent(QEvent* event) override;

private:
    report::BlankCurrencySymbol m_noCurrencySign;
};

class TFormStampaSchedeBeniMob : public print::TPrintForm {
    Q_OBJECT
public:
    TFormStampaSchedeBeniMob(TCVOraSession* session, TCVStoredProc* proc, QWidget* parent = nullptr);
    static void ShowForm(const QString& caption, const QString& user);
    // The cards of the assets the criteria choose, one after the other; null after a message.
    std::shared_ptr<report::Document> Schede();

    controls::TCVEdit *EdtProgI = nullptr, *EdtProgF = nullptr, *EdtCategoria = nullptr, *EdtClasse = nullptr;
    controls::TCVDBLookupCombo *EdtLkpCategoria = nullptr, *EdtLkpClasse = nullptr, *EdtLkpTipoBene = nullptr;
    QPushButton *LinkCategoria = nullptr, *LinkClasse = nullptr;
    QToolButton* BtnDelAlleg = nullptr;
    TCVOraQuery *QProgressivi = nullptr, *PICategorie = nullptr, *PIClassi = nullptr, *PITipiBene = nullptr;

protected:
    // the cards are laid out by Schede(): the form's own run has nothing to print
    CORVAN_PRINT_FORM(TFormStampaSchedeBeniMob);
    void CloseData() override;

private:
    void EdtCategoriaChange();
    std::unique_ptr<TDMInventario> m_inv;
    std::unique_ptr<TDMStampeInv> m_prints;
    report::BlankCurrencySymbol m_noCurrencySign;
};

void RegisterAgentAndCardPrints();

} // namespace corvan::inventory
