#pragma once
// TFormGenScritture ("Generazione Scritture"): the year and the kind of entries on the first page;
// the closing page lists what is still to close and what was closed, financial movements and assets
// and inventories apart; the opening page lists the year before's closing entries it starts from and
// the opening entries made. The server generates (pkEcon); six prints list each tree.

#include "core/controls/Captions.h"

#include <QDialog>
#include <QStringList>
#include <functional>
#include <memory>

class QLabel;
class QPushButton;
class QStackedWidget;
class QTabWidget;

namespace corvan {
class TCVOraQuery;
class TDataSource;
namespace controls {
class TCVDBLookupCombo;
class TCVDBTreeView;
class TCVRadioGroup;
class TCVStatusBar;
}
namespace forms {
class TFrmFramLang;
}
namespace report {
class Document;
}
}

namespace corvan::economic {

class TDMEconomica;

// GENSCRIT.
void RegisterClosingForms();

class TFormGenScritture : public QDialog {
    Q_OBJECT
public:
    TFormGenScritture(TDMEconomica* dm, const QString& caption, const QString& user, const QString& rights, QWidget* parent = nullptr);
    ~TFormGenScritture() override;

    static void ShowForm(const QString& caption, const QString& user, const QString& rights);
    // Tests run the form through a driver in place of the modal loop.
    using Driver = std::function<void(TFormGenScritture&)>;
    static Driver SetDriver(Driver driver);

    // The years, the year after the last closed one proposed, the first page.
    void FormShow();
    void BtnNextClick();
    void BtnPriorClick();
    // "Genera Scritture": false when nothing was generated (nothing to generate, the question
    // declined, the server's refusal already shown).
    bool GeneraChiusura(bool financial);
    bool GeneraApertura();

    // The six lists, in the order of their buttons.
    enum PrintKind { ChiusFin, ChiusInv, GenFin, GenInv, Apert, ApertGen };
    // The list's report; null after a message.
    std::shared_ptr<report::Document> PreparaStampa(PrintKind kind);
    // The preview of the list.
    bool Stampa(PrintKind kind);

    QWidget* CurrentPage() const;
    QString Year() const;

    QStackedWidget* PageControl1 = nullptr;
    QWidget *TSP1 = nullptr, *TSP2 = nullptr, *TSP3 = nullptr, *TS1 = nullptr, *TS2 = nullptr;
    QTabWidget* PageControl = nullptr;
    controls::TCVDBLookupCombo* CBEser = nullptr;
    controls::TCVRadioGroup* RGTipoScritture = nullptr;
    QLabel *LbEser = nullptr, *LbEserGen = nullptr;
    controls::TCVStatusBar *StatusBar = nullptr, *StatusBar1 = nullptr;
    forms::TFrmFramLang* FrmFramLang1 = nullptr;
    controls::TCVDBTreeView *TreeChiusFin = nullptr, *TreeChiusInv = nullptr, *TreeGenFin = nullptr, *TreeGenInv = nullptr,
                            *TreeApert = nullptr, *TreeApertGen = nullptr;
    QPushButton *BtnGenerFin = nullptr, *SpeedButton3 = nullptr, *BtnGeneraInv = nullptr, *BtnGenerApert = nullptr;
    QPushButton *BtnStampaChiusFin = nullptr, *BtnStampaChiusInv = nullptr, *BtnStampaGenFin = nullptr, *BtnStampaGenInv = nullptr,
                *SpeedButton2 = nullptr, *SpeedButton5 = nullptr;
    QPushButton *BtnInfo = nullptr, *BtnPrior = nullptr, *BtnNext = nullptr, *BtnFine = nullptr;

    // closing and opening data sets
    TCVOraQuery *CETipoMovChius = nullptr, *CESCRITCHIUS = nullptr, *CETipoMovGen = nullptr, *CESCRITGEN = nullptr,
                *CERIGHEPRINOT = nullptr, *CEScritChiusInv = nullptr, *CEScritGenInv = nullptr, *CERIGHEPRINOTInv = nullptr,
                *CETipoMovApert = nullptr, *CEScritApert = nullptr, *CERighePriNotApert = nullptr, *CEScritGenApert = nullptr,
                *CERIGPRINOTGenApert = nullptr, *QueryTmp1 = nullptr, *QueryTmp2 = nullptr;
    TDataSource *DSTipoMovChius = nullptr, *DSSCRITCHIUS = nullptr, *DSTipoMovGen = nullptr, *DSSCRITGEN = nullptr,
                *DSRIGHEPRINOT = nullptr, *DSScritChiusInv = nullptr, *DSScritGenInv = nullptr, *DSRIGHEPRINOTInv = nullptr,
                *DSTipoMovApert = nullptr, *DSScritApert = nullptr, *DSRIGHEPRINOTApert = nullptr, *DSScritGenApert = nullptr,
                *DSRIGPRINOTGenApert = nullptr, *DSQueryTmp1 = nullptr, *DSQueryTmp2 = nullptr;

protected:
    void retranslateUi();
    void changeEvent(QEvent* event) override;
    void done(int result) override;

private:
    void buildUi();
    void buildData();
    void closeData();
    void pagesChange();
    void updateButtons();
    QList<TCVOraQuery*> closingSets() const;
    QList<TCVOraQuery*> openingSets() const;

    TDMEconomica* m_dm;
    QString m_caption, m_user, m_rights;
    QList<QWidget*> m_history;
    bool m_closed = false;
};

} // namespace corvan::economic
