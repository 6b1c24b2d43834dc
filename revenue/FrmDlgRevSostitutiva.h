#pragma once
// TFormDlgRevSostitutiva: the link between a collection order and the cancelled order it replaces.
// Page 0 shows the replaced order and, under the order's lock, links, changes or removes it through
// pkGestEntrateRev; page 1 lists the orders that replace a cancelled one, with their debtors and the
// total of their amounts.

#include "movements/AttributeDialog.h"

class QGroupBox;
class QLabel;
class QStackedWidget;

namespace corvan::controls {
class TCVDBTreeView;
class TCVEdit;
class TCVStatusBar;
class TCVwwDBGrid;
}

namespace corvan::revenue {

class TFormDlgRevSostitutiva : public movements::TAttributeDialog {
    Q_OBJECT
public:
    static inline const QString StateView = QStringLiteral("VISUALIZZAZIONE");

    // `page` 0 the link of the order `idRev` (with its lock stamp and the replaced order `idRevSost`),
    // 1 the orders replacing the cancelled `idRev`; `rights` the five-character rights string.
    static void ShowForm(const QString& eser, const QString& idRev, const QString& tmsLock, const QString& idRevSost, int page,
                         const QString& caption, const QString& user, const QString& rights);

    controls::TCVStatusBar* StatusBar = nullptr;
    QStackedWidget* PageControl = nullptr;
    QWidget *TSSostituito = nullptr, *TSSostitutivi = nullptr;
    // --- page 0
    QGroupBox *GrpRev = nullptr, *PDebitori = nullptr;
    QLabel *LblLookup = nullptr, *LblSlash = nullptr, *LblDel = nullptr, *LblImporto = nullptr, *LblCap = nullptr, *LblSlashCap = nullptr,
           *LblAtto = nullptr, *LblOggetto = nullptr, *LblAnnullata = nullptr;
    controls::TCVEdit *EdtEser = nullptr, *EdtNum = nullptr, *EdtData = nullptr, *EdtImporto = nullptr, *EdtCap = nullptr, *EdtArt = nullptr,
                      *EdtDesAnagrCap = nullptr, *EdtAtto = nullptr, *EdtOggetto = nullptr, *EdtIdRevAnn = nullptr;
    controls::TCVDBTreeView* DBTreeCred = nullptr;
    QPushButton *BtnIns = nullptr, *BtnUpd = nullptr, *BtnDel = nullptr;
    // --- page 1
    QGroupBox *PRevSost = nullptr, *PDebitoriSost = nullptr;
    controls::TCVwwDBGrid* DBGrid = nullptr;
    QLabel* LblTotImporto = nullptr;
    controls::TCVDBTreeView* DBTreeCredSost = nullptr;

    TCVOraQuery *CFReversali = nullptr, *CFDettRev = nullptr, *CfAnagraficaCapitoli = nullptr;
    TDataSource *DSReversali = nullptr, *DSDettRev = nullptr, *DSAnagraficaCapitoli = nullptr;

    const QString& State() const { return m_state; }
    const QString& StoredLink() const { return m_idRevSost; }

    // --- commands (as the buttons and the link label run them)
    void BtnInsClick();
    void BtnUpdClick();
    void BtnDelClick();
    void BtnConfermaClick();
    void BtnAnnullaClick();
    void LblLookupClick();
    // The linked order (EdtIdRevAnn) shown, or every field emptied when none is.
    void DisplayLinked();

    void reject() override { BtnAnnullaClick(); }

protected:
    void retranslateUi() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit TFormDlgRevSostitutiva(QWidget* parent = nullptr);
    void open(const QString& eser, const QString& idRev, const QString& tmsLock, const QString& idRevSost, int page,
              const QString& caption, const QString& user, const QString& rights);
    void showPage();
    void closePage();
    // Takes the state when the rights allow it and the lock is had.
    void requestState(const QString& state);
    bool lock();
    void release();
    void setState(const QString& state);
    void clearFields();
    bool linked() const;

    QString m_eser, m_idRev, m_tmsLock, m_idRevSost, m_rights, m_state;
    int m_page = 0;
};

} // namespace corvan::revenue
