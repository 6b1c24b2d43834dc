#pragma once
// TFormGeneraImpegniPlur ("Generazione impegni da gestione pluriennale"): turns yearly rows of the
// multi-year plan into commitments of the year. The session holds the year's rows from the opening
// to "Fine" or "Annulla"; the user selects rows, the server associates each with the year's chapter
// ("Associa Capitoli", green when found, red when not), and generates one commitment per associated
// row ("Genera Impegni"); the last page lists the commitments made.

#include "core/controls/ControlsFwd.h"

#include <QDialog>
#include <QString>
#include <functional>

class QGroupBox;
class QLabel;
class QPushButton;
class QTabWidget;
class QToolButton;

namespace corvan::expenditure {

class TDMGestPlur;

class TFormGeneraImpegniPlur : public QDialog {
    Q_OBJECT
public:
    explicit TFormGeneraImpegniPlur(QWidget* parent = nullptr);
    ~TFormGeneraImpegniPlur() override;

    // Holds the year's rows for the session and shows the wizard; when the hold is refused (its
    // message shown) the wizard does not start and the result is Cancel (2).
    static int ShowForm(const QString& year);
    using Driver = std::function<int(TFormGeneraImpegniPlur&)>;
    static Driver SetDriver(Driver driver);

    // The hold and the rows of the first page; false when the hold was refused.
    bool Start(const QString& year);
    bool Associated() const { return m_associated; }
    bool Generated() const { return m_generated; }

    void BtnAssociaCapClick();
    void BtnGeneraImpClick();
    void BtnSelectAllMClick();
    void BtnFineClick();
    void BtnAnnullaClick();
    void UpdateButtons();

    QTabWidget* PCWizard = nullptr;
    QWidget *TSMovimenti = nullptr, *TSImpegniGen = nullptr;
    controls::TCVEdit* EdtEsercizio = nullptr;
    controls::TCVDBTreeView *DBTreeImpDaGen = nullptr, *DBTreeImpGen = nullptr;
    QToolButton* BtnSelectAllM = nullptr;
    QPushButton *BtnAssociaCap = nullptr, *BtnGeneraImp = nullptr;
    QGroupBox *GBMovimento = nullptr, *GBImpegno = nullptr, *GBCapitolo = nullptr;
    // the row chosen on the first page
    QLabel *LNumRif = nullptr, *LDtaCessaz = nullptr, *LEser = nullptr, *LOggetto = nullptr, *LAtto = nullptr, *LCapArt = nullptr,
           *LCdr = nullptr, *LUeb = nullptr, *LVoce = nullptr, *LResp = nullptr, *LImporto = nullptr;
    // the commitment chosen on the last page, and its chapter
    QLabel *LEserGen = nullptr, *LNumImp = nullptr, *LDtaImp = nullptr, *LImpGen = nullptr, *LOggGen = nullptr, *LCapArtPeg = nullptr,
           *LUebPeg = nullptr, *LCdrPeg = nullptr, *LEserPeg = nullptr, *LRespPeg = nullptr, *LVocePeg = nullptr;
    QPushButton *BtnInformazioni = nullptr, *BtnAnnulla = nullptr, *BtnIndietro = nullptr, *BtnAvanti = nullptr, *BtnFine = nullptr;
    controls::TCVStatusBar* StatusBar = nullptr;

protected:
    void changeEvent(QEvent* event) override;
    void reject() override;

private:
    void retranslateUi();
    void showRow();
    void showCommitment();
    // Ids of the selected nodes, in the tree's order.
    QStringList selectedIds() const;
    // Gives the year's rows back (once); release also closes with `result`.
    void releaseYear();
    void release(int result);
    void closeLists();
    void setBusy(bool on);

    TDMGestPlur* m_data;
    QString m_year;
    bool m_held = false;
    bool m_associated = false;
    bool m_generated = false;
    bool m_busy = false;
};

} // namespace corvan::expenditure
