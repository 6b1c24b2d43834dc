#pragma once
// TFramDettCap: the page "Bilancio dettagliato per Capitolo" of the annual and of the multi-year budget
// print: the side, the centre and manager (code and list kept together), the branch of the
// classification of the side chosen, and the captions of the restrictions for the print's heading.

#include "budget/preparation/DettaglioCapitoli.h"

#include <QHash>
#include <QWidget>

class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;

namespace corvan {
class TCVOraQuery;
class TDataSource;
}

namespace corvan::controls {
class TCVEdit;
class TCVRadioGroup;
}

namespace corvan::budget {

class TDMTabBase;

class TFramDettCap : public QWidget {
    Q_OBJECT
public:
    TFramDettCap(QWidget* parent, TDMTabBase* tab);

    bool Entrata() const;
    // The side and the codes typed.
    FiltriDettCap Filtri() const;
    // Shows the branch of the side chosen and empties the other side's codes; with `all`, the revenue
    // branch, the centre and the manager as well.
    void AzzeraFiltri(bool all);
    // Opens the centre and manager lists not yet open (the ones it opened go into `opened`) and reads
    // them into their combos.
    void CaricaListe(QList<TCVOraQuery*>* opened = nullptr);
    // The captions of the restrictions chosen, by the labels of the layout's page heading and summary,
    // in the print's language.
    QHash<QString, QString> Didascalie(bool german) const;
    void retranslateUi();

    controls::TCVRadioGroup* RGAppartenenza = nullptr;
    QGroupBox *GBCdR = nullptr, *GBEntrata = nullptr, *GBSpesa = nullptr;
    controls::TCVEdit *EdtCdR = nullptr, *EdtResp = nullptr;
    QComboBox *LkpCDR = nullptr, *LkResp = nullptr;
    controls::TCVEdit *EdtTitE = nullptr, *EdtCatE = nullptr, *EdtRisE = nullptr;
    controls::TCVEdit *EdtTitS = nullptr, *EdtFnzS = nullptr, *EdtSerS = nullptr, *EdtIntS = nullptr;
    QPushButton *LblCodTitE = nullptr, *LblCodCatE = nullptr, *LblCodRisE = nullptr;
    QPushButton *LblCodTitS = nullptr, *LblFnzS = nullptr, *LblSerS = nullptr, *LblIntS = nullptr;
    QLabel *LblDescTitE = nullptr, *LblDescCat = nullptr, *LblDescRis = nullptr;

signals:
    // "Entrata" or "Spesa" was chosen.
    void AppartenenzaCambiata();

private:
    void SincronizzaCombo(controls::TCVEdit* edit, QComboBox* combo);
    // The look-up of a code; `side` ("E" or "S") restricts titles and categories to that side while it is open.
    void CercaCodice(controls::TCVEdit* edit, QLabel* des, TDataSource* source, const QString& keyField, const QString& desField,
                     const QString& side);

    TDMTabBase* m_tab = nullptr;
};

} // namespace corvan::budget
