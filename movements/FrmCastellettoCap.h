#pragma once
// TFormCastellettoCap: the small modal window that shows the budget position a movement is made on:
// the chapter's classification, allocation, variations, what the movements of the kind already hold
// and what is left; for petty cash also the totals of a commitment and of a cash box. It writes
// nothing: every figure comes from a position function and the window derives two sums.

#include "core/controls/ControlsFwd.h"

#include <QDialog>
#include <functional>

class QFormLayout;
class QToolBox;

namespace corvan::movements {

class TFormCastellettoCap : public QDialog {
    Q_OBJECT
public:
    // The movement kinds of the window.
    enum Kind : quint8 { Accertamento = 2, Reversale = 3, Impegno = 4, Liquidazione = 5, Mandato = 6, Buono = 13 };

    explicit TFormCastellettoCap(QWidget* parent = nullptr);
    ~TFormCastellettoCap() override;

    // Creates the window, fills it for the kind and shows it modally; the commitment id, the cash
    // box, the commitment's amount and the year serve petty-cash vouchers (kind 13) only.
    static int ShowForm(const QString& IdCapitolo, const QString& IdImp, const QString& Cassa, const QString& ImpImp,
        const QString& Anno, quint8 Tipo);
    // Tests run the filled window through a driver in place of the modal loop; returns the previous one.
    using Driver = std::function<int(TFormCastellettoCap&)>;
    static Driver SetDriver(Driver driver);

    // Chooses the pages and fills them (what ShowForm does before showing).
    void Fill(const QString& IdCapitolo, const QString& IdImp, const QString& Cassa, const QString& ImpImp, const QString& Anno,
        quint8 Tipo);
    // The pages offered, in order, and the one shown.
    QList<QWidget*> OfferedPages() const;
    QWidget* ActivePage() const;

    QToolBox* CastellettoImp = nullptr;
    QWidget *ClUEB = nullptr, *UEB118S = nullptr, *UEB118E = nullptr, *ClCap = nullptr, *ClDest = nullptr, *ClImp = nullptr,
            *ClCassa = nullptr;
    controls::TCVLabel *LUEB = nullptr, *LTIT = nullptr, *LFnz = nullptr, *LSer = nullptr, *LInt = nullptr, *LVE = nullptr;
    controls::TCVLabel *lUEB118 = nullptr, *lMiss = nullptr, *lProgr = nullptr, *lTit118 = nullptr, *lMacraggr = nullptr,
                       *lCodPFin = nullptr, *lDesPFin = nullptr, *lCopFPV = nullptr, *lFPV = nullptr, *lCofog = nullptr;
    controls::TCVLabel *lUEB118A = nullptr, *lTit118A = nullptr, *lTipologA = nullptr, *lCategA = nullptr, *lCodPFinA = nullptr,
                       *lDesPFinA = nullptr, *lEntrNoRicorA = nullptr;
    controls::TCVLabel* LblDesCap = nullptr;
    controls::TCVCurrencyEdit *EdtStanziato = nullptr, *EdtVarAum = nullptr, *EdtVarDim = nullptr, *EdtStanzAtt = nullptr,
                              *EdtAssestCassa = nullptr, *EdtTot = nullptr, *EdtDis = nullptr;
    controls::TCVCurrencyEdit *LTotCapVinc = nullptr, *LTotAccVinc = nullptr, *LTotRevVinc = nullptr, *LTotImpVinc = nullptr,
                              *LTotManVinc = nullptr;
    controls::TCVCurrencyEdit *LImpIniImp = nullptr, *LTotImpImp = nullptr, *LTotBec = nullptr, *LTotImpStorni = nullptr,
                              *LTotImpDis = nullptr, *LTotImpEm = nullptr, *LTotImpDaEm = nullptr;
    controls::TCVCurrencyEdit *EdtImpPrelCassa = nullptr, *EdtImpReint = nullptr, *EdtImpNonReint = nullptr,
                              *EdtImpDispCassa = nullptr;
    // the captions that the revenue kinds change
    controls::TCVLabel *LblFnz = nullptr, *LblSer = nullptr, *LblTot = nullptr, *LblDis = nullptr;

protected:
    void changeEvent(QEvent* event) override;

private:
    struct PageEntry {
        QWidget* page;
        QString caption;
        bool offered;
    };
    void retranslateUi();
    bool revenue() const;
    void offer(QWidget* page, bool on);
    void showPages(QWidget* active);
    void chapterPosition(const QString& package, const QString& function, bool sessionAndFlag);
    void harmonisedPosition();
    void commitmentTotals(const QString& idImp, const QString& impImp);
    void cashBoxTotals(const QString& cassa, const QString& anno);
    void destinationTotals();
    void chapterHeading(bool descriptionOnly);

    quint8 m_kind = Impegno;
    QString m_idCapitolo;
    QList<PageEntry> m_pages;
    QFormLayout* m_ueb = nullptr;
};

} // namespace corvan::movements
